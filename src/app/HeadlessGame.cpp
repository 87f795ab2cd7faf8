/*
 * Picks one driver for a game that is already built and steps its world through a HeadlessRunner
 * until that driver is done. Outside the demo, the spring check is attached to the runner before
 * the first frame, and a breach ends the run. Each path shuts the game down once, either here or
 * inside playLevelRange, and folds the results into one exit status. Whatever has to come from the
 * live world, such as the picture or the scene name, is taken before that shutdown.
 */
#include "HeadlessGame.h"

#include "game/state/StoredKeys.h"

#include "Game.h"
#include "LevelRange.h"
#include "OffscreenShot.h"
#include "ScriptPlayer.h"
#include "Soak.h"

#include "content/DemoScene.h"
#include "play/SpringAccounting.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <algorithm>
#include <csignal>
#include <memory>

namespace app {

namespace {

constexpr int kDemoFrames = 600;

// Written by the signal handler and polled by the frame loop; volatile sig_atomic_t is what the C
// and C++ standards let a handler write.
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    // Only the flag is set here, since printing or saving inside a handler could interrupt the
    // same work half done. The loop does the rest.
    g_interrupted = 1;
}

// SIGINT and SIGTERM end the run between two frames, with the quit and write-out a closed window gets.
void catchInterrupts()
{
    // Cleared before the handlers are installed: a flag left from an earlier run would end this
    // one at frame 0, and clearing afterwards could erase a fresh signal.
    g_interrupted = 0;
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

// Every headless run of the game is watched by the spring-accounting check: its first breach stops the run
// (the World quits, which writes the saves out as closing the window does) and is printed with the level, the
// seed, the frame and the taps; the run then exits with status 1.
std::shared_ptr<play::SpringAccounting> watchSprings(engine::HeadlessRunner& runner, std::FILE* err)
{
    // The callback keeps a copy of the err pointer, so the stream has to stay open for as long as
    // the runner may report a breach.
    return play::SpringAccounting::watch(runner, [err](const play::Breach& breach) {
        std::fprintf(err, "%s", breach.report().c_str());
        std::fflush(err);
    });
}

// A breach replaces the status with 1, whatever it was; without one the status passes through
// unchanged.
int breachStatus(const play::SpringAccounting& accounting, int status)
{
    return accounting.breached() ? 1 : status;
}

// Returns 0 or 1 so that callers can OR it with the result of quit. An empty path means no picture
// was asked for and counts as success.
int takeScreenshot(Game& game, const std::string& path, std::FILE* err)
{
    if (path.empty())
        return 0;
    OffscreenShot shot;
    if (auto written = shot.write(game.world(), path); !written) {
        std::fprintf(err, "coilix: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}

int quit(Game& game, std::FILE* err)
{
    if (auto shut = game.shutdown(); !shut) {
        std::fprintf(err, "coilix: %s\n", shut.error().c_str());
        return 1;
    }
    return 0;
}

int runDemo(Game& game, const HeadlessOptions& options, std::FILE* out, std::FILE* err)
{
    engine::HeadlessRunner runner(game.world());
    // Only a negative count selects the default of 600 frames, ten seconds at 1/60 s each; 0 steps
    // no frames.
    runner.step(options.frames < 0 ? kDemoFrames : options.frames);
    int status = takeScreenshot(game, options.screenshot, err);
    std::fprintf(out, "%s\n", content::demoSummary(game.world()).c_str());
    // The bitwise OR always calls quit, even after a failed picture, and keeps either failure: 0 |
    // 1 gives 1.
    return quit(game, err) | status;
}

int runUndriven(Game& game, const HeadlessOptions& options, std::FILE* out, std::FILE* err)
{
    engine::HeadlessRunner runner(game.world());
    const auto accounting = watchSprings(runner, err);
    catchInterrupts();
    long frames = 0;
    // With a negative limit only a signal or a quit request ends the loop. A breach arrives as a
    // quit request, so it needs no test of its own.
    while ((options.frames < 0 || frames < options.frames) && !g_interrupted && !game.world().quitRequested()) {
        runner.step();
        ++frames;
    }
    const std::string scene = game.world().activeScene();
    int status = takeScreenshot(game, options.screenshot, err);
    status |= quit(game, err);
    const auto& file = game.store().file();
    // Opening the file as a second store shows what was really written rather than what the game
    // holds in memory. A store without a file is read directly.
    auto readBack = file ? std::make_unique<engine::KeyValueStore>(*file) : nullptr;
    const engine::KeyValueStore& stored = readBack ? *readBack : game.store();
    std::fprintf(out, "headless: %ld frames, scene \"%s\", MyLevel stored %d\n", frames, scene.c_str(), stored.getInt(keys::MyLevel));
    return breachStatus(*accounting, status);
}

int runScript(Game& game, const HeadlessOptions& options, std::FILE* out, std::FILE* err)
{
    engine::HeadlessRunner runner(game.world());
    LevelAutoplayOptions autoplay;
    autoplay.gameData = options.gameData;
    autoplay.notes = out;
    ScriptPlayer player(game, runner, autoplay, out);
    player.watch(watchSprings(runner, err));
    auto played = player.run(*options.script);
    if (!played)
        std::fprintf(err, "%s\n", played.error().c_str());
    // Whatever happened, the saves are written out: nothing the script did is lost.
    int status = quit(game, err);
    // A failed script gives 3 even if quit failed as well; otherwise the status is quit's own 0 or
    // 1.
    return played ? status : kScriptFailed;
}

int runAutoplay(Game& game, const HeadlessOptions& options, std::FILE* out, std::FILE* err)
{
    engine::HeadlessRunner runner(game.world());
    const auto accounting = watchSprings(runner, err);
    LevelRangeOptions range;
    if (options.levels) {
        range.first = options.levels->first;
        range.last = options.levels->second;
    } else if (options.level) {
        // Level 7 becomes the range 7 to 7. With neither option both ends stay empty, and the
        // range is the level the game is on.
        range.first = range.last = options.level;
    }
    range.autoplay.gameData = options.gameData;
    range.autoplay.notes = out;
    // playLevelRange shuts the game down itself, so quit is not called here. It has finished by
    // the time breachStatus looks for a breach.
    return breachStatus(*accounting, playLevelRange(game, runner, range, out));
}

double mebibytes(std::size_t bytes)
{
    return static_cast<double>(bytes) / 1048576.0;
}

void printSoakSummary(const SoakReport& report, std::FILE* out)
{
    const SoakCounts& c = report.counts;
    std::fprintf(out, "soak: %zu levels: won %d, lost %d, continues %d, boosters used %d, packs bought %d, shop buys %d, spring taps %d, pauses %d, restarts %d, menu trips %d, heart waits %d\n",
        report.samples.size(), c.won, c.lost, c.continues, c.boosters, c.boosterPacks, c.shopBuys, c.springTaps, c.pauses, c.restarts, c.menuTrips,
        c.heartWaits);
    // front() and back() are undefined on an empty vector, so a soak that took no samples stops
    // after the counts.
    if (report.samples.empty())
        return;
    const SoakSample& first = report.samples.front();
    const SoakSample& last = report.samples.back();
    std::size_t peak = 0;
    for (const SoakSample& s : report.samples)
        peak = std::max(peak, s.residentBytes);
    std::fprintf(out, "soak: first level %d: objects %zu, components %zu, handles %zu, heap %.1f MiB; last level %d: objects %zu, components %zu, handles %zu, heap %.1f MiB\n",
        first.level, first.objects, first.components, first.handles, mebibytes(first.heapBytes), last.level, last.objects, last.components,
        last.handles, mebibytes(last.heapBytes));
    std::fprintf(out, "soak: resident peak %.1f MiB, at the last level %.1f MiB\n", mebibytes(peak), mebibytes(last.residentBytes));
}

void printHeapGrowth(const SoakReport& report, const SoakOptions& soak, std::FILE* out)
{
    // Prints nothing when no growth figure could be worked out. The window shown is capped by the
    // samples taken: a window of 50 with 20 samples prints 20.
    if (auto growth = heapGrowthPer100Levels(report, soak))
        std::fprintf(out, "soak: heap growth %.1f KiB per 100 levels (layout by layout, first and last %d levels; at most %.1f KiB)\n", *growth / 1024.0,
            std::min(soak.window, static_cast<int>(report.samples.size())), static_cast<double>(soak.heapGrowthPer100Levels) / 1024.0);
}

// The soak player over --soak levels; 0 when every level was played and the run kept within its bounds.
int runSoakPlayer(Game& game, const HeadlessOptions& options, std::FILE* out, std::FILE* err)
{
    engine::HeadlessRunner runner(game.world());
    const auto accounting = watchSprings(runner, err);
    SoakOptions soak;
    // Dereferenced unchecked: runHeadless comes here only when the soak count is set.
    soak.levels = *options.soak;
    soak.seed = options.seed;
    soak.autoplay.gameData = options.gameData;
    soak.autoplay.notes = out;
    auto report = runSoak(game, runner, soak, out);
    // Quitting before the results are judged means that each return below has already attempted
    // the write-out.
    int status = quit(game, err);
    // Tested before the report's own error, because a breach stops the run early and is then the
    // cause to name.
    if (accounting->breached()) {
        std::fprintf(err, "soak: stopped at level %d by the spring accounting (above)\n", accounting->breach().level);
        return 1;
    }
    std::fprintf(out, "soak: spring accounting held on every frame of %d levels\n", accounting->levelsChecked());
    if (!report) {
        std::fprintf(err, "soak: %s\n", report.error().c_str());
        return 1;
    }
    printSoakSummary(*report, out);
    printHeapGrowth(*report, soak, out);
    const auto breaches = soakBreaches(*report, soak);
    for (const std::string& breach : breaches)
        std::fprintf(err, "soak: out of bounds: %s\n", breach.c_str());
    if (breaches.empty())
        std::fprintf(out, "soak: within bounds\n");
    // Keeping within bounds does not hide a failed quit: its 1 is still returned.
    return breaches.empty() ? status : 1;
}

}

// The order of the tests settles conflicts: a script given together with a soak of 10 levels runs
// only the script. The demo is asked of the game itself, not of the options, and comes before them
// all.
int runHeadless(Game& game, const HeadlessOptions& options, std::FILE* out, std::FILE* err)
{
    if (game.demo())
        return runDemo(game, options, out, err);
    if (options.script)
        return runScript(game, options, out, err);
    if (options.soak)
        return runSoakPlayer(game, options, out, err);
    if (options.autoplay)
        return runAutoplay(game, options, out, err);
    return runUndriven(game, options, out, err);
}

}
