/*
 * Turns the current level and the stored mode into a coin reward and carries out the win panel's
 * choices. On awake the hard flag must go into the key-value store first, because the labels and
 * the spawner's coin count are then looked up from that stored flag. A win sets the spawner's
 * count again. Moving on pays the fixed amount and clears the attempts, then raises the level, and
 * saves last so that the new level is part of the save.
 */
#include "game/level/LevelSystemGamePlay.h"

#include "game/economy/EnergySystem.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayLevels.h"
#include "game/state/InsideGamePlayerPrefsSaver.h"
#include "game/economy/MoneySpawner.h"
#include "game/economy/MoneySystem.h"
#include "game/level/gameSceneSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <string>

namespace {

struct ModeRewards {
    std::string_view mode;
    LevelSystemGamePlay::Reward regular;
    LevelSystemGamePlay::Reward hard;
};

// The second number of each pair is twice the first: a hard level in mode "pro" gives 115 coins,
// and 230 for the doubled reward.
constexpr ModeRewards kRewards[] = {
    { "normal", { 50, 100 }, { 100, 200 } },
    { "pro", { 55, 110 }, { 115, 230 } },
    { "expert", { 60, 120 }, { 130, 260 } },
};

void setText(const engine::Ref<engine::UiText>& label, const std::string& text)
{
    if (label)
        label->text = text;
}

}

LevelSystemGamePlay::LevelSystemGamePlay()
{
    expose("GetDoubleMoney", &LevelSystemGamePlay::GetDoubleMoney);
    expose("SetRewardAmountDouble", &LevelSystemGamePlay::SetRewardAmountDouble);
    expose("NextLevel", &LevelSystemGamePlay::NextLevel);
    expose("PlayAgain", &LevelSystemGamePlay::PlayAgain);
    expose("SaveProgress", &LevelSystemGamePlay::SaveProgress);
}

// The mode must match a row's text exactly, case included; an unknown one gives no reward rather
// than a default, so callers have to test the result.
std::optional<LevelSystemGamePlay::Reward> LevelSystemGamePlay::rewardFor(bool hardLevel, std::string_view mode)
{
    for (const auto& row : kRewards) {
        if (row.mode == mode)
            return hardLevel ? row.hard : row.regular;
    }
    return std::nullopt;
}

bool LevelSystemGamePlay::isHardLevel(int level)
{
    return level > 9 && level % 5 == 0;
}

void LevelSystemGamePlay::awake()
{
    UpdateHardLevel();
    UpdateHowMuchGetText();
    SetRewardAmount();
    // Written now as well as each frame, so the first frame drawn names the level.
    showLevel();
}

void LevelSystemGamePlay::start()
{
    // The arbiter pays the win through this component; it is found by name as the scene links it.
    if (engine::GameObject* object = world().find("GameManager")) {
        if (auto* arbiter = object->getComponent<GameManager>()) {
            // The callback outlives this call, so it holds a handle and tests it: the component
            // may be gone by the time the level is won.
            engine::Ref<LevelSystemGamePlay> self(this);
            arbiter->whenWon([self] {
                if (self)
                    self->SetRewardAmount();
            });
        }
    }
}

void LevelSystemGamePlay::update()
{
    showLevel();
}

void LevelSystemGamePlay::showLevel()
{
    std::string label = "Level " + std::to_string(MyLevel);
    setText(LevelTextMainScreen, label);
    setText(LevelTextMainScreen2, label);
}

void LevelSystemGamePlay::UpdateHardLevel()
{
    world().store().setInt(keys::HardLevel, isHardLevel(MyLevel) ? 1 : 0);
}

// A mode never chosen is the one the level timer writes for it, "normal".
std::optional<LevelSystemGamePlay::Reward> LevelSystemGamePlay::currentReward() const
{
    auto& store = world().store();
    std::string mode = store.getText(keys::Mode);
    // `mode` lives until the lookup returns and the Reward comes back by value, so no view
    // outlives its string.
    return rewardFor(store.getInt(keys::HardLevel) == 1, mode.empty() ? std::string_view("normal") : std::string_view(mode));
}

void LevelSystemGamePlay::UpdateHowMuchGetText()
{
    auto reward = currentReward();
    // With an unknown mode the labels keep the text they had.
    if (!reward)
        return;
    setText(howmuchgetText, std::to_string(reward->coins));
    setText(howmuchgetReward, "+" + std::to_string(reward->doubleCoins));
}

void LevelSystemGamePlay::SetRewardAmount()
{
    auto reward = currentReward();
    if (reward && moneySpawner)
        moneySpawner->numberOfCoins = reward->coins;
}

void LevelSystemGamePlay::SetRewardAmountDouble()
{
    auto reward = currentReward();
    if (!reward || !moneySpawner)
        return;
    // The doubled amount stays in the spawner until SetRewardAmount writes the plain one again.
    moneySpawner->numberOfCoins = reward->doubleCoins;
    moneySpawner->SpawnCoinsForAnythingElse();
}

void LevelSystemGamePlay::sendCompleteLevel(int attempts)
{
    // Calling an empty std::function throws, so the hook is tested first. The cast drops any
    // fraction of the coins.
    if (sendAnalytics)
        sendAnalytics(static_cast<int>(howMuchToGiveAfterWin), attempts);
}

void LevelSystemGamePlay::GetDoubleMoney()
{
    SetRewardAmountDouble();
    if (moneyADButton)
        moneyADButton->setActive(false);
    sendCompleteLevel(world().store().getInt(keys::SameLevelPlaying_times, 0));
    SaveProgress();
}

void LevelSystemGamePlay::NextLevel()
{
    // Read before CompleteLevel, which sets this counter to 0; read afterwards, the event would
    // report 0 attempts for every level.
    int attempts = world().store().getInt(keys::SameLevelPlaying_times, 0);
    CompleteLevel();
    sendCompleteLevel(attempts);
    IncrementLevel();
    SaveProgress();
}

void LevelSystemGamePlay::CompleteLevel()
{
    if (gameSceneSystem)
        gameSceneSystem->LevelCompletedBackMenu();
    if (moneySystem)
        moneySystem->Money += howMuchToGiveAfterWin;
    if (energySystem)
        energySystem->Win();
    world().store().setInt(keys::SameLevelPlaying_times, 0);
}

void LevelSystemGamePlay::IncrementLevel()
{
    ++MyLevel;
    auto& store = world().store();
    // TimerSystem and ModeSystemInside take the level from the store, not from this component, so
    // both copies have to change together.
    store.setInt(keys::MyLevel, MyLevel);
    if (gamePlayLevels) {
        gamePlayLevels->ResetSavedLevel();
    } else {
        // The saved layout choice belongs to the level just won; it must not follow the player.
        store.deleteKey(keys::SavedHardLevel);
        store.deleteKey(keys::SavedRandomLevel);
        store.flush();
    }
}

void LevelSystemGamePlay::PlayAgain()
{
    // Saving comes before the scene is reset, so progress held only in memory is written while its
    // components still exist. The level is not raised here.
    SaveProgress();
    if (gameSceneSystem)
        gameSceneSystem->ResetScene();
    else if (auto loaded = world().loadScene(world().activeScene()); !loaded)
        engine::Log::error(loaded.error());
}

void LevelSystemGamePlay::SaveProgress()
{
    if (insideGamePlayerPrefsSaver)
        insideGamePlayerPrefsSaver->Save();
}
