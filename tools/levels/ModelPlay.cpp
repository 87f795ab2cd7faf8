/*
 * Plays one attempt as a loop over a puzzle state: viewOf turns the state into what the player may
 * see, the player picks a spawner, and PuzzleRules applies the tap. Beside the state runs inRow,
 * the tapped springs still in the row with the spawner each came from. The state's row holds only
 * a count per colour, so continued() needs that list to send springs back. After a continue,
 * rules, state and inRow must be renewed together.
 */
#include "ModelPlay.h"

#include "PuzzleRules.h"

#include <algorithm>
#include <utility>

namespace levels {

namespace {

TableView viewOf(const PuzzleRules& rules, const PuzzleState& state)
{
    TableView view;
    const Puzzle& puzzle = rules.puzzle();
    const std::uint32_t shown = rules.shownMask(state);
    // Spawners that show nothing are skipped, so an entry's position is not its spawner number;
    // the first field is. Covers are cut down to spawners that still show a spring: covers 1 and 2
    // with only 1 showing leave just 1.
    for (int j = 0; j < puzzle.spawnerCount(); ++j)
        if (shown & bit(j))
            view.shown.push_back({ j, rules.shownColour(state, j), puzzle.coveredBy[static_cast<std::size_t>(j)] & shown & ~bit(j) });
    for (int c = 0; c < kColourCount; ++c)
        view.row[static_cast<std::size_t>(c)] = state.row[static_cast<std::size_t>(c)];
    view.capacity = puzzle.capacity;
    return view;
}

// The level after a continue: each spawner holds the spring it shows, then the springs the row sent back to
// it, then the rest of its queue.
Puzzle continued(const PuzzleRules& rules, const PuzzleState& state, const std::vector<std::pair<int, int>>& inRow)
{
    const Puzzle& level = rules.puzzle();
    Puzzle next = level;
    next.waitingAtStart = 0;
    for (int j = 0; j < level.spawnerCount(); ++j) {
        const auto& queue = level.springs[static_cast<std::size_t>(j)];
        const std::size_t taken = state.taken[static_cast<std::size_t>(j)];
        std::vector<int> springs;
        const bool shows = rules.shows(state, j);
        if (shows)
            springs.push_back(queue[taken]);
        // Walks the row from the newest tap back. With queue {4,5,6,7}, two taken and 4 then 5 in
        // the row, the new queue is {6,5,4,7}.
        for (auto it = inRow.rbegin(); it != inRow.rend(); ++it)
            if (it->first == j)
                springs.push_back(it->second);
        // The spring on show was already added, so the rest starts one further on. The min keeps
        // the start within the queue when it is used up.
        springs.insert(springs.end(), queue.begin() + static_cast<std::ptrdiff_t>(std::min(queue.size(), taken + (shows ? 1 : 0))), queue.end());
        if (!shows && !springs.empty() && (state.waiting & bit(j)))
            next.waitingAtStart |= bit(j);
        next.springs[static_cast<std::size_t>(j)] = std::move(springs);
    }
    return next;
}

}

const char* attemptEndName(AttemptEnd end)
{
    switch (end) {
    case AttemptEnd::Won:
        return "won";
    case AttemptEnd::RowFull:
        return "row full";
    case AttemptEnd::TimeUp:
        return "time up";
    case AttemptEnd::NothingToTap:
        return "nothing to tap";
    case AttemptEnd::TooLong:
        return "too long";
    case AttemptEnd::Broken:
        return "broken";
    }
    return "?";
}

Attempt playOnModel(const Puzzle& level, PlayerModel& player, const AttemptOptions& options)
{
    Attempt attempt;
    PuzzleRules rules(level);
    PuzzleState state = rules.start();
    std::vector<std::pair<int, int>> inRow;
    double clock = 0;
    double timeUpAt = options.countdown > 0 ? options.countdown : 0;
    // Each loss either ends the attempt or is continued: true when it goes on.
    auto lose = [&](AttemptEnd how) {
        // Won stands here for "no loss yet", so only the first loss is kept, even if a continue
        // later leads to a win.
        if (attempt.firstEnd == AttemptEnd::Won)
            attempt.firstEnd = how;
        attempt.end = how;
        if (attempt.continuesUsed >= options.continues)
            return false;
        ++attempt.continuesUsed;
        // The new puzzle is built from the old rules, state and row before the assignment replaces
        // them, so this line must come before the two resets below.
        rules = PuzzleRules(continued(rules, state, inRow));
        state = rules.start();
        inRow.clear();
        if (timeUpAt > 0)
            timeUpAt = std::max(timeUpAt, clock) + kContinueSeconds;
        // The player reads the board again after the continue, as after any tap.
        clock += player.thinkTime();
        return true;
    };
    // The first tap comes a think time after the level appears, as in the scene: the player looks first.
    clock += player.thinkTime();
    while (attempt.taps < options.maxTaps) {
        if (timeUpAt > 0 && clock > timeUpAt) {
            if (lose(AttemptEnd::TimeUp))
                continue;
            break;
        }
        const TableView seen = viewOf(rules, state);
        const std::optional<int> choice = player.decide(seen);
        if (!choice) {
            if (lose(AttemptEnd::NothingToTap))
                continue;
            break;
        }
        // Read before the tap, because afterwards the spawner no longer shows this spring.
        const int colour = rules.shownColour(state, *choice);
        const TapResult result = rules.tap(state, *choice);
        ++attempt.taps;
        state = result.next;
        inRow.emplace_back(*choice, colour);
        // The tap has just added this colour, so a count of 0 means it merged. Its springs must
        // leave inRow, or a continue would bring them back.
        if (state.row[static_cast<std::size_t>(colour)] == 0)
            std::erase_if(inRow, [colour](const auto& spring) { return spring.second == colour; });
        if (result.outcome == TapOutcome::Won) {
            attempt.end = AttemptEnd::Won;
            break;
        }
        clock += player.thinkTime();
        if (result.outcome == TapOutcome::Lost && !lose(AttemptEnd::RowFull))
            break;
    }
    // Running out of taps without a win overrides whatever end the last loss set; firstEnd keeps
    // that loss.
    if (attempt.taps >= options.maxTaps && !attempt.won())
        attempt.end = AttemptEnd::TooLong;
    attempt.seconds = clock;
    return attempt;
}

}
