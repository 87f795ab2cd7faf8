/*
 * Judges a layout by running the level verifier on it, and measures it with simulated players. A
 * judgement goes from the cheapest question to the dearest: is there a spawner, did the board
 * settle, can it be won, is the board playable, and does the file text hold when read back. The
 * first failure ends it with a standing and a reason, and only a layout that passes them all
 * carries the text to save. Measuring is separate and gives either win rates or an error.
 */
#include "LevelJudge.h"

#include "levels/DifficultyCurve.h"
#include "levels/LevelCheck.h"
#include "levels/Verifier.h"

#include <algorithm>
#include <fmt/format.h>

namespace editor {

namespace {

// Stands where a file path would, so that messages from the verifier and the parser speak of "the
// level".
constexpr const char* kDraftName = "the level";

Standing standingOf(levels::Verdict verdict)
{
    switch (verdict) {
    case levels::Verdict::Solvable:
        return Standing::Solvable;
    case levels::Verdict::Unsolvable:
    case levels::Verdict::NotTriples:
        return Standing::NotSolvable;
    case levels::Verdict::Undecided:
        return Standing::Undecided;
    }
    // Reached only by a value outside the cases above; it claims neither a win nor a loss.
    return Standing::Undecided;
}

// The file a shipped level is saved as: the layout, the label of its place on the curve, the winning order.
// A generator's seed is not kept: it no longer rebuilds an edited layout.
levels::LevelFile provenFile(const content::LevelLayout& layout, const levels::LevelExtras& keep, const std::vector<int>& order)
{
    levels::LevelFile file;
    file.path = kDraftName;
    file.layout = layout;
    // A label the level already has is kept; only an empty one is filled in from the curve's plan
    // for that level number.
    file.extras.difficulty = keep.difficulty.empty() ? levels::planFor(layout.level).label : keep.difficulty;
    file.extras.certificate = order;
    file.extras.hasCertificate = true;
    return file;
}

// The text verified as it will be read: parsed back whole and proven again with its certificate.
engine::Result<std::string> verifiedText(const levels::LevelFile& file)
{
    // The text that was checked is the text returned, so what is saved is exactly what was proven.
    // A fault in writing or reading shows up here instead of in the saved level.
    std::string text = levels::writeLevelFile(file);
    levels::LevelFileResult read = levels::parseLevelFile(text, kDraftName, file.layout.level);
    if (!read.ok())
        return engine::Error { "the file as written does not read back: " + levels::describeError(read.errors.front()) };
    const levels::LevelReport report = levels::verifyLevel(*read.file);
    if (!report.passed())
        return engine::Error { "the file as written does not verify: " + report.line() };
    return text;
}

}

const char* standingName(Standing standing)
{
    switch (standing) {
    case Standing::Empty:
        return "Empty board";
    case Standing::Solvable:
        return "Solvable";
    case Standing::NotSolvable:
        return "Not solvable";
    case Standing::NotPlayable:
        return "Not playable";
    case Standing::Undecided:
        return "Undecided";
    case Standing::BoardTrouble:
        return "Board trouble";
    }
    return "?";
}

Judgement judgeLayout(const content::LevelLayout& layout, const levels::LevelExtras& keep)
{
    Judgement judgement;
    if (layout.spawners.empty()) {
        judgement.reason = "no spawner yet: tap the board with the spawner tool (S) or the bridge tool (B)";
        return judgement;
    }
    levels::LevelFile file;
    file.path = kDraftName;
    file.layout = layout;
    const levels::LevelReport report = levels::verifyLevel(file);
    // Copied before the probe is tested, so a board that did not settle still reports what covers
    // what.
    judgement.coveredBy = report.probe.coveredBy;
    judgement.spotBlockedBy = report.probe.spotBlockedBy;
    if (!report.probe.ok()) {
        judgement.standing = Standing::BoardTrouble;
        judgement.reason = "the board did not settle: " + report.probe.problem;
        return judgement;
    }
    const levels::LevelMetrics& metrics = report.metrics;
    judgement.standing = standingOf(metrics.verdict);
    judgement.reason = metrics.reason;
    judgement.springs = metrics.springs;
    judgement.colours = metrics.colours;
    judgement.coverPairs = metrics.coverPairs;
    judgement.difficulty = metrics.difficulty;
    // Only a solvable level is turned into NotPlayable; an unsolvable one keeps the solver's
    // reason. The board's problems replace that reason, joined as "first; second".
    if (judgement.standing == Standing::Solvable && !report.probe.boardProblems.empty()) {
        judgement.standing = Standing::NotPlayable;
        judgement.reason.clear();
        for (const std::string& problem : report.probe.boardProblems)
            judgement.reason += (judgement.reason.empty() ? "" : "; ") + problem;
    }
    if (judgement.standing != Standing::Solvable)
        return judgement;
    judgement.taps = metrics.minimumTaps;
    judgement.certificate = metrics.solution;
    // The certificate is the solution just found, so the file is proven with this layout's own
    // winning order and not with one kept from before an edit.
    engine::Result<std::string> text = verifiedText(provenFile(layout, keep, metrics.solution));
    if (!text) {
        judgement.standing = Standing::BoardTrouble;
        judgement.reason = text.error();
        return judgement;
    }
    // Set on this path alone: a judgement with another standing leaves without a proven text.
    judgement.provenText = std::move(*text);
    return judgement;
}

engine::Result<Measurement> measureLayout(const content::LevelLayout& layout, int threads)
{
    if (layout.spawners.empty())
        return engine::Error { "there is nothing to play yet" };
    levels::PopulationOptions options;
    options.where = levels::PopulationOptions::Where::Scene;
    // Zero or a negative count becomes one thread.
    options.threads = std::max(1, threads);
    const levels::LevelMeasure measured = levels::measureLayout(layout, options);
    if (measured.players == 0)
        return engine::Error { measured.problem.empty() ? "no player could play it" : measured.problem };
    // One broken attempt is enough to withhold the whole measurement, since a win rate that counts
    // broken games would mislead.
    if (measured.broken > 0)
        return engine::Error { fmt::format("{} of {} attempts broke: {}", measured.broken, measured.players, measured.problem) };
    Measurement measurement;
    measurement.players = measured.players;
    measurement.firstTryWins = measured.firstTryWinRate;
    measurement.who = "simulated players";
    // Builds one line from the skills, with fractions turned into whole percentages: rates of 0.4
    // and 0.85 end in 40% and 85%, parted by a comma.
    for (const levels::SkillMeasure& skill : measured.bySkill)
        measurement.bySkill += fmt::format("{}{} {:.0f}%", measurement.bySkill.empty() ? "" : ", ", skill.skill, skill.firstTryWinRate * 100);
    return measurement;
}

}
