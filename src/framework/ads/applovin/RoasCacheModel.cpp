/*
 * Keeps the batch's count and sum in step: each change here alters both, then saves.
 */
#include "RoasCacheModel.h"

#include "engine/Log.h"

#include <limits>

namespace framework {

void RoasCacheModel::load()
{
    DataModel::load();
    const RoasCacheStorage& stored = data();
    if (stored.EventsCount < 0 || stored.RevenueValue < Decimal {}) {
        engine::Log::warning("Roas events cache held {0} events worth {1}, which no reports add up to; it starts empty",
            stored.EventsCount, stored.RevenueValue.toText());
        clear();
    }
}

engine::Result<void> RoasCacheModel::add(const Decimal& revenue)
{
    // Tested before the increment, since counting past 2147483647 would be signed overflow, which
    // is undefined.
    if (data().EventsCount == std::numeric_limits<std::int32_t>::max())
        return engine::Error { "the revenue batch cannot count more reports" };
    auto sum = data().RevenueValue.plus(revenue);
    if (!sum.ok())
        return engine::Error { sum.error() };
    // The sum is already known to fit, so an error never leaves a report counted without its
    // revenue.
    ++mutableData().EventsCount;
    mutableData().RevenueValue = *sum;
    saveNow();
    return {};
}

void RoasCacheModel::clear()
{
    mutableData() = RoasCacheStorage {};
    saveNow();
}

}
