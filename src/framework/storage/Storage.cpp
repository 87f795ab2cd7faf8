/*
 * Keeps each record as one text under its key and puts aside texts that cannot be read back.
 * Saving hands the record's written text to the store; loading passes the stored text to the
 * record's own reader. When that fails, the text is copied to a backup key before load answers
 * false, so a later save under the original key leaves the copy intact.
 */
#include "Storage.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace framework {

namespace {

// Beyond this many kept texts for one key the oldest slot is reused rather than grow without bound.
constexpr int kMaximumBackups = 16;

}

Storage::Storage(std::shared_ptr<engine::KeyValueStore> store)
    : m_store(std::move(store))
{
}

rx::Single<bool> Storage::hasProperty(std::string_view propertyName)
{
    return rx::Single<bool>::just(!m_store->getText(propertyName).empty());
}

void Storage::save(const IPersistence& savingObject, std::string_view keyName)
{
    m_store->setText(keyName, savingObject.writePersistence());
}

rx::Single<bool> Storage::load(IPersistence& loadingObject, std::string_view keyName)
{
    std::string text = m_store->getText(keyName);
    auto read = loadingObject.readPersistence(text);
    if (read.ok())
        return rx::Single<bool>::just(true);
    // The reader's error is "<what> (at <where>)"; the log line keeps the two apart.
    std::string message = read.error();
    // Stays empty when the error names no place. The split is at the last " (at ": for "bad (at
    // a.b)", of size 12 with at 3, substr(8, 3) gives "a.b" and the message becomes "bad".
    std::string where;
    if (auto at = message.rfind(" (at "); at != std::string::npos && message.ends_with(")")) {
        where = "at " + message.substr(at + 5, message.size() - at - 6);
        message.erase(at);
    }
    engine::Log::warning("Error on load {0} by key '{1}': {2}\r\n{3}", loadingObject.fullTypeName(), keyName, message, where);
    std::string backup = keepAside(keyName, text);
    engine::Log::warning("Unreadable record under '{0}' kept as '{1}'", keyName, backup);
    return rx::Single<bool>::just(false);
}

std::string Storage::backupKeyFor(std::string_view key, int attempt)
{
    std::string backup = std::string(key) + ".unreadable";
    return attempt <= 1 ? backup : backup + "." + std::to_string(attempt);
}

std::string Storage::keepAside(std::string_view key, const std::string& text)
{
    // A slot already holding the same text is used again, so loading one broken record repeatedly
    // does not fill a new slot each time.
    for (int attempt = 1; attempt <= kMaximumBackups; ++attempt) {
        std::string backup = backupKeyFor(key, attempt);
        std::string kept = m_store->getText(backup);
        if (kept.empty() || kept == text) {
            m_store->setText(backup, text);
            return backup;
        }
    }
    std::string last = backupKeyFor(key, kMaximumBackups);
    m_store->setText(last, text);
    return last;
}

void Storage::flush()
{
    m_store->flush();
}

}
