/*
 * Plays a run of levels through the real loading, menu and gameplay scenes in a World of its own,
 * then compares the stored level and coins with what the wins should have paid. runLevelsHeadless
 * prepares the store and registers the scenes; LevelsRunner then loops over the levels, reaching
 * gameplay, playing an attempt and tapping on to the next level or a retry. The expected coins are
 * added up apart from the game's own balance, so the final comparison tests the game's
 * bookkeeping. The first level that cannot be won or left ends the run.
 */
#include "LevelsRun.h"

#include "content/AutoplayBot.h"
#include "content/LevelFlowScenes.h"
#include "content/LevelFlowUi.h"
#include "content/LevelLayout.h"
#include "game/state/FirstRunValues.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/MoneySystem.h"
#include "levels/CertificateBot.h"
#include "levels/LevelFile.h"
#include "levels/LevelPlay.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <cstdio>
#include <optional>
#include <string>

namespace app {

namespace {

constexpr int kFramesBetweenTaps = 10;
// Time for the win panel's coins to burst, fly and land on the counter (0.15 s delay, 0.9 s flight).
constexpr double kCoinLandingSeconds = 1.5;
// Ten seconds at 60 frames a second, after which the scene counts as not opening.
constexpr int kMaxLoadingFrames = 600;

template<class T>
T* findComponent(engine::World& world, const char* objectName)
{
    engine::GameObject* object = world.find(objectName);
    return object ? object->getComponent<T>() : nullptr;
}

// False when the control is not found or has no point on the screen. True means only that the tap
// was sent, not that the game acted on it.
bool tapControl(engine::HeadlessRunner& runner, const char* name)
{
    engine::GameObject* control = runner.world().find(name);
    glm::vec2 point;
    if (!control || !content::screenPointOf(*control, point))
        return false;
    runner.tapAt(point);
    return true;
}

// The coins a level's win pays in "normal" mode, with the bonus on leaving the win panel.
float expectedWinCoins(int level)
{
    // A level without a reward entry counts as 0 coins, but the bonus is still added.
    auto reward = LevelSystemGamePlay::rewardFor(LevelSystemGamePlay::isHardLevel(level), "normal");
    return static_cast<float>(reward ? reward->coins : 0) + content::kBonusAfterWin;
}

// A store for a player who starts at `first`; level 1 means a fresh install (an empty store).
void prepareStore(engine::KeyValueStore& store, int first)
{
    // The store stays empty, so the game's own first-run path is what gets exercised.
    if (first <= 1)
        return;
    store.setInt("PlayingFirstTime", 1);
    store.setInt("PlayingFirstTimeLoading", 1);
    store.setInt("FirstTimeHeartsPlaying", 1);
    store.setInt("Hearts", 5);
    store.setInt("MyLevel", first);
    // Must be the same constant that run() starts its sum from; any other amount would make finish
    // report a mismatch even if each level paid correctly.
    store.setFloat("Money", FirstRunValues::Money);
    store.setInt("PunchPowerCounts", FirstRunValues::PunchPowerCounts);
    store.setInt("KeyCounts", FirstRunValues::KeyCounts);
    store.setInt("WatchCounts", FirstRunValues::WatchCounts);
    store.setInt("Tickets", FirstRunValues::Tickets);
}

// Keeps references to the world and the options, so both must outlive it.
class LevelsRunner {
public:
    LevelsRunner(engine::World& world, const LevelsRunOptions& options)
        : m_world(world)
        , m_options(options)
        , m_runner(world)
        , m_bot(m_runner)
    {
    }

    // Returns 0 only if the whole range was won and the store agrees. The sum grows after a level
    // is won and left, so a failed level adds nothing. For levels 5 to 7 the final check expects
    // level 8.
    int run()
    {
        m_world.loadScene(content::kLoadingScene);
        m_runner.step();
        float expected = FirstRunValues::Money;
        for (int level = m_options.first; level <= m_options.last; ++level) {
            if (!playLevel(level))
                return finish(level, expected, false);
            expected += expectedWinCoins(level);
        }
        // The last "next level" has saved the new level already; its scene is not needed.
        return finish(m_options.last + 1, expected, true);
    }

private:
    // Waits until the gameplay scene is active and its GameManager exists, because the scene's
    // name alone does not show that there is a level to judge. A tap on play uses up one of the
    // 600 turns too, so a menu that never lets go still ends in false.
    bool reachGameplay()
    {
        for (int frame = 0; frame < kMaxLoadingFrames; ++frame) {
            if (m_world.activeScene() == content::kMainGamePlayScene && findComponent<GameManager>(m_world, "GameManager"))
                return true;
            // Back in the menu the player taps play, as after levels 5 and 6.
            if (m_world.activeScene() == content::kMainMenuScene && tapControl(m_runner, "PlayButton"))
                continue;
            // Also reached in the menu while the play control is missing or cannot be tapped,
            // which gives it time to appear.
            m_runner.step();
        }
        return false;
    }

    // Undecided covers both running out of frames and a GameManager that vanished during play.
    enum class Outcome { Won, Lost, Undecided };

    // The order of spawners that wins the layout on the board: the file's certificate, or the solver's answer.
    // Empty (with a note) when there is neither, and the greedy bot plays instead.
    std::optional<levels::CertificateBot> certificateBotFor(int layout)
    {
        auto file = levels::readLevelFile(content::levelFilePath(m_options.dataDir, layout));
        std::vector<int> taps;
        bool fromCertificate = false;
        std::string problem;
        // The file test comes first because tapsForLevel is given the file's contents, which exist
        // only after a successful read.
        if (!file.file || !levels::tapsForLevel(*file.file, taps, fromCertificate, problem)) {
            std::printf("layout %d: no winning order known (%s); the greedy player plays it\n", layout, problem.c_str());
            return std::nullopt;
        }
        return std::make_optional<levels::CertificateBot>(m_runner, std::move(taps));
    }

