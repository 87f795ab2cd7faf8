#include "ScenePlay.h"

#include "content/GameScenes.h"
#include "game/level/GameManager.h"
#include "game/level/TimerSystem.h"
#include "game/row/Slot.h"
#include "game/springs/ColorOption.h"
#include "play/PacedPlay.h"
#include "play/SpringAccounting.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <cmath>
#include <fmt/format.h>
#include <memory>

namespace levels {

namespace {

// Enough for every continue a player may take (the price doubles from 100).
constexpr float kPlayersCoins = 100000;
// How long a board with nothing to tap and nothing coming may stand before the player gives up.
constexpr double kStuckSeconds = 10;
// How long the game may take to resume the level after the continue was tapped (it does so a moment later).
constexpr double kResumeSeconds = 2;

int colourNumber(const std::string& name)
{
    const std::optional<ColorOption> colour = colorOptionFromName(name);
    return colour ? static_cast<int>(*colour) : -1;
}

struct SceneSight {
    TableView view;
    // A spring is being drawn in, flying, waiting for a place or merging: the board is about to change.
    bool changing { false };
};

SceneSight lookAt(engine::World& world, const ProbeResult& probe)
{
    SceneSight sight;
    TableView& view = sight.view;
    const int spawners = static_cast<int>(probe.coveredBy.size());
    std::vector<play::SpawnerView> seen;
    std::uint32_t shown = 0;
    for (int j = 0; j < spawners; ++j) {
        seen.push_back(play::viewSpawner(world, j + 1));
        const play::SpawnerState state = seen.back().state;
        if (state == play::SpawnerState::Ready || state == play::SpawnerState::Covered)
            shown |= bit(j);
        if (state == play::SpawnerState::Arriving || state == play::SpawnerState::Tapped)
            sight.changing = true;
    }
    for (int j = 0; j < spawners; ++j) {
        const play::SpawnerView& spawner = seen[static_cast<std::size_t>(j)];
        const int colour = colourNumber(spawner.colour);
        if (colour < 0)
            continue;
        if (spawner.state == play::SpawnerState::Tapped)
            view.row[static_cast<std::size_t>(colour)] += 1;
        if (!(shown & bit(j)))
            continue;
        std::uint32_t over = 0;
        if (spawner.state == play::SpawnerState::Covered) {
            over = probe.coveredBy[static_cast<std::size_t>(j)] & shown & ~bit(j);
            // Covered by what the board's relations do not name: it stays under something until the game says not.
            if (over == 0)
                over = bit(j);
        }
        view.shown.push_back({ j, colour, over });
    }
    view.capacity = 0;
    for (int k = 1; k <= 7; ++k) {
        engine::GameObject* object = world.find("MainPosition" + std::to_string(k));
        Slot* slot = object ? object->getComponent<Slot>() : nullptr;
        if (!slot || slot->Punch || slot->locked)
            continue;
        ++view.capacity;
        if (slot->merginNow || (slot->used && !slot->placed))
            sight.changing = true;
        if (!slot->used || slot->merginNow)
            continue;
        const int colour = colourNumber(slot->usedByColor);
        if (colour >= 0)
            view.row[static_cast<std::size_t>(colour)] += 1;
    }
    // A third of a colour that has just landed merges at once.
    for (int& n : view.row)
        n %= 3;
    return sight;
}

int framesFor(double seconds, float frameDelta)
{
    return std::max(2, static_cast<int>(std::lround(seconds / static_cast<double>(frameDelta))));
}

class SceneAttempt {
public:
    SceneAttempt(engine::World& world, engine::HeadlessRunner& runner, const ProbeResult& probe, PlayerModel& player, const SceneAttemptOptions& options)
        : m_world(world)
        , m_runner(runner)
        , m_probe(probe)
        , m_player(player)
        , m_options(options)
    {
    }

    Attempt run()
    {
        const auto accounting = play::SpringAccounting::watch(m_runner, {});
        const double started = m_world.time().time();
        const auto limit = static_cast<std::uint64_t>(framesFor(m_options.maxSeconds, m_runner.frameDelta()));
        // The first tap comes a think time after the level appears, as a player looks at the board first.
        m_nextTap = m_world.time().frameCount() + static_cast<std::uint64_t>(framesFor(m_player.thinkTime(), m_runner.frameDelta()));
        while (!finished() && m_world.time().frameCount() < limit) {
            m_runner.step();
            if (accounting->breached()) {
                m_attempt.end = AttemptEnd::Broken;
                m_attempt.problem = accounting->breach().report();
                break;
            }
            act();
        }
        m_attempt.seconds = m_world.time().time() - started;
        return m_attempt;
    }

private:
    bool finished() const { return m_done; }

