/*
 * Steps a level from one PuzzleState to the next without changing the state passed in: start gives
 * the first state, allowedTaps lists the spawners open to a tap, and tap returns a changed copy
 * with the outcome. Which springs show is not stored but derived from taken and waiting, so tap
 * must update both together. The puzzle is set up once at construction, so one object can serve
 * many plays.
 */
#include "PuzzleRules.h"

#include <cassert>
#include <fmt/format.h>
#include <utility>

namespace levels {

PuzzleRules::PuzzleRules(Puzzle puzzle)
    : m_puzzle(std::move(puzzle))
{
    m_puzzle.normalise();
}

bool PuzzleRules::holdsMore(const PuzzleState& state, int spawner) const
{
    return state.taken[static_cast<std::size_t>(spawner)] < m_puzzle.springs[static_cast<std::size_t>(spawner)].size();
}

bool PuzzleRules::shows(const PuzzleState& state, int spawner) const
{
    return holdsMore(state, spawner) && (state.waiting & bit(spawner)) == 0;
}

std::uint32_t PuzzleRules::shownMask(const PuzzleState& state) const
{
    std::uint32_t mask = 0;
    for (int j = 0; j < m_puzzle.spawnerCount(); ++j)
        if (shows(state, j))
            mask |= bit(j);
    return mask;
}

std::uint32_t PuzzleRules::coversOf(const PuzzleState& state, int spawner) const
{
    return m_puzzle.coveredBy[static_cast<std::size_t>(spawner)] & shownMask(state) & ~bit(spawner);
}

bool PuzzleRules::canTap(const PuzzleState& state, int spawner) const
{
    return spawner >= 0 && spawner < m_puzzle.spawnerCount() && shows(state, spawner) && coversOf(state, spawner) == 0;
}

// Same test as canTap, but the shown mask is worked out once for all spawners. The result is in
// ascending order and empty when the player is stuck.
std::vector<int> PuzzleRules::allowedTaps(const PuzzleState& state) const
{
    std::vector<int> taps;
    const std::uint32_t shown = shownMask(state);
    for (int j = 0; j < m_puzzle.spawnerCount(); ++j)
        if ((shown & bit(j)) && (m_puzzle.coveredBy[static_cast<std::size_t>(j)] & shown & ~bit(j)) == 0)
            taps.push_back(j);
    return taps;
}

int PuzzleRules::shownColour(const PuzzleState& state, int spawner) const
{
    const auto& queue = m_puzzle.springs[static_cast<std::size_t>(spawner)];
    const std::size_t taken = state.taken[static_cast<std::size_t>(spawner)];
    return taken < queue.size() ? queue[taken] : -1;
}

// Asks what spawners hold, not what they show, so a waiting spawner keeps the level open.
bool PuzzleRules::allCleared(const PuzzleState& state) const
{
    for (int j = 0; j < m_puzzle.spawnerCount(); ++j)
        if (holdsMore(state, j))
            return false;
    return state.rowSize() == 0;
}

TapResult PuzzleRules::tap(const PuzzleState& state, int spawner) const
{
    assert(canTap(state, spawner) && "PuzzleRules::tap is only for an allowed tap");
    TapResult result { state, TapOutcome::Continue };
    PuzzleState& next = result.next;
    // Read from the old state before taken goes up, or it would be the colour of the next spring.
    const int colour = shownColour(state, spawner);
    ++next.taken[static_cast<std::size_t>(spawner)];

    // The spring leaves every spot it lay on; those spawners (and its own) look again 0.1 s later, before
    // the newly shown springs have settled anywhere.
    const std::uint32_t stillShown = shownMask(state) & ~bit(spawner);
    for (int k = 0; k < m_puzzle.spawnerCount(); ++k) {
        const bool rechecks = k == spawner || (m_puzzle.spotBlockedBy[static_cast<std::size_t>(k)] & bit(spawner));
        // Apart from the tapped spawner, one that already shows a spring keeps it; only a waiting
        // one can gain one here.
        const bool needsSpring = k == spawner || (state.waiting & bit(k));
        if (!rechecks || !needsSpring || !holdsMore(next, k))
            continue;
        // If spawner 2 waits with 0 and 1 on its spot, tapping the last spring of 0 leaves it
        // waiting while 1 still shows; tapping the last of 1 then frees it.
        const bool blocked = (m_puzzle.spotBlockedBy[static_cast<std::size_t>(k)] & stillShown & ~bit(k)) != 0;
        if (blocked)
            next.waiting |= bit(k);
        else
            next.waiting &= ~bit(k);
    }
    // The loop skips an emptied spawner, so its bit is cleared here: waiting stands for spawners
    // that still hold springs, and it is part of the state key.
    if (!holdsMore(next, spawner))
        next.waiting &= ~bit(spawner);

    auto& inRow = next.row[static_cast<std::size_t>(colour)];
    ++inRow;
    // The merge comes before the capacity test, so a third spring of a colour may take the last
    // place. With capacity 6 and five in the row, two of them colour 1, another colour 1 leaves
    // three; a colour with fewer than two there makes six and loses.
    if (inRow == 3) {
        inRow = 0;
    } else if (next.rowSize() >= m_puzzle.capacity) {
        result.outcome = TapOutcome::Lost;
        return result;
    }
    if (allCleared(next))
        result.outcome = TapOutcome::Won;
    return result;
}

std::string PuzzleRules::refusal(const PuzzleState& state, int spawner) const
{
    // The tests follow canTap, with the range first because the later ones index by spawner. The
    // texts count spawners from 1, the code from 0.
    if (spawner < 0 || spawner >= m_puzzle.spawnerCount())
        return fmt::format("there is no spawner {}", spawner + 1);
    if (!holdsMore(state, spawner))
        return fmt::format("spawner {} has no spring left", spawner + 1);
    if (!shows(state, spawner))
        return fmt::format("spawner {} shows no spring yet (its spot is taken)", spawner + 1);
    const std::uint32_t covers = coversOf(state, spawner);
    if (covers != 0) {
        std::string by;
        for (int i = 0; i < m_puzzle.spawnerCount(); ++i)
            if (covers & bit(i))
                by += (by.empty() ? "" : ", ") + std::to_string(i + 1);
        return fmt::format("spawner {} is covered by spawner {}", spawner + 1, by);
    }
    return {};
}

}
