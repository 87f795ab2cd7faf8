/*
 * Simulates a population of players on one level and boils their attempts down to rates and means.
 * measureLevel hands the work to a PopulationRun, which prepares the puzzle and countdown once and
 * then fills one record per player index, on several threads when the attempts run in the scene.
 * Each try gets a fresh PlayerModel whose seed comes from its skill, player and try numbers, so
 * the thread that picks up a player does not change its seed. Summing starts only after the
 * workers have joined.
 */
#include "Population.h"

#include "ModelPlay.h"
#include "PlayerModel.h"
#include "ScenePlay.h"
#include "SplitMix.h"

#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <fmt/format.h>
#include <mutex>
#include <thread>

namespace levels {

namespace {

// One player's whole go at the level: its first attempt (with continues), then fresh tries until it wins.
struct PlayerRecord {
    int skill { 0 };
    Attempt first;
    // The try that won without a continue, counted from 1; stays 0 when none did, which
    // measureLevel counts as never won.
    int attemptsToWin { 0 };
    bool broken { false };
    std::string problem;
};

// Chains the parts: each output seeds the generator for the next part, so order matters and skill
// 1, player 2 does not simply add up to the same seed as skill 2, player 1.
std::uint64_t playerSeed(std::uint64_t seed, int level, int skill, int player, int attempt)
{
    constexpr std::uint64_t kGolden { 0x9E3779B97F4A7C15 };
    SplitMix mix(seed ^ (static_cast<std::uint64_t>(static_cast<unsigned>(level)) * kGolden));
    std::uint64_t value = mix.next();
    for (int part : { skill, player, attempt }) {
        SplitMix step(value + static_cast<std::uint64_t>(static_cast<unsigned>(part)) + 1);
        value = step.next();
    }
    return value;
}

// Keeps a worker thread's lines away from the shared sink; the first error is kept for the report.
class WorkerLog final : public engine::LogSink {
public:
    // Swaps the sink of the constructing thread, so the object has to be destroyed on that same
    // thread to put the former one back.
    WorkerLog() { m_before = engine::Log::setThreadSink(this); }
    ~WorkerLog() override { engine::Log::setThreadSink(m_before); }
    void write(engine::LogLevel level, std::string_view text) override
    {
        if (level == engine::LogLevel::Error && m_firstError.empty())
            m_firstError = text;
    }
    const std::string& firstError() const { return m_firstError; }

private:
    engine::LogSink* m_before { nullptr };
    std::string m_firstError;
};

class PopulationRun {
public:
    PopulationRun(const content::LevelLayout& layout, const ProbeResult& probe, const PopulationOptions& options)
        : m_layout(layout)
        , m_probe(probe)
        , m_options(options)
        , m_puzzle(puzzleFromLayout(layout, probe))
        , m_countdown(countdownOf(layout))
    {
    }

    std::vector<PlayerRecord> run()
    {
        const int skills = static_cast<int>(skillLevels().size());
        const int players = skills * std::max(0, m_options.playersPerSkill);
        // Sized up front and never grown, so workers can write their own elements without a lock.
        std::vector<PlayerRecord> records(static_cast<std::size_t>(players));
        const int threads = m_options.where == PopulationOptions::Where::Scene ? std::clamp(m_options.threads, 1, 64) : 1;
        if (threads == 1) {
            for (int p = 0; p < players; ++p)
                records[static_cast<std::size_t>(p)] = playPlayer(p);
            return records;
        }
        // Hands out player indexes one at a time; a thread held up by a long player does not hold
        // back the rest.
        std::atomic<int> next { 0 };
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                WorkerLog log;
                for (int p = next++; p < players; p = next++)
                    records[static_cast<std::size_t>(p)] = playPlayer(p);
            });
        // The workers use next, records and players by reference, so they must end before this
        // function returns.
        for (auto& worker : workers)
            worker.join();
        return records;
    }

private:
    Attempt attempt(PlayerModel& player, int continues, std::uint64_t seed)
    {
        AttemptOptions options;
        options.continues = continues;
        options.countdown = m_countdown;
        if (m_options.where == PopulationOptions::Where::Model)
            return playOnModel(m_puzzle, player, options);
        SceneAttemptOptions scene;
        scene.attempt = options;
        scene.worldSeed = seed;
        return playInScene(m_layout, m_probe, player, scene);
    }

