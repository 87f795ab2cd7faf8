#include "KeyValueStore.h"
#include "DatabaseFile.h"

#include "Log.h"
#include "TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace engine {

namespace {

std::string_view describe(ValueType type)
{
    switch (type) {
    case ValueType::Int:
        return "an integer";
    case ValueType::Float:
        return "a float";
    case ValueType::Text:
        return "a text";
    }
    return "an unknown value";
}


}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(std::filesystem::path file, StoreFileOptions options)
    : m_path(std::move(file))
    , m_options(options)
{
    openFile();
}

KeyValueStore::~KeyValueStore()
{
    // A failure here has been warned about like any other; there is no later write-out to try again at.
    if (Result<void> written = writeOut(); !written)
        Log::error("Preferences not written at exit: {0}", written.error());
}

template<class T>
const T* KeyValueStore::find(std::string_view key, ValueType wanted) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return nullptr;
    if (const T* value = std::get_if<T>(&it->second))
        return value;
    if (m_warnedKeys.insert(std::string(key)).second) {
        Log::warning("Preference \"{0}\" holds {1}, not {2}; using the default", key,
            describe(engine::typeOf(it->second)), describe(wanted));
    }
    return nullptr;
}

std::int32_t KeyValueStore::getInt(std::string_view key, std::int32_t defaultValue) const
{
    const auto* value = find<std::int32_t>(key, ValueType::Int);
    return value ? *value : defaultValue;
}

float KeyValueStore::getFloat(std::string_view key, float defaultValue) const
{
    const auto* value = find<float>(key, ValueType::Float);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::getText(std::string_view key, std::string_view defaultValue) const
{
    const auto* value = find<std::string>(key, ValueType::Text);
    return std::string(value ? std::string_view(*value) : defaultValue);
}

bool KeyValueStore::hasKey(std::string_view key) const
{
    return m_values.find(key) != m_values.end();
}

std::optional<ValueType> KeyValueStore::typeOf(std::string_view key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return engine::typeOf(it->second);
}

void KeyValueStore::setInt(std::string_view key, std::int32_t value)
{
    set(key, StoredValue(value));
}

void KeyValueStore::setFloat(std::string_view key, float value)
{
    set(key, StoredValue(value));
}

void KeyValueStore::setText(std::string_view key, std::string_view value)
{
    set(key, StoredValue(std::string(value)));
}

void KeyValueStore::set(std::string_view key, StoredValue value)
{
    value = withinRange(key, std::move(value), "set to");
    const auto it = m_values.find(key);
    if (it != m_values.end()) {
        if (it->second == value)
            return;
        it->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
    markPending(key);
}

void KeyValueStore::limit(std::string_view key, ValueRange range)
{
    m_ranges.insert_or_assign(std::string(key), range);
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return;
    StoredValue mended = withinRange(key, it->second, "holds");
    if (mended == it->second)
        return;
    it->second = std::move(mended);
    markPending(key);
}

StoredValue KeyValueStore::withinRange(std::string_view key, StoredValue value, std::string_view how) const
{
    const auto range = m_ranges.find(key);
    if (range == m_ranges.end())
        return value;
    const auto [lowest, highest] = range->second;
    double given = 0;
    StoredValue mended = value;
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        given = *integer;
        if (given >= lowest && given <= highest)
            return value;
        mended = static_cast<std::int32_t>(std::clamp(given, lowest, highest));
    } else if (const auto* real = std::get_if<float>(&value)) {
        given = static_cast<double>(*real);
        if (given >= lowest && given <= highest)
            return value;
        mended = static_cast<float>(std::isnan(given) ? lowest : std::clamp(given, lowest, highest));
    } else {
        return value; // a text where a number belongs is the typed getters' to report
    }
    const double now = std::holds_alternative<float>(mended) ? static_cast<double>(std::get<float>(mended)) : std::get<std::int32_t>(mended);
    Log::warning("Preference \"{0}\" {1} {2}, outside {3} to {4}; using {5}", key, how, numberText(given), numberText(lowest),
        numberText(highest), numberText(now));
    return mended;
}

void KeyValueStore::deleteKey(std::string_view key)
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return;
    m_values.erase(it);
    markPending(key);
}

