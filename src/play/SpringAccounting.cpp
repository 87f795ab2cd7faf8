/*
 * Follows each tracked spring of the running level from frame to frame and stops at the first
 * count that does not add up. A frame starts in check(), called by hand or by the callback that
 * watch() leaves on the runner; it drops a level whose manager is gone, looks for a new one, then
 * checks the level it has. That check first brings the tracked springs up to date, since the slot,
 * sum, book and outcome checks that follow read the places found there. Colour totals and tallies
 * live in Level and last as long as the level does. Once fail() has stored a breach, the remaining
 * checks are skipped.
 */
#include "play/SpringAccounting.h"

#include "content/GameScenes.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "game/level/TimerSystem.h"
#include "game/row/Slot.h"
#include "game/row/SlotManager.h"
#include "game/springs/ColorOption.h"
#include "game/springs/SpawnSpring.h"
#include "game/springs/SpringColor.h"
#include "game/springs/SpringController.h"
#include "game/state/StoredKeys.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace play {

namespace {

// A spring in the row follows its slot within a few frames; this long away from it means it never will.
constexpr int kOffSlotFrames = 90;
constexpr float kOnSlotDistance = 0.5f;

// Indexed by the value of SpringPlace, so the order here must follow the enum; a new place needs a
// name at the same position and a larger kSpringPlaces.
constexpr const char* kPlaceNames[kSpringPlaces] = { "to come", "on the board", "travelling", "in the row", "merged", "knocked off" };

// Reads the whole rest of the name as a number: "SpringSpawner12" gives 12, while
// "SpringSpawner12b", a bare "SpringSpawner" and a number too large for int give 0. A minus sign
// is accepted, so callers test for a result above 0.
int numberAfter(std::string_view name, std::string_view prefix)
{
    // substr clamps to the name's length, so a name shorter than the prefix compares unequal
    // instead of reading past its end.
    if (name.substr(0, prefix.size()) != prefix)
        return 0;
    int number = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    auto [stop, error] = std::from_chars(begin, end, number);
    return error == std::errc {} && stop == end ? number : 0;
}

std::string springs(int count, const std::string& colour)
{
    return fmt::format("{} {} spring{}", count, colour, count == 1 ? "" : "s");
}

}

int ColourCounts::sum() const
{
    int all = 0;
    for (int n : at)
        all += n;
    return all;
}

int ColourCounts::left() const
{
    return at[static_cast<int>(SpringPlace::ToCome)] + at[static_cast<int>(SpringPlace::Board)] + at[static_cast<int>(SpringPlace::Travelling)]
        + at[static_cast<int>(SpringPlace::Row)];
}

// The counts text goes in as it is because countsText() already ends its lines with a newline.
std::string Breach::report() const
{
    std::string text = fmt::format("spring accounting breached at frame {} of level {} (layout {}, seed {}): {}\n", frame, level, layout, seed, what);
    text += counts;
    text += timeline.empty() ? "  no taps yet\n" : "  taps and removals (frame: what):\n";
    for (const TimelineEntry& entry : timeline)
        text += fmt::format("    {}: {}\n", entry.frame, entry.what);
    return text;
}

// One spring from the first frame it is seen active until it disappears. The flags keep what the
// last placeSpring() saw, and retire() depends on that: once the object is gone, they are the only
// record of what it was doing.
struct SpringAccounting::Tracked {
    engine::Ref<engine::GameObject> root;
    engine::Ref<SpringController> controller;
    std::string colour;
    int spawner { 0 };
    SpringPlace place { SpringPlace::Board };
    bool waiting { false };
    bool toPunch { false };
    bool merging { false };
    // The holder slot it flies to or stands in.
    engine::Ref<engine::GameObject> slot;
    // Frames in a row spent too far from the slot; landing back on it, merging or travelling sets
    // this to 0 again.
    int framesOffSlot { 0 };
    bool seenThisFrame { false };
};

