// MaxAdFormat: the mediation SDK's four ad formats, as its reports name them.
#pragma once

#include <cstdint>

namespace framework {

enum class MaxAdFormat : std::int32_t { Interstitial, Rewarded, Banner, MediumRectangle };

}
