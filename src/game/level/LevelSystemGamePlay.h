// LevelSystemGamePlay: the current level of the gameplay scene: its hard flag, the win reward of its kind and
// mode, the level label, and what the win panel's choices do (next level, doubled reward, play again).
//
// `MyLevel` is the in-memory level the gameplay saver loads and saves, so the saver must be created before
// this component in the scene. The reward is paid through the coin spawner (coins fly to the counter and are
// credited one by one); `howMuchToGiveAfterWin` is added on top when the player moves on. The analytics and
// install-day senders do not exist yet: they are reached through the optional hooks below.
#pragma once

#include "game/state/FirstRunValues.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiText.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class EnergySystem;
class GamePlayLevels;
class GameManager;
class InsideGamePlayerPrefsSaver;
class MoneySpawner;
class MoneySystem;
class gameSceneSystem;

class LevelSystemGamePlay final : public engine::Component {
public:
    // The coins of a won level: what flies in with the win, and the extra of the doubled-reward video.
    struct Reward {
        int coins;
        int doubleCoins;
    };
    // By the level's kind and the stored mode; nullopt for a mode that is none of the three.
    static std::optional<Reward> rewardFor(bool hardLevel, std::string_view mode);
    // Levels 10, 15, 20, ... are hard.
    static bool isHardLevel(int level);

    LevelSystemGamePlay();

    engine::Link<GamePlayLevels> gamePlayLevels;
    engine::Link<engine::UiText> LevelTextMainScreen;
    engine::Link<engine::UiText> LevelTextMainScreen2;
    engine::Link<::gameSceneSystem> gameSceneSystem;
    engine::Link<MoneySystem> moneySystem;
    engine::Link<InsideGamePlayerPrefsSaver> insideGamePlayerPrefsSaver;
    engine::Link<engine::UiText> howmuchgetText;
    engine::Link<engine::UiText> howmuchgetReward;
    engine::Link<EnergySystem> energySystem;
    engine::Link<MoneySpawner> moneySpawner;
    engine::Link<engine::GameObject> moneyADButton;
    int MyLevel { FirstRunValues::MyLevel };
    engine::Setting<float> howMuchToGiveAfterWin;
    // The level-complete analytics event (coins earned, attempts count); empty until analytics exist.
    engine::Setting<std::function<void(int coinsEarned, int attemptsCount)>> sendAnalytics;

    static auto links()
    {
        using T = LevelSystemGamePlay;
        return engine::links(engine::required("gamePlayLevels", &T::gamePlayLevels),
            engine::required("gameSceneSystem", &T::gameSceneSystem),
            engine::required("moneySystem", &T::moneySystem),
            engine::required("insideGamePlayerPrefsSaver", &T::insideGamePlayerPrefsSaver),
            engine::required("energySystem", &T::energySystem),
            engine::required("moneySpawner", &T::moneySpawner),
            engine::optional("LevelTextMainScreen", &T::LevelTextMainScreen),
            engine::optional("LevelTextMainScreen2", &T::LevelTextMainScreen2),
            engine::optional("howmuchgetText", &T::howmuchgetText),
            engine::optional("howmuchgetReward", &T::howmuchgetReward),
            engine::optional("moneyADButton", &T::moneyADButton),
            engine::setting("howMuchToGiveAfterWin", &T::howMuchToGiveAfterWin, 0),
            engine::setting("sendAnalytics", &T::sendAnalytics));
    }

    void UpdateHardLevel();
    void UpdateHowMuchGetText();
    void SetRewardAmount();
    void SetRewardAmountDouble();
    void GetDoubleMoney();
    void NextLevel();
    void CompleteLevel();
    void IncrementLevel();
    void PlayAgain();
    void SaveProgress();

    void awake() override;
    void start() override;
    void update() override;

private:
    void showLevel();
    std::optional<Reward> currentReward() const;
    void sendCompleteLevel(int attempts);
};
