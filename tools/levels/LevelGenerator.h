// LevelGenerator: builds level layouts along the difficulty curve, each one winnable by construction and then
// verified on the real board before it is returned.
//
// A level's board comes from its plan (the board elements it introduces or may mix, see BoardShapes); each
// candidate on it shares the springs out among the spawners, probes the board for who covers whom, and then
// plays the level forward while choosing each tapped spring's colour, so that the row never runs into a
// dead end: the order it played is the certificate. Of several candidates the one nearest the curve's target
// is kept, after a full verification. The same level number and seed always give the same file.
#pragma once

#include "DifficultyCurve.h"
#include "LevelFile.h"
#include "Population.h"
#include "Verifier.h"

#include <cstdint>
#include "engine/Result.h"

#include <map>
#include <optional>
#include <string>

namespace levels {

struct GeneratedLevel {
    LevelFile file;
    LevelReport report;
    // The population's measure on the model, which the choice aimed with.
    LevelMeasure estimate;
    int candidatesTried { 0 };
};

struct GeneratorOptions {
    int candidates { 32 };
    // The population that rates the candidates: on the solver's model, 25 players of each skill.
    PopulationOptions population { PopulationOptions::Where::Model, 25 };
};

// The seed of one level within a generator run (below 2^53, so it survives JSON).
std::uint64_t levelSeed(std::uint64_t runSeed, int level);
// The board probes of one generator run, by where the springs stand: candidates on one board share them.
class ProbeCache {
public:
    ProbeResult probe(const content::LevelLayout& layout);

private:
    std::map<std::string, ProbeResult> m_probes;
};

// The seed of candidate `candidate` on the board drawn from `boardSeed`: the board comes from the upper bits.
std::uint64_t candidateSeed(std::uint64_t boardSeed, int candidate);
// One candidate, fully determined by the level and its seed; nullopt when that seed gives no layout.
std::optional<LevelFile> buildCandidate(const LevelPlan& plan, std::uint64_t seed, ProbeCache* cache = nullptr);
// The candidate whose first-try rate, as the population plays it on the model, lies nearest the curve's target
// among those that verify, or why none did (the last candidate's fault).
engine::Result<GeneratedLevel> generateLevel(int level, std::uint64_t runSeed, const GeneratorOptions& options = {});

}
