// PacedLevels: every level of a folder played in the shipped gameplay scene through taps as players make
// them, at players' paces, with the spring-accounting check (play/SpringAccounting.h) on every frame.
//
// Per level, each play in a World of its own on a saves file of its own (a player at that level with the
// first-run balances), its taps made by play/PacedPlay through the UI and the pick:
//
//   - the certificate at each pace of `paces` (seconds between taps): each must win with an empty row, unless
//     the level's countdown runs out because the taps at that pace take about as long (listed on its own);
//   - `plays` random legal orders, each a seeded draw among the taps the puzzle allows (PuzzleRules) until
//     the puzzle wins or loses, played at a pace drawn from 0.15 to 2 s: an order the puzzle wins must win,
//     one that fills the puzzle's row must lose (the game's row stays full), so the level plays the same at
//     any pace. About one play in eight uses a booster part-way (the punch on the next spring, the key's
//     seventh slot, the timer's seconds, where the level has them) and about one in eight continues for coins
//     after its loss; from there such a play taps any spring it can at random until the level ends, judged
//     by the accounting alone.
//
// No play may breach the accounting. A run prints one line per level, each failure under it (the play, its
// seed, pace and order, and what went wrong or the breach's report), and a summary; the exit status is 0
// only when nothing failed. Plays run on `jobs` threads, a level at a time each; the output is in level
// order whatever the threads, and the same for the same seed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace levels {

struct PaceRunOptions {
    std::vector<double> paces { 0.15, 0.3, 0.5, 0.8, 1.2, 2.0 };
    int plays { 200 };
    std::uint64_t seed { 1 };
    int jobs { 1 };
    // Where each thread keeps the saves file of its plays; a fresh folder under the system's temporary one
    // when empty.
    std::filesystem::path scratch;
};

struct LevelPaceReport {
    std::string path;
    int level { 0 };
    int certificatePlays { 0 };
    int certificateWins { 0 };
    int randomPlays { 0 };
    // Random orders by the puzzle's verdict, each played as the puzzle said.
    int puzzleWins { 0 };
    int puzzleLosses { 0 };
    // Orders that end with no tap allowed and springs left: only the accounting judges them.
    int puzzleStuck { 0 };
    int boosterPlays { 0 };
    int continuedPlays { 0 };
    int breaches { 0 };
    // Paces at which the certificate ran out of the level's countdown: the taps alone take about as long.
    // The level's content (its countdown) is what ends those plays, so they are listed, not failed.
    std::vector<std::string> countdownTooShort;
    // Random orders that could not go on because a spawner did not bring out the spring the puzzle's model
    // says it shows (another spring still lay on its spot); listed, not failed: the model is what differs.
    std::vector<std::string> unlikePuzzle;
    std::vector<std::string> failures;
    double gameSeconds { 0 };
    double wallSeconds { 0 };

    bool passed() const { return failures.empty(); }
    // "level 10: certificate won at 0.15 0.8 2 s; 200 random plays ...; 0 breaches (..)".
    std::string line() const;
};

LevelPaceReport paceLevel(const std::filesystem::path& file, const PaceRunOptions& options);
// Plays every file, prints as above; 0 when every level passed.
int paceLevels(const std::vector<std::filesystem::path>& files, const PaceRunOptions& options, std::FILE* out);

}
