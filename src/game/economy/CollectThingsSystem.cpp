/*
 * Turns stored energy into rewards along the stages of EnergyLadder. awake() repeats CheckStage()
 * until the energy no longer covers a stage; each pass reads the store, shows the stage and, if it
 * is covered, claims it. The store carries the stage and the energy from one pass to the next, so
 * claim() must write both before the following pass reads them.
 */
#include "game/economy/CollectThingsSystem.h"

#include "game/economy/MoneySystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <string>

namespace {
void show(const engine::Ref<engine::GameObject>& object, bool visible)
{
    if (object)
        object->setActive(visible);
}
}

// One visit can claim several stages. With thresholds of 10 and 20, for example, 35 energy pays
// both and leaves 5, and the last pass shows the stage after them as progress.
void CollectThingsSystem::awake()
{
    // Every claim lowers the stored energy by a positive threshold, so this ends.
    while (CheckStage()) { }
}

bool CollectThingsSystem::CheckStage()
{
    readStore();
    const EnergyLadder::Stage& stage = EnergyLadder::Stages[static_cast<std::size_t>(WhichTime)];
    // Must come before the comparison, because it sets HowMuchNeedEnergy for this stage. Energy
    // equal to the threshold is enough to claim.
    showStage(stage);
    if (Energy < HowMuchNeedEnergy)
        return false;
    claim(stage);
    return true;
}

void CollectThingsSystem::readStore()
{
    engine::KeyValueStore& store = world().store();
    WhichTime = store.getInt(keys::WhichTime);
    Energy = store.getInt(keys::Energy);
    // WhichTime indexes the stage table in CheckStage(), so it is brought into range here first.
    // The reset is also stored, while the energy is kept.
    if (!EnergyLadder::isStage(WhichTime)) {
        engine::Log::warning("CollectThingsSystem: stored \"WhichTime\" {0} is no stage of the ladder; starting again at stage 0", WhichTime);
        WhichTime = 0;
        store.setInt(keys::WhichTime, 0);
    }
}

void CollectThingsSystem::showStage(const EnergyLadder::Stage& stage)
{
    show(pictureOf(stage.reward), true);
    HowMuchNeedEnergy = stage.energyNeeded;
    youWillGet = std::string(EnergyLadder::rewardName(stage.reward));
    if (howMuchYouWillGet)
        howMuchYouWillGet->text = EnergyLadder::rewardText(stage);
    if (engine::UiSlider* bar = slider.get()) {
        // The range is set before the value, so the bar is filled against this stage's threshold
        // and not the previous one's.
        bar->maxValue = static_cast<float>(HowMuchNeedEnergy);
        bar->setValue(static_cast<float>(Energy));
    }
    if (countText)
        countText->text = std::to_string(Energy) + "/" + std::to_string(HowMuchNeedEnergy);
}

void CollectThingsSystem::claim(const EnergyLadder::Stage& stage)
{
    show(claimObjectOf(stage.reward), true);
    if (howMuchGot)
        howMuchGot->text = EnergyLadder::rewardText(stage);
    grant(stage);
    show(YouGotThis, true);
    engine::KeyValueStore& store = world().store();
    store.setInt(keys::WhichTime, EnergyLadder::next(WhichTime));
    // Only the threshold is taken; the surplus counts towards the next stage. With 25 energy and a
    // threshold of 20, 5 remain. The members keep the old values until readStore() runs again.
    store.setInt(keys::Energy, Energy - HowMuchNeedEnergy);
    // showStage() only turns a picture on, so the claimed stage's picture has to go before the
    // next pass shows its own.
    hideRewardPictures();
}

// The menu saver owns the coins of this scene but not the booster counts, which go straight to the store.
void CollectThingsSystem::grant(const EnergyLadder::Stage& stage)
{
    if (stage.reward == EnergyLadder::Reward::Money) {
        if (moneySystem)
            moneySystem->Money += static_cast<float>(stage.amount);
        else
            engine::Log::warning("CollectThingsSystem: no MoneySystem set; {0} coins of stage {1} not paid", stage.amount, WhichTime);
        return;
    }
    engine::KeyValueStore& store = world().store();
    std::string_view key = EnergyLadder::boosterKey(stage.reward);
    // Adds to what the player already holds: 3 in the store and an amount of 2 give 5.
    store.setInt(key, store.getInt(key) + stage.amount);
}

void CollectThingsSystem::hideRewardPictures()
{
    show(Punch, false);
    show(Key, false);
    show(Timer, false);
    show(Money, false);
}

engine::Ref<engine::GameObject> CollectThingsSystem::pictureOf(EnergyLadder::Reward reward) const
{
    switch (reward) {
    case EnergyLadder::Reward::Money:
        return Money;
    case EnergyLadder::Reward::Punch:
        return Punch;
    case EnergyLadder::Reward::Timer:
        return Timer;
    case EnergyLadder::Reward::Key:
        return Key;
    }
    // Reached only by a value outside the four rewards; the empty reference makes show() do
    // nothing.
    return {};
}

// These objects are separate from the progress pictures, and hideRewardPictures() leaves them on,
// so a claimed reward stays visible while the next stage is shown.
engine::Ref<engine::GameObject> CollectThingsSystem::claimObjectOf(EnergyLadder::Reward reward) const
{
    switch (reward) {
    case EnergyLadder::Reward::Money:
        return YouGotMoney;
    case EnergyLadder::Reward::Punch:
        return YouGotPunch;
    case EnergyLadder::Reward::Timer:
        return YouGotTimer;
    case EnergyLadder::Reward::Key:
        return YouGotKey;
    }
    return {};
}
