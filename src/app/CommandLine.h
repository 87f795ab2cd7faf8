// CommandLine: the options of the coilix program, parsed GNU style.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help { false };
    bool version { false };
    bool headless { false };
    bool fullscreen { false };
    bool windowed { false };
    bool autoplay { false };
    bool prefs { false };
    bool demo { false };
    int frames { -1 };
    std::uint64_t seed { 1 };
    std::optional<int> level;
    std::optional<std::pair<int, int>> levels;
    std::optional<std::pair<int, int>> resolution;
    std::optional<double> clockOffset;
    std::string dataDir;
    std::string screenshot;
    std::vector<std::string> prefsSet;
    std::vector<std::string> prefsDelete;
};

struct ParseResult {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult parseCommandLine(int argc, char** argv);
std::string usageText();

}
