// LevelLayout: a level's board as a designer writes it (data/levels/NNN.json, version 1), and its loader.
//
// The loader checks every field and reports each problem with the file, the field (a path such as
// "spawners[2].SpringColors3") and what is wrong; a file with any problem gives no layout at all, so a level
// is never started from a half-understood file. The format is described in docs/levels.md.
#pragma once

#include "game/springs/ColorOption.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace content {

inline constexpr int kLevelFormatVersion = 1;
inline constexpr int kMaxSpawners = 12;
inline constexpr int kMaxSpringsPerSpawner = 10;
// The shipped levels, each with a layout of its own (data/levels/001.json ...); the levels above repeat them.
inline constexpr int kOwnLayoutCount = 300;
// A level's tip is a line or two on a card: at most this many characters.
inline constexpr int kMaxTipCharacters = 140;

// The play field where spawners and rest points may stand (world units): clear of the holder row.
inline constexpr float kFieldMinX = -5.0f;
inline constexpr float kFieldMaxX = 5.0f;
inline constexpr float kFieldMinZ = -3.0f;
inline constexpr float kFieldMaxZ = 9.0f;
inline constexpr float kFieldMaxY = 3.0f;

struct SpawnerLayout {
    glm::vec3 position { 0 };
    // Degrees about the vertical; the spawner's +Z should point at its rest point.
    float yaw { 0 };
    // Where the shown spring's end "B" comes to rest.
    glm::vec3 restPoint { 0 };
    // SpringColors1 .. SpringColors<HowMuchSprings>, in that order (the last one comes out first).
    std::vector<ColorOption> colors;
};

struct LevelLayout {
    int level { 0 };
    std::vector<SpawnerLayout> spawners;
    // Holder slots 1..6 taken out of the row for this level.
    std::vector<int> locks;
    // The normal-mode countdown of this level (its entry of the timer table), seconds.
    float timerTableSeconds { 0 };
    // Levels 1 to 5 only: the countdown the scene sets, seconds; 0 means no countdown.
    std::optional<float> sceneTimerSeconds;
    // Shown as the level starts, for a level that brings a new kind of board; empty for none.
    std::string tip;

    int springCount() const;
};

struct LevelLoadError {
    std::string file;
    std::string field;
    std::string message;
    bool operator==(const LevelLoadError&) const = default;
};

struct LevelLoadResult {
    std::optional<LevelLayout> layout;
    std::vector<LevelLoadError> errors;
    bool ok() const { return layout.has_value(); }
};

// data/levels/NNN.json under the data directory (NNN: the level, three digits or more).
std::filesystem::path levelFilePath(const std::filesystem::path& dataDir, int level);

// What a check asks of a layout. A level to play must be whole; a draft in the level editor is a layout on
// its way there: it may have no spawner yet and colours that are not yet in threes, and is held to every
// other rule.
enum class LevelChecks { WholeLevel, Draft };

// Checks a file's text. `fileName` names it in the errors; `expectedLevel` (when > 0) must match "level".
LevelLoadResult parseLevelLayout(std::string_view text, const std::string& fileName, int expectedLevel = 0,
    LevelChecks checks = LevelChecks::WholeLevel);
// Reads and checks a level's file; every error is also logged.
LevelLoadResult loadLevelLayout(const std::filesystem::path& dataDir, int level);

// The JSON text of a layout in the same format (what a generator writes).
std::string writeLevelLayout(const LevelLayout& layout);

}
