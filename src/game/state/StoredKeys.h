// StoredKeys: every key of the player's saves, named once: its text, the form of its value, its valid range
// and what a missing key means. Code names a key through this table (`store.getInt(keys::MyLevel)`), never
// by typing its text again.
//
// Forms and ranges:
//   Integer, Float   a number within [lowest, highest], both included
//   Flag             an integer, 0 or missing until the event and 1 afterwards: the range 0 .. 1
//   Presence         only the key's existence is read (value 1); no range
//   Text             one of `texts`, or empty
//   DateText         "yyyy-MM-dd HH:mm:ss" of the UTC or the local clock (engine/DateText.h)
//   PackedDate       the decimal text of a packed 64-bit date (engine/DateText.h)
//   Ticks            the decimal text of 100-ns ticks since 0001-01-01: an instant
//   TickSpan         the decimal text of 100-ns ticks: a span within [lowest, highest]
// Every stored instant lies between 2000-01-01 and 2200-01-01 (kEarliestInstantTicks, kLatestInstantTicks): a
// game written in 2026 keeps no time of the year 1 or 9999, and every wait added to an instant in the range
// stays far inside the calendar.
//
// mendStoredValues() is the reader of the table: run before any scene reads the saves, it makes every key
// what its row says, each mend with a warning that names the key, the value it held and what it became. A
// value outside its range becomes what the row's `mend` says:
//   Nearest   the nearest end of the range (NaN the lowest): a count, a level, a balance, the end of a wait
//             (whose reader then pulls it in to its longest length, docs/time.md). A number keeps its range
//             in the store from then on, so a later set outside it is mended too (KeyValueStore::limit).
//   Missing   the key is deleted, and reads as its row says a missing key does: an index or a stage back to
//             the first, a period or a countdown that starts again, a past jump of the clock forgotten.
// A text that is none of its row's becomes the row's `textWhenOdd`.
// Values of another type than the row's, and time text that cannot be read at all, are left to the readers,
// which already say so and fall back.
//
// Limits: the table covers the game's own keys (the key table of the player's state, and the trusted clock's
// two); the framework's keys in the same store ("AnalyticsData", the SDK stand-ins' "sdk.*") are their
// owners'. Ranges are what the game can reach with room to spare, not what a rule of play allows: a count of
// boosters may be large, but never near a 32-bit overflow when it is raised by one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Clock;
class KeyValueStore;
}

enum class StoredForm { Integer, Float, Flag, Presence, Text, DateText, PackedDate, Ticks, TickSpan };
enum class StoredMend { Nearest, Missing };

struct StoredKey {
    std::string_view name;
    StoredForm form;
    double lowest { 0 };
    double highest { 0 };
    // What reading a missing key gives (numbers); a text or time that is missing is empty.
    double whenMissing { 0 };
    StoredMend mend { StoredMend::Nearest };
    // The texts a Text key may hold besides empty, and what another text becomes.
    std::span<const std::string_view> texts {};
    std::string_view textWhenOdd {};

    constexpr operator std::string_view() const { return name; }
    std::string text() const { return std::string(name); }
    friend bool operator==(const StoredKey& key, std::string_view text) { return key.name == text; }
};

// Keys numbered from `first` to `last`: "Bought2" … "Bought9". `of(i)` is the key of number i.
struct StoredKeyFamily {
    std::string_view prefix;
    int first;
    int last;
    StoredForm form;

    std::string of(int number) const { return std::string(prefix) + std::to_string(number); }
    std::string of(std::size_t number) const { return std::string(prefix) + std::to_string(number); }
    StoredKey row() const { return { prefix, form, 0, 1, 0 }; }
};

// Level numbers as the level files and the command line know them.
inline constexpr int kHighestLevel = 100000;
// Coins are whole numbers kept in a float, which holds every whole number up to 2^24 exactly.
inline constexpr float kMostCoins = 10'000'000;
// Counts raised by one per level, attempt or race: far above play, far below a 32-bit overflow.
inline constexpr int kMostCount = 100'000'000;
// 2000-01-01 00:00:00 and 2200-01-01 00:00:00 as ticks since 0001-01-01.
inline constexpr std::int64_t kEarliestInstantTicks = 630'822'816'000'000'000;
inline constexpr std::int64_t kLatestInstantTicks = 693'937'152'000'000'000;

