// ColorOption: the eight spring colours, their names and the tint the next-colour marker shows.
//
// Springs, holder slots and merges compare colours by name, exactly as written here (case matters); only a
// spawner's colour removal is lenient about case and blanks. The values 0 to 7 are what level files store.
#pragma once

#include <array>
#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

enum class ColorOption : std::int32_t {
    Green = 0,
    Purple = 1,
    Red = 2,
    Blue = 3,
    DarkBlue = 4,
    Orange = 5,
    Yellow = 6,
    Pink = 7,
};

inline constexpr std::array<ColorOption, 8> kAllColorOptions { ColorOption::Green, ColorOption::Purple, ColorOption::Red,
    ColorOption::Blue, ColorOption::DarkBlue, ColorOption::Orange, ColorOption::Yellow, ColorOption::Pink };

// "Green", "Purple", … ; an out-of-range value gives an empty name.
std::string_view colorName(ColorOption color);
// Exact, case-sensitive match of a colour name.
std::optional<ColorOption> colorOptionFromName(std::string_view name);
// A value 0..7 as stored in level data; anything else is no colour.
std::optional<ColorOption> colorOptionFromValue(std::int32_t value);
// The opaque marker tint of a colour, channels 0..1.
glm::vec4 indicatorColor(ColorOption color);