void KeyValueStore::markPending(std::string_view key)
{
    if (m_path && m_pending.find(key) == m_pending.end())
        m_pending.emplace(key);
}

void KeyValueStore::flush()
{
    if (m_frameGate && m_wroteThisFrame) {
        m_flushHeld = !m_pending.empty();
        return;
    }
    // The game's "write now" asks for no answer: a failure is warned about and the changes wait for the next
    // write-out, which is all the game could do with it.
    static_cast<void>(writeOut());
}

void KeyValueStore::beginFrame()
{
    m_frameGate = true;
    m_wroteThisFrame = false;
    if (m_flushHeld)
        static_cast<void>(writeOut()); // as in flush()
}

Result<void> KeyValueStore::writeOut()
{
    m_flushHeld = false;
    if (m_pending.empty())
        return {};
    if (m_blocked)
        return Error { "the preferences file " + m_path->string() + " is kept as it is for this run" };
    m_wroteThisFrame = true;
    // A file that could not be opened for writing is tried again now; whatever it holds is never moved aside
    // from here, since a file that opened once before is not a damaged one.
    if (!m_file && !openFile(false))
        return Error { m_lastFailure };
    return writePending();
}

Result<void> KeyValueStore::writePending()
{
    std::vector<StoreChange> changes;
    changes.reserve(m_pending.size());
    for (const std::string& key : m_pending) {
        const auto it = m_values.find(key);
        changes.push_back({ key, it == m_values.end() ? nullptr : &it->second });
    }
    if (Result<void> written = m_file->write(changes); !written) {
        reportWriteFailure(written.error());
        return written;
    }
    m_pending.clear();
    if (m_failing) {
        m_failing = false;
        Log::info("Preferences written to {0} again", m_path->string());
    }
    return {};
}

void KeyValueStore::reportWriteFailure(std::string_view reason)
{
    m_lastFailure = "could not write " + m_path->string() + ": " + std::string(reason);
    if (m_failing)
        return;
    m_failing = true;
    Log::warning("Could not write preferences to {0}: {1}; keeping the values in memory and trying again at the next write",
        m_path->string(), reason);
}

bool KeyValueStore::openFile(bool mayMoveAside)
{
    KeyValueStoreFile::OpenResult result = KeyValueStoreFile::open(*m_path, m_options);
    for (const std::string& key : result.skippedKeys)
        Log::warning("Preferences file {0}: skipped key \"{1}\", whose value is of no known type", m_path->string(), key);
    if (!result.notice.empty())
        Log::warning("Preferences file {0}: {1}", m_path->string(), result.notice);
    switch (result.failure) {
    case StoreFileFailure::None:
        takeEntries(result.entries);
        m_file = std::move(result.file);
        return true;
    case StoreFileFailure::CannotCreate:
        reportWriteFailure(result.reason);
        return false;
    case StoreFileFailure::Busy:
        m_blocked = true;
        Log::warning("Preferences file {0} is locked by another process ({1}); keeping values in memory only for this run",
            m_path->string(), result.reason);
        return false;
    case StoreFileFailure::CannotOpen:
        if (!mayMoveAside) {
            reportWriteFailure(result.reason);
            return false;
        }
        readWithoutWriting(result);
        return false;
    case StoreFileFailure::Corrupt:
    case StoreFileFailure::WriteRefused:
        if (!mayMoveAside || m_movedAsideTo) {
            reportWriteFailure(result.reason);
            return false;
        }
        if (result.failure == StoreFileFailure::Corrupt)
            setAside(result);
        else
            carryIntoNewFile(result);
        return m_file != nullptr;
    }
    return false;
}

