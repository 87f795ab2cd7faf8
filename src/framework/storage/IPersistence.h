// IPersistence: anything the storage service can load or save: a data object written as JSON text.
#pragma once

#include "engine/Result.h"

#include <string>
#include <string_view>

namespace framework {

class IPersistence {
public:
    virtual ~IPersistence() = default;

    virtual bool justCreate() const = 0;
    virtual void setJustCreate(bool justCreate) = 0;
    // The data object as stored text.
    virtual std::string writePersistence() const = 0;
    // Replaces the data object with the one in the text; on failure the data stays as it was.
    virtual engine::Result<void> readPersistence(std::string_view text) = 0;
    // The object's text form in logs, and the default key: its full type name.
    virtual std::string fullTypeName() const = 0;
};

// The full, namespace-qualified name of the object's own type (not the key its record is stored under).
inline std::string getDefaultSaveKey(const IPersistence& persistence)
{
    return persistence.fullTypeName();
}

}