// What is known of one run of a level, built by beginLevel() and thrown away when the level's
// manager goes.
struct SpringAccounting::Level {
    engine::Ref<GameManager> manager;
    std::vector<std::pair<int, engine::Ref<SpawnSpring>>> spawners;
    std::vector<engine::Ref<engine::GameObject>> rowSlots;
    engine::Ref<engine::GameObject> punch;
    int number { 0 };
    int layout { 0 };
    // Counted once in beginLevel() from the spawners' colour fields and left alone afterwards: the
    // fixed side of the sum that the moving places must match.
    std::map<std::string, int> totals;
    // The queues as they stood at the last sum check. checkSums() needs the old figures to work
    // out a punch's share before it replaces them.
    std::map<std::string, int> toCome;
    std::map<std::string, int> merged;
    // Knocked off the board or the row (the game counts these as cleared) and out of a queue (it does not).
    std::map<std::string, int> knockedSprings;
    std::map<std::string, int> knockedFromQueues;
    std::vector<Tracked> springs;
    // The outcome already dealt with, so that a win or a loss is examined on the frame it appears
    // and not again on the frames after it.
    bool won { false };
    bool lost { false };
    // This frame's changes, for the timeline and the queue's share of a punch.
    std::map<std::string, int> shownNow;
    // Holds the spawner numbers of the merged springs, one entry per spring, so the length of the
    // list is the number merged.
    std::map<std::string, std::vector<int>> mergedNow;
    std::map<std::string, bool> punchedNow;
};

SpringAccounting::SpringAccounting(engine::World& world)
    : m_world(world)
{
}

// Defined here because destroying the unique_ptr needs the full definition of Level, which the
// header only declares.
SpringAccounting::~SpringAccounting() = default;

// The callback holds a weak_ptr, so the runner does not keep the accounting alive. The caller has
// to hold on to the returned pointer; once it is dropped, the callback finds nothing to lock and
// checks no more.
std::shared_ptr<SpringAccounting> SpringAccounting::watch(engine::HeadlessRunner& runner, std::function<void(const Breach&)> onBreach)
{
    auto accounting = std::make_shared<SpringAccounting>(runner.world());
    std::weak_ptr<SpringAccounting> weak = accounting;
    engine::World* world = &runner.world();
    runner.watchFrames([weak, world, onBreach = std::move(onBreach)] {
        auto self = weak.lock();
        // Without the breached() test, onBreach would be told again on each later frame, as
        // check() keeps returning false.
        if (!self || self->breached())
            return;
        if (!self->check()) {
            world->requestQuit();
            if (onBreach)
                onBreach(self->breach());
        }
    });
    return accounting;
}

// The old level is ended before a new one is looked for, and a level found is checked at once, so
// a change of level costs no unchecked frame.
bool SpringAccounting::check()
{
    if (m_breach)
        return false;
    if (m_level && !m_level->manager)
        endLevel();
    if (!m_level)
        findLevel();
    if (m_level)
        checkLevel();
    return !m_breach;
}

// Runs on each frame without a level until a started GameManager is there to begin from. While
// m_skipped still refers to a living manager the search stays off, so a level met part-way is not
// picked up later.
void SpringAccounting::findLevel()
{
    if (m_world.activeScene() != content::kMainGamePlayScene || m_skipped)
        return;
    engine::GameObject* object = m_world.find("GameManager");
    GameManager* manager = object ? object->getComponent<GameManager>() : nullptr;
    if (!manager || !manager->started())
        return;
    // Cleared here and not in endLevel(), so the timeline of a finished level can still be read
    // until the next manager has started.
    m_timeline.clear();
    switch (beginLevel(*manager)) {
    case Start::NotYet:
        return;
    case Start::PartWay:
        m_skipped = *manager;
        return;
    case Start::Begun:
        ++m_levelsChecked;
        return;
    }
}

void SpringAccounting::endLevel()
{
    m_level.reset();
}

