// IStorage: reads and writes IPersistence records in the key-value store, one record per key.
//
// Answers come as single-value observables; the store answers at once, so they complete inside the call.
#pragma once

#include "IPersistence.h"

#include "rx/Single.h"

#include <string_view>

namespace framework {

class IStorage {
public:
    virtual ~IStorage() = default;
    // True when a non-empty text is stored under the key.
    virtual rx::Single<bool> hasProperty(std::string_view propertyName) = 0;
    virtual rx::Single<bool> load(IPersistence& loadingObject, std::string_view keyName) = 0;
    virtual void save(const IPersistence& savingObject, std::string_view keyName) = 0;
    // Writes what was saved to disk now, for a record that must survive the process being killed (the store
    // otherwise writes at pause, scene change and quit).
    virtual void flush() = 0;
};

}
