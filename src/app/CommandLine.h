// CommandLine: the options of the coilix program, parsed GNU style, with their ranges checked.
//
// Every number is checked against a stated range here, so nothing later loops over a level number of two
// billion or a clock moved by infinity. A bad argument comes back as an error sentence naming the option and
// the value; main prints it and exits with status 2. Combinations that mean nothing (a range without the
// player to play it, a recording without a window) are refused the same way.
#pragma once

#include "engine/Log.h"
#include "engine/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Levels are numbered from 1 without an end in the game; QA switches accept this many.
inline constexpr int kMaxLevel = 100000;
// About a hundred years either way: far enough for any timer, near enough to stay a valid date.
inline constexpr double kMaxClockOffsetSeconds = 100.0 * 365.25 * 24 * 60 * 60;

struct Options {
    bool help { false };
    bool version { false };
    bool headless { false };
    bool fullscreen { false };
    bool windowed { false };
    bool autoplay { false };
    bool prefs { false };
    bool notifications { false };
    bool demo { false };
    bool fresh { false };
    // A developer run: the developer overlay shown from the start and the debug level panel in the scenes.
    bool developer { false };
    // Open the game, print the time to its first frame that takes a tap, and quit (the start-up benchmark).
    bool firstFrame { false };
    // The log at debug level, in the file and on the terminal.
    bool verbose { false };
    // What the log file keeps (information and up unless set).
    std::optional<engine::LogLevel> logLevel;
    int frames { -1 };
    std::uint64_t seed { 1 };
    std::optional<int> level;
    std::optional<std::pair<int, int>> levels;
    // Headless: the soak run over this many levels (docs/reliability.md).
    std::optional<int> soak;
    std::optional<std::pair<int, int>> resolution;
    std::optional<double> clockOffset;
    std::string dataDir;
    std::string screenshot;
    // A play script to run headless; "-" reads standard input.
    std::string script;
    // Where a windowed game writes what the player did, as a play script.
    std::string record;
    // The remote-config template: a file or an address; the shipped one when empty.
    std::string remoteConfig;
    // How the stand-in ad network answers: "fill", "nofill", "fail" or "slow"; empty keeps data/ads/mediation.json.
    std::string ads;
    // The level editor: a level number ("7") or a level file to edit; empty when not editing.
    std::string edit;
    std::vector<std::string> prefsSet;
    std::vector<std::string> prefsDelete;
};

engine::Result<Options> parseCommandLine(int argc, char** argv);
std::string usageText();
// Every long option the parser takes, without the leading dashes (the --help text must list each).
std::vector<std::string> longOptionNames();

}
