#include "PacedLevels.h"

#include "LevelFile.h"
#include "PuzzleRules.h"
#include "SceneProbe.h"
#include "SplitMix.h"

#include "content/GameScenes.h"
#include "content/LevelTemplates.h"
#include "game/level/GameManager.h"
#include "game/level/TimerSystem.h"
#include "play/PacedPlay.h"
#include "play/SpringAccounting.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fmt/format.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace levels {

namespace {

constexpr double kFastestPace = 0.15;
constexpr double kSlowestPace = 2.0;
// One random play in this many uses a booster part-way, and one in this many continues after its loss.
constexpr int kBoosterEvery = 8;
constexpr int kContinueEvery = 8;
// How long a tap waits for its spring; how long the last springs may take to land and merge (at the fastest
// paces dozens wait in the air for the row, which takes three a second); how long the arbiter then has (a
// full row loses 0.6 s after it filled, the first time in a level).
constexpr double kPatienceSeconds = 5;
constexpr double kSettleSeconds = 60;
constexpr double kVerdictSeconds = 1.5;
// A free play after a booster or a continue ends at the level's outcome, at the latest after this long.
constexpr double kFreePlaySeconds = 600;
constexpr float kFrame = 1.0f / 60.0f;
// A certificate whose taps at a pace take this close to the countdown (the last merge, the waits for springs
// to come out) runs out of time at that pace.
constexpr double kCountdownMargin = 8;

int framesFor(double seconds)
{
    return static_cast<int>(seconds / static_cast<double>(kFrame) + 0.5);
}

std::string orderText(const std::vector<int>& order)
{
    std::string text;
    for (int spawner : order)
        text += (text.empty() ? "" : " ") + std::to_string(spawner);
    return text;
}

std::uint64_t mix(std::uint64_t seed, int level, int play)
{
    // Play -1 is the certificate's.
    SplitMix random(seed + static_cast<std::uint64_t>(level) * 1000003u + static_cast<std::uint64_t>(play + 1));
    return random.next();
}

// One play of a level: its own World over its own saves file, the shipped gameplay scene, the accounting.
class PlayWorld {
public:
    PlayWorld(const LevelFile& file, std::uint64_t seed, const std::filesystem::path& storeFile)
        : m_world(settings(seed, storeFile))
        , m_runner(m_world, kFrame)
    {
        content::storePlayerAtLevel(m_world.store(), file.layout.level);
        auto library = std::make_shared<content::LevelLibrary>();
        library->setLayout(file.layout.level, file.layout);
        content::GameSceneOptions options;
        options.levels = library;
        content::registerGameScenes(m_world, options);
        m_accounting = play::SpringAccounting::watch(m_runner, {});
        if (auto loaded = m_world.loadScene(content::kMainGamePlayScene); !loaded) {
            m_problem = loaded.error();
            return;
        }
        m_runner.step();
        if (!manager())
            m_problem = "the scene has no \"GameManager\"";
    }
    ~PlayWorld() { m_world.shutdown(); }
    PlayWorld(const PlayWorld&) = delete;
    PlayWorld& operator=(const PlayWorld&) = delete;

    engine::World& world() { return m_world; }
    engine::HeadlessRunner& runner() { return m_runner; }
    const play::SpringAccounting& accounting() const { return *m_accounting; }
    const std::string& problem() const { return m_problem; }

    GameManager* manager()
    {
        engine::GameObject* object = m_world.find("GameManager");
        return object ? object->getComponent<GameManager>() : nullptr;
    }
    bool decided()
    {
        GameManager* arbiter = manager();
        return !arbiter || arbiter->won() || arbiter->failedOnce || m_accounting->breached();
    }
    bool won()
    {
        GameManager* arbiter = manager();
        return arbiter && arbiter->won();
    }
    bool lost()
    {
        GameManager* arbiter = manager();
        return arbiter && arbiter->failedOnce && !arbiter->won();
    }
    // The last springs land and merge, then the arbiter has its say.
    void settle()
    {
        if (decided())
            return;
        m_runner.stepUntil([&] { return decided() || play::rowSettled(m_world); }, framesFor(kSettleSeconds));
        if (!decided())
            m_runner.stepUntil([&] { return decided(); }, framesFor(kVerdictSeconds));
    }

private:
    static engine::WorldSettings settings(std::uint64_t seed, const std::filesystem::path& storeFile)
    {
        std::error_code ignored;
        std::filesystem::remove(storeFile, ignored);
        engine::WorldSettings settings;
        settings.seed = seed;
        settings.store = std::make_shared<engine::KeyValueStore>(storeFile);
        return settings;
    }