// Collects into a local Level and hands it to m_level only when nothing stands in the way, so that
// NotYet and PartWay leave no half-filled level for checkLevel() to work on.
SpringAccounting::Start SpringAccounting::beginLevel(GameManager& manager)
{
    auto level = std::make_unique<Level>();
    level->manager = manager;
    for (SpawnSpring* spawner : m_world.findObjectsOfType<SpawnSpring>()) {
        // Bodies are built in the spawner's start(); until then its springs are not counted anywhere.
        if (!spawner->started())
            return Start::NotYet;
        const int number = numberAfter(spawner->gameObject().name(), "SpringSpawner");
        // A spawner without a usable number in its name takes its place in the list, so the third
        // one collected becomes 3. The number serves the messages; no sum depends on it.
        level->spawners.emplace_back(number > 0 ? number : static_cast<int>(level->spawners.size()) + 1, *spawner);
        const int built = static_cast<int>(spawner->SpawnedSprings().size());
        // The colour fields count from 1 and are read up to the tenth: three built springs read
        // fields 1, 2 and 3.
        for (int k = 1; k <= built && k <= 10; ++k)
            level->totals[std::string(colorName(spawner->colorField(k)))] += 1;
    }
    // A level met part-way (a check made after play began) cannot be summed from its start.
    if (manager.Merged != 0)
        return Start::PartWay;
    // A slot in use means a spring was tapped before the check arrived. The slots gathered on the
    // way are the ones checkSlots() goes through later.
    if (SlotManager* row = manager.slotManager.get()) {
        for (const auto& object : row->slotObjects) {
            if (!object)
                continue;
            const Slot* slot = object->getComponent<Slot>();
            if (slot && slot->whoUsingIt)
                return Start::PartWay;
            level->rowSlots.push_back(object);
        }
    }
    // If the scene has no such object this stays empty and matches no destination, as
    // placeSpring() deals with a missing destination first.
    level->punch = m_world.find("PunchPosition");
    level->number = m_world.store().getInt(keys::MyLevel, 0);
    if (engine::GameObject* layouts = m_world.find("GamePlayLevels")) {
        if (auto* chooser = layouts->getComponent<GamePlayLevels>())
            level->layout = chooser->chosenLayout;
    }
    m_level = std::move(level);
    // Taken from the queues and not from the colour fields behind the totals, so a queue that
    // disagrees with the fields shows up in the first sum.
    for (const auto& [number, spawner] : m_level->spawners) {
        for (std::size_t k = 0; k < spawner->SpringColors().size(); ++k)
            m_level->toCome[spawner->SpringColors()[k]] += 1;
    }
    return Start::Begun;
}

// The order matters: springs are found, then placed, and only then compared with slots, sums, the
// game's books and the outcome. Each check after placing assumes the ones before it held.
void SpringAccounting::checkLevel()
{
    Level& level = *m_level;
    level.shownNow.clear();
    level.mergedNow.clear();
    level.punchedNow.clear();
    trackNewSprings();
    placeSprings();
    // retire() filled this list during placing. Springs of red from spawners 2, 5 and 5 give "3
    // red springs merged (spawners 2, 5, 5)"; six in one frame pass as two merges, four are a
    // breach.
    for (const auto& [colour, from] : level.mergedNow) {
        std::string spawners;
        for (int number : from)
            spawners += (spawners.empty() ? "" : ", ") + std::to_string(number);
        note(fmt::format("{} merged (spawners {})", springs(static_cast<int>(from.size()), colour), spawners));
        // A merge clears its three springs in one frame.
        if (from.size() % 3 != 0)
            return fail(fmt::format("{} merged in one frame: merges clear three at a time", springs(static_cast<int>(from.size()), colour)));
    }
    if (m_breach)
        return;
    if (!m_breach)
        checkSlots();
    if (!m_breach)
        checkSums();
    if (!m_breach)
        checkBooks();
    if (!m_breach)
        checkOutcome();
}

