/*
 * Fills the analytics record at start, from storage when that succeeds and otherwise with fresh
 * launch dates that are saved at once.
 */
#include "AnalyticsModel.h"

#include "engine/DateText.h"

namespace framework {

AnalyticsModel::AnalyticsModel(std::shared_ptr<IStorage> storage, std::shared_ptr<const engine::Clock> clock)
    : DataModel(storage)
    , m_storage(std::move(storage))
    , m_clock(std::move(clock))
{
}

void AnalyticsModel::init()
{
    bool stored = false;
    // The flag is read right after this call, so the storage has to answer during subscribe(); a
    // later answer would count as no record.
    rx::Subscription asked = m_storage->hasProperty(savePath()).subscribe([&](const bool& has) { stored = has; });
    bool loaded = false;
    if (stored) {
        rx::Subscription reading = m_storage->load(*this, savePath()).subscribe([&](const bool& ok) { loaded = ok; });
    }
    if (!loaded)
        startFirstLaunch();
}

void AnalyticsModel::startFirstLaunch()
{
    setData(AnalyticsData {});
    mutableData().m_firstLaunch = engine::toDateText(m_clock->utcNow());
    mutableData().m_lastLaunch = engine::toDateText(m_clock->localNow().addDays(-1));
    save();
}

}
