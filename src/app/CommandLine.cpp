/*
 * Turns argv into an Options value or a single error sentence. parseCommandLine walks the words
 * with getopt_long and the kOptions table, hands each recognised option to apply, which checks the
 * value and writes it into Options, and words what getopt refuses through unknownOption. Once the
 * last word is read, checkCombination judges the options against one another, so that judgement
 * does not depend on their order. The first error ends the parse and no half-filled Options comes
 * back. longOptionNames reads the same table, while usageText is written out by hand beside it.
 */
#include "CommandLine.h"

#include "engine/NumberText.h"

#include <charconv>
#include <cmath>
#include <getopt.h>
#include <string_view>

namespace app {

namespace {

// The callers replace these errors with a sentence naming the option and its range.
template<class T>
engine::Result<T> parseNumber(std::string_view text)
{
    T value {};
    auto [end, error] = engine::fromChars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12x" stops at the x, short of the end, and is refused
    // like an empty text or a value too large for T.
    if (text.empty() || error != std::errc {} || end != text.data() + text.size())
        return engine::Error { "'" + std::string(text) + "' is not a number" };
    return value;
}

// "A<separator>B", or "A" alone for A to A.
engine::Result<std::pair<int, int>> parsePair(std::string_view text, char separator)
{
    auto at = text.find(separator);
    // Without a separator, at is npos and substr takes the whole text, so "7" parses as 7 here and
    // returns as the pair 7, 7 below. A leading '-' as separator leaves an empty first half, which
    // parseNumber refuses.
    auto first = parseNumber<int>(text.substr(0, at));
    if (!first)
        return engine::Error { first.error() };
    if (at == std::string_view::npos)
        return std::pair { *first, *first };
    auto second = parseNumber<int>(text.substr(at + 1));
    if (!second)
        return engine::Error { second.error() };
    return std::pair { *first, *second };
}

// Both sides, always: a lone "100" is no size (it was once taken as 100x100).
engine::Result<std::pair<int, int>> parseSize(std::string_view text)
{
    if (text.find('x') == std::string_view::npos)
        return engine::Error { "no height" };
    return parsePair(text, 'x');
}

// The inclusive range shared by --level, both ends of --levels, a numeric --edit and the count
// given to --soak: 1 and 100000 pass, 0 and 100001 do not.
bool isLevel(int level)
{
    return level >= 1 && level <= kMaxLevel;
}

// The numbers getopt_long returns. Options without a short letter start at 256, above any one-byte
// character, so they cannot collide with 'h', 'V' or getopt's own '?' and ':'. unknownOption tells
// letters from long options by comparing with Headless, so Headless has to stay the lowest of the
// long-only values.
enum Option {
    Help = 'h',
    Version = 'V',
    Headless = 256,
    Frames,
    Seed,
    DataDir,
    ClockOffset,
    Level,
    Levels,
    Autoplay,
    Screenshot,
    Fullscreen,
    Windowed,
    Resolution,
    Prefs,
    Notifications,
    PrefsSet,
    PrefsDelete,
    Demo,
    Fresh,
    FirstFrame,
    Script,
    Record,
    RemoteConfig,
    Ads,
    Soak,
    Developer,
    Verbose,
    LogLevelOption,
    Edit,
};

// The null third field makes getopt_long return the fourth, the Option value. The all-null row
// ends the table for getopt_long and for longOptionNames. A new option needs an enumerator, a row
// here, a case in apply and its line in usageText. getopt_long also takes an unambiguous beginning
// of a name, so a new name can make a shortened one ambiguous.
const option kOptions[] = {
    { "help", no_argument, nullptr, Help },
    { "version", no_argument, nullptr, Version },
    { "headless", no_argument, nullptr, Headless },
    { "frames", required_argument, nullptr, Frames },
    { "seed", required_argument, nullptr, Seed },
    { "data-dir", required_argument, nullptr, DataDir },
    { "clock-offset", required_argument, nullptr, ClockOffset },
    { "level", required_argument, nullptr, Level },
    { "levels", required_argument, nullptr, Levels },
    { "autoplay", no_argument, nullptr, Autoplay },
    { "screenshot", required_argument, nullptr, Screenshot },
    { "fullscreen", no_argument, nullptr, Fullscreen },
    { "windowed", no_argument, nullptr, Windowed },
    { "resolution", required_argument, nullptr, Resolution },
    { "prefs", no_argument, nullptr, Prefs },
    { "notifications", no_argument, nullptr, Notifications },
    { "prefs-set", required_argument, nullptr, PrefsSet },
    { "prefs-delete", required_argument, nullptr, PrefsDelete },
    { "demo", no_argument, nullptr, Demo },
    { "fresh", no_argument, nullptr, Fresh },
    { "first-frame", no_argument, nullptr, FirstFrame },
    { "script", required_argument, nullptr, Script },
    { "record", required_argument, nullptr, Record },
    { "remote-config", required_argument, nullptr, RemoteConfig },
    { "ads", required_argument, nullptr, Ads },
    { "soak", required_argument, nullptr, Soak },
    { "dev", no_argument, nullptr, Developer },
    { "verbose", no_argument, nullptr, Verbose },
    { "log-level", required_argument, nullptr, LogLevelOption },
    { "edit", required_argument, nullptr, Edit },
    { nullptr, 0, nullptr, 0 },
};

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// What getopt refused: a letter it does not know (optopt holds it; optind may still be on an earlier word
// while the rest of a cluster waits), a long option it does not know, or a value given to one that takes none.
std::string unknownOption(char** argv, int index)
{
    // A view, not a std::string: a std::string argument would find std::quoted (<iomanip>) as well.
    const char letter[] = { '-', static_cast<char>(optopt) };
    if (optopt > 0 && optopt < Headless)
        return "unknown option " + quoted(std::string_view(letter, 2));
    // A long option is a word of its own and getopt has already stepped past it, so the refused
    // word is the one before index.
    const std::string_view word = argv[index - 1];
    // For a known long option getopt leaves its table value in optopt. With "--demo=1" the word is
    // cut at the '=' and the sentence names '--demo'.
    if (optopt >= Headless)
        return "option " + quoted(word.substr(0, word.find('='))) + " takes no value";
    return "unknown option " + quoted(word);
}

// One option's value into the options; an error sentence when it is out of its range.
engine::Result<void> apply(Options& o, int option, std::string_view arg)
{
    // Appends the refused text to the rule it broke, as in "--frames needs a whole number of
    // frames from 0 to 2147483647, not '-5'".
    auto bad = [&](std::string_view what) { return engine::Error { std::string(what) + ", not " + quoted(arg) }; };
    // The switch is on an int, so the compiler does not report an enumerator left without a case;
    // such an option would be accepted and do nothing.
    switch (option) {
    case Help: o.help = true; break;
    case Version: o.version = true; break;
    case Headless: o.headless = true; break;
    case Frames:
    {
        auto frames = parseNumber<int>(arg);
        // Refusing negatives keeps -1, the default in Options, free to mean that no frame count
        // was given. 0 is a count like any other.
        if (!frames || *frames < 0)
            return bad("--frames needs a whole number of frames from 0 to 2147483647");
        o.frames = *frames;
        break;
    }
    case Seed: {
        auto seed = parseNumber<std::uint64_t>(arg);
        if (!seed)
            return bad("--seed needs a whole number from 0 to 18446744073709551615");
        o.seed = *seed;
        break;
    }
    case DataDir:
        // "--data-dir=" arrives here as an empty value. Stored, it would look the same as an
        // option never given, since empty is the default; the other text options with this test
        // have the same reason.
        if (arg.empty())
            return engine::Error { "--data-dir needs a directory" };
        o.dataDir = arg;
        break;
    case ClockOffset: {
        // from_chars takes "nan" and "inf"; neither is a time.
        auto seconds = parseNumber<double>(arg);
        // isfinite is needed for nan in particular: every comparison with nan is false, so the
        // range test alone would let it through. The limit itself is allowed on both sides.
        if (!seconds || !std::isfinite(*seconds) || std::fabs(*seconds) > kMaxClockOffsetSeconds)
            return bad("--clock-offset needs a number of seconds from -3155760000 to 3155760000 (about 100 years)");
        o.clockOffset = *seconds;
        break;
    }
    case Level: {
        auto level = parseNumber<int>(arg);
        if (!level || !isLevel(*level))
            return bad("--level needs a level number from 1 to " + std::to_string(kMaxLevel));
        o.level = *level;
        break;
    }
    case Levels: {
        auto range = parsePair(arg, '-');
        // The tests run left to right, so range is read only after it is known to hold a pair. "7"
        // passes as 7 to 7, "12-1" fails on its order and "0-5" on its first level.
        if (!range || !isLevel(range->first) || !isLevel(range->second) || range->second < range->first)
            return bad("--levels needs a range A-B with 1 <= A <= B <= " + std::to_string(kMaxLevel) + ", like 1-12");
        o.levels = *range;
        break;
    }
    case Autoplay: o.autoplay = true; break;
    case Screenshot:
        if (arg.empty())
            return engine::Error { "--screenshot needs a file name" };
        o.screenshot = arg;
        break;
    case Fullscreen: o.fullscreen = true; break;
    case Windowed: o.windowed = true; break;
    case Resolution: {
        auto size = parseSize(arg);
        // Each side is checked by itself and both limits are included: 64x16384 passes, 63x960
        // does not. parseSize's own message for a lone number is replaced by this sentence.
        if (!size || size->first < 64 || size->second < 64 || size->first > 16384 || size->second > 16384)
            return bad("--resolution needs a size WxH from 64x64 to 16384x16384, like 540x960");
        o.resolution = *size;
        break;
    }
    case Prefs: o.prefs = true; break;
    case Notifications: o.notifications = true; break;
    // Kept as typed; K=T:V is not taken apart here. This option and --prefs-delete may be repeated
    // and collect their values in the order given, whereas repeating a single-value option keeps
    // the last one.
    case PrefsSet: o.prefsSet.emplace_back(arg); break;
    case PrefsDelete:
        if (arg.empty())
            return engine::Error { "--prefs-delete needs a key" };
        o.prefsDelete.emplace_back(arg);
        break;
    case Demo: o.demo = true; break;
    case Fresh: o.fresh = true; break;
    case Developer: o.developer = true; break;
    case FirstFrame: o.firstFrame = true; break;
    case Script:
        if (arg.empty())
            return engine::Error { "--script needs a file name, or - for standard input" };
        o.script = arg;
        break;
    case Record:
        if (arg.empty())
            return engine::Error { "--record needs a file name" };
        o.record = arg;
        break;
    case RemoteConfig:
        if (arg.empty())
            return engine::Error { "--remote-config needs a template file or an address" };
        o.remoteConfig = arg;
        break;
    case Ads:
        // The match is exact, capitals included. An empty value is refused too, so an empty ads in
        // Options means the option was not given.
        if (arg != "fill" && arg != "nofill" && arg != "fail" && arg != "slow")
            return bad("--ads takes fill, nofill, fail or slow");
        o.ads = arg;
        break;
    case Verbose: o.verbose = true; break;
    case LogLevelOption: {
        auto level = engine::logLevelNamed(arg);
        if (!level)
            return bad("--log-level takes debug, info, warning or error");
        o.logLevel = *level;
        break;
    }
    case Edit:
        if (arg.empty())
            return engine::Error { "--edit needs a level number or a level file" };
        // All digits: a level number, within the levels the switches take (the editor checks the game's own).
        if (arg.find_first_not_of("0123456789") == std::string_view::npos) {
            // A number too large for int, such as 99999999999, is refused here instead of being
            // taken for a file name. A file whose name is all digits can still be opened with a
            // path in front, as in ./7.
            auto level = parseNumber<int>(arg);
            if (!level || !isLevel(*level))
                return bad("--edit needs a level number from 1 to " + std::to_string(kMaxLevel) + " or a level file");
        }
        // Stored as text in both cases; openEditing decides again between number and file.
        o.edit = arg;
        break;
    case Soak: {
        auto levels = parseNumber<int>(arg);
        if (!levels || !isLevel(*levels))
            return bad("--soak needs a number of levels from 1 to " + std::to_string(kMaxLevel));
        // A count of levels to play, not the number of a level, though it is held to the same
        // range.
        o.soak = *levels;
        break;
    }
    }
    return {};
}

// Options that are each fine alone but mean nothing together.
engine::Result<void> checkCombination(const Options& o)
{
    // The checks run from top to bottom and the first that applies gives the sentence. Together
    // with the --soak check below, this rules out --levels with --soak either way: without
    // --autoplay it fails here, with it there.
    if (o.levels && !o.autoplay)
        return engine::Error { "--levels plays a range with the built-in player; add --autoplay" };
    if (o.levels && o.level)
        return engine::Error { "--level and --levels both choose where to start; give one" };
    if (!o.script.empty() && o.autoplay)
        return engine::Error { "--script and --autoplay both drive the game; use the script's autoplay command" };
    if (!o.script.empty() && o.demo)
        return engine::Error { "--script drives the game, not the runtime demo" };
    // A script counts as a headless run here even when --headless is not given.
    if (!o.record.empty() && (o.headless || !o.script.empty()))
        return engine::Error { "--record writes what a player does in a window; a headless run has nobody to record" };
    if (!o.record.empty() && o.demo)
        return engine::Error { "--record records the game, not the runtime demo" };
    if (o.autoplay && !o.screenshot.empty())
        return engine::Error { "--screenshot with --autoplay: the player decides when the level ends; take pictures from a play script" };
    if (o.autoplay && o.demo)
        return engine::Error { "--autoplay plays the game, not the runtime demo" };
    if (!o.ads.empty() && o.demo)
        return engine::Error { "--ads sets how the game's ads answer; the runtime demo shows none" };
    if (o.soak && !o.headless)
        return engine::Error { "--soak runs headless; add --headless" };
    if (o.soak && (o.autoplay || !o.script.empty() || o.demo))
        return engine::Error { "--soak drives the game with its own player; leave out --autoplay, --script and --demo" };
    if (o.soak && !o.screenshot.empty())
        return engine::Error { "--screenshot with --soak: the player decides when each level ends; take pictures from a play script" };
    if (o.developer && o.demo)
        return engine::Error { "--dev adds the developer's panel to the game, not to the runtime demo" };
    // Asking for debug twice is no conflict: --verbose with --log-level debug passes, with
    // --log-level info it does not.
    if (o.verbose && o.logLevel && *o.logLevel != engine::LogLevel::Debug)
        return engine::Error { "--verbose is the log at debug level; it and --log-level " + std::string(engine::toString(*o.logLevel)) + " disagree" };
    // A plain --headless is let through, and openEditing has its own setting for such a run.
    if (!o.edit.empty() && (o.demo || o.autoplay || o.soak || o.level || o.levels || o.fresh))
        return engine::Error { "--edit opens the level editor; --demo, --autoplay, --soak, --level, --levels and --fresh are for the game" };
    if (o.firstFrame && o.headless)
        return engine::Error { "--first-frame times the window's first frame; a headless run draws none" };
    return {};
}

}

std::vector<std::string> longOptionNames()
{
    std::vector<std::string> names;
    // Stops at the closing row, whose name is null; the table's length is not needed.
    for (const option* o = kOptions; o->name; ++o)
        names.emplace_back(o->name);
    return names;
}

// One string made of adjacent literals. The limits and defaults in it are typed in, not taken from
// the constants: the 100000 for --level has to follow kMaxLevel, and the default seed of 1 the one
// in Options.
std::string usageText()
{
    return "Usage: coilix [OPTION]...\n"
           "Play Coilix, a puzzle of coloured springs.\n"
           "\n"
           "  -h, --help               show this text and exit\n"
           "  -V, --version            show the version and exit\n"
           "      --headless           run the game without a window (fixed 1/60 s frames) until --frames\n"
           "                           run out, the script ends or the process is interrupted\n"
           "      --demo               run the runtime demo scene instead of the game (window or headless)\n"
           "      --frames N           stop after N frames\n"
           "      --seed S             seed of the game's random numbers (default 1)\n"
           "      --data-dir DIR       keep saves in DIR instead of $XDG_DATA_HOME/coilix\n"
           "      --fresh              start as a new player: the saves in use are moved aside first\n"
           "      --first-frame        print the time from start to the first frame that takes a tap, then\n"
           "                           quit (offscreen when there is no display)\n"
           "      --clock-offset SECS  shift the game's clock by SECS seconds (QA), at most about 100 years\n"
           "      --level N            store level N once the game has started and play it (1 to 100000)\n"
           "      --levels A-B         with --autoplay: play levels A to B in a row on the saves in use\n"
           "      --autoplay           let the built-in player play (headless: the current level, or --levels)\n"
           "      --soak N             headless: play N levels with a restless player's habits, watching live\n"
           "                           objects and memory between levels (see docs/reliability.md)\n"
           "      --script FILE        run the play script FILE headless (- reads standard input); see docs/qa.md\n"
           "      --record FILE        write the taps, back keys and pauses of a windowed game as a play script\n"
           "      --remote-config FILE|URL  read the remote-config template from FILE, or fetch it from an\n"
           "                           https address (http only on 127.0.0.1); default: the shipped one\n"
           "      --ads MODE           how the stand-in ad network answers: fill (every ad shows), nofill (none\n"
           "                           loads), fail (every show fails) or slow (loads take 20 s); see docs/qa.md\n"
           "      --dev                developer run: the developer overlay shown from the start (F12 toggles\n"
           "                           it) and the debug level panel (\"DebugButton\") in the game's scenes\n"
           "      --log-level LEVEL    what the log file keeps: debug, info (the default), warning or error\n"
           "      --verbose            the log at debug level (every tap, frame warning and analytics event),\n"
           "                           also shown on the terminal, which otherwise shows warnings and errors\n"
           "      --edit N|FILE        open the level editor on level N of the game's data, or on a level file\n"
           "                           (a new one when it does not exist); see docs/editor.md\n"
           "      --screenshot FILE    write the last frame as a PNG (with --frames; headless too)\n"
           "      --fullscreen         open a full-screen window\n"
           "      --windowed           open a window (the default)\n"
           "      --resolution WxH     window size in pixels (default 540x960)\n"
           "      --prefs              print every stored key, its type and value\n"
           "      --prefs-set K=T:V    store value V of type T (int, float, text) under key K\n"
           "      --prefs-delete K     delete key K\n"
           "      --notifications      list the scheduled local notifications: channel, fire time (local), title\n"
           "\n"
           "Exit status: 0 done, 1 the game or a file failed, 2 bad arguments, 3 a play script line failed.\n";
}

// getopt keeps its place in global variables (optind, optarg, optopt), so two calls must not
// overlap. It may also reorder the pointers in argv, moving words that are not options to the end.
engine::Result<Options> parseCommandLine(int argc, char** argv)
{
    Options options;
    // 0, not 1: glibc then starts afresh. With 1 it would go on inside the cluster an earlier parse stopped in
    // ("-qh" refused at q leaves h to come), reading an argv that may be gone.
    optind = 0;
    // Keeps getopt from printing its own messages; the returned error is the only report.
    opterr = 0;
    int c;
    // The leading ':' in the short options makes a missing value come back as ':' instead of '?',
    // so "--frames" as the last word gets its own sentence.
    while ((c = getopt_long(argc, argv, ":hV", kOptions, nullptr)) != -1) {
        if (c == '?')
            return engine::Error { unknownOption(argv, optind) };
        if (c == ':')
            return engine::Error { "option " + quoted(argv[optind - 1]) + " needs a value" };
        // optarg is null for an option that takes no value, and a string_view must not be built
        // from a null pointer, hence the empty string.
        if (auto applied = apply(options, c, optarg ? optarg : ""); !applied)
            return engine::Error { applied.error() };
    }
    // Words that are not options, and whatever follows a "--", are left from optind on. The
    // program takes none, so the first of them is reported.
    if (optind < argc)
        return engine::Error { "unexpected argument " + quoted(argv[optind]) };
    if (auto combined = checkCombination(options); !combined)
        return engine::Error { combined.error() };
    return options;
}

}