// Values the game has set since the file was last read win over what the file holds; every other key takes
// the file's value, which is the newest one.
void KeyValueStore::takeEntries(std::vector<StoreEntry>& entries)
{
    for (StoreEntry& entry : entries) {
        if (m_pending.find(entry.key) == m_pending.end()) {
            StoredValue value = withinRange(entry.key, std::move(entry.value), "holds");
            m_values.insert_or_assign(std::move(entry.key), std::move(value));
        }
    }
}

// At start, a file that is there but cannot be opened for writing: the disk or its permissions are at fault,
// not the file, so it stays where it is. Its values are read without writing, if they can be, and play goes
// on from them; the write-out tries the file again each time. If it cannot even be read, this run starts from
// defaults and never writes over it.
void KeyValueStore::readWithoutWriting(const KeyValueStoreFile::OpenResult& failed)
{
    const std::string file = m_path->string();
    KeyValueStoreFile::OpenResult read = KeyValueStoreFile::readOnly(*m_path);
    if (read.failure == StoreFileFailure::None) {
        takeEntries(read.entries);
        m_failing = true; // this warning stands for the write failures to come, until one succeeds
        m_lastFailure = "could not open " + file + " for writing: " + failed.reason;
        Log::warning("Preferences file {0} cannot be opened for writing ({1}); playing on from its values in memory and "
                     "trying to write again at the next write-out",
            file, failed.reason);
        return;
    }
    m_blocked = true;
    Log::warning("Preferences file {0} cannot be read ({1}); leaving it where it is, untouched, and keeping values in memory "
                 "only for this run",
        file, failed.reason);
}

void KeyValueStore::setAside(const KeyValueStoreFile::OpenResult& result)
{
    const std::string file = m_path->string();
    const std::filesystem::path aside = brokenFileName(*m_path);
    if (const std::error_code error = moveDatabase(*m_path, aside)) {
        m_blocked = true;
        Log::warning("Preferences file {0} is corrupt ({1}) and could not be moved aside ({2}); keeping values in memory only for this run",
            file, result.reason, error.message());
        return;
    }
    m_movedAsideTo = aside;
    keepNewestSetAside(brokenSeries(*m_path));
    Log::warning("Preferences file {0} is corrupt ({1}); moved it to {2} and starting with default values", file,
        result.reason, aside.string());
    // A file made just now that fails again points at the disk, not at old data: no second move.
    openFile(false);
}

// At start, a file SQLite reads but will never write: left as it is, every later write-out would fail and
// every session's progress would be lost. It is a damaged file, only one whose values can still be read: they
// are carried into a new file, written at once, and the old one is kept aside as a corrupt one is.
void KeyValueStore::carryIntoNewFile(const KeyValueStoreFile::OpenResult& result)
{
    const std::string file = m_path->string();
    KeyValueStoreFile::OpenResult read = KeyValueStoreFile::readOnly(*m_path);
    if (read.failure != StoreFileFailure::None) {
        setAside(result); // unreadable after all: as any damaged file
        return;
    }
    takeEntries(read.entries);
    const std::filesystem::path aside = brokenFileName(*m_path);
    if (const std::error_code error = moveDatabase(*m_path, aside)) {
        m_failing = true; // this warning stands for the write failures to come
        m_lastFailure = "could not write " + file + ": " + result.reason;
        Log::warning("Preferences file {0} cannot be written ({1}) and could not be moved aside ({2}); playing on from its "
                     "values in memory",
            file, result.reason, error.message());
        return;
    }
    m_movedAsideTo = aside;
    keepNewestSetAside(brokenSeries(*m_path));
    Log::warning("Preferences file {0} cannot be written ({1}); carried its {2} values into a new file and moved the old one to {3}",
        file, result.reason, read.entries.size(), aside.string());
    if (!openFile(false))
        return;
    for (const auto& [key, value] : m_values)
        markPending(key);
    static_cast<void>(writeOut()); // a failure is warned about, and the values stay pending
}

std::vector<StoreEntry> KeyValueStore::entries() const
{
    std::vector<StoreEntry> all;
    all.reserve(m_values.size());
    for (const auto& [key, value] : m_values)
        all.push_back({ key, value });
    std::sort(all.begin(), all.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return all;
}

}
