#include "CommandLine.h"

#include <charconv>
#include <getopt.h>
#include <string_view>

namespace app {

namespace {

template<class T>
bool parseNumber(std::string_view text, T& out)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc {} && end == text.data() + text.size();
}

bool parsePair(std::string_view text, char separator, std::pair<int, int>& out)
{
    auto at = text.find(separator);
    if (at == std::string_view::npos)
        return parseNumber(text, out.first) && (out.second = out.first, true);
    return parseNumber(text.substr(0, at), out.first) && parseNumber(text.substr(at + 1), out.second);
}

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
    PrefsSet,
    PrefsDelete,
    Demo,
};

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
    { "prefs-set", required_argument, nullptr, PrefsSet },
    { "prefs-delete", required_argument, nullptr, PrefsDelete },
    { "demo", no_argument, nullptr, Demo },
    { nullptr, 0, nullptr, 0 },
};

}

std::string usageText()
{
    return "Usage: coilix [OPTION]...\n"
           "Play Coilix, a puzzle of coloured springs.\n"
           "\n"
           "  -h, --help               show this text and exit\n"
           "  -V, --version            show the version and exit\n"
           "      --headless           run without a window (fixed 1/60 s frames); alone, runs the\n"
           "                           runtime demo scene and prints a summary\n"
           "      --demo               show the runtime demo scene instead of the game\n"
           "      --frames N           stop after N frames\n"
           "      --seed S             seed of the game's random numbers (default 1)\n"
           "      --data-dir DIR       keep saves in DIR instead of $XDG_DATA_HOME/coilix\n"
           "      --clock-offset SECS  shift the game's clock by SECS seconds (QA)\n"
           "      --level N            start at level N\n"
           "      --levels A-B         with --autoplay: play levels A to B in a row\n"
           "      --autoplay           let the built-in player play\n"
           "      --screenshot FILE    write the last frame as a PNG (with --frames)\n"
           "      --fullscreen         open a full-screen window\n"
           "      --windowed           open a window (the default)\n"
           "      --resolution WxH     window size in pixels (default 540x960)\n"
           "      --prefs              print every stored key, its type and value\n"
           "      --prefs-set K=T:V    store value V of type T (int, float, text) under key K\n"
           "      --prefs-delete K     delete key K\n";
}

ParseResult parseCommandLine(int argc, char** argv)
{
    ParseResult result;
    Options& o = result.options;
    optind = 1;
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv, "hV", kOptions, nullptr)) != -1) {
        std::string_view arg = optarg ? optarg : "";
        auto fail = [&](std::string_view what) { result.error = std::string(what) + ": '" + std::string(arg) + "'"; };
        switch (c) {
        case Help: o.help = true; break;
        case Version: o.version = true; break;
        case Headless: o.headless = true; break;
        case Frames: if (!parseNumber(arg, o.frames) || o.frames < 0) fail("--frames needs a whole number"); break;
        case Seed: if (!parseNumber(arg, o.seed)) fail("--seed needs a whole number"); break;
        case DataDir: o.dataDir = arg; break;
        case ClockOffset: {
            double seconds = 0;
            if (!parseNumber(arg, seconds)) fail("--clock-offset needs a number of seconds"); else o.clockOffset = seconds;
            break;
        }
        case Level: {
            int level = 0;
            if (!parseNumber(arg, level) || level < 1) fail("--level needs a level number from 1"); else o.level = level;
            break;
        }
        case Levels: {
            std::pair<int, int> range;
            if (!parsePair(arg, '-', range) || range.first < 1 || range.second < range.first) fail("--levels needs a range like 1-12");
            else o.levels = range;
            break;
        }
        case Autoplay: o.autoplay = true; break;
        case Screenshot: o.screenshot = arg; break;
        case Fullscreen: o.fullscreen = true; break;
        case Windowed: o.windowed = true; break;
        case Resolution: {
            std::pair<int, int> size;
            if (!parsePair(arg, 'x', size) || size.first < 64 || size.second < 64) fail("--resolution needs a size like 540x960");
            else o.resolution = size;
            break;
        }
        case Prefs: o.prefs = true; break;
        case PrefsSet: o.prefsSet.emplace_back(arg); break;
        case PrefsDelete: o.prefsDelete.emplace_back(arg); break;
        case Demo: o.demo = true; break;
        default:
            result.error = std::string("unknown option '") + argv[optind - 1] + "'";
            break;
        }
        if (!result.ok())
            return result;
    }
    if (optind < argc)
        result.error = std::string("unexpected argument '") + argv[optind] + "'";
    return result;
}

}
