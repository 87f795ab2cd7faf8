// StoreSnapshot: every value of a key-value store as one text, the form the browser keeps its saves in.
//
// Where there is no database (a web page has only its storage of texts by name), the saves are one text that a
// write-out replaces whole, so it always holds one written state:
//
//   {"format":"coilix-saves","version":1,"entries":[["Hearts","int",5],["Money","float",120.5],["Mode","text","pro"]]}
//
// A float that is not finite is written "nan", "inf" or "-inf"; a key or text that is not valid UTF-8 is
// written {"hex":"..."} (its bytes in hexadecimal), so nothing the store holds is changed on its way through.
// The reader takes outside input (storage can be edited, cut short or written by something else) and never
// throws. It tells three things apart: a text that is not a snapshot at all, or is damaged (Damaged: set it
// aside); one written by a later version (Newer: leave it alone); and single entries of no known type or out of
// range, which are skipped and kept as they are, so a later write-out carries them along untouched.
#pragma once

#include "KeyValueStoreFile.h"
#include "Result.h"
#include "StoredValue.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StoreSnapshot {
public:
    enum class Problem { Damaged, Newer };
    struct Refusal {
        Problem problem;
        std::string reason;
    };

    static constexpr int kVersion = 1;

    // An empty snapshot: what a store without saves starts from.
    StoreSnapshot() = default;
    static std::variant<StoreSnapshot, Refusal> read(std::string_view text);

    // The values of known type, in the order stored, and the keys that were skipped.
    const std::vector<StoreEntry>& entries() const { return m_entries; }
    const std::vector<std::string>& skippedKeys() const { return m_skippedKeys; }

    // Sets and deletes keys; a key that was skipped and is now set or deleted stops being carried along.
    void apply(const std::vector<StoreChange>& changes);
    std::string write() const;

private:
    std::vector<StoreEntry> m_entries;
    std::vector<std::string> m_skippedKeys;
    // The skipped entries as they were read, written again as they are.
    std::vector<nlohmann::json> m_skipped;
};

}
