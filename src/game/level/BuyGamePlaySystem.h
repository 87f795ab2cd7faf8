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

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/UiText.h"

class MoneySystem;
class StatsSystem;
class SuperPowers;
class TimerSystem;

class BuyGamePlaySystem final : public engine::Component {
public:
    BuyGamePlaySystem();

    engine::Ref<MoneySystem> moneySystem;
    float PunchPackPrice { 0 };
    float KeyPackPrice { 0 };
    float WatchPrice { 0 };
    float HeartsPrice { 0 };
    float continuePrice { 0 };
    engine::Ref<engine::UiText> PunchPrice_text, KeyPackPrice_text, WatchPrice_text, HeartsPrice_text;
    engine::Ref<engine::UiText> continuePrice_text, continuePrice_text2;
    engine::Ref<StatsSystem> statsSystem;
    engine::Ref<TimerSystem> timerSystem;
    engine::Ref<engine::GameObject> GameOverScreen, DisplayMoney, MoneyPanel, ArenaBack;
    engine::Ref<SuperPowers> superPowers;
    engine::Ref<engine::GameObject> CameraT;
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
    void buyPack(int& count, float price);
    void clearRow();
    void takeOffTheRow(engine::GameObject& springRoot);
    void resume(float seconds);
    engine::Routine priceLabels();
};