    // The layout number serves to find the winning order and to label the notes; the board itself
    // is already in place. The certificate bot is made anew for each attempt, so a retry starts
    // its order from the first tap.
    Outcome playAttempt(int layout)
    {
        auto certificateBot = certificateBotFor(layout);
        for (int frame = 0; frame < m_options.maxFramesPerAttempt; ++frame) {
            m_runner.step();
            // Fetched after each step rather than kept, as the step may have replaced the scene
            // that owned it.
            GameManager* arbiter = findComponent<GameManager>(m_world, "GameManager");
            if (!arbiter)
                return Outcome::Undecided;
            if (arbiter->won())
                return Outcome::Won;
            if (arbiter->failedOnce)
                return Outcome::Lost;
            if (certificateBot) {
                // The certificate bot acts on each frame until it is stuck. From then on the
                // greedy bot has the board for the rest of the attempt, acting only on frames
                // divisible by 10.
                if (certificateBot->act() == levels::BotStep::Stuck) {
                    std::printf("layout %d: %s; the greedy player takes over\n", layout, certificateBot->problem().c_str());
                    certificateBot.reset();
                }
            } else if (frame % kFramesBetweenTaps == 0) {
                m_bot.act();
            }
        }
        return Outcome::Undecided;
    }

    // True only when the level was won and the next one was taken. Each attempt begins with
    // reachGameplay, because a retry has to wait for the board to be set up again. Using up the
    // attempts gives false, which ends the whole run.
    bool playLevel(int level)
    {
        for (int attempt = 1; attempt <= m_options.maxAttemptsPerLevel; ++attempt) {
            if (!reachGameplay()) {
                std::printf("level %d: the gameplay scene did not open\n", level);
                return false;
            }
            GamePlayLevels* layouts = findComponent<GamePlayLevels>(m_world, "GamePlayLevels");
            if (!layouts || !layouts->placedLayout) {
                std::printf("level %d: no layout was placed (the log names the file and what is wrong)\n", level);
                return false;
            }
            // A chosenLayout of 0 or less means none was picked, and the level's own number is
            // used: level 12 then plays layout 12.
            Outcome outcome = playAttempt(layouts->chosenLayout > 0 ? layouts->chosenLayout : level);
            if (outcome == Outcome::Won) {
                // The wait comes before the report so that the coins printed include this win's
                // reward.
                m_runner.stepSeconds(kCoinLandingSeconds);
                report(level, "won");
                // This tap belongs to the win: it leaves the panel, which pays the bonus and moves
                // the stored level on. If it cannot be made, the level counts as failed.
                return tapControl(m_runner, "NextLevelButton");
            }
            report(level, outcome == Outcome::Lost ? "lost" : "undecided");
            // A retry from the loss panel costs a heart, as it does a player.
            if (!tapControl(m_runner, "TryAgainButton"))
                m_world.loadScene(content::kMainGamePlayScene);
            // Gives the retry tap, or the direct scene load used when there is no button to tap, a
            // frame to take effect before the next attempt looks at the scene.
            m_runner.step();
        }
        return false;
    }

    // Prefers the live balance, which can be ahead of the store until the next save; the store
    // answers in scenes without a MoneySystem.
    float coins() const
    {
        MoneySystem* money = findComponent<MoneySystem>(m_world, "MoneySystem");
        return money ? money->Money : m_world.store().getFloat("Money");
    }

    void report(int level, const char* outcome)
    {
        std::printf("level %d %s: coins %g, hearts %d\n", level, outcome, static_cast<double>(coins()),
            m_world.store().getInt("Hearts"));
        // Output to a pipe or file is buffered, so the flush shows progress during a long run.
        std::fflush(stdout);
    }

    // Reads the store while the world is still up. After a failed level the summary is printed as
    // well, but allWon makes the result 1 even if the numbers agree.
    int finish(int expectedLevel, float expectedCoins, bool allWon)
    {
        const int stored = m_world.store().getInt("MyLevel");
        const float storedCoins = m_world.store().getFloat("Money");
        std::printf("MyLevel stored %d (expected %d); coins stored %g (the rewards add up to %g)\n", stored, expectedLevel,
            static_cast<double>(storedCoins), static_cast<double>(expectedCoins));
        // The coins are compared exactly, with no tolerance. A float holds whole numbers exactly
        // up to 16777216, so sums of whole coins below that do not drift.
        const bool ok = allWon && stored == expectedLevel && storedCoins == expectedCoins;
        return ok ? 0 : 1;
    }

    engine::World& m_world;
    const LevelsRunOptions& m_options;
    engine::HeadlessRunner m_runner;
    // Declared after m_runner because members are built in this order and the bot is constructed
    // with the runner.
    content::AutoplayBot m_bot;
};

}

int runLevelsHeadless(const LevelsRunOptions& options)
{
    engine::WorldSettings settings;
    settings.seed = options.seed;
    engine::World world(std::move(settings));
    // The store is filled before run() loads the first scene, so the scenes find the starting
    // level and balance in place.
    prepareStore(world.store(), options.first);
    content::registerLevelFlowGameplayScene(world, { options.dataDir, true });
    content::registerMenuAndLoadingScenes(world);
    // The runner is a temporary that is gone by the end of this statement, so nothing still refers
    // to the world when it is shut down.
    int result = LevelsRunner(world, options).run();
    world.shutdown();
    return result;
}

}
