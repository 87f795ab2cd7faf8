// Fuzz target: the player's saved values as the key table's reader finds them.
//
// Each line is one stored value, "KEY<TAB>int|float|text<TAB>VALUE", with the key the game knows or any other;
// they go into a store, then mendStoredValues() reads it as the game does at start. Afterwards every key of
// the table must be what its row says (a number within its range, a text one of its row's, a readable time
// within the years 2000 to 2200), and a second reading must find nothing more to mend.
#include "game/state/StoredKeys.h"

#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ManualClock.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

class CountingLog final : public engine::LogSink {
public:
    CountingLog() { engine::Log::setSink(this); }
    void write(engine::LogLevel level, std::string_view) override { warnings += level == engine::LogLevel::Warning ? 1 : 0; }
    int warnings { 0 };
};

void storeLine(engine::KeyValueStore& store, std::string_view line)
{
    const auto tab = line.find('\t');
    const auto second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
    if (second == std::string_view::npos)
        return;
    const std::string_view key = line.substr(0, tab);
    const std::string_view type = line.substr(tab + 1, second - tab - 1);
    const std::string_view value = line.substr(second + 1);
    if (type == "int") {
        std::int32_t number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        store.setInt(key, number);
    } else if (type == "float") {
        float number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        store.setFloat(key, number);
    } else {
        store.setText(key, value);
    }
}

bool readableTicks(std::string_view text, std::int64_t& ticks)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    return error == std::errc {} && end == text.data() + text.size();
}

// Whether the stored value of `key` is what its row says; a value the readers must refuse (another type,
// time text that cannot be read) passes, as the reader leaves it to them.
bool withinRow(const engine::KeyValueStore& store, const StoredKey& key, const engine::Clock& clock)
{
    const auto type = store.typeOf(key.name);
    if (!type)
        return true;
    switch (key.form) {
    case StoredForm::Integer:
    case StoredForm::Flag:
        return *type != engine::ValueType::Int || (store.getInt(key.name) >= key.lowest && store.getInt(key.name) <= key.highest);
    case StoredForm::Float: {
        const double value = static_cast<double>(store.getFloat(key.name));
        return *type != engine::ValueType::Float || (value >= key.lowest && value <= key.highest);
    }
    case StoredForm::Presence:
        return true;
    case StoredForm::Text: {
        const std::string text = store.getText(key.name);
        return *type != engine::ValueType::Text || text.empty() || std::find(key.texts.begin(), key.texts.end(), text) != key.texts.end();
    }
    default:
        break;
    }
    if (*type != engine::ValueType::Text)
        return true;
    const std::string text = store.getText(key.name);
    std::int64_t ticks = 0;
    if (key.form == StoredForm::DateText) {
        auto parsed = engine::parseDateText(text);
        if (!parsed)
            return true;
        ticks = parsed->ticks();
    } else if (key.form == StoredForm::PackedDate) {
        auto parsed = engine::parsePackedDateText(text, clock);
        if (!parsed)
            return !readableTicks(text, ticks);
        ticks = parsed->ticks();
    } else if (!readableTicks(text, ticks)) {
        return true;
    }
    if (key.form == StoredForm::TickSpan)
        return static_cast<double>(ticks) >= key.lowest && static_cast<double>(ticks) <= key.highest;
    return ticks >= kEarliestInstantTicks && ticks <= kLatestInstantTicks;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CountingLog log;
    static engine::ManualClock clock(*engine::DateTime::fromParts({ 2026, 3, 10, 8, 0, 0 }, engine::DateTimeKind::Utc));
    clock.setLocalOffset(engine::TimeSpan::fromHours(2));
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    engine::KeyValueStore store;
    for (std::size_t start = 0; start < input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        storeLine(store, input.substr(start, end - start));
        start = end + 1;
    }
    mendStoredValues(store, clock);
    for (const StoredKey& key : keys::all())
        if (!withinRow(store, key, clock))
            std::abort();
    for (const StoredKeyFamily& family : keys::families())
        for (int i = family.first; i <= family.last; ++i)
            if (store.typeOf(family.of(i)) == engine::ValueType::Int && (store.getInt(family.of(i)) < 0 || store.getInt(family.of(i)) > 1))
                std::abort();
    log.warnings = 0;
    mendStoredValues(store, clock);
    if (log.warnings != 0)
        std::abort();
    return 0;
}
