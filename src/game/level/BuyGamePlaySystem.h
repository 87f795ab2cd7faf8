// BuyGamePlaySystem: what the gameplay scene sells for coins (booster packs of 3, five hearts) and the
// continue after a loss: the holder row is emptied, the timer gets more time and play resumes. A continue is
// paid with `continuePrice` coins (20 s more) or a rewarded video (15 s more); either doubles the price for
// the next one. Not enough coins opens `MoneyPanel` and changes nothing else.
//
// The springs taken off the row go back to the spawners they came from, each as the next to come out, and
// leave play until they come out again: every colour keeps its threes, so the level can still be won. (Laid
// on the back of the board, as they once were, they could never be tapped again and the level was lost for
// good.) A spring that came from no spawner is laid on the back area instead, with a warning.
#pragma once

#include "game/level/SuperPowers.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/UiText.h"

class MoneySystem;
class StatsSystem;
class TimerSystem;

class BuyGamePlaySystem final : public engine::Component {
public:
    BuyGamePlaySystem();

    engine::Link<MoneySystem> moneySystem;
    engine::Setting<float> PunchPackPrice;
    engine::Setting<float> KeyPackPrice;
    engine::Setting<float> WatchPrice;
    engine::Setting<float> HeartsPrice;
    engine::Setting<float> continuePrice;
    engine::Link<engine::UiText> PunchPrice_text;
    engine::Link<engine::UiText> KeyPackPrice_text;
    engine::Link<engine::UiText> WatchPrice_text;
    engine::Link<engine::UiText> HeartsPrice_text;
    engine::Link<engine::UiText> continuePrice_text;
    engine::Link<engine::UiText> continuePrice_text2;
    engine::Link<StatsSystem> statsSystem;
    engine::Link<TimerSystem> timerSystem;
    engine::Link<engine::GameObject> GameOverScreen;
    engine::Link<engine::GameObject> DisplayMoney;
    engine::Link<engine::GameObject> MoneyPanel;
    engine::Link<engine::GameObject> ArenaBack;
    engine::Link<SuperPowers> superPowers;
    engine::Link<engine::GameObject> CameraT;

    static auto links()
    {
        using T = BuyGamePlaySystem;
        return engine::links(engine::required("moneySystem", &T::moneySystem),
            engine::required("statsSystem", &T::statsSystem),
            engine::required("timerSystem", &T::timerSystem),
            engine::required("superPowers", &T::superPowers),
            engine::required("GameOverScreen", &T::GameOverScreen),
            engine::required("MoneyPanel", &T::MoneyPanel),
            engine::required("ArenaBack", &T::ArenaBack),
            engine::required("CameraT", &T::CameraT),
            engine::optional("DisplayMoney", &T::DisplayMoney),
            engine::optional("PunchPrice_text", &T::PunchPrice_text),
            engine::optional("KeyPackPrice_text", &T::KeyPackPrice_text),
            engine::optional("WatchPrice_text", &T::WatchPrice_text),
            engine::optional("HeartsPrice_text", &T::HeartsPrice_text),
            engine::optional("continuePrice_text", &T::continuePrice_text),
            engine::optional("continuePrice_text2", &T::continuePrice_text2),
            engine::requiredSetting("PunchPackPrice", &T::PunchPackPrice),
            engine::requiredSetting("KeyPackPrice", &T::KeyPackPrice),
            engine::requiredSetting("WatchPrice", &T::WatchPrice),
            engine::requiredSetting("HeartsPrice", &T::HeartsPrice),
            engine::requiredSetting("continuePrice", &T::continuePrice));
    }

    bool cameraMoved { false };

    static constexpr int kPackSize = 3;
    static constexpr int kHeartsPack = 5;
    static constexpr float kCoinContinueSeconds = 20;
    static constexpr float kVideoContinueSeconds = 15;

    void BuyPunchPack();
    void BuyKeyPack();
    void BuyWatchPack();
    void BuyHearts();
    void BuyContinue();
    void ContinueWithAD();
    void FreeHeartAD();
    void removeSelected();
    void removeSelectedADS();
    void Contuinuedz();
    void Contuinuedx();
    void UpdatePriceTexts();

    void awake() override;

private:
    bool pay(float price);
    void buyPack(SuperPowers::Booster booster, float price);
    void clearRow();
    void takeOffTheRow(engine::GameObject& springRoot);
    void resume(float seconds);
    engine::Routine priceLabels();
};
