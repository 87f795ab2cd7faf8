// The solver, the rules it searches and the certificate replay, on small levels whose answers are known by hand.
#include "levels/CertificateCheck.h"
#include "levels/LevelRating.h"
#include "levels/PuzzleRules.h"
#include "levels/RandomPlays.h"
#include "levels/Solver.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using levels::bit;
using levels::Puzzle;
using levels::Verdict;

// The values are real colour numbers, not just labels: they index state.row, and the expected
// reasons below rely on 2 being called Red and 3 Blue.
constexpr int R = 2, B = 3, G = 0, Y = 6;

// Springs are listed per spawner in the order they come out. Cover and spot masks are written by
// the caller afterwards, indexed by spawner, so normalise() has to run here, once the springs are
// in place.
Puzzle make(std::vector<std::vector<int>> springs, int capacity = 6)
{
    Puzzle puzzle;
    puzzle.springs = std::move(springs);
    puzzle.capacity = capacity;
    puzzle.normalise();
    return puzzle;
}

// Every winning order of taps, found by trying all of them.
std::vector<std::vector<int>> allWinningOrders(const Puzzle& puzzle)
{
    levels::PuzzleRules rules(puzzle);
    std::vector<std::vector<int>> wins;
    std::vector<int> path;
    // Depth-first search over the rules alone, which makes it an independent check on the solver.
    // It is a std::function because the lambda calls itself. tap() hands back a new state, so only
    // path has to be undone. The work grows with the number of interleavings: springs of 3, 2 and
    // 4 already allow 9!/(3!2!4!) = 1260 orders, so keep the levels small.
    std::function<void(const levels::PuzzleState&)> walk = [&](const levels::PuzzleState& state) {
        for (int j : rules.allowedTaps(state)) {
            const auto result = rules.tap(state, j);
            path.push_back(j);
            if (result.outcome == levels::TapOutcome::Won)
                wins.push_back(path);
            else if (result.outcome == levels::TapOutcome::Continue)
                walk(result.next);
            // Runs after a win, a loss and a continued walk alike; otherwise the next spawner
            // tried would inherit this tap.
            path.pop_back();
        }
    };
    walk(rules.start());
    return wins;
}

// An empty onlyWin means the number of winning orders is not checked, not that there are none.
// Spawners are 0-based here but 1-based in the reason texts.
struct KnownLevel {
    const char* name;
    Puzzle puzzle;
    Verdict verdict;
    // The only winning order, when there is exactly one (0-based spawners).
    std::vector<int> onlyWin;
    // A part of the reason it cannot be won.
    const char* reason { "" };
};

