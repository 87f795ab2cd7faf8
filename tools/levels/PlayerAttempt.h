// PlayerAttempt: one attempt of a simulated player at a level, as both drivers report it — on the solver's
// model of the level (ModelPlay, fast, for the generator) and in the shipped gameplay scene (ScenePlay).
#pragma once

#include <string>

namespace levels {

// The time a continue adds to the countdown, as the loss panel's continue for coins gives it.
inline constexpr double kContinueSeconds = 20;

struct AttemptOptions {
    // Continues the player takes after a loss before giving the attempt up (the loss panel's continue for
    // coins: the row's springs go back to their spawners and the clock gets kContinueSeconds more).
    int continues { 0 };
    // The level's countdown in seconds; 0 for none.
    double countdown { 0 };
    // Taps before the attempt is called off (a player who taps without end, on a board that refuses them).
    int maxTaps { 400 };
};

enum class AttemptEnd { Won, RowFull, TimeUp, NothingToTap, TooLong, Broken };

const char* attemptEndName(AttemptEnd end);

struct Attempt {
    AttemptEnd end { AttemptEnd::TooLong };
    // How the first loss came (Won when there was none).
    AttemptEnd firstEnd { AttemptEnd::Won };
    int continuesUsed { 0 };
    int taps { 0 };
    // Seconds of play, from the level's start to its end.
    double seconds { 0 };
    // What went wrong in a Broken attempt (the spring-accounting check's report, a tap the game refused).
    std::string problem;

    bool won() const { return end == AttemptEnd::Won; }
    // Won without a single loss: the first-try win.
    bool wonOutright() const { return won() && continuesUsed == 0; }
};

}