// Adds springs that have become active since the last frame. A spring is recognised by its root
// object, so one already in the list keeps its history.
void SpringAccounting::trackNewSprings()
{
    Level& level = *m_level;
    for (Tracked& spring : level.springs)
        spring.seenThisFrame = false;
    for (const auto& [number, spawner] : level.spawners) {
        if (!spawner)
            continue;
        for (const auto& body : spawner->SpawnedSprings()) {
            engine::GameObject* root = body.get();
            // A body that is not active yet is still counted through its spawner's queue; tracking
            // it as well would count it twice.
            if (!root || !root->activeInHierarchy() || root->isDestroying())
                continue;
            auto known = std::find_if(level.springs.begin(), level.springs.end(), [&](const Tracked& t) { return t.root.get() == root; });
            if (known != level.springs.end())
                continue;
            SpringController* controller = root->getComponent<SpringController>();
            if (!controller)
                continue;
            Tracked spring;
            spring.root = *root;
            spring.controller = *controller;
            // The colour is fixed at first sight. A spring without one goes under "?", which has
            // no total, so the sum fails with 1 of 0 accounted for.
            spring.colour = controller->springColor ? controller->springColor->colorName : std::string("?");
            spring.spawner = number;
            level.shownNow[spring.colour] += 1;
            level.springs.push_back(std::move(spring));
        }
    }
}

// Sorts each tracked spring into "still there", which is placed anew, or "gone", which is booked
// by retire().
void SpringAccounting::placeSprings()
{
    Level& level = *m_level;
    for (Tracked& spring : level.springs) {
        engine::GameObject* root = spring.root.get();
        if (!root || root->isDestroying() || !root->activeInHierarchy() || !spring.controller) {
            retire(spring);
            continue;
        }
        placeSpring(spring);
        if (m_breach)
            return;
    }
    // Removes the springs retired above. If the same body is shown again later, it is then tracked
    // as a new spring with fresh flags.
    std::erase_if(level.springs, [](const Tracked& spring) { return !spring.seenThisFrame; });
}

// Reads the place from the spring's destination: none means the board, the punch object means a
// knock-off, and anything else has to be a holder slot that agrees with the spring.
void SpringAccounting::placeSpring(Tracked& spring)
{
    SpringController& controller = *spring.controller;
    spring.seenThisFrame = true;
    engine::GameObject* destination = controller.myPos();
    // The old values are taken before they are overwritten, so a note is written on the frame
    // something changes and not on each frame it lasts.
    const bool wasOnBoard = spring.place == SpringPlace::Board;
    const bool wasWaiting = spring.waiting;
    const bool wasToPunch = spring.toPunch;
    // A tapped spring that waits still counts as on the board. When it gets a slot later,
    // wasOnBoard is true and its flight is noted as a second entry.
    if (!destination) {
        spring.place = SpringPlace::Board;
        spring.waiting = controller.waitsForPlace();
        spring.slot.reset();
        if (spring.waiting && !wasWaiting)
            note(describe(spring) + " tapped: it waits for a place in the row");
        return;
    }
    spring.waiting = false;
    // The colour is marked on the first frame of the flight alone, the frame for which checkSums()
    // works out what the queues lost.
    if (destination == m_level->punch.get()) {
        spring.place = SpringPlace::Travelling;
        spring.toPunch = true;
        spring.slot.reset();
        if (!wasToPunch) {
            m_level->punchedNow[spring.colour] = true;
            note(describe(spring) + " punched");
        }
        return;
    }
    Slot* slot = destination->getComponent<Slot>();
    if (!slot || slot->Punch) {
        fail(fmt::format("{} flies to \"{}\", which is no holder slot", describe(spring), destination->name()));
        return;
    }
    // Checks the claim from the spring's side; checkSlots() checks it from the slot's side, and
    // both are needed to catch a claim that only one of them knows of.
    if (slot->whoUsingIt.get() != spring.root.get()) {
        fail(fmt::format("{} flies to or stands in \"{}\", which {}", describe(spring), destination->name(),
            slot->whoUsingIt ? "another spring holds" : "nobody holds"));
        return;
    }
    if (slot->usedByColor != spring.colour) {
        fail(fmt::format("{} holds \"{}\", which is marked for {}", describe(spring), destination->name(), slot->usedByColor.empty() ? "no colour" : slot->usedByColor));
        return;
    }
    spring.slot = *destination;
    spring.place = slot->placed ? SpringPlace::Row : SpringPlace::Travelling;
    // Kept for the next frame: when the spring has been destroyed by then, this flag is what lets
    // retire() book it as merged.
    spring.merging = slot->merginNow || controller.MergingHapining();
    if (wasOnBoard)
        note(fmt::format("{} tapped: flies to {}", describe(spring), destination->name()));
    // Only a landed, resting spring is expected to stand on its slot, so the count starts over
    // while it flies or merges.
    if (spring.place != SpringPlace::Row || spring.merging || !controller.trasformB) {
        spring.framesOffSlot = 0;
        return;
    }
    const float away = glm::length(controller.trasformB->transform().position() - destination->transform().position());
    // One frame back on the slot clears the count, so the breach comes on the 91st frame in a row
    // spent away from it.
    spring.framesOffSlot = away > kOnSlotDistance ? spring.framesOffSlot + 1 : 0;
    if (spring.framesOffSlot > kOffSlotFrames)
        fail(fmt::format("{} in {} has stood {:.2f} away from its slot for {} frames", describe(spring), destination->name(), away, spring.framesOffSlot));
}

