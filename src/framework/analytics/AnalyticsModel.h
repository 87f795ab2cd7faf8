// AnalyticsModel: the one shared analytics record, stored under "AnalyticsData".
//
// init() loads the stored record, or on the first launch writes a new one: the first launch in UTC and the
// last launch one day before local now. A stored text that cannot be read is kept aside by the storage and
// counts as no record, so the install starts a fresh record instead of running on with empty launch times.
// Writers change data through mutableData() and call saveData().
#pragma once

#include "AnalyticsData.h"

#include "framework/storage/DataModel.h"

#include "engine/Clock.h"

#include <memory>

namespace framework {

class AnalyticsModel : public DataModel<AnalyticsData> {
public:
    AnalyticsModel(std::shared_ptr<IStorage> storage, std::shared_ptr<const engine::Clock> clock);

    void init();
    void saveData() { save(); }
    using DataModel::mutableData;

private:
    void startFirstLaunch();

    std::shared_ptr<IStorage> m_storage;
    std::shared_ptr<const engine::Clock> m_clock;
};

}