std::vector<KnownLevel> knownLevels()
{
    // Bit i in coveredBy[j] says that spawner i lies over spawner j. Spawner 0 is thus locked
    // until spawner 1 is empty, and three places suffice because each trio merges on its third
    // tap.
    Puzzle coveredFirst = make({ { R, R, R }, { B, B, B } }, 3);
    coveredFirst.coveredBy[0] = bit(1);
    Puzzle mutual = make({ { R, R, R }, { R, R, R } });
    mutual.coveredBy[0] = bit(1);
    mutual.coveredBy[1] = bit(0);
    // With six places the sixth tap brings the third red and leaves B, G, Y, so play goes on. With
    // five, the fifth tap fills the row with R, B, G, Y, R and loses, which leaves four taps as
    // the furthest point.
    const std::vector<int> oneSpawnerRow = { R, B, G, Y, R, R, B, B, G, G, Y, Y };
    // Spawners 2 and 3 lie over each other, so neither is ever freed, and spawner 2 lies on spawner 1's spot:
    // spawner 1's second spring never comes out.
    Puzzle behindAStuckSpot = make({ { B, B, B }, { R, R, R }, { R, R, R } });
    behindAStuckSpot.coveredBy[1] = bit(2);
    behindAStuckSpot.coveredBy[2] = bit(1);
    // The spot mask does not hold back the first spring: spawner 0 can be tapped once, and then no
    // tap is left.
    behindAStuckSpot.spotBlockedBy[0] = bit(1);
    // In the first case the row goes 1, 2, 3, then 4 merging to 1 on the third green; 2, 3, then 4
    // merging to 1 on the third blue; 2, then 3 merging to 0 on the third red. It touches its
    // capacity of 4 twice, both times with a merge.
    return {
        // Four of the row's places are needed at one moment; every other order strands two colours.
        { "only one order wins", make({ { B, R, B }, { R, R }, { G, G, B, G } }, 4), Verdict::Solvable,
            { 2, 2, 2, 2, 0, 0, 0, 1, 1 } },
        // With room for three, colours must come in whole trios, and each spawner offers the wrong one first.
        { "dead end", make({ { B, R, R }, { R, B, B } }, 3), Verdict::Unsolvable, {}, "a dead end in every order" },
        { "blocked by cover", coveredFirst, Verdict::Solvable, { 1, 1, 1, 0, 0, 0 } },
        { "covering each other", mutual, Verdict::Unsolvable, {}, "the springs of spawner 1 can never be tapped: spawner 2 lies over them" },
        { "behind a spot that never clears", behindAStuckSpot, Verdict::Unsolvable, {},
            "the later springs of spawner 1 never come out: the spring of spawner 2 lies on its spot" },
        { "fits a free row", make({ oneSpawnerRow }, 6), Verdict::Solvable, std::vector<int>(12, 0) },
        // The same springs with one slot locked: five different springs wait at one moment.
        { "one lock too many", make({ oneSpawnerRow }, 5), Verdict::Unsolvable, {}, "the furthest any order gets is 4 of 12 springs" },
        { "colour totals not triples", make({ { R, R }, { B, B, B } }), Verdict::NotTriples, {}, "Red has 2 springs: springs merge in threes" },
        { "a lone spring of a colour", make({ { R, R, R, B } }), Verdict::NotTriples, {}, "Blue has 1 spring: springs merge in threes" },
    };
}

// GoogleTest finds this through the argument's namespace and prints the name in place of the raw
// bytes of the struct, so it must stay beside KnownLevel.
void PrintTo(const KnownLevel& level, std::ostream* out)
{
    *out << level.name;
}

class KnownLevels : public testing::TestWithParam<KnownLevel> { };

