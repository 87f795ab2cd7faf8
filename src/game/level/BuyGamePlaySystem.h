// BuyGamePlaySystem: what the gameplay scene sells for coins (booster packs of 3, five hearts) and the
// continue after a loss: the holder row is emptied onto the back of the board, the timer gets more time and
// play resumes. A continue is paid with `continuePrice` coins (20 s more) or a rewarded video (15 s more);
// either doubles the price for the next one. Not enough coins opens `MoneyPanel` and changes nothing else.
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
    void resume(float seconds);
    engine::Routine priceLabels();
};
