// Curve: the difficulty curve of a set of levels — each level's target first-try win rate (DifficultyCurve)
// beside what the population of simulated players measured on it (Population) — as a table, a CSV file and a
// picture (CurveChart).
#pragma once

#include "LevelFile.h"
#include "Population.h"

#include "engine/Result.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace levels {

struct CurveRow {
    int level { 0 };
    double target { 0 };
    bool hard { false };
    // Empty problem: measured. Otherwise why not (the file, the board).
    std::string problem;
    LevelMeasure measure;

    bool measured() const { return problem.empty() && measure.players > 0; }
    bool withinBand(double band) const;
};

struct Curve {
    std::vector<CurveRow> rows;
    PopulationOptions population;

    // Levels whose measured rate lies within `band` of the target, of those measured.
    int withinBand(double band) const;
    int measured() const;
};

// Measures each level file (in the order given); `progress`, when set, gets one line per level as it is done.
Curve measureCurve(const std::vector<std::filesystem::path>& files, const PopulationOptions& population, std::FILE* progress = nullptr);
// The table as CSV: a header line, then one line per level.
engine::Result<void> writeCurveTable(const Curve& curve, const std::filesystem::path& csv);
// The picture (target line, band, measured dots).
engine::Result<void> writeCurvePicture(const Curve& curve, const std::filesystem::path& png);
// "within 10 points of the target: 271 of 300 levels (90%)".
std::string bandSummary(const Curve& curve);

}