// Tells the ways of disappearing apart by last frame's flags and by whether the object was hidden
// or destroyed. A spring that is merely noted enters no tally: if one of 9 red springs is
// destroyed on the board, checkSums() finds 8 of 9.
void SpringAccounting::retire(Tracked& spring)
{
    Level& level = *m_level;
    spring.seenThisFrame = false;
    engine::GameObject* root = spring.root.get();
    // Hidden means the object still exists but was switched off. A punched spring ends that way, a
    // merged one does not.
    const bool hidden = root && !root->isDestroying() && !root->activeInHierarchy();
    if (spring.merging && !hidden) {
        level.merged[spring.colour] += 1;
        level.mergedNow[spring.colour].push_back(spring.spawner);
    } else if (spring.toPunch && hidden) {
        level.knockedSprings[spring.colour] += 1;
    } else if (!hidden && spring.place != SpringPlace::Board) {
        // Only a continue takes a spring off the row without a merge; the sum shows whether its colour went
        // back into a queue.
        note(describe(spring) + " taken off the row, back to its spawner");
    } else {
        note(describe(spring) + (hidden ? " hidden" : " destroyed") + " while " + kPlaceNames[static_cast<int>(spring.place)]);
    }
}

// Goes from each slot to its holder. Punch slots and locked slots are passed over, as they follow
// other rules than a slot springs can claim.
void SpringAccounting::checkSlots()
{
    Level& level = *m_level;
    for (const auto& object : level.rowSlots) {
        if (!object || !object->activeInHierarchy())
            continue;
        Slot* slot = object->getComponent<Slot>();
        if (!slot || slot->Punch || slot->locked)
            continue;
        engine::GameObject* holder = slot->whoUsingIt.get();
        if (!slot->used) {
            if (holder)
                return fail(fmt::format("\"{}\" is free but names a spring that holds it", object->name()));
            continue;
        }
        if (!holder) {
            // A lock's mark on a slot outside the row's six: used and placed, with no colour.
            if (slot->placed && slot->usedByColor.empty())
                continue;
            return fail(fmt::format("\"{}\" is claimed{} by no spring in play", object->name(), slot->usedByColor.empty() ? "" : " for " + slot->usedByColor));
        }
        auto owner = std::find_if(level.springs.begin(), level.springs.end(), [&](const Tracked& t) { return t.root.get() == holder; });
        if (owner == level.springs.end())
            return fail(fmt::format("\"{}\" is held by a spring that is not in play", object->name()));
        // The slot was set by placeSpring() earlier this frame, and is empty for a spring that
        // waits or flies to the punch, so an outdated claim shows here.
        if (owner->slot.get() != object.get())
            return fail(fmt::format("\"{}\" is held by {}, which is bound elsewhere", object->name(), describe(*owner)));
    }
}

