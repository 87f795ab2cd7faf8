// UAEventsConfig: the milestones the user-acquisition events are sent at, each list ascending.
//
// A list that is not ascending can hide milestones: a marker set to a larger value hides smaller ones after it.
#pragma once

#include <cstdint>
#include <vector>

namespace framework {

struct UAEventsConfig {
    std::vector<std::int32_t> ad_impression_rewarded_values { 5, 10 };
    std::vector<std::int32_t> endLevelSetsFor_level_n_finished { 10, 14, 20, 30, 60 };
    std::vector<std::int32_t> endLevelSetsFor_level_completed_n_d7 { 20, 30, 60 };
};

}
