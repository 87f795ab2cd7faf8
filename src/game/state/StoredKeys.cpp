/*
 * Repairs saved preferences, so that a number, text or time outside what its row allows is
 * clamped, replaced or deleted. mendStoredValues walks the table of single keys and picks a path
 * by the form and mend of the row: numbers that clamp go to KeyValueStore::limit, other numbers,
 * texts and times to a helper of their own. The numbered key families follow, each limited to 0
 * and 1. The helpers keep no state: they read a value from the store and write or delete it there
 * with a warning.
 */
#include "game/state/StoredKeys.h"

#include "engine/Clock.h"
#include "engine/DateText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/QuotedText.h"
#include "engine/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace keys {

namespace {

// mendStoredValues reaches a single key only through this list, so a key defined in the header but
// not entered here keeps whatever the save holds. The order has no effect, as no row depends on
// another.
constexpr StoredKey kAll[] = {
    Money, Tickets, MyLevel, PunchPowerCounts, KeyCounts, WatchCounts, PlayingFirstTime,
    UnlockedPunch, UnlockedKey, UnlockedTimer, HardLevel, Mode, SavedRandomLevel, SavedHardLevel, SameLevelPlaying_times,
    ImPlayingFirstTime,
    CoilixSkin, BackGroundSkin,
    Hearts, FirstTimeHeartsPlaying, HeartInfinityTimer, InfinityHearts, LastHeartTime, EnabledFreeHeartsComing,
    NextFreeHeartTime, HeartsRecovery, HeartsRestored,
    Day, NextClaimTime, DailyRewardPopUp, FirstTimePressOkay, LastHeartInfinityGiftTime,
    EventPopUpShowed, whenEventStarted, EventEndTime, WhichRaceisNow, EvenRacingFinished, TimeLeftUntilNewEvent,
    RaceWonByPlayer, RacePrizeTaken,
    Event2isLive, Energy, WhichTime,
    Tutorial, MiniTutorial, CheckHand, Tutorial_mirel, ModeSelective,
    PlayingFirstTimeLoading, FirstTimePlayingForMuteMusic, MuteAudio, MuteMusic,
    YourHeartsRecoveredNotificationSent, YourDailyRewardNotificationSent, Free10MinHeartsNotificationSent,
    bi_install_triggered, install_time, level_count,
    ClockSetBack, ClockLastSeen,
};

constexpr StoredKeyFamily kFamilies[] = { Bought, BoughtBack, OfferInGame };

}

std::span<const StoredKey> all()
{
    return kAll;
}

std::span<const StoredKeyFamily> families()
{
    return kFamilies;
}

}