// Recounts the queues, books a punch's share and then adds up each colour. The share must be
// booked before the sum, or the springs lost from the queues would look missing.
void SpringAccounting::checkSums()
{
    Level& level = *m_level;
    std::map<std::string, int> toCome;
    for (const auto& [number, spawner] : level.spawners) {
        if (!spawner)
            continue;
        // A count below zero is read as an empty queue, so -1 agrees with no colours and disagrees
        // with one.
        const int count = std::max(spawner->HowMuchSprings(), 0);
        if (static_cast<std::size_t>(count) != spawner->SpringColors().size())
            return fail(fmt::format("spawner {} holds {} springs by its count but {} colours in its queue", number, count, spawner->SpringColors().size()));
        for (const std::string& colour : spawner->SpringColors())
            toCome[colour] += 1;
    }
    // A punch takes its colour out of every queue: that share was knocked off there.
    for (const auto& [colour, punched] : level.punchedNow) {
        // Old queue, less new queue, less what came out this frame: with 5 red before, none now
        // and 1 just shown, 4 were knocked off in the queues.
        const int gone = level.toCome[colour] - toCome[colour] - level.shownNow[colour];
        if (gone > 0)
            level.knockedFromQueues[colour] += gone;
        if (toCome[colour] != 0)
            return fail(fmt::format("the punch of {} left {} in the spawners' queues", colour, springs(toCome[colour], colour)));
    }
    // Must come after the punch's share is worked out and before counts(), which reads the new
    // figures from here.
    level.toCome = toCome;
    for (const auto& [colour, counts] : this->counts()) {
        if (counts.sum() != counts.total)
            return fail(fmt::format("{} of {} {} springs are accounted for", counts.sum(), counts.total, colour));
    }
}

// Compares the game's two counters with the springs seen. With 6 merged, 2 knocked off the board
// or row and 5 in play, Merged must be 8 and HowMuchToMerge 13. Springs knocked out of queues are
// left out of both.
void SpringAccounting::checkBooks()
{
    Level& level = *m_level;
    GameManager& manager = *level.manager;
    int cleared = 0, inPlay = 0;
    for (const auto& [colour, n] : level.merged)
        cleared += n;
    for (const auto& [colour, n] : level.knockedSprings)
        cleared += n;
    // A spring whose controller has not started yet is shown but not expected in the game's count.
    for (const Tracked& spring : level.springs) {
        if (spring.controller && spring.controller->started())
            ++inPlay;
    }
    if (manager.Merged != cleared)
        return fail(fmt::format("the game counts {} springs cleared, but {} were merged or knocked off", manager.Merged, cleared));
    if (manager.HowMuchToMerge != inPlay + cleared)
        return fail(fmt::format("the game counts {} springs in play, but {} came out and were not taken back", manager.HowMuchToMerge, inPlay + cleared));
}

