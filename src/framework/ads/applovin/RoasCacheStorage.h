// RoasCacheStorage: the revenue batch as stored: how many paid impressions it holds and their summed revenue.
//
// Stored under "Quorvane.Ads.Applovin.Models.RoasCacheStorage" as indented JSON. The sum is a Decimal of the
// revenues each rounded to five places, written as its exact text ("0.00040").
#pragma once

#include "framework/analytics/Decimal.h"
#include "framework/utils/TypeExtension.h"

#include <cstdint>
#include <string_view>
#include <tuple>

namespace framework {

struct RoasCacheStorage {
    static constexpr std::string_view kTypeName = "Quorvane.Ads.Applovin.Models.RoasCacheStorage";

    std::int32_t EventsCount = 0;
    Decimal RevenueValue;

    static constexpr auto kFields = std::make_tuple(field("EventsCount", &RoasCacheStorage::EventsCount),
        field("RevenueValue", &RoasCacheStorage::RevenueValue));
};

}
