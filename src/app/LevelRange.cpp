#include "LevelRange.h"

#include "Game.h"

#include "content/GameScenes.h"
#include "content/MainMenuScene.h"
#include "content/MainGamePlayScene.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/economy/EnergyLadder.h"
#include "game/economy/MoneySystem.h"
#include "game/state/StoredKeys.h"

#include "sdk/mediation/MediationSdk.h"

#include "engine/HeadlessRunner.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"
#include "engine/ui/UiTransition.h"

#include <memory>
#include <string>

namespace app {

namespace {

// Time for the win panel's coins to burst, fly and land on the counter (0.15 s delay, 0.9 s flight).
constexpr double kCoinLandingSeconds = 1.5;
constexpr int kMaxFramesToReachALevel = 600;
// A placard's longest countdown with the shipped script is a few seconds.
constexpr int kMaxFramesForAPlacard = 60 * 60;
constexpr int kFramesForAnAdToOpen = 3;

struct Expected {
    int level { 0 };
    float coins { 0 };
    bool allWon { false };
};

class RangePlayer {
public:
    RangePlayer(engine::HeadlessRunner& runner, const LevelRangeOptions& options, std::FILE* out)
        : m_runner(runner)
        , m_world(runner.world())
        , m_options(options)
        , m_out(out)
    {
    }

    Expected run()
    {
        Expected expected;
        if (auto reached = reachLevel(); !reached) {
            say("the range did not start: " + reached.error());
            return expected;
        }
        const int first = m_options.first.value_or(m_world.store().getInt(keys::MyLevel, 1));
        const int last = m_options.last.value_or(first);
        // What was claimed on the way to the first level is in the stored coins already.
        m_prizeCoins = 0;
        m_ladderStage = m_world.store().getInt(keys::WhichTime);
        expected.coins = m_world.store().getFloat(keys::Money);
        for (int level = first; level <= last; ++level) {
            expected.level = level;
            if (!playLevel(level))
                return expected;
            expected.coins += winCoins(level);
        }
        noteLastPrize();
        // The energy ladder pays coins too, as the menu claims its stages.
        expected.coins += m_prizeCoins;
        // The last "next level" has stored the level after the range; its scene is not needed.
        expected.level = last + 1;
        expected.allWon = true;
        return expected;
    }

private:
    void say(const std::string& line)
    {
        std::fprintf(m_out, "%s\n", line.c_str());
        std::fflush(m_out);
    }

    // Into a level's play: waits out loading, and in the menu taps the play control as a player does.
    engine::Result<void> reachLevel()
    {
        for (int frame = 0; frame < kMaxFramesToReachALevel; ++frame) {
            if (auto closed = closeAdPlacards(); !closed)
                return closed;
            if (m_world.activeScene() == content::kMainGamePlayScene && m_world.find("GameManager")) {
                // An interstitial asked for on the way opens a frame later, over the level.
                m_runner.step(kFramesForAnAdToOpen);
                return closeAdPlacards();
            }
            if (m_world.activeScene() == content::kMainMenuScene) {
                // A pop-up over the menu is closed first, as a player reads and closes it.
                noteLadderClaims();
                if (engine::GameObject* popUp = openMenuPopUp()) {
                    if (auto closed = m_runner.tapObject(*popUp); !closed)
                        return engine::Error { closed.error() };
                    continue;
                }
                engine::GameObject* play = m_world.find("PlayButton");
                if (!play)
                    return engine::Error { "the menu has no active \"PlayButton\"" };
                if (auto tapped = m_runner.tapObject(*play); !tapped)
                    return engine::Error { tapped.error() };
                continue;
            }
            m_runner.step();
        }
        return engine::Error { "no level opened within " + std::to_string(kMaxFramesToReachALevel) + " frames (the scene is \"" + m_world.activeScene() + "\")" };
    }

    // The last "next level" may lead to the menu, which claims energy-ladder stages as it opens: their coins
    // are in the saves at the end.
    void noteLastPrize()
    {
        for (int frame = 0; frame < kMaxFramesToReachALevel; ++frame) {
            const std::string scene = m_world.activeScene();
            if (scene == content::kMainMenuScene && m_world.find("Canvas")) {
                noteLadderClaims();
                return;
            }
            if (scene == content::kMainGamePlayScene && m_world.find("GameManager"))
                return;
            m_runner.step();
        }
    }

    // The coins of the energy-ladder stages the menu claimed as it opened. A menu may claim several stages at
    // once (energy gathered over many levels), and its panel shows the last of them only, so they are counted
    // from the stage the ladder stood on before.
    void noteLadderClaims()
    {
        const int now = m_world.store().getInt(keys::WhichTime);
        for (int passed = 0; m_ladderStage != now && EnergyLadder::isStage(m_ladderStage) && passed < EnergyLadder::StageCount; ++passed) {
            const EnergyLadder::Stage& stage = EnergyLadder::Stages[static_cast<std::size_t>(m_ladderStage)];
            if (stage.reward == EnergyLadder::Reward::Money)
                m_prizeCoins += static_cast<float>(stage.amount);
            m_ladderStage = EnergyLadder::next(m_ladderStage);
        }
        m_ladderStage = now;
    }

