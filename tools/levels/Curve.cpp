/*
 * Measures a set of level files against the difficulty curve and reports the outcome. measureCurve
 * reads, probes and plays each file into one row, in the order given; the table, the summary and
 * the picture are made from those rows and measure nothing again. A file that cannot be read or
 * played still gets a row with its problem, so it neither stops the run nor drops out of the
 * table.
 */
#include "Curve.h"

#include "CurveChart.h"
#include "DifficultyCurve.h"
#include "PlayerModel.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>

namespace levels {

namespace {

constexpr double kBand = 0.10;

std::string whereName(const PopulationOptions& population)
{
    return population.where == PopulationOptions::Where::Scene ? "in the shipped scene" : "on the solver's model";
}

}

bool CurveRow::withinBand(double band) const
{
    // The small slack keeps a rate exactly ten points off inside the band: 0.8 - 0.7 comes out
    // slightly above 0.1 in doubles. An unmeasured row is never within.
    return measured() && std::abs(measure.firstTryWinRate - target) <= band + 1e-9;
}

int Curve::withinBand(double band) const
{
    int within = 0;
    for (const CurveRow& row : rows)
        within += row.withinBand(band) ? 1 : 0;
    return within;
}

int Curve::measured() const
{
    int count = 0;
    for (const CurveRow& row : rows)
        count += row.measured() ? 1 : 0;
    return count;
}

Curve measureCurve(const std::vector<std::filesystem::path>& files, const PopulationOptions& population, std::FILE* progress)
{
    Curve curve;
    curve.population = population;
    for (const auto& path : files) {
        CurveRow row;
        // The name gives the number first, so a file that fails to read still gets a target; once
        // read, the layout's own number replaces it.
        row.level = levelNumberFromName(path);
        LevelFileResult read = readLevelFile(path);
        if (read.ok()) {
            row.level = read.file->layout.level;
            const ProbeResult probe = probeLayout(read.file->layout);
            if (probe.playable())
                row.measure = measureLevel(read.file->layout, probe, population);
            else
                row.problem = probe.ok() ? probe.boardProblems.front() : probe.problem;
            if (row.measure.broken > 0)
                row.problem = row.measure.problem;
        } else {
            row.problem = read.errors.empty() ? "cannot be read" : describeError(read.errors.front());
        }
        row.target = targetFirstTry(row.level);
        row.hard = isHardLevel(row.level);
        if (progress) {
            if (row.problem.empty())
                std::fprintf(progress, "level %d: target %.2f %s\n", row.level, row.target, row.measure.line().c_str());
            else
                std::fprintf(progress, "level %d: not measured: %s\n", row.level, row.problem.c_str());
            std::fflush(progress);
        }
        curve.rows.push_back(std::move(row));
    }
    return curve;
}

engine::Result<void> writeCurveTable(const Curve& curve, const std::filesystem::path& csv)
{
    std::ofstream out(csv, std::ios::binary | std::ios::trunc);
    out << "level,hard,target,first_try,within_10_points,attempts_to_win,never_won,taps,seconds,boosters";
    for (const Skill& skill : skillLevels())
        out << ",first_try_" << skill.name;
    out << ",players,problem\n";
    for (const CurveRow& row : curve.rows) {
        const LevelMeasure& m = row.measure;
        out << fmt::format("{},{},{:.3f},", row.level, row.hard ? 1 : 0, row.target);
        if (row.measured()) {
            out << fmt::format("{:.3f},{},{:.2f},{:.3f},{:.1f},{:.1f},{:.2f}", m.firstTryWinRate, row.withinBand(kBand) ? 1 : 0, m.meanAttemptsToWin,
                m.neverWon, m.meanTaps, m.meanSeconds, m.meanBoosters);
            // Lines up with the header only while bySkill holds one entry per skill in the order
            // of skillLevels().
            for (const SkillMeasure& skill : m.bySkill)
                out << fmt::format(",{:.3f}", skill.firstTryWinRate);
        } else {
            // Six commas part the seven empty fields from first_try to boosters, and each skill
            // adds one more, so players and problem stay in their columns.
            out << ",,,,,,";
            for (std::size_t s = 0; s < skillLevels().size(); ++s)
                out << ",";
        }
        // A problem text is quoted, its own quotes doubled, so a comma in it stays in its field.
        std::string problem = row.problem;
        // The search resumes two past the match, beyond the inserted quote and the original one; a
        // single step would find the same quote again and never end.
        for (std::size_t at = problem.find('"'); at != std::string::npos; at = problem.find('"', at + 2))
            problem.insert(at, "\"");
        std::replace(problem.begin(), problem.end(), '\n', ' ');
        out << fmt::format(",{},\"{}\"\n", m.players, problem);
    }
    // Closed before the test, because buffered text may fail to be written only then; a failed
    // open also shows up here.
    out.close();
    if (!out)
        return engine::Error { "cannot write " + csv.string() };
    return {};
}

std::string bandSummary(const Curve& curve)
{
    const int measured = curve.measured();
    const int within = curve.withinBand(kBand);
    // The share is of measured levels, not of all rows: 7 of 9 gives 78%, and none measured gives
    // 0% instead of a division by zero.
    return fmt::format("within 10 points of the target: {} of {} levels ({:.0f}%)", within, measured, measured > 0 ? 100.0 * within / measured : 0.0);
}

engine::Result<void> writeCurvePicture(const Curve& curve, const std::filesystem::path& png)
{
    CurvePicture picture;
    picture.title = "First-try win rate by level: the target and the simulated players";
    const int players = curve.population.playersPerSkill * static_cast<int>(skillLevels().size());
    std::string skills;
    for (const Skill& skill : skillLevels())
        skills += (skills.empty() ? "" : ", ") + skill.name;
    picture.note = fmt::format("{} players a level ({} each of {}) {}; {}", players, curve.population.playersPerSkill, skills, whereName(curve.population),
        bandSummary(curve));
    for (const CurveRow& row : curve.rows) {
        CurvePoint point { row.level, row.target, std::nullopt, row.hard };
        // An unmeasured level keeps its target in the picture, with the measured value left empty.
        if (row.measured())
            point.measured = row.measure.firstTryWinRate;
        picture.points.push_back(point);
    }
    return drawCurve(picture, png);
}

}
