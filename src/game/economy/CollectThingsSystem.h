// CollectThingsSystem: the main menu's energy ladder: the current stage's reward, a progress bar, and the
// claim of every stage the stored energy reaches.
//
// Runs when created and again after each claim, so a large energy store claims several stages in a row.
// Coins go to the scene's balance (the menu saver stores them); boosters are added straight to their stored
// counts, which the menu does not own. A stored stage that is no stage of the ladder (a damaged value) is
// taken as stage 0 with a warning rather than left to grow for ever.
#pragma once

#include "game/economy/EnergyLadder.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

#include <string>

class MoneySystem;

class CollectThingsSystem final : public engine::Component {
public:
    engine::Ref<engine::UiSlider> slider;
    engine::Ref<engine::UiText> countText;
    int Energy { 0 };
    int HowMuchNeedEnergy { 0 };
    int WhichTime { 0 };
    std::string youWillGet;
    engine::Ref<engine::GameObject> Punch, Key, Timer, Money;
    engine::Ref<engine::GameObject> YouGotThis, YouGotPunch, YouGotKey, YouGotTimer, YouGotMoney;
    engine::Ref<MoneySystem> moneySystem;
    engine::Ref<engine::UiText> howMuchGot;
    engine::Ref<engine::UiText> howMuchYouWillGet;

    // One pass of the ladder: show the stage and claim it if its energy is reached; true when it claimed.
    bool CheckStage();

    void awake() override;

private:
    void readStore();
    void showStage(const EnergyLadder::Stage& stage);
    void claim(const EnergyLadder::Stage& stage);
    void grant(const EnergyLadder::Stage& stage);
    void hideRewardPictures();
    engine::Ref<engine::GameObject> pictureOf(EnergyLadder::Reward reward) const;
    engine::Ref<engine::GameObject> claimObjectOf(EnergyLadder::Reward reward) const;
};
