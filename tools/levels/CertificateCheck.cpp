/*
 * Replays the taps through PuzzleRules on a normalised copy of the puzzle, asking for a refusal
 * before each tap and carrying the resulting state to the next. It stops at the first refusal,
 * loss or win, and a win counts only on the last listed tap.
 */
#include "CertificateCheck.h"

#include "PuzzleRules.h"

#include <fmt/format.h>

namespace levels {

CertificateReport checkCertificate(const Puzzle& input, const std::vector<int>& taps)
{
    Puzzle puzzle = input;
    puzzle.normalise();
    PuzzleRules rules(puzzle);
    PuzzleState state = rules.start();
    CertificateReport report;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const std::string refused = rules.refusal(state, taps[i]);
        if (!refused.empty()) {
            report.failedTap = number;
            report.problem = fmt::format("tap {}: {}", number, refused);
            return report;
        }
        const TapResult result = rules.tap(state, taps[i]);
        if (result.outcome == TapOutcome::Lost) {
            report.failedTap = number;
            report.problem = fmt::format("tap {}: the holder row fills up without a merge", number);
            return report;
        }
        if (result.outcome == TapOutcome::Won) {
            if (i + 1 != taps.size()) {
                // The surplus tap is the one blamed: a win on tap 5 of 7 gives failedTap 6.
                report.failedTap = number + 1;
                report.problem = fmt::format("the level is won after tap {} but the certificate goes on", number);
                return report;
            }
            report.wins = true;
            return report;
        }
        state = result.next;
    }
    // Reached also with an empty list; failedTap stays 0 because no single tap broke the replay.
    report.problem = fmt::format("after all {} taps springs are still left", taps.size());
    return report;
}

}
