// Verifier: proves each level file winnable in the game as built — loads it, probes the real board for who
// covers whom, solves it, replays its certificate — and reports one line per level.
//
// A level passes when its file is sound, the board settles, and it is shown winnable (a certificate that
// replays to a win proves it even when the search gives up; without one the search must find a win).
#pragma once

#include "CertificateCheck.h"
#include "LevelFile.h"
#include "LevelRating.h"
#include "SceneProbe.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace levels {

struct LevelReport {
    std::string path;
    int level { 0 };
    std::vector<content::LevelLoadError> errors;
    ProbeResult probe;
    LevelMetrics metrics;
    bool hasCertificate { false };
    CertificateReport certificate;
    // Colours whose totals are not multiples of three ("Red has 4 springs"), read from the file's text even when
    // the game refuses to load it for that reason.
    std::vector<std::string> untripledColours;

    bool loaded() const { return errors.empty(); }
    bool winnable() const;
    bool passed() const;
    // "level 7: solvable taps=... difficulty=18 certificate=ok" and the reasons when it fails.
    std::string line() const;
};

LevelReport verifyLevel(const LevelFile& file, const RatingOptions& options = {});
LevelReport verifyLevelFile(const std::filesystem::path& path, const RatingOptions& options = {});
// Verifies every file, `threads` at a time, each level in a World of its own on a worker, and hands each
// report to `done` on the calling thread in the files' order, with the lines its level logged written to the
// log just before (the same reports and lines as one at a time, only sooner on a machine of several cores).
void verifyLevelFiles(const std::vector<std::filesystem::path>& files, int threads,
    const std::function<void(const LevelReport&)>& done, const RatingOptions& options = {});
// The level files named by the arguments, each to be verified: an argument that is not a directory as given
// (whatever it is, so its read can say what is wrong); for a directory, every entry named NNN.json in level
// order, whatever it is, and the path of each level missing between 1 and the highest there. A directory that
// cannot be listed or holds no level is reported in `problems`, a sentence naming it.
std::vector<std::filesystem::path> collectLevelFiles(const std::vector<std::string>& arguments, std::vector<std::string>& problems);

}
