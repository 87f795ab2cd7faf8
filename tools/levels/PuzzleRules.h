// PuzzleRules: what a tap does to a settled level, one tap at a time, as the game plays it out.
//
// A tap is allowed on a spawner that shows a spring no other shown spring covers. The spring goes to the row;
// three of a colour merge; a row filled to capacity without a merge loses. When a spring leaves, its spawner
// and every spawner whose spot it lay on bring out their next spring, unless another shown spring still lies
// on that spot (then the spawner waits until one of those leaves). The model assumes the player waits for
// each spring to come to rest before the next tap, which is how the certificate bot plays.
#pragma once

#include "Puzzle.h"
#include "PuzzleState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

enum class TapOutcome { Continue, Won, Lost };

struct TapResult {
    PuzzleState next;
    TapOutcome outcome { TapOutcome::Continue };
};

class PuzzleRules {
public:
    explicit PuzzleRules(Puzzle puzzle);

    const Puzzle& puzzle() const { return m_puzzle; }
    PuzzleState start() const
    {
        PuzzleState state;
        state.waiting = m_puzzle.waitingAtStart;
        return state;
    }

    bool holdsMore(const PuzzleState& state, int spawner) const;
    bool shows(const PuzzleState& state, int spawner) const;
    std::uint32_t shownMask(const PuzzleState& state) const;
    // Shown springs lying over this spawner's shown spring.
    std::uint32_t coversOf(const PuzzleState& state, int spawner) const;
    bool canTap(const PuzzleState& state, int spawner) const;
    std::vector<int> allowedTaps(const PuzzleState& state) const;
    // The colour of the spring the spawner shows (or would show next).
    int shownColour(const PuzzleState& state, int spawner) const;
    bool allCleared(const PuzzleState& state) const;
    // Only for an allowed tap.
    TapResult tap(const PuzzleState& state, int spawner) const;
    // Why a tap is not allowed, in words, or empty when it is.
    std::string refusal(const PuzzleState& state, int spawner) const;

private:
    Puzzle m_puzzle;
};

}