TEST_P(KnownLevels, SolverAgreesWithTryingEveryOrder)
{
    const KnownLevel& level = GetParam();
    const auto solved = levels::Solver().solve(level.puzzle);
    EXPECT_EQ(solved.verdict, level.verdict) << levels::verdictName(solved.verdict);
    // An empty expected reason is found in every string, so this line checks nothing for solvable
    // levels; the next one requires their reason to be empty.
    EXPECT_NE(solved.reason.find(level.reason), std::string::npos) << solved.reason;
    EXPECT_EQ(solved.reason.empty(), level.verdict == Verdict::Solvable) << solved.reason;
    // This verdict rests on the colour totals, such as 2 red springs, so there is no play to
    // compare it with.
    if (level.verdict == Verdict::NotTriples)
        return;
    const auto wins = allWinningOrders(level.puzzle);
    EXPECT_EQ(!wins.empty(), level.verdict == Verdict::Solvable);
    if (!level.onlyWin.empty()) {
        // Must be an ASSERT: with no wins, the front() below would read from an empty vector.
        ASSERT_EQ(wins.size(), 1u);
        EXPECT_EQ(wins.front(), level.onlyWin);
        EXPECT_EQ(solved.certificate, level.onlyWin);
    }
    if (solved.verdict == Verdict::Solvable) {
        EXPECT_TRUE(levels::checkCertificate(level.puzzle, solved.certificate).wins);
        // A win empties the board, so a certificate holds exactly one tap per spring.
        EXPECT_EQ(static_cast<int>(solved.certificate.size()), level.puzzle.springCount());
    } else {
        // One random win would refute the verdict. Plays that get stuck have to count as losses
        // too: when two spawners cover each other, not even a first tap is allowed.
        EXPECT_EQ(levels::playRandomly(level.puzzle, 50, 7).losses, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, KnownLevels, testing::ValuesIn(knownLevels()), testing_support::ByName {});

// Taps name spawners from 0, while failedTap and the messages count from 1, so tap value 5 is
// reported as spawner 6. A failedTap of 0 means that no single tap is to blame: either the level
// is won or the taps run out too early.
TEST(CertificateCheck, NamesTheTapThatBreaks)
{
    Puzzle covered = make({ { R, R, R }, { B, B, B } }, 3);
    covered.coveredBy[0] = bit(1);
    struct Case {
        std::vector<int> taps;
        bool wins;
        int failedTap;
        std::string problem;
    };
    const std::vector<Case> cases = {
        { { 1, 1, 1, 0, 0, 0 }, true, 0, "" },
        { { 0, 1, 1, 1, 0, 0 }, false, 1, "tap 1: spawner 1 is covered by spawner 2" },
        { { 1, 1, 0 }, false, 3, "tap 3: spawner 1 is covered by spawner 2" },
        { { 1, 1, 1, 1 }, false, 4, "tap 4: spawner 2 has no spring left" },
        { { 1, 1, 1, 0, 0 }, false, 0, "after all 5 taps springs are still left" },
        { { 1, 1, 1, 0, 0, 0, 0 }, false, 7, "the level is won after tap 6 but the certificate goes on" },
        { { 5 }, false, 1, "tap 1: there is no spawner 6" },
    };
    for (const Case& c : cases) {
        const auto report = levels::checkCertificate(covered, c.taps);
        EXPECT_EQ(report.wins, c.wins) << c.problem;
        EXPECT_EQ(report.failedTap, c.failedTap) << c.problem;
        EXPECT_EQ(report.problem, c.problem);
    }
    // A row that reaches its capacity loses unless that very tap completes a trio. The replay
    // judges tap by tap, so it gets to tap 3 even though these colour totals are not triples.
    const auto full = levels::checkCertificate(make({ { R, B, G } }, 3), { 0, 0, 0 });
    EXPECT_EQ(full.problem, "tap 3: the holder row fills up without a merge");
}

// A spring lying on another spawner's spot holds that spawner's next spring back until it leaves.
TEST(PuzzleRules, SpotTakenByAnotherSpringDelaysTheNextSpring)
{
    // Spawner 0's first spring is out from the start; the mask matters only for the one after it.
    // Once spawner 1's spring is tapped, both spawners show their next spring in the same step.
    Puzzle puzzle = make({ { R, R, B }, { R, B, B } });
    puzzle.spotBlockedBy[0] = bit(1);
    levels::PuzzleRules rules(puzzle);
    auto state = rules.start();
    EXPECT_EQ(rules.allowedTaps(state), (std::vector<int> { 0, 1 }));

    state = rules.tap(state, 0).next;
    EXPECT_FALSE(rules.shows(state, 0));
    EXPECT_EQ(rules.allowedTaps(state), (std::vector<int> { 1 }));
    EXPECT_EQ(rules.refusal(state, 0), "spawner 1 shows no spring yet (its spot is taken)");

    state = rules.tap(state, 1).next;
    EXPECT_TRUE(rules.shows(state, 0));
    EXPECT_TRUE(rules.shows(state, 1));
    EXPECT_EQ(rules.shownColour(state, 0), R);
    // One red came from each spawner, and two do not merge yet.
    EXPECT_EQ(state.row[R], 2);
}

TEST(PuzzleRules, ThreeOfAColourMergeAndAFullRowLoses)
{
    // The first five taps leave two reds among five springs. The sixth brings the third red, and 6
    // - 3 = 3 remain: the merge is counted before the row is judged full.
    levels::PuzzleRules rules(make({ { R, R, B, G, Y, R, B, B, G, G, Y, Y } }));
    auto state = rules.start();
    for (int i = 0; i < 5; ++i) {
        const auto result = rules.tap(state, 0);
        ASSERT_EQ(result.outcome, levels::TapOutcome::Continue) << i;
        state = result.next;
    }
    EXPECT_EQ(state.rowSize(), 5);
    const auto merge = rules.tap(state, 0);
    EXPECT_EQ(merge.outcome, levels::TapOutcome::Continue);
    EXPECT_EQ(merge.next.rowSize(), 3);
    EXPECT_EQ(merge.next.row[R], 0);

    // After six taps this order holds R, B, G, Y, R, B: no colour has three, so the full row
    // loses.
    levels::PuzzleRules noMerge(make({ { R, B, G, Y, R, B, G, Y, G, B, R, Y } }));
    state = noMerge.start();
    levels::TapOutcome outcome = levels::TapOutcome::Continue;
    int taps = 0;
    while (outcome == levels::TapOutcome::Continue) {
        const auto result = noMerge.tap(state, 0);
        outcome = result.outcome;
        state = result.next;
        ++taps;
    }
    EXPECT_EQ(outcome, levels::TapOutcome::Lost);
    EXPECT_EQ(taps, 6);
}

// Random small levels: the solver's verdict matches trying every order, and its answer replays to a win.
TEST(Solver, MatchesExhaustiveSearchOnRandomSmallLevels)
{
    // The fixed seed repeats the sample on every run, though std::shuffle may order it differently
    // under another standard library.
    std::mt19937 random(12345);
    int solvable = 0, unsolvable = 0;
    for (int trial = 0; trial < 300; ++trial) {
        // Two or three colours with three springs each give 6 or 9 springs, always whole trios and
        // few enough to try every order.
        const int colours = 2 + static_cast<int>(random() % 2);
        std::vector<int> pool;
        for (int c = 0; c < colours; ++c)
            pool.insert(pool.end(), 3, c);
        std::shuffle(pool.begin(), pool.end(), random);
        Puzzle puzzle;
        const int spawners = 2 + static_cast<int>(random() % 2);
        puzzle.springs.resize(static_cast<std::size_t>(spawners));
        for (std::size_t i = 0; i < pool.size(); ++i)
            puzzle.springs[i % static_cast<std::size_t>(spawners)].push_back(pool[i]);
        puzzle.capacity = 3 + static_cast<int>(random() % 2);
        // Has to come before the cover loop, which indexes coveredBy by spawner.
        puzzle.normalise();
        // Each ordered pair gets a cover one time in four, drawn separately, so two spawners can
        // cover each other and make the level unsolvable.
        for (int j = 0; j < spawners; ++j)
            for (int i = 0; i < spawners; ++i)
                if (i != j && random() % 4 == 0) {
                    puzzle.coveredBy[static_cast<std::size_t>(j)] |= bit(i);
                }
        const auto solved = levels::Solver().solve(puzzle);
        const bool anyWin = !allWinningOrders(puzzle).empty();
        ASSERT_EQ(solved.verdict == Verdict::Solvable, anyWin) << "trial " << trial;
        if (anyWin) {
            ++solvable;
            EXPECT_TRUE(levels::checkCertificate(puzzle, solved.certificate).wins);
        } else {
            ++unsolvable;
            // Undecided would pass the comparison above when no order wins; this line rejects it.
            EXPECT_EQ(solved.verdict, Verdict::Unsolvable);
        }
    }
    // The sample must exercise both answers, or it proves nothing.
    EXPECT_GT(solvable, 20);
    EXPECT_GT(unsolvable, 20);
}

TEST(Solver, StopsUndecidedWhenTheBudgetRunsOut)
{
    // The same level as "dead end", which is Unsolvable when searched fully. A search cut short
    // must not claim that.
    const auto solved = levels::Solver({ .maxStates = 3 }).solve(make({ { B, R, R }, { R, B, B } }, 3));
    EXPECT_EQ(solved.verdict, Verdict::Undecided);
}

TEST(LevelRating, HarderLevelsScoreHigher)
{
    // Without a merge the row holds at most two reds and two blues, 4 of 6 places, so no order can
    // lose and the share is exactly zero.
    const auto easy = levels::rateLevel(make({ { R, R, R }, { B, B, B } }));
    Puzzle tight = make({ { B, R, B }, { R, R }, { G, G, B, G } }, 4);
    const auto hard = levels::rateLevel(tight);
    EXPECT_EQ(easy.randomLossShare, 0.0);
    EXPECT_GT(hard.randomLossShare, 0.5);
    EXPECT_LT(easy.difficulty, hard.difficulty);
    // 3 + 2 + 4 springs take nine taps, and a capacity of 4 leaves two of the six slots locked.
    EXPECT_EQ(hard.minimumTaps, 9);
    EXPECT_EQ(hard.colours, 3);
    EXPECT_EQ(hard.lockedSlots, 2);
}

}
