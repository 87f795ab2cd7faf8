// AnalyticsStatus: whether a sender may share its data with the backends.
//
// Awaiting counts as enabled: only an explicit Disabled stops sending.
#pragma once

#include <cstdint>

namespace framework {

enum class AnalyticsStatus : std::int32_t { Enabled = 0, Disabled = 1, Awaiting = 2 };

constexpr bool isEnabled(AnalyticsStatus status) { return status != AnalyticsStatus::Disabled; }

}
