// GameManager: the level's arbiter (scene object "GameManager"): decides win and loss in the physics steps.
//
// Won: every spring that came into play has been cleared (and no spawner holds a spring still to come).
// Lost: the holder row stays full of landed springs for 0.5 s without a break (0.1 s more the first time,
// the row-full latch), or the timer runs out. Checks start 1 s after the level begins. A loss is handled
// once until a continue clears `failedOnce`; a won level cannot be lost any more.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ParticleEffect.h"

#include <functional>

class EnergySystem;
class SlotManager;
class TimerSystem;

class GameManager final : public engine::Component {
public:
    GameManager();

    engine::Ref<engine::GameObject> Win;
    engine::Ref<engine::GameObject> Failed;
    engine::Ref<engine::GameObject> FailedFirstTime;
    engine::Ref<engine::GameObject> FailedSecondTime;
    engine::Ref<engine::GameObject> GemsPanel;
    engine::Ref<engine::GameObject> MainFailPanel;
    engine::Ref<engine::GameObject> Money;
    engine::Ref<TimerSystem> timerSystem;
    // The energy event's "GemsSystem": a loss asks it which offer the loss panel shows (gems or a heart).
    engine::Ref<EnergySystem> energySystem;
    int Merged { 0 };
    int HowMuchToMerge { 0 };
    int slotsLeft { 0 };
    // Claimed slots as the punch booster keeps them; lowered once per slot the punch resets.
    int slotsUsed { 0 };
    engine::Ref<SlotManager> slotManager;
    engine::Ref<engine::ParticleEffect> FX;
    bool startChecking { false };
    bool failedOnce { false };
    int failedTimes { 0 };

    // Hooks for the parts of the game that react to an outcome (reward, analytics); optional.
    std::function<void()> onWin;
    // Called with the attempts count ("SameLevelPlaying_times") and the level ("MyLevel").
    std::function<void(int attempts, int level)> onFailed;

    void StartChecking();
    void CallWin();
    void CallLoose();
    void playFX();
    void getBack(int which);

    bool won() const { return m_won; }

    void start() override;
    void fixedUpdate() override;

private:
    bool allSpringsCleared() const;
    void show(const engine::Ref<engine::GameObject>& object, bool visible);
    void stopRunningOutSound();
    bool m_won { false };
};