    GameManager* arbiter()
    {
        engine::GameObject* object = m_world.find("GameManager");
        return object ? object->getComponent<GameManager>() : nullptr;
    }

    void end(AttemptEnd how)
    {
        m_attempt.end = how;
        m_done = true;
    }

    void act()
    {
        GameManager* manager = arbiter();
        if (!manager)
            return end(AttemptEnd::Broken);
        if (manager->won())
            return end(AttemptEnd::Won);
        if (m_resumeBy > 0)
            return waitForResume(*manager);
        if (manager->failedOnce)
            return lost(*manager);
        if (m_world.time().frameCount() < m_nextTap)
            return;
        tap();
    }

    void lost(GameManager& manager)
    {
        TimerSystem* timer = manager.timerSystem.get();
        const AttemptEnd how = timer && timer->timer <= 0 ? AttemptEnd::TimeUp : AttemptEnd::RowFull;
        if (m_attempt.firstEnd == AttemptEnd::Won)
            m_attempt.firstEnd = how;
        m_attempt.end = how;
        if (m_attempt.continuesUsed >= m_options.attempt.continues)
            return end(how);
        // The loss panel opens a moment after the loss; the player reads it, then continues.
        engine::GameObject* button = m_world.find("ContinueCoinsButton");
        if (!button)
            return;
        if (auto tapped = m_runner.tapObject(*button); !tapped) {
            m_attempt.problem = "the continue could not be tapped: " + tapped.error();
            return end(AttemptEnd::Broken);
        }
        ++m_attempt.continuesUsed;
        m_resumeBy = m_world.time().frameCount() + static_cast<std::uint64_t>(framesFor(kResumeSeconds, m_runner.frameDelta()));
    }

    // The loss stands until the game has taken the continue: judged again meanwhile, one continue would count
    // as several, each a tap on a panel still open.
    void waitForResume(GameManager& manager)
    {
        if (!manager.failedOnce) {
            m_resumeBy = 0;
            m_nextTap = m_world.time().frameCount() + static_cast<std::uint64_t>(framesFor(m_player.thinkTime(), m_runner.frameDelta()));
            return;
        }
        if (m_world.time().frameCount() > m_resumeBy) {
            m_attempt.problem = fmt::format("the game did not resume the level {} s after the continue was tapped", kResumeSeconds);
            end(AttemptEnd::Broken);
        }
    }

    void tap()
    {
        const SceneSight sight = lookAt(m_world, m_probe);
        const std::optional<int> choice = m_player.decide(sight.view);
        if (!choice) {
            // Nothing to tap yet: a spring may be on its way. A board that stays so has nothing left for the player.
            if (sight.changing)
                m_stuckFrames = 0;
            else if (++m_stuckFrames > framesFor(kStuckSeconds, m_runner.frameDelta()))
                end(AttemptEnd::NothingToTap);
            return;
        }
        m_stuckFrames = 0;
        if (m_attempt.taps >= m_options.attempt.maxTaps)
            return end(AttemptEnd::TooLong);
        if (auto made = play::tapSpawner(m_runner, *choice + 1); !made)
            return;
        ++m_attempt.taps;
        m_nextTap = m_world.time().frameCount() + static_cast<std::uint64_t>(framesFor(m_player.thinkTime(), m_runner.frameDelta()));
    }

    engine::World& m_world;
    engine::HeadlessRunner& m_runner;
    const ProbeResult& m_probe;
    PlayerModel& m_player;
    const SceneAttemptOptions& m_options;
    Attempt m_attempt;
    std::uint64_t m_nextTap { 0 };
    // Set while a continue was tapped and the game has not resumed the level yet: the frame to give up at.
    std::uint64_t m_resumeBy { 0 };
    int m_stuckFrames { 0 };
    bool m_done { false };
};

}

Attempt playInScene(const content::LevelLayout& layout, const ProbeResult& probe, PlayerModel& player, const SceneAttemptOptions& options)
{
    engine::WorldSettings settings;
    settings.seed = options.worldSeed;
    engine::World world(std::move(settings));
    setUpToPlay(world, layout);
    world.store().setFloat("Money", kPlayersCoins);
    Attempt attempt;
    if (auto loaded = world.loadScene(content::kMainGamePlayScene); !loaded) {
        attempt.end = AttemptEnd::Broken;
        attempt.problem = loaded.error();
        world.shutdown();
        return attempt;
    }
    engine::HeadlessRunner runner(world);
    attempt = SceneAttempt(world, runner, probe, player, options).run();
    world.shutdown();
    return attempt;
}

}