namespace {

constexpr std::string_view kInstantRange = "2000-01-01 00:00:00 to 2200-01-01 00:00:00";

// Presence belongs neither here nor to isTime, so mendStoredValues leaves such a key alone.
bool isNumber(StoredForm form)
{
    return form == StoredForm::Integer || form == StoredForm::Float || form == StoredForm::Flag;
}

bool isTime(StoredForm form)
{
    return form == StoredForm::DateText || form == StoredForm::PackedDate || form == StoredForm::Ticks || form == StoredForm::TickSpan;
}

// The whole text must be one decimal integer: "12a", " 12", an empty text and a number too large
// for 64 bits give nullopt. A minus sign is accepted, so "-5" reads as -5 and the range check in
// mendTime has to turn it down.
std::optional<std::int64_t> readTickText(std::string_view text)
{
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character that is no digit, so only the
    // comparison of the end finds trailing text.
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The instant (or span) a time key holds, as ticks; nullopt when its text cannot be read (its reader says so).
std::optional<std::int64_t> storedTicks(const StoredKey& key, const std::string& text, const engine::Clock& clock)
{
    switch (key.form) {
    case StoredForm::DateText:
        if (auto parsed = engine::parseDateText(text))
            return parsed->ticks();
        return std::nullopt;
    // The fallback keeps the low 62 bits as the ticks and clears the top two, so a negative packed
    // number also gives a value from 0 upwards that mendTime can compare with its range.
    case StoredForm::PackedDate:
        if (auto parsed = engine::parsePackedDateText(text, clock))
            return parsed->ticks();
        // A packed value whose instant lies outside the calendar is out of range rather than unreadable.
        if (auto packed = readTickText(text))
            return *packed & ((std::int64_t(1) << 62) - 1);
        return std::nullopt;
    case StoredForm::Ticks:
    case StoredForm::TickSpan:
        return readTickText(text);
    default:
        return std::nullopt;
    }
}

void deleteWithWarning(engine::KeyValueStore& store, const StoredKey& key, std::string_view held, std::string_view range)
{
    engine::Log::warning("Preference \"{0}\" holds {1}, outside {2}; deleted, so it reads as never set", key.name, held, range);
    store.deleteKey(key.name);
}

// A number of a row whose mend is Missing: the store only clamps, so this reader deletes.
void mendNumberToMissing(engine::KeyValueStore& store, const StoredKey& key)
{
    double value = 0;
    if (store.typeOf(key.name) == engine::ValueType::Int)
        value = store.getInt(key.name);
    else if (store.typeOf(key.name) == engine::ValueType::Float)
        value = static_cast<double>(store.getFloat(key.name));
    else
        return;
    // Written as a test for being inside, so NaN, for which both comparisons are false, goes on to
    // the deletion. CoilixSkin at 12 lies outside 0 to 8 and is deleted; its row gives 0 for a
    // missing key.
    if (value >= key.lowest && value <= key.highest)
        return;
    deleteWithWarning(store, key, engine::numberText(value), engine::numberText(key.lowest) + " to " + engine::numberText(key.highest));
}

void mendTime(engine::KeyValueStore& store, const StoredKey& key, const engine::Clock& clock)
{
    if (store.typeOf(key.name) != engine::ValueType::Text)
        return;
    const std::string text = store.getText(key.name);
    const std::optional<std::int64_t> ticks = storedTicks(key, text, clock);
    // An empty text stands for no time at all, so it stays as it is and needs no warning.
    if (text.empty() || !ticks)
        return;
    const bool span = key.form == StoredForm::TickSpan;
    // A span takes its limits from its row; an instant uses the common range, since its row leaves
    // both limits at 0. The longest set-back, 63,114,336,000,000,000 ticks, passes through the
    // row's double without loss because it is a multiple of a large power of two.
    const std::int64_t lowest = span ? static_cast<std::int64_t>(key.lowest) : kEarliestInstantTicks;
    const std::int64_t highest = span ? static_cast<std::int64_t>(key.highest) : kLatestInstantTicks;
    if (*ticks >= lowest && *ticks <= highest)
        return;
    const std::string range = span ? std::to_string(lowest) + " to " + std::to_string(highest) + " ticks" : std::string(kInstantRange);
    // Only a DateText row whose mend is Nearest is moved to an end of the range, the one form that
    // is written back here. HeartInfinityTimer at 9999-12-31 23:59:59 becomes 2200-01-01 00:00:00,
    // while install_time, whose mend is Missing, is deleted.
    if (key.mend == StoredMend::Missing || key.form != StoredForm::DateText) {
        deleteWithWarning(store, key, engine::quotedText(text), range);
        return;
    }
    // The result is used without a test because both limits lie inside the calendar.
    const std::string nearest = engine::toDateText(*engine::DateTime::fromTicks(*ticks < lowest ? lowest : highest));
    engine::Log::warning("Preference \"{0}\" holds {1}, outside {2}; using {3}", key.name, engine::quotedText(text), range,
        engine::quotedText(nearest));
    store.setText(key.name, nearest);
}

void mendText(engine::KeyValueStore& store, const StoredKey& key)
{
    if (store.typeOf(key.name) != engine::ValueType::Text)
        return;
    const std::string text = store.getText(key.name);
    // The comparison is exact, so "Normal" counts as odd and becomes "normal".
    if (text.empty() || std::find(key.texts.begin(), key.texts.end(), text) != key.texts.end())
        return;
    std::string allowed;
    for (std::string_view one : key.texts)
        allowed += (allowed.empty() ? "" : ", ") + engine::quotedText(one);
    engine::Log::warning("Preference \"{0}\" holds {1}, not one of {2}; using {3}", key.name, engine::quotedText(text), allowed,
        engine::quotedText(key.textWhenOdd));
    store.setText(key.name, key.textWhenOdd);
}

}

void mendStoredValues(engine::KeyValueStore& store, const engine::Clock& clock)
{
    for (const StoredKey& key : keys::all()) {
        // A number that clamps goes on even when its key is missing, because its limit must be
        // registered to catch later sets. The other rows have nothing to mend without a stored
        // value.
        if (!store.hasKey(key.name) && !(isNumber(key.form) && key.mend == StoredMend::Nearest))
            continue;
        if (isNumber(key.form) && key.mend == StoredMend::Nearest)
            store.limit(key.name, { key.lowest, key.highest });
        else if (isNumber(key.form))
            mendNumberToMissing(store, key);
        else if (key.form == StoredForm::Text)
            mendText(store, key);
        else if (isTime(key.form))
            mendTime(store, key, clock);
    }
    // Both ends belong to the family: Bought runs from Bought2 to Bought9, eight keys. The range
    // is fixed here and not read from the row, so a family that is no flag would need a range of
    // its own.
    for (const StoredKeyFamily& family : keys::families())
        for (int i = family.first; i <= family.last; ++i)
            store.limit(family.of(i), { 0, 1 });
}
