// AdType, BannerPosition: the kinds of full-screen ad and where the banner sits. Their numbers are stored and
// sent as they are, so they never change.
#pragma once

#include <cstdint>
#include <string_view>

namespace framework {

enum class AdType : std::int32_t { Inter = 0, Reward = 1 };

enum class BannerPosition : std::int32_t { Top = 1, Bottom = 2 };

constexpr std::string_view adTypeName(AdType type) { return type == AdType::Inter ? "Inter" : "Reward"; }

}