namespace keys {

inline constexpr std::array<std::string_view, 3> kModes { "normal", "pro", "expert" };

// Balances and progress (the savers' keys).
inline constexpr StoredKey Money { "Money", StoredForm::Float, 0, kMostCoins };
inline constexpr StoredKey Tickets { "Tickets", StoredForm::Integer, 0, 1'000'000 };
// The current level, counting from 1 (0 when missing; the analytics read it with 1).
inline constexpr StoredKey MyLevel { "MyLevel", StoredForm::Integer, 1, kHighestLevel };
inline constexpr StoredKey PunchPowerCounts { "PunchPowerCounts", StoredForm::Integer, 0, 10'000 };
inline constexpr StoredKey KeyCounts { "KeyCounts", StoredForm::Integer, 0, 10'000 };
inline constexpr StoredKey WatchCounts { "WatchCounts", StoredForm::Integer, 0, 10'000 };
// A saver has written the first-run values.
inline constexpr StoredKey PlayingFirstTime { "PlayingFirstTime", StoredForm::Flag, 0, 1 };

// Levels, modes and boosters.
inline constexpr StoredKey UnlockedPunch { "UnlockedPunch", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey UnlockedKey { "UnlockedKey", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey UnlockedTimer { "UnlockedTimer", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey HardLevel { "HardLevel", StoredForm::Flag, 0, 1 };
// Empty until the level timer first starts, which stores "normal".
inline constexpr StoredKey Mode { "Mode", StoredForm::Text, 0, 0, 0, StoredMend::Nearest, kModes, "normal" };
// The layout chosen for the current level above the shipped ones; -1 when missing.
inline constexpr StoredKey SavedRandomLevel { "SavedRandomLevel", StoredForm::Integer, -1, kHighestLevel, -1, StoredMend::Missing };
inline constexpr StoredKey SavedHardLevel { "SavedHardLevel", StoredForm::Integer, -1, kHighestLevel, -1, StoredMend::Missing };
// Attempts at the current level.
inline constexpr StoredKey SameLevelPlaying_times { "SameLevelPlaying_times", StoredForm::Integer, 0, kMostCount };
// The first gameplay scene past level 4 has opened the interstitial gate.
inline constexpr StoredKey ImPlayingFirstTime { "ImPlayingFirstTime!", StoredForm::Flag, 0, 1 };

// The shop: ownership, and the skin and background in use (indexes from 0).
inline constexpr StoredKeyFamily Bought { "Bought", 2, 9, StoredForm::Flag };
inline constexpr StoredKeyFamily BoughtBack { "BoughtBack", 2, 18, StoredForm::Flag };
inline constexpr StoredKey CoilixSkin { "CoilixSkin", StoredForm::Integer, 0, 8, 0, StoredMend::Missing };
inline constexpr StoredKey BackGroundSkin { "BackGroundSkin", StoredForm::Integer, 0, 17, 0, StoredMend::Missing };

// Lives.
inline constexpr StoredKey Hearts { "Hearts", StoredForm::Integer, 0, 1'000 };
inline constexpr StoredKey FirstTimeHeartsPlaying { "FirstTimeHeartsPlaying", StoredForm::Flag, 0, 1 };
// End of the running infinite-hearts period (UTC); missing: no period.
inline constexpr StoredKey HeartInfinityTimer { "HeartInfinityTimer", StoredForm::DateText };
inline constexpr StoredKey InfinityHearts { "InfinityHearts", StoredForm::Flag, 0, 1 };
// Start of the two-hour refill countdown (local); missing: no countdown.
inline constexpr StoredKey LastHeartTime { "LastHeartTime", StoredForm::PackedDate, 0, 0, 0, StoredMend::Missing };
inline constexpr StoredKey EnabledFreeHeartsComing { "EnabledFreeHeartsComing", StoredForm::Flag, 0, 1 };
// End of the five-hour free-heart wait (local); missing: no wait.
inline constexpr StoredKey NextFreeHeartTime { "NextFreeHeartTime", StoredForm::DateText };
inline constexpr StoredKey HeartsRecovery { "HeartsRecovery", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey HeartsRestored { "HeartsRestored", StoredForm::Flag, 0, 1 };

// Daily reward and gifts.
inline constexpr StoredKey Day { "Day", StoredForm::Integer, 0, 7 };
// Earliest time of the next daily claim (local); empty or missing: claimable.
inline constexpr StoredKey NextClaimTime { "NextClaimTime", StoredForm::DateText };
inline constexpr StoredKey DailyRewardPopUp { "DailyRewardPopUp", StoredForm::Presence };
inline constexpr StoredKey FirstTimePressOkay { "FirstTimePressOkay", StoredForm::Flag, 0, 1 };
// Start of the current three-day gift period (local); missing: the period starts now.
inline constexpr StoredKey LastHeartInfinityGiftTime { "LastHeartInfinityGiftTime", StoredForm::PackedDate, 0, 0, 0, StoredMend::Missing };

// The race.
inline constexpr StoredKey EventPopUpShowed { "EventPopUpShowed", StoredForm::Flag, 0, 1 };
// The level at which the current race started.
inline constexpr StoredKey whenEventStarted { "whenEventStarted", StoredForm::Integer, 0, kHighestLevel };
// End of the running race (UTC); missing: no race.
inline constexpr StoredKey EventEndTime { "EventEndTime", StoredForm::DateText };
// Races ended so far: selects the race's length and prize.
inline constexpr StoredKey WhichRaceisNow { "WhichRaceisNow", StoredForm::Integer, 0, kMostCount };
inline constexpr StoredKey EvenRacingFinished { "EvenRacingFinished", StoredForm::Flag, 0, 1 };
// End of the pause before the next race (UTC); missing: no pause.
inline constexpr StoredKey TimeLeftUntilNewEvent { "TimeLeftUntilNewEvent", StoredForm::DateText };
// The race the player won, plus one; missing or 0: none.
inline constexpr StoredKey RaceWonByPlayer { "RaceWonByPlayer", StoredForm::Integer, 0, kMostCount + 1 };
// The race whose prize the player took, plus one; 0 none.
inline constexpr StoredKey RacePrizeTaken { "RacePrizeTaken", StoredForm::Integer, 0, kMostCount + 1 };

// The gem (energy) event.
inline constexpr StoredKey Event2isLive { "Event2isLive", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey Energy { "Energy", StoredForm::Integer, 0, 1'000'000 };
inline constexpr StoredKey WhichTime { "WhichTime", StoredForm::Integer, 0, 10, 0, StoredMend::Missing };

// Tutorials and introductions.
inline constexpr StoredKey Tutorial { "Tutorial", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey MiniTutorial { "MiniTutorial", StoredForm::Integer, 0, 3 };
inline constexpr StoredKey CheckHand { "CheckHand", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey Tutorial_mirel { "Tutorial_mirel", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey ModeSelective { "ModeSelective", StoredForm::Flag, 0, 1 };
inline constexpr StoredKeyFamily OfferInGame { "OfferInGame", 1, 26, StoredForm::Flag };

// Scene flow and settings.
inline constexpr StoredKey PlayingFirstTimeLoading { "PlayingFirstTimeLoading", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey FirstTimePlayingForMuteMusic { "FirstTimePlayingForMuteMusic", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey MuteAudio { "MuteAudio", StoredForm::Flag, 0, 1 };
inline constexpr StoredKey MuteMusic { "MuteMusic", StoredForm::Flag, 0, 1 };

// Notifications sent once.
inline constexpr StoredKey YourHeartsRecoveredNotificationSent { "YourHeartsRecoveredNotificationSent", StoredForm::Presence };
inline constexpr StoredKey YourDailyRewardNotificationSent { "YourDailyRewardNotificationSent", StoredForm::Presence };
inline constexpr StoredKey Free10MinHeartsNotificationSent { "Free10MinHeartsNotificationSent", StoredForm::Presence };

// Analytics.
inline constexpr StoredKey bi_install_triggered { "bi_install_triggered", StoredForm::Presence };
// Time of the first start (UTC); missing or empty: not recorded.
inline constexpr StoredKey install_time { "install_time", StoredForm::DateText, 0, 0, 0, StoredMend::Missing };
// Levels completed since install.
inline constexpr StoredKey level_count { "level_count", StoredForm::Integer, 0, kMostCount };

// The trusted clock: the set-back allowance (a span of at most the instants' whole range) and the last
// trusted reading (an instant); missing: no past jump, no reading yet.
inline constexpr double kLongestSetBackTicks = static_cast<double>(kLatestInstantTicks - kEarliestInstantTicks);
inline constexpr StoredKey ClockSetBack { "ClockSetBack", StoredForm::TickSpan, 0, kLongestSetBackTicks, 0, StoredMend::Missing };
inline constexpr StoredKey ClockLastSeen { "ClockLastSeen", StoredForm::Ticks, 0, 0, 0, StoredMend::Missing };

// Every key of the table above, family rows by their prefix.
std::span<const StoredKey> all();
std::span<const StoredKeyFamily> families();

}

// The reader of the table (see above); `clock` reads the local packed dates back. Again is harmless.
void mendStoredValues(engine::KeyValueStore& store, const engine::Clock& clock);
