// RoasCacheModel: the one persisted revenue batch (RoasCacheStorage), loaded at start-up so that a batch not
// sent before the application ended carries on.
//
// Each change is written to disk at once (a report or a send is rare, one per paid impression), so a batch
// survives the process being killed between two of the store's own write-outs.
//
// The batch only grows by revenue reports and empties when sent: a stored count or sum below zero cannot come
// from either, so load() reports it as a warning and starts an empty batch rather than carry a sum that would
// be sent as negative revenue.
#pragma once

#include "RoasCacheStorage.h"

#include "framework/analytics/Decimal.h"
#include "framework/storage/DataModel.h"

#include "engine/Result.h"

#include <memory>

namespace framework {

class RoasCacheModel : public DataModel<RoasCacheStorage> {
public:
    using DataModel::DataModel;

    // Reads the stored batch (or stores an empty one), as DataModel::load, then checks it.
    void load();
    // One more report of `revenue`, saved to disk. An error (the sum out of range) leaves the batch as it was.
    engine::Result<void> add(const Decimal& revenue);
    // Both fields 0, saved to disk.
    void clear();
};

}
