/*
 * Runs a layout held in memory through the format check, the board probe and the solver, each
 * stage keeping its own result in LayoutCheck. summary then reports the first stage that failed,
 * in that order. measureLayout skips the solver and hands a playable board to the population.
 */
#include "LevelCheck.h"

#include <fmt/format.h>

namespace levels {

std::string LayoutCheck::summary() const
{
    if (!formatProblems.empty()) {
        const auto& first = formatProblems.front();
        return fmt::format("not a valid level: {}: {}", first.field.empty() ? "(file)" : first.field, first.message);
    }
    if (!board.ok())
        return "the board does not settle: " + board.problem;
    if (!board.boardProblems.empty())
        return "the board cannot be played as it stands: " + board.boardProblems.front();
    if (solved.verdict != Verdict::Solvable)
        return std::string(verdictName(solved.verdict)) + (solved.reason.empty() ? "" : ": " + solved.reason);
    int covered = 0;
    // A nonzero mask means at least one spring lies over this one.
    for (std::uint32_t covers : board.coveredBy)
        covered += covers ? 1 : 0;
    return fmt::format("winnable in {} taps; {} of {} spawners under others", taps(), covered, board.coveredBy.size());
}

LayoutCheck checkLayout(const content::LevelLayout& layout, const SolveLimits& limits)
{
    LayoutCheck check;
    // The text the game would read, so the editor hears the loader's own words.
    const content::LevelLoadResult loaded = content::parseLevelLayout(content::writeLevelLayout(layout), "(editor)", layout.level);
    check.formatProblems = loaded.errors;
    check.board = probeLayout(layout);
    // Format problems do not stop the probe, but a board that does not settle leaves the solver's
    // result at its default.
    if (check.board.ok())
        check.solved = Solver(limits).solve(puzzleFromLayout(layout, check.board));
    return check;
}

LevelMeasure measureLayout(const content::LevelLayout& layout, const PopulationOptions& options)
{
    const ProbeResult probe = probeLayout(layout);
    if (!probe.playable()) {
        LevelMeasure empty;
        empty.level = layout.level;
        // front() relies on a board that settled yet is not playable having at least one board
        // problem.
        empty.problem = probe.ok() ? probe.boardProblems.front() : probe.problem;
        return empty;
    }
    return measureLevel(layout, probe, options);
}

}
