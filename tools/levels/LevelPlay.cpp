/*
 * Plays levels in a headless World, frame by frame, until the game, the bot or the spring
 * accounting settles the outcome. playLevels calls playLevel for each number; that reads the
 * level's file, gets an order of taps from tapsForLevel and passes it to playLevelWith, which owns
 * the World for one run. A level that cannot be read, solved or loaded comes back as a NotLoaded
 * result with a problem text, so a batch carries on with the next one.
 */
#include "LevelPlay.h"

#include "CertificateBot.h"
#include "LevelFile.h"
#include "SceneProbe.h"
#include "Solver.h"

#include "content/GameScenes.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "play/SpringAccounting.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <chrono>
#include <fmt/format.h>

namespace levels {

namespace {

const char* outcomeName(PlayOutcome outcome)
{
    switch (outcome) {
    case PlayOutcome::Won:
        return "won";
    case PlayOutcome::Lost:
        return "lost";
    case PlayOutcome::Stuck:
        return "stuck";
    case PlayOutcome::NotLoaded:
        return "not loaded";
    case PlayOutcome::Undecided:
        return "undecided";
    case PlayOutcome::Breached:
        return "breached the spring accounting";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new outcome lacks a name.
    return "?";
}

GameManager* arbiterOf(engine::World& world)
{
    engine::GameObject* object = world.find("GameManager");
    return object ? object->getComponent<GameManager>() : nullptr;
}

// False both when the scene has no such object or component and when the component is there but
// placed nothing.
bool layoutPlaced(engine::World& world)
{
    engine::GameObject* object = world.find("GamePlayLevels");
    GamePlayLevels* levels = object ? object->getComponent<GamePlayLevels>() : nullptr;
    return levels && levels->placedLayout;
}

}

engine::Result<WinningOrder> tapsForLevel(const LevelFile& file)
{
    // The flag decides, not the list's length: a file marked as having a certificate skips the
    // probe and the solver.
    if (file.extras.hasCertificate)
        return WinningOrder { file.extras.certificate, true };
    const ProbeResult probe = probeLayout(file.layout);
    if (!probe.ok())
        return engine::Error { probe.problem };
    const SolveResult solved = Solver().solve(puzzleFromLayout(file.layout, probe));
    // An undecided search is refused just like an unsolvable level, since neither gives an order
    // to play.
    if (solved.verdict != Verdict::Solvable)
        return engine::Error { std::string("no certificate and the solver says: ") + verdictName(solved.verdict)
            + (solved.reason.empty() ? "" : " (" + solved.reason + ")") };
    return WinningOrder { solved.certificate, false };
}

std::string PlayResult::line() const
{
    std::string text = fmt::format("level {} {} after {} frames ({:.1f} s game time, {} taps, {})", level, outcomeName(outcome),
        frames, gameSeconds, taps, followedCertificate ? "certificate" : "solver's order");
    if (!problem.empty())
        text += ": " + problem;
    return text;
}

PlayResult playLevel(int level, const PlayOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    LevelFileResult read = readLevelFile(content::levelFilePath(options.dataDir, level));
    PlayResult result;
    result.level = level;
    if (!read.ok()) {
        result.outcome = PlayOutcome::NotLoaded;
        result.problem = read.errors.empty() ? "unreadable" : describeError(read.errors.front());
        return result;
    }
    engine::Result<WinningOrder> order = tapsForLevel(*read.file);
    if (!order) {
        result.outcome = PlayOutcome::NotLoaded;
        result.problem = order.error();
        return result;
    }
    // This replaces the whole result, so the two fields below must be set after it. The wall time
    // set here overrides playLevelWith's own, which leaves out reading the file and solving.
    result = playLevelWith(level, order->taps, options);
    result.followedCertificate = order->fromCertificate;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

PlayResult playLevelWith(int level, const std::vector<int>& taps, const PlayOptions& options)
{
    PlayResult result;
    result.level = level;
    const auto started = std::chrono::steady_clock::now();
    engine::WorldSettings settings;
    settings.seed = options.seed;
    engine::World world(std::move(settings));
    // The level number reaches the scene through the store, not as an argument, so it is written
    // before the scene loads.
    content::storePlayerAtLevel(world.store(), level);
    content::registerGameScenes(world, options.scenes ? *options.scenes : content::gameSceneOptions(options.dataDir));
    if (auto loaded = world.loadScene(content::kMainGamePlayScene); !loaded) {
        result.outcome = PlayOutcome::NotLoaded;
        result.problem = loaded.error();
        world.shutdown();
        return result;
    }
    engine::HeadlessRunner runner(world);
    const auto accounting = play::SpringAccounting::watch(runner, {});
    CertificateBot bot(runner, taps);

    // Running out of frames leaves the outcome at its default, Undecided.
    while (world.time().frameCount() < static_cast<std::uint64_t>(options.maxFrames)) {
        runner.step();
        // Checked before the win, so a level won on the very frame of a breach still counts as
        // Breached.
        if (accounting->breached()) {
            result.outcome = PlayOutcome::Breached;
            result.problem = accounting->breach().report();
            break;
        }
        GameManager* arbiter = arbiterOf(world);
        // First checked after one step, so the layout has to be in place by the end of the first
        // frame; the check then repeats on each later frame.
        if (!arbiter || !layoutPlaced(world)) {
            result.outcome = PlayOutcome::NotLoaded;
            result.problem = arbiter ? "the scene placed no layout (the log names the file and what is wrong)"
                                     : "the scene has no \"GameManager\"";
            break;
        }
        if (arbiter->won()) {
            result.outcome = PlayOutcome::Won;
            break;
        }
        if (arbiter->failedOnce) {
            result.outcome = PlayOutcome::Lost;
            break;
        }
        // The bot acts only while the game is neither won nor lost, and a tap it cannot make ends
        // the run at once.
        if (bot.act() == BotStep::Stuck) {
            result.outcome = PlayOutcome::Stuck;
            result.problem = bot.problem();
            break;
        }
    }
    // Frames and game time are read from the World before it is shut down.
    result.frames = world.time().frameCount();
    result.gameSeconds = world.time().time();
    result.taps = bot.taps();
    world.shutdown();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

int playLevels(const std::vector<int>& levels, const std::string& named, const PlayOptions& options, std::FILE* out)
{
    int won = 0, other = 0;
    double game = 0, wall = 0;
    PlayOptions shared = options;
    // Built once here, so the levels of a batch share one set of scene options instead of each
    // building its own.
    if (!shared.scenes)
        shared.scenes = content::gameSceneOptions(options.dataDir);
    for (int level : levels) {
        const PlayResult result = playLevel(level, shared);
        std::fprintf(out, "%s\n", result.line().c_str());
        std::fflush(out);
        (result.outcome == PlayOutcome::Won ? won : other) += 1;
        game += result.gameSeconds;
        wall += result.wallSeconds;
    }
    // The last figure is game time over wall time: 120 s played in 2 s prints 60x. It is 0 when no
    // wall time was measured.
    std::fprintf(out, "played levels %s: %d won, %d not won; %.1f s of game time in %.2f s (%.0fx real time)\n", named.c_str(), won,
        other, game, wall, wall > 0 ? game / wall : 0.0);
    return other == 0 ? 0 : 1;
}

}