void SpringAccounting::checkOutcome()
{
    Level& level = *m_level;
    GameManager& manager = *level.manager;
    if (manager.won() && !level.won) {
        level.won = true;
        std::string left;
        for (const auto& [colour, counts] : this->counts()) {
            // Runs from ToCome to Row, the places that must be empty at a win, and relies on the
            // enum listing them before Merged and KnockedOff.
            for (int place = 0; place <= static_cast<int>(SpringPlace::Row); ++place) {
                if (int n = counts.at[static_cast<std::size_t>(place)])
                    left += (left.empty() ? "" : ", ") + springs(n, colour) + " " + kPlaceNames[place];
            }
        }
        if (!left.empty())
            return fail("the level was won with " + left);
        note("won");
    }
    // A win overrides an earlier failure, so a level that has been won is not examined as lost.
    const bool lost = manager.failedOnce && !manager.won();
    if (lost && !level.lost) {
        TimerSystem* timer = manager.timerSystem.get();
        SlotManager* row = manager.slotManager.get();
        const bool timeUp = timer && timer->TimesOver;
        const bool rowFull = row && row->usedSlotCount >= manager.slotsLeft;
        if (!timeUp && !rowFull) {
            const bool merging = std::any_of(level.springs.begin(), level.springs.end(), [](const Tracked& t) { return t.merging; });
            return fail(fmt::format("the level was lost with the row at {} of {}{} and the time not up", row ? row->usedSlotCount : 0, manager.slotsLeft,
                merging ? " (a merge runs)" : ""));
        }
        // Time running out explains a loss whatever the row holds. A full row does so only if no
        // colour has three landed springs, as those should have merged and freed their slots.
        if (!timeUp) {
            std::map<std::string, int> landed;
            for (const Tracked& spring : level.springs) {
                // Springs that still fly or already merge are not counted, and the test fires as
                // the third one of a colour is reached.
                if (spring.place == SpringPlace::Row && !spring.merging && ++landed[spring.colour] == 3)
                    return fail("the level was lost with a full row that holds three " + spring.colour + " (their merge never started)");
            }
        }
        note(timeUp ? "lost: the time ran out" : "lost: the row stayed full");
    }
    // Follows the current state instead of staying set, so if the failure is lifted and the level
    // is lost again, the second loss is checked too.
    level.lost = lost;
}

// Built anew on each call from the level's tallies and tracked springs; empty without a level. A
// colour missing from the totals still gets an entry, with total 0, so a stray spring cannot slip
// through the sum.
std::map<std::string, ColourCounts> SpringAccounting::counts() const
{
    std::map<std::string, ColourCounts> result;
    if (!m_level)
        return result;
    const Level& level = *m_level;
    auto at = [&](const std::string& colour, SpringPlace place) -> int& { return result[colour].at[static_cast<std::size_t>(place)]; };
    for (const auto& [colour, n] : level.totals)
        result[colour].total = n;
    for (const auto& [colour, n] : level.toCome)
        at(colour, SpringPlace::ToCome) += n;
    for (const Tracked& spring : level.springs) {
        // A spring just retired may already be in the merged or knocked-off tally, and would be
        // counted twice here.
        if (spring.seenThisFrame)
            at(spring.colour, spring.place) += 1;
    }
    for (const auto& [colour, n] : level.merged)
        at(colour, SpringPlace::Merged) += n;
    for (const auto& [colour, n] : level.knockedSprings)
        at(colour, SpringPlace::KnockedOff) += n;
    for (const auto& [colour, n] : level.knockedFromQueues)
        at(colour, SpringPlace::KnockedOff) += n;
    return result;
}

// Gives lines such as "red: 9 in all = 4 to come + 2 on the board + 0 travelling + 0 in the row +
// 3 merged + 0 knocked off", with zeros printed too.
std::string SpringAccounting::countsText() const
{
    std::string text;
    for (const auto& [colour, counts] : this->counts()) {
        text += fmt::format("  {}: {} in all =", colour, counts.total);
        for (int place = 0; place < kSpringPlaces; ++place)
            text += fmt::format("{} {} {}", place == 0 ? "" : " +", counts.at[static_cast<std::size_t>(place)], kPlaceNames[place]);
        text += "\n";
    }
    return text;
}

std::string SpringAccounting::describe(const Tracked& spring) const
{
    return fmt::format("the {} spring of spawner {}", spring.colour, spring.spawner);
}

void SpringAccounting::note(std::string what)
{
    m_timeline.push_back({ m_world.time().frameCount(), std::move(what) });
}

// Records the breach and returns normally, so a caller has to leave its own check afterwards.
// Counts and timeline are copied at that moment and do not change with later notes.
void SpringAccounting::fail(std::string what)
{
    if (m_breach)
        return;
    Breach breach;
    breach.frame = m_world.time().frameCount();
    breach.level = m_level ? m_level->number : 0;
    breach.layout = m_level ? m_level->layout : 0;
    breach.seed = m_world.random().seed();
    breach.what = std::move(what);
    breach.counts = countsText();
    breach.timeline = m_timeline;
    m_breach = std::move(breach);
}

}