    engine::GameObject* openMenuPopUp() const
    {
        for (const char* close : content::kMenuPopUpCloseControls) {
            // A pop-up already shrinking away was closed: there is nothing to tap on it.
            if (engine::GameObject* control = m_world.find(close); control && !engine::closing(*control))
                return control;
        }
        return nullptr;
    }

    // The coins a won level pays in the stored mode, with the bonus on leaving the win panel.
    float winCoins(int level) const
    {
        auto reward = LevelSystemGamePlay::rewardFor(LevelSystemGamePlay::isHardLevel(level), m_world.store().getText(keys::Mode, "normal"));
        return static_cast<float>(reward ? reward->coins : 0) + content::kBonusAfterWin;
    }

    // An ad placard over the game is closed as a player would: its close control once it shows.
    engine::Result<void> closeAdPlacards()
    {
        for (int frame = 0; frame < kMaxFramesForAPlacard; ++frame) {
            bool up = false;
            for (const char* placard : sdk::MediationSdk::kPlacards)
                up = up || m_world.find(placard);
            if (!up)
                return {};
            for (const char* close : sdk::MediationSdk::kCloseControls) {
                if (engine::GameObject* control = m_world.find(close)) {
                    if (auto tapped = m_runner.tapObject(*control); !tapped)
                        return engine::Error { tapped.error() };
                    break;
                }
            }
            m_runner.step();
        }
        return engine::Error { "an ad placard stayed up for " + std::to_string(kMaxFramesForAPlacard) + " frames" };
    }

    engine::Result<void> tapControl(const char* name)
    {
        if (auto closed = closeAdPlacards(); !closed)
            return closed;
        engine::GameObject* control = m_world.find(name);
        if (!control)
            return engine::Error { std::string("no active \"") + name + "\"" };
        return m_runner.tapObject(*control);
    }

    bool playLevel(int level)
    {
        for (int attempt = 1; attempt <= m_options.maxAttemptsPerLevel; ++attempt) {
            if (auto reached = reachLevel(); !reached) {
                say("level " + std::to_string(level) + ": " + reached.error());
                return false;
            }
            auto played = autoplayLevel(m_runner, m_options.autoplay);
            if (!played) {
                say("level " + std::to_string(level) + ": " + played.error());
                return false;
            }
            if (played->outcome == LevelOutcome::Won) {
                m_runner.stepSeconds(kCoinLandingSeconds);
                report(level, played->outcome);
                if (auto next = tapControl("NextLevelButton"); !next) {
                    say("level " + std::to_string(level) + ": the next level could not be taken: " + next.error());
                    return false;
                }
                m_runner.step();
                return true;
            }
            report(level, played->outcome);
            // Undecided levels are left from the loss panel too, once the timer has run out.
            if (auto retry = tapControl("TryAgainButton"); !retry) {
                say("level " + std::to_string(level) + ": no retry: " + retry.error());
                return false;
            }
            m_runner.step();
        }
        return false;
    }

    // The balance on the counter; the store has it at the next save.
    float heldCoins() const
    {
        engine::GameObject* object = m_world.find("MoneySystem");
        MoneySystem* money = object ? object->getComponent<MoneySystem>() : nullptr;
        return money ? money->Money : m_world.store().getFloat(keys::Money);
    }

    void report(int level, LevelOutcome outcome)
    {
        char coinsText[32];
        std::snprintf(coinsText, sizeof coinsText, "%g", static_cast<double>(heldCoins()));
        say("level " + std::to_string(level) + " " + outcomeName(outcome) + ": coins " + coinsText + ", hearts " + std::to_string(m_world.store().getInt(keys::Hearts)));
    }

    engine::HeadlessRunner& m_runner;
    engine::World& m_world;
    const LevelRangeOptions& m_options;
    std::FILE* m_out;
    float m_prizeCoins { 0 };
    int m_ladderStage { 0 };
};

}

bool playLevels(engine::HeadlessRunner& runner, const LevelRangeOptions& options, std::FILE* out)
{
    return RangePlayer(runner, options, out).run().allWon;
}

int playLevelRange(Game& game, engine::HeadlessRunner& runner, const LevelRangeOptions& options, std::FILE* out)
{
    const Expected expected = RangePlayer(runner, options, out).run();
    if (auto shut = game.shutdown(); !shut) {
        std::fprintf(out, "%s\n", shut.error().c_str());
        return 1;
    }
    // What the file holds now, not what the game remembers.
    const auto& file = game.store().file();
    auto readBack = file ? std::make_unique<engine::KeyValueStore>(*file) : nullptr;
    const engine::KeyValueStore& stored = readBack ? *readBack : game.store();
    const int level = stored.getInt(keys::MyLevel);
    const float coins = stored.getFloat(keys::Money);
    std::fprintf(out, "MyLevel stored %d (expected %d); coins stored %g (the rewards add up to %g)\n", level, expected.level,
        static_cast<double>(coins), static_cast<double>(expected.coins));
    std::fprintf(out, "worst frame %.1f ms\n", runner.worstFrameSeconds() * 1000.0);
    return expected.allWon && level == expected.level && coins == expected.coins ? 0 : 1;
}

}
