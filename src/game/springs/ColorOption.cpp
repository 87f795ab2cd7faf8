/*
 * Maps colour values to names and tints through one table, so the table order must match the
 * enumerator values.
 */
#include "game/springs/ColorOption.h"

namespace {

struct ColorEntry {
    std::string_view name;
    int r, g, b;
};

// Indexed by the enumerator's value.
constexpr std::array<ColorEntry, 8> kColors { {
    { "Green", 105, 195, 30 },
    { "Purple", 198, 90, 204 },
    { "Red", 255, 61, 72 },
    { "Blue", 11, 198, 204 },
    { "DarkBlue", 23, 142, 255 },
    { "Orange", 255, 122, 30 },
    { "Yellow", 255, 192, 0 },
    { "Pink", 255, 160, 227 },
} };

// Null for a value outside the table, such as 8 or -1 cast to the enum; callers turn that into an
// empty name or white.
const ColorEntry* entryOf(ColorOption color)
{
    auto index = static_cast<std::int32_t>(color);
    if (index < 0 || index >= static_cast<std::int32_t>(kColors.size()))
        return nullptr;
    return &kColors[static_cast<std::size_t>(index)];
}

}

std::string_view colorName(ColorOption color)
{
    const ColorEntry* entry = entryOf(color);
    return entry ? entry->name : std::string_view {};
}

std::optional<ColorOption> colorOptionFromName(std::string_view name)
{
    for (ColorOption color : kAllColorOptions) {
        // An empty name matches nothing, since every listed colour has a name.
        if (colorName(color) == name)
            return color;
    }
    return std::nullopt;
}

std::optional<ColorOption> colorOptionFromValue(std::int32_t value)
{
    if (value < 0 || value >= static_cast<std::int32_t>(kColors.size()))
        return std::nullopt;
    return static_cast<ColorOption>(value);
}

glm::vec4 indicatorColor(ColorOption color)
{
    const ColorEntry* entry = entryOf(color);
    if (!entry)
        return glm::vec4(1);
    // Scales 0..255 channels to 0..1: Red's 255, 61, 72 becomes about 1.0, 0.24, 0.28.
    return { static_cast<float>(entry->r) / 255.0f, static_cast<float>(entry->g) / 255.0f, static_cast<float>(entry->b) / 255.0f, 1.0f };
}
