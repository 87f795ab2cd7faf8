// PlayScript: the text of a play script, read into commands. A pure function of the text, so a fuzz target
// can feed it anything.
//
// One command a line; words are separated by blanks; a word in double quotes may hold blanks, and a quote
// or a backslash when a backslash comes before it; a # that begins a word starts a comment to the end of the
// line; blank lines are skipped. Commands:
//
//   frames N                  step N frames (0 to 1000000)
//   wait SECONDS              step the whole 1/60 s frames nearest to SECONDS of game time (0 to 86400)
//   until-scene NAME [SECS]   step until NAME is the active scene, at most SECS (default 30, at most 3600)
//   tap NAME                  tap the active object NAME where a finger would, through the UI and the pick
//   tap-at X Y                tap the point X, Y of the 1080 x 1920 reference canvas (0, 0 top left)
//   tap-spawner N             tap the spring spawner N shows now (1-based, as a level's certificate counts)
//   play-order "N N ..." [S]  tap those spawners in turn, one every S seconds (0.8 unless given)
//   type NAME TEXT            tap the text input NAME, then set its text to TEXT as a keyboard would
//   controls                  print the names of the controls and objects that can be tapped now
//   back                      press the back key
//   key KEY                   press a key ("ctrl+z", "p", "shift+up": KeyPress.h) and step one frame
//   pause / resume            the application loses focus and goes to the background / comes back
//   clock SECONDS             move the game's clock by SECONDS (within about 100 years)
//   autoplay                  the built-in player plays the level in play to its end
//   expect KEY VALUE          the store holds VALUE under KEY (VALUE "absent": the key is not stored)
//   expect-scene NAME         NAME is the active scene
//   expect-text NAME TEXT     the text NAME shows (its UiText, or the first one inside it) is TEXT
//   screenshot FILE           write a picture of the game as a PNG (offscreen renderer)
//   audit NAME                once panels have settled, check the screen as it is (ScreenAudit.h) and fail with
//                             its faults; NAME names the state in what it prints
//   quit                      quit as closing the window does; the end of the script is a quit too
//
// A line that does not read as one of these is an error naming the line and what is wrong with it.
#pragma once

#include "engine/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class ScriptVerb {
    Frames,
    Wait,
    UntilScene,
    Tap,
    TapAt,
    TapSpawner,
    PlayOrder,
    Type,
    Controls,
    Back,
    Pause,
    Resume,
    Clock,
    Autoplay,
    Expect,
    ExpectScene,
    Screenshot,
    Audit,
    Key,
    ExpectText,
    Quit,
};

inline constexpr int kMaxScriptFrames = 1000000;
inline constexpr double kMaxScriptWaitSeconds = 86400;
inline constexpr double kDefaultUntilSceneSeconds = 30;
inline constexpr double kMaxUntilSceneSeconds = 3600;
inline constexpr int kMostSpawnerNumber = 99;
inline constexpr double kDefaultPlayOrderSeconds = 0.8;
inline constexpr double kFewestPlayOrderSeconds = 0.05;
inline constexpr double kMostPlayOrderSeconds = 60;
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

struct ScriptCommand {
    int line { 0 };
    ScriptVerb verb { ScriptVerb::Quit };
    // The name, key or file the command names.
    std::string name;
    // expect's value and type's text, as written.
    std::string value;
    // frames' count, the seconds of wait, until-scene and clock, tap-at's x, tap-spawner's spawner,
    // play-order's seconds between taps.
    double number { 0 };
    // play-order's spawners, in tap order.
    std::vector<int> order;
    // tap-at's y.
    double second { 0 };
    // The line as written, for messages.
    std::string text;
};

struct PlayScript {
    std::vector<ScriptCommand> commands;
};

// The word that names the verb in scripts ("until-scene").
std::string_view verbName(ScriptVerb verb);
// An error reads "script line N: ...".
engine::Result<PlayScript> parsePlayScript(std::string_view text);

// A recorded hour of play is a few hundred kilobytes; a script past this is refused unread.
inline constexpr std::size_t kMaxPlayScriptBytes = 8 << 20;
// The text of `--script PATH`: a regular file, or standard input for "-", of at most kMaxPlayScriptBytes; an
// error sentence naming the file otherwise (a directory, a pipe, a device, a file past the limit).
engine::Result<std::string> readPlayScript(const std::string& path);

}