    // Indexes run skill by skill: with 50 players per skill, index 120 is skill 2, player 20.
    PlayerRecord playPlayer(int index)
    {
        const int perSkill = std::max(1, m_options.playersPerSkill);
        PlayerRecord record;
        record.skill = index / perSkill;
        const Skill& skill = skillLevels()[static_cast<std::size_t>(record.skill)];
        const int number = index % perSkill;
        const int level = m_layout.level;
        for (int tryNumber = 1; tryNumber <= std::max(1, m_options.maxAttempts); ++tryNumber) {
            const std::uint64_t seed = playerSeed(m_options.seed, level, record.skill, number, tryNumber);
            PlayerModel player(skill, seed);
            // Only the first try may use continues; the later ones must win without any.
            const Attempt played = attempt(player, tryNumber == 1 ? m_options.continues : 0, seed);
            // One broken try discards the whole player, even if its first attempt was sound.
            if (played.end == AttemptEnd::Broken) {
                record.broken = true;
                record.problem = played.problem;
                return record;
            }
            if (tryNumber == 1)
                record.first = played;
            // A first try won with a continue does not end the loop: if the second try then wins
            // outright, attemptsToWin is 2 while first keeps the continued win.
            if (played.wonOutright()) {
                record.attemptsToWin = tryNumber;
                break;
            }
        }
        return record;
    }

    // Held by reference, so the caller's layout, probe and options must outlive the run.
    const content::LevelLayout& m_layout;
    const ProbeResult& m_probe;
    const PopulationOptions& m_options;
    Puzzle m_puzzle;
    double m_countdown;
};

double mean(double sum, int count)
{
    return count > 0 ? sum / count : 0.0;
}

}

// Levels 1 to 5 take the scene's own timer, and 0, meaning no countdown, when it has none; other
// levels take the table's value.
double countdownOf(const content::LevelLayout& layout)
{
    if (layout.level >= 1 && layout.level <= 5)
        return layout.sceneTimerSeconds.value_or(0.0f);
    return layout.timerTableSeconds;
}

std::string LevelMeasure::line() const
{
    std::string text = fmt::format("first-try {:.2f} attempts {:.2f} never {:.2f} taps {:.1f} time {:.1f} s boosters {:.2f} (", firstTryWinRate,
        meanAttemptsToWin, neverWon, meanTaps, meanSeconds, meanBoosters);
    for (std::size_t i = 0; i < bySkill.size(); ++i)
        text += fmt::format("{}{} {:.2f}", i ? ", " : "", bySkill[i].skill, bySkill[i].firstTryWinRate);
    text += ")";
    if (broken > 0)
        text += fmt::format("; {} attempts broke: {}", broken, problem);
    return text;
}

LevelMeasure measureLevel(const content::LevelLayout& layout, const ProbeResult& probe, const PopulationOptions& options)
{
    const std::vector<PlayerRecord> records = PopulationRun(layout, probe, options).run();
    LevelMeasure measure;
    measure.level = layout.level;
    const auto& skills = skillLevels();
    std::vector<int> outright(skills.size(), 0), perSkill(skills.size(), 0);
    double attempts = 0, taps = 0, seconds = 0, boosters = 0;
    int winners = 0, never = 0, firstWins = 0;
    for (const PlayerRecord& record : records) {
        // Broken players stay out of all the means below; the problem kept is the first in player
        // order, whichever thread met it first.
        if (record.broken) {
            if (measure.broken++ == 0)
                measure.problem = record.problem;
            continue;
        }
        ++measure.players;
        ++perSkill[static_cast<std::size_t>(record.skill)];
        const Attempt& first = record.first;
        if (first.wonOutright()) {
            ++firstWins;
            ++outright[static_cast<std::size_t>(record.skill)];
        }
        // Attempts are averaged over winners alone: players winning on tries 1 and 3 and one who
        // never wins give a mean of 2 and a never-won share of 0.33.
        if (record.attemptsToWin > 0) {
            ++winners;
            attempts += record.attemptsToWin;
        } else {
            ++never;
        }
        taps += first.taps;
        seconds += first.seconds;
        // A lost first attempt counts as one more than the continues allowed: with 2 allowed, a
        // loss adds 3, a win after one continue adds 1.
        boosters += first.won() ? first.continuesUsed : options.continues + 1;
    }
    measure.firstTryWinRate = mean(firstWins, measure.players);
    measure.meanAttemptsToWin = mean(attempts, winners);
    measure.neverWon = mean(never, measure.players);
    measure.meanTaps = mean(taps, measure.players);
    measure.meanSeconds = mean(seconds, measure.players);
    measure.meanBoosters = mean(boosters, measure.players);
    for (std::size_t s = 0; s < skills.size(); ++s)
        measure.bySkill.push_back({ skills[s].name, perSkill[s], mean(outright[s], perSkill[s]) });
    return measure;
}

}
