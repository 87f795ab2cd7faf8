/*
 * Plays an open level by one of two drivers, picked once at construction: the tap order recorded
 * in the level's file, or the bot when no order can be read. Each step advances the chosen driver,
 * and finish() repeats that until the manager reports an end or the frames run out, then turns the
 * outcome into a result. The manager is looked up only at construction, so the level has to be
 * open by then.
 */
#include "support/PlayToWin.h"

#include "content/AutoplayBot.h"
#include "content/LevelJson.h"
#include "content/LevelLayout.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "play/PacedPlay.h"

#include "engine/HeadlessRunner.h"
#include "engine/World.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

namespace {

constexpr double kSecondsBetweenTaps = 0.4;

GameManager* arbiterOf(engine::World& world)
{
    engine::GameObject* object = world.find("GameManager");
    return object ? object->getComponent<GameManager>() : nullptr;
}

// The layout's winning order as its file records it (spawner numbers from 1), when it has one.
std::optional<std::vector<int>> certificateOf(engine::World& world, const std::filesystem::path& gameData)
{
    engine::GameObject* object = world.find("GamePlayLevels");
    GamePlayLevels* levels = object ? object->getComponent<GamePlayLevels>() : nullptr;
    if (!levels || levels->chosenLayout < 1)
        return std::nullopt;
    const std::filesystem::path data = gameData.empty() ? std::filesystem::path(COILIX_SOURCE_DIR) / "data" : gameData;
    auto text = content::readLevelText(content::levelFilePath(data, levels->chosenLayout));
    // A failed read is carried over as a failed parse, so the one check below covers both.
    auto parsed = text ? content::parseLevelJson(*text) : engine::Error { text.error() };
    if (!parsed || !parsed->contains("certificate") || !(*parsed)["certificate"].is_array())
        return std::nullopt;
    std::vector<int> order;
    // Entries that are not unsigned numbers are skipped: [3, -1, "x", 5] gives the order 3, 5.
    for (const auto& tap : (*parsed)["certificate"])
        if (tap.is_number_unsigned())
            order.push_back(tap.get<int>());
    return order;
}

}

WinningPlay::WinningPlay(engine::HeadlessRunner& runner, const std::filesystem::path& gameData)
    : m_runner(runner)
    , m_manager(arbiterOf(runner.world()))
{
    if (auto order = certificateOf(runner.world(), gameData))
        m_order = std::make_unique<play::PacedOrder>(runner, *order, play::PaceOptions { kSecondsBetweenTaps, 5.0 });
    else
        m_bot = std::make_unique<content::AutoplayBot>(runner);
}

// Defined here because the header only forward-declares the two driver types, and unique_ptr needs
// them complete to delete them.
WinningPlay::~WinningPlay() = default;

bool WinningPlay::ended() const
{
    return !m_manager || m_manager->won() || m_manager->failedOnce;
}

void WinningPlay::step()
{
    // Once the order is used up or has failed, plain frames follow, so springs still moving can
    // bring the level to its end. The bot does not take over.
    if (m_order && !m_order->finished() && !m_order->failed()) {
        m_order->step();
        return;
    }
    m_runner.step();
    if (m_bot && m_runner.world().time().frameCount() % 10 == 0)
        m_bot->act();
}

engine::Result<void> WinningPlay::finish(double maxSeconds, const std::function<void()>& eachFrame)
{
    if (!m_manager)
        return engine::Error { "no level is open (no \"GameManager\" shown in \"" + m_runner.world().activeScene() + "\")" };
    // 120 seconds allow 7200 passes. A level that has already ended gets none.
    const int frames = static_cast<int>(maxSeconds * 60);
    for (int frame = 0; frame < frames && !ended(); ++frame) {
        step();
        if (eachFrame)
            eachFrame();
    }
    // The win is asked first, so it counts even when failedOnce is set too. Past this point
    // ended() can only mean a loss.
    if (m_manager->won())
        return {};
    const std::string how = m_order ? (m_order->failed() ? "its winning order failed: " + m_order->problem() : "in its winning order") : "the autoplay bot";
    return engine::Error { std::string(ended() ? "the level was lost" : "the level was not won in time") + " with " + std::to_string(m_manager->Merged)
        + " of " + std::to_string(m_manager->HowMuchToMerge) + " springs cleared (" + how + ")" };
}

engine::Result<void> playToWin(engine::HeadlessRunner& runner, double maxSeconds, const std::function<void()>& eachFrame, const std::filesystem::path& gameData)
{
    return WinningPlay(runner, gameData).finish(maxSeconds, eachFrame);
}

}