    engine::World m_world;
    engine::HeadlessRunner m_runner;
    std::shared_ptr<play::SpringAccounting> m_accounting;
    std::string m_problem;
};

// A random legal order: a tap the puzzle allows, drawn at random, until it wins, loses or allows none.
std::vector<int> randomOrder(const PuzzleRules& rules, SplitMix& random, TapOutcome& verdict, bool& stuck)
{
    std::vector<int> order;
    PuzzleState state = rules.start();
    verdict = TapOutcome::Continue;
    stuck = false;
    while (verdict == TapOutcome::Continue) {
        const std::vector<int> allowed = rules.allowedTaps(state);
        if (allowed.empty()) {
            stuck = !rules.allCleared(state);
            verdict = stuck ? TapOutcome::Lost : TapOutcome::Won;
            break;
        }
        const int tap = allowed[static_cast<std::size_t>(random.below(static_cast<int>(allowed.size())))];
        const TapResult result = rules.tap(state, tap);
        order.push_back(tap + 1);
        state = result.next;
        verdict = result.outcome;
    }
    return order;
}

// Taps a booster's use control the bar offers now, at random; false when it offers none.
bool useABooster(PlayWorld& play, SplitMix& random)
{
    std::vector<engine::GameObject*> uses;
    play.world().visitActive([&](engine::GameObject& object) {
        if (object.name() == "Use" && play.runner().screenPointOf(object))
            uses.push_back(&object);
        return true;
    });
    if (uses.empty())
        return false;
    engine::GameObject* use = uses[static_cast<std::size_t>(random.below(static_cast<int>(uses.size())))];
    return static_cast<bool>(play.runner().tapObject(*use));
}

// Taps any spring a finger may tap, at random, one every `every` seconds, until the level ends.
void playFreely(PlayWorld& play, double every, SplitMix& random)
{
    const int everyFrames = std::max(2, framesFor(every));
    const int limit = framesFor(kFreePlaySeconds);
    for (int frame = 0; frame < limit && !play.decided(); ++frame) {
        if (frame % everyFrames != 0) {
            play.runner().step();
            continue;
        }
        const std::vector<int> ready = play::readySpawners(play.world());
        if (ready.empty()) {
            play.runner().step();
            continue;
        }
        // A tap that does not land (the row full for now) is a player's tap in vain, not a fault.
        (void)play::tapSpawner(play.runner(), ready[static_cast<std::size_t>(random.below(static_cast<int>(ready.size())))]);
    }
}

bool continueForCoins(PlayWorld& play)
{
    play.runner().stepSeconds(0.5);
    engine::GameObject* button = play.world().find("ContinueCoinsButton");
    if (!button || !play.runner().tapObject(*button))
        return false;
    // The continue takes effect 0.1 s after the tap.
    play.runner().stepSeconds(0.3);
    // Too few coins: the not-enough-coins panel instead.
    return !play.world().find("CloseButton") && !play.lost();
}

struct PlayPlan {
    std::string name;
    std::uint64_t seed { 0 };
    std::vector<int> order;
    double every { 0.8 };
    // Taps of the order made before a booster is used; -1: none.
    int boosterAfter { -1 };
    bool continueAfterLoss { false };
};

struct PlayRecord {
    bool won { false };
    bool lost { false };
    // The level's countdown ran out (it ended the play, or stood at 0 when the play ended).
    bool timeUp { false };
    // The level's countdown in seconds when play began; 0: none.
    float countdown { 0 };
    bool usedBooster { false };
    bool continued { false };
    // A tap of the order waited in vain for its spawner to bring out the spring the puzzle says it shows.
    bool unlikePuzzle { false };
    std::string failure;
    std::string breach;
    std::string row;
    double gameSeconds { 0 };
};

PlayRecord play(const LevelFile& file, const PlayPlan& plan, const std::filesystem::path& storeFile)
{
    PlayRecord record;
    PlayWorld world(file, plan.seed, storeFile);
    if (!world.problem().empty()) {
        record.failure = "not played: " + world.problem();
        return record;
    }
    if (engine::GameObject* object = world.world().find("Timer")) {
        if (auto* timer = object->getComponent<TimerSystem>())
            record.countdown = timer->timer;
    }
    SplitMix random(plan.seed);
    const bool booster = plan.boosterAfter >= 0;
    std::vector<int> taps = plan.order;
    if (booster)
        taps.resize(std::min(taps.size(), static_cast<std::size_t>(plan.boosterAfter)));
    play::PacedOrder order(world.runner(), taps, { plan.every, kPatienceSeconds });
    const int frames = framesFor(static_cast<double>(taps.size()) * (plan.every + kPatienceSeconds) + 1);
    order.run(frames);
    if (order.failed() && !world.accounting().breached()) {
        record.failure = order.problem();
        record.unlikePuzzle = order.failedWaitingFor() == play::SpawnerState::Arriving;
    }
    else if (!order.finished() && !world.accounting().breached())
        record.failure = "the order did not finish in time";
    if (record.failure.empty() && booster && !world.decided()) {
        record.usedBooster = useABooster(world, random);
        playFreely(world, plan.every, random);
    }
    if (record.failure.empty())
        world.settle();
    if (record.failure.empty() && plan.continueAfterLoss && world.lost() && !world.accounting().breached()) {
        record.continued = continueForCoins(world);
        if (record.continued) {
            playFreely(world, plan.every, random);
            world.settle();
        }
    }
    record.won = world.won();
    record.lost = world.lost();
    if (engine::GameObject* object = world.world().find("Timer")) {
        if (auto* timer = object->getComponent<TimerSystem>())
            record.timeUp = record.countdown > 0 && timer->TimesOver && !record.won;
    }
    if (world.accounting().breached())
        record.breach = world.accounting().breach().report();
    for (const std::string& colour : play::rowColours(world.world()))
        record.row += (record.row.empty() ? "" : ", ") + colour;
    record.gameSeconds = world.world().time().time();
    return record;
}

std::string describe(const PlayPlan& plan)
{
    return fmt::format("{} (seed {}, a tap every {:.2f} s{}{}, order {})", plan.name, plan.seed, plan.every,
        plan.boosterAfter >= 0 ? fmt::format(", a booster after {} taps", plan.boosterAfter) : "", plan.continueAfterLoss ? ", a continue after a loss" : "",
        orderText(plan.order));
}

std::filesystem::path scratchFolder(const PaceRunOptions& options)
{
    if (!options.scratch.empty())
        return options.scratch;
    return std::filesystem::temp_directory_path() / fmt::format("coilix-pace-{}", static_cast<long>(::getpid()));
}

std::string pacesText(const std::vector<double>& paces)
{
    std::string text;
    for (double every : paces)
        text += (text.empty() ? "" : " ") + fmt::format("{:g}", every);
    return text;
}

}

