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
    engine::Link<engine::UiSlider> slider;
    engine::Link<engine::UiText> countText;
    int Energy { 0 };
    int HowMuchNeedEnergy { 0 };
    int WhichTime { 0 };
    std::string youWillGet;
    engine::Link<engine::GameObject> Punch;
    engine::Link<engine::GameObject> Key;
    engine::Link<engine::GameObject> Timer;
    engine::Link<engine::GameObject> Money;
    engine::Link<engine::GameObject> YouGotThis;
    engine::Link<engine::GameObject> YouGotPunch;
    engine::Link<engine::GameObject> YouGotKey;
    engine::Link<engine::GameObject> YouGotTimer;
    engine::Link<engine::GameObject> YouGotMoney;
    engine::Link<MoneySystem> moneySystem;
    engine::Link<engine::UiText> howMuchGot;
    engine::Link<engine::UiText> howMuchYouWillGet;

    static auto links()
    {
        using T = CollectThingsSystem;
        return engine::links(engine::optional("slider", &T::slider),
            engine::optional("countText", &T::countText),
            engine::optional("Punch", &T::Punch),
            engine::optional("Key", &T::Key),
            engine::optional("Timer", &T::Timer),
            engine::optional("Money", &T::Money),
            engine::optional("YouGotThis", &T::YouGotThis),
            engine::optional("YouGotPunch", &T::YouGotPunch),
            engine::optional("YouGotKey", &T::YouGotKey),
            engine::optional("YouGotTimer", &T::YouGotTimer),
            engine::optional("YouGotMoney", &T::YouGotMoney),
            engine::optional("moneySystem", &T::moneySystem),
            engine::optional("howMuchGot", &T::howMuchGot),
            engine::optional("howMuchYouWillGet", &T::howMuchYouWillGet));
    }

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
