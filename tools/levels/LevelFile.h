// LevelFile: a level layout file with the fields the level tools add to format v1 — the difficulty label,
// the generator's seed and the certificate (the order of spawner taps that wins) — read and written.
//
// The game's own loader checks the layout itself; this reader checks the three added fields with the same
// kind of messages (file, field, what is wrong) and hands the rest to that loader, so both always agree on
// what a layout is. Certificates are 1-based spawner numbers in the file and 0-based indices in memory.
#pragma once

#include "content/LevelLayout.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

inline constexpr const char* kDifficultyLabels[] = { "intro", "easy", "medium", "hard" };

struct LevelExtras {
    std::string difficulty;
    std::optional<std::uint64_t> seed;
    // Spawner indices, 0-based, in tap order; empty when the file has none.
    std::vector<int> certificate;
    bool hasCertificate { false };
};

struct LevelFile {
    std::string path;
    content::LevelLayout layout;
    LevelExtras extras;
};

struct LevelFileResult {
    std::optional<LevelFile> file;
    std::vector<content::LevelLoadError> errors;
    bool ok() const { return file.has_value(); }
};

// The level number a file name such as "007.json" stands for, or 0.
int levelNumberFromName(const std::filesystem::path& path);
LevelFileResult parseLevelFile(std::string_view text, const std::string& fileName, int expectedLevel = 0,
    content::LevelChecks checks = content::LevelChecks::WholeLevel);
LevelFileResult readLevelFile(const std::filesystem::path& path, content::LevelChecks checks = content::LevelChecks::WholeLevel);
// The file's text: the layout as the game writes it, with the added fields, short arrays on one line.
std::string writeLevelFile(const LevelFile& file);
// "file: field: message", as the loader logs it.
std::string describeError(const content::LevelLoadError& error);

}