std::string LevelPaceReport::line() const
{
    std::string text = fmt::format("level {}: certificate won at {} of {} paces", level, certificateWins, certificatePlays);
    for (std::size_t i = 0; i < countdownTooShort.size(); ++i)
        text += (i == 0 ? " (too slow for the countdown at " : ", ") + countdownTooShort[i] + (i + 1 == countdownTooShort.size() ? ")" : "");
    text += fmt::format("; {} random plays: {} won, {} lost, {} stuck as the puzzle says; {} with a booster, {} continued; {} breaches ({:.0f} s of game "
                        "time in {:.1f} s)",
        randomPlays, puzzleWins, puzzleLosses, puzzleStuck, boosterPlays, continuedPlays, breaches, gameSeconds, wallSeconds);
    for (const std::string& failure : failures)
        text += "\n  " + failure;
    for (const std::string& play : unlikePuzzle)
        text += "\n  (unlike the puzzle) " + play;
    return text;
}

LevelPaceReport paceLevel(const std::filesystem::path& path, const PaceRunOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    LevelPaceReport report;
    report.path = path.string();
    report.level = levelNumberFromName(path);
    const LevelFileResult read = readLevelFile(path);
    if (!read.ok()) {
        report.failures.push_back("not read: " + (read.errors.empty() ? std::string("unreadable") : describeError(read.errors.front())));
        return report;
    }
    const LevelFile& file = *read.file;
    report.level = file.layout.level;
    const ProbeResult probe = probeLayout(file.layout, options.seed);
    if (!probe.ok()) {
        report.failures.push_back("the board did not settle: " + probe.problem);
        return report;
    }
    const PuzzleRules rules(puzzleFromLayout(file.layout, probe));
    std::error_code ignored;
    const std::filesystem::path folder = scratchFolder(options);
    std::filesystem::create_directories(folder, ignored);
    // A level is played on one thread at a time: its saves file is its own.
    const std::filesystem::path storeFile = folder / fmt::format("level-{}.sqlite", report.level);

    auto judge = [&](const PlayPlan& plan, const PlayRecord& record, std::optional<TapOutcome> puzzle, bool puzzleOrder) {
        report.gameSeconds += record.gameSeconds;
        if (!record.breach.empty()) {
            ++report.breaches;
            report.failures.push_back(describe(plan) + ":\n    " + record.breach);
            return;
        }
        if (!record.failure.empty() && record.unlikePuzzle && puzzleOrder) {
            // The puzzle's model said the spawner shows its next spring here; on the board another spring
            // still lay on its spot (two spawners refilled in an order the model does not follow). The game
            // keeps its rules and its books; the order, drawn from the model, cannot go on.
            report.unlikePuzzle.push_back(describe(plan) + ": " + record.failure);
            return;
        }
        if (!record.failure.empty()) {
            report.failures.push_back(describe(plan) + ": " + record.failure);
            return;
        }
        if (puzzle == TapOutcome::Won && (!record.won || !record.row.empty()))
            report.failures.push_back(describe(plan) + ": the puzzle wins this order, the game " + (record.won ? "won with " + record.row + " in the row" : record.lost ? "lost it" : "did not end it"));
        if (puzzle == TapOutcome::Lost && !record.lost)
            report.failures.push_back(describe(plan) + ": the puzzle loses this order (its row full), the game " + (record.won ? "won it" : "did not lose it"));
    };

    if (file.extras.hasCertificate) {
        std::vector<int> certificate;
        for (int index : file.extras.certificate)
            certificate.push_back(index + 1);
        for (double every : options.paces) {
            PlayPlan plan { fmt::format("certificate at {:g} s", every), mix(options.seed, report.level, -1), certificate, every };
            const PlayRecord record = play(file, plan, storeFile);
            ++report.certificatePlays;
            if (record.won && record.row.empty() && record.breach.empty())
                ++report.certificateWins;
            // The countdown is the level's: a player this slow runs out of time whatever the game does, which
            // is the level's finding, not a fault of play.
            const double needs = static_cast<double>(certificate.size() - 1) * every;
            if (record.timeUp && record.breach.empty() && needs + kCountdownMargin >= record.countdown) {
                report.countdownTooShort.push_back(fmt::format("{:g} s (its countdown of {:.0f} s ran out: {} taps {:g} s apart take {:.0f} s)", every,
                    static_cast<double>(record.countdown), certificate.size(), every, needs));
                report.gameSeconds += record.gameSeconds;
                continue;
            }
            judge(plan, record, TapOutcome::Won, false);
        }
    } else {
        report.failures.push_back("no certificate to play");
    }

    for (int n = 0; n < options.plays; ++n) {
        PlayPlan plan;
        plan.seed = mix(options.seed, report.level, n);
        SplitMix random(plan.seed);
        TapOutcome verdict = TapOutcome::Continue;
        bool stuck = false;
        plan.order = randomOrder(rules, random, verdict, stuck);
        plan.every = kFastestPace + random.unit() * (kSlowestPace - kFastestPace);
        plan.name = fmt::format("random play {}", n + 1);
        if (random.below(kBoosterEvery) == 0 && plan.order.size() > 1)
            plan.boosterAfter = 1 + random.below(static_cast<int>(plan.order.size()) - 1);
        else if (random.below(kContinueEvery) == 0)
            plan.continueAfterLoss = true;
        const PlayRecord record = play(file, plan, storeFile);
        ++report.randomPlays;
        report.boosterPlays += record.usedBooster ? 1 : 0;
        report.continuedPlays += record.continued ? 1 : 0;
        const bool judged = plan.boosterAfter < 0 && !record.continued;
        if (stuck)
            ++report.puzzleStuck;
        else if (verdict == TapOutcome::Won)
            ++report.puzzleWins;
        else
            ++report.puzzleLosses;
        judge(plan, record, judged && !stuck ? std::optional<TapOutcome>(verdict) : std::nullopt, true);
    }
    std::filesystem::remove(storeFile, ignored);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

int paceLevels(const std::vector<std::filesystem::path>& files, const PaceRunOptions& options, std::FILE* out)
{
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::optional<LevelPaceReport>> reports(files.size());
    std::atomic<std::size_t> nextJob { 0 };
    std::mutex printing;
    std::size_t nextToPrint = 0;
    auto worker = [&] {
        for (std::size_t job = nextJob++; job < files.size(); job = nextJob++) {
            LevelPaceReport report = paceLevel(files[job], options);
            std::lock_guard lock(printing);
            reports[job] = std::move(report);
            // Lines come out in level order as soon as every level before them is done.
            while (nextToPrint < reports.size() && reports[nextToPrint]) {
                std::fprintf(out, "%s\n", reports[nextToPrint]->line().c_str());
                std::fflush(out);
                ++nextToPrint;
            }
        }
    };
    const int jobs = std::max(1, std::min(options.jobs, static_cast<int>(files.size())));
    std::vector<std::thread> threads;
    for (int i = 1; i < jobs; ++i)
        threads.emplace_back(worker);
    worker();
    for (std::thread& thread : threads)
        thread.join();

    int failedLevels = 0, certificatePlays = 0, certificateWins = 0, randomPlays = 0, boosters = 0, continues = 0, breaches = 0, failures = 0;
    int tooSlow = 0, unlike = 0;
    double game = 0;
    for (const auto& report : reports) {
        failedLevels += report->passed() ? 0 : 1;
        certificatePlays += report->certificatePlays;
        certificateWins += report->certificateWins;
        randomPlays += report->randomPlays;
        boosters += report->boosterPlays;
        continues += report->continuedPlays;
        breaches += report->breaches;
        failures += static_cast<int>(report->failures.size());
        tooSlow += static_cast<int>(report->countdownTooShort.size());
        unlike += static_cast<int>(report->unlikePuzzle.size());
        game += report->gameSeconds;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(out,
        "paced %zu levels at %s s a tap and %d random plays a level: certificates won %d of %d (%d too slow for their level's countdown); %d random "
        "plays (%d with a booster, %d continued, %d cut short where the board came out unlike the puzzle's model); %d breaches, %d failures, %d levels "
        "failed; %.0f s of game time in %.1f s on %d threads\n",
        files.size(), pacesText(options.paces).c_str(), options.plays, certificateWins, certificatePlays, tooSlow, randomPlays, boosters, continues, unlike,
        breaches, failures, failedLevels, game, wall, jobs);
    std::error_code ignored;
    if (options.scratch.empty())
        std::filesystem::remove_all(scratchFolder(options), ignored);
    return failedLevels == 0 && !files.empty() ? 0 : 1;
}

}
