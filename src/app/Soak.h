// Soak: the built-in player plays many levels in a row in the running game, on its store, with a restless
// player's habits mixed in at random (taps on springs out of order, boosters used and bought, skins and
// backgrounds bought, continues for coins, the game paused and resumed, the level restarted, left for the
// menu and entered again), all through the UI and the pick as a finger's taps, and watches what the game
// holds between levels: the World's objects, components and handles, its scheduled calls and routines, the
// heap in use and the resident memory.
//
// A sample is taken each time a level has just been entered (in "MainGamePlay", its layout placed, before a
// tap). Layouts differ in size, so objects, components and handles are compared layout by layout: a layout
// entered in the last window of levels may hold at most 2% more than the same layout held in the first
// window (a leak of one object a level over the run is far more); scheduled calls and routines, which come
// and go with banners and timers, at most 8 more than the first window's largest. The heap is compared
// layout by layout too, and may not have grown by more than the stated bound per 100 levels.
#pragma once

#include "LevelAutoplay.h"

#include "content/LevelLayout.h"

#include "engine/Result.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {
class HeadlessRunner;
}

namespace app {

class Game;

// How often each habit comes up, in percent: on entering a level (pause, taps, boosters, restart, menu trip),
// on entering the menu (shop), after a loss (continue).
struct SoakHabits {
    int pause { 15 };
    // Taps out of the winning order are rare: the greedy player who takes over may play on until the level's
    // clock runs out, many times the frames of a won level.
    int springTaps { 6 };
    int boosterUse { 15 };
    // A pack from the level's booster bar, where a booster has run out.
    int boosterPack { 30 };
    // A skin or a background from the menu's shops.
    int shop { 30 };
    int restart { 4 };
    int menuTrip { 4 };
    int continueForCoins { 70 };
    // Out of hearts in the menu: after waiting this many hours (the clock moved on) a heart is bought.
    int heartWaitHours { 6 };
    // Hearts bought at all (in the menu after the wait, in a level from its out-of-hearts panel).
    bool buyHearts { true };
};

struct SoakOptions {
    int levels { 2000 };
    std::uint64_t seed { 1 };
    SoakHabits habits;
    LevelAutoplayOptions autoplay;
    // Levels left out before the first window: the shipped ones have their own layouts and one-time
    // tutorials, offers and pop-ups that later levels never show again.
    int warmUp { content::kOwnLayoutCount };
    // Levels in each of the two windows compared (fewer when the run is short).
    int window { 300 };
    // The heap may grow this much per 100 levels between the windows' medians.
    std::size_t heapGrowthPer100Levels { 64 * 1024 };
    // A progress line every this many levels (0: none).
    int reportEvery { 100 };
};

struct SoakSample {
    int level { 0 };
    int layout { 0 };
    std::size_t objects { 0 };
    std::size_t components { 0 };
    std::size_t handles { 0 };
    std::size_t scheduled { 0 };
    std::size_t routines { 0 };
    std::size_t heapBytes { 0 };
    std::size_t residentBytes { 0 };
};

struct SoakCounts {
    int won { 0 };
    int lost { 0 };
    int continues { 0 };
    int boosters { 0 };
    int boosterPacks { 0 };
    int shopBuys { 0 };
    int springTaps { 0 };
    int pauses { 0 };
    int restarts { 0 };
    int menuTrips { 0 };
    int heartWaits { 0 };
};

struct SoakReport {
    std::vector<SoakSample> samples;
    SoakCounts counts;
};

// Plays options.levels levels from the one the game is on. An error when the game stops going on (a level
// not reached, a control missing, a level lost at every attempt); the samples so far are in the error text's
// last progress line.
engine::Result<SoakReport> runSoak(Game& game, engine::HeadlessRunner& runner, const SoakOptions& options, std::FILE* out);

// How much the heap grew per 100 levels between the first and the last window, layout by layout (the median
// of each layout's change); an error when no layout was played in both.
engine::Result<double> heapGrowthPer100Levels(const SoakReport& report, const SoakOptions& options);
// The bounds over a finished run: one sentence per breach, empty when the run kept within them.
std::vector<std::string> soakBreaches(const SoakReport& report, const SoakOptions& options);

// Heap bytes in use now: the sanitizer's count of live allocations under AddressSanitizer, else malloc's.
std::size_t heapBytesInUse();
// The process's resident memory now.
std::size_t residentBytes();

}
