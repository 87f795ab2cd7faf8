// SpringAccounting: where every spring of the level in play is, checked after every frame.
//
// At every frame each spring of a colour is in exactly one place: still to come (in a spawner's queue), on
// the board (shown by its spawner, tapped or not), travelling (to a holder slot or to the punch), in the row
// (landed, or merging), merged, or knocked off by the punch (from the board, the row or a queue). The
// places of a colour add up to the level's total of that colour, counted from the colours the spawners were
// given when the level began. Beside the sum it holds the game to its own books:
//
//   - its cleared count ("Merged") is the springs seen merged plus those knocked off the board or the row;
//   - its count of springs in play ("HowMuchToMerge") is the springs shown and not taken back by a continue;
//   - a claimed holder slot holds the spring that claimed it, in that spring's colour, and a spring flies to
//     or stands in the slot it claimed; a spring in the row stands on its slot again within 1.5 s of the
//     slot moving;
//   - a win comes with nothing left to come, on the board, travelling or in the row;
//   - a loss comes with the time up, or with the row full of landed springs none of which can merge.
//
// Places are read off the game's components (spawners, springs, slots, the arbiter); nothing is changed.
// A spring that disappears counts as merged when it was merging in the frame before, as knocked off when it
// was on its way to the punch, and otherwise as taken back (only a continue does that: it lays the spring's
// colour back in its spawner's queue, which the sum then shows). The first breach is kept, with the frame,
// the level, the seed and the timeline of the taps the game took, and the check stops there: the caller ends
// the run. A level is checked from its first frame; one met part-way (springs already tapped) is skipped.
#pragma once

#include "engine/Handle.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class HeadlessRunner;
class World;
}

class GameManager;
class Slot;
class SpawnSpring;
class SpringController;

namespace play {

// The places of a spring, in the order the report prints them.
enum class SpringPlace { ToCome, Board, Travelling, Row, Merged, KnockedOff };
inline constexpr int kSpringPlaces = 6;

struct ColourCounts {
    int total { 0 };
    std::array<int, kSpringPlaces> at {};
    int sum() const;
    // Springs still to clear: to come, on the board, travelling or in the row.
    int left() const;
};

// One tap or removal the game made, as the timeline of a breach lists it.
struct TimelineEntry {
    std::uint64_t frame { 0 };
    std::string what;
};

struct Breach {
    std::uint64_t frame { 0 };
    int level { 0 };
    int layout { 0 };
    std::uint64_t seed { 0 };
    std::string what;
    // One line per colour of the level: its total and places.
    std::string counts;
    std::vector<TimelineEntry> timeline;
    // "spring accounting breached at frame F of level L (layout N, seed S): WHAT", then the counts and the
    // timeline, one item a line.
    std::string report() const;
};

class SpringAccounting {
public:
    explicit SpringAccounting(engine::World& world);
    ~SpringAccounting();
    SpringAccounting(const SpringAccounting&) = delete;
    SpringAccounting& operator=(const SpringAccounting&) = delete;

    // Checks the frame just stepped. False once a breach has been found (then and after).
    bool check();
    bool breached() const { return m_breach.has_value(); }
    const Breach& breach() const { return *m_breach; }

    // The level being checked now (false in a menu, or for a level met part-way).
    bool checking() const { return m_level != nullptr; }
    // Levels whose first frame was seen, since the check was made.
    int levelsChecked() const { return m_levelsChecked; }
    // The places of each colour of the level being checked, by colour name.
    std::map<std::string, ColourCounts> counts() const;
    const std::vector<TimelineEntry>& timeline() const { return m_timeline; }

    // Checks after every frame the runner steps. At the first breach the World is asked to quit (so the
    // run's loops stop) and `onBreach` is told; the check stays on the runner as long as it lives.
    static std::shared_ptr<SpringAccounting> watch(engine::HeadlessRunner& runner, std::function<void(const Breach&)> onBreach);

private:
    struct Tracked;
    struct Level;
    enum class Start { NotYet, Begun, PartWay };

    void findLevel();
    Start beginLevel(GameManager& manager);
    void endLevel();
    void checkLevel();
    void trackNewSprings();
    void placeSprings();
    void placeSpring(Tracked& spring);
    void retire(Tracked& spring);
    void checkSlots();
    void checkSums();
    void checkBooks();
    void checkOutcome();
    void note(std::string what);
    void fail(std::string what);
    std::string describe(const Tracked& spring) const;
    std::string countsText() const;

    engine::World& m_world;
    std::unique_ptr<Level> m_level;
    // A level met part-way is left alone until the next one.
    engine::Ref<GameManager> m_skipped;
    std::vector<TimelineEntry> m_timeline;
    std::optional<Breach> m_breach;
    int m_levelsChecked { 0 };
};

}
