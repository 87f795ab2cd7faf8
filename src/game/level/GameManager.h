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

    engine::Link<engine::GameObject> Win;
    engine::Link<engine::GameObject> Failed;
    engine::Link<engine::GameObject> FailedFirstTime;
    engine::Link<engine::GameObject> FailedSecondTime;
    engine::Link<engine::GameObject> GemsPanel;
    engine::Link<engine::GameObject> MainFailPanel;
    engine::Link<engine::GameObject> Money;
    engine::Link<TimerSystem> timerSystem;
    // The energy event's "GemsSystem": a loss asks it which offer the loss panel shows (gems or a heart).
    engine::Link<EnergySystem> energySystem;
    engine::Link<SlotManager> slotManager;
    engine::Link<engine::ParticleEffect> FX;
    // Called with the attempts count ("SameLevelPlaying_times") and the level ("MyLevel"); for analytics.
    engine::Setting<std::function<void(int attempts, int level)>> onFailed;

    static auto links()
    {
        using T = GameManager;
        return engine::links(engine::required("Win", &T::Win),
            engine::required("Failed", &T::Failed),
            engine::required("FailedFirstTime", &T::FailedFirstTime),
            engine::required("FailedSecondTime", &T::FailedSecondTime),
            engine::required("MainFailPanel", &T::MainFailPanel),
            engine::required("GemsPanel", &T::GemsPanel),
            engine::required("Money", &T::Money),
            engine::required("timerSystem", &T::timerSystem),
            engine::required("slotManager", &T::slotManager),
            engine::required("energySystem", &T::energySystem),
            engine::optional("FX", &T::FX),
            engine::setting("onFailed", &T::onFailed));
    }

    int Merged { 0 };
    int HowMuchToMerge { 0 };
    int slotsLeft { 0 };
    // Claimed slots as the punch booster keeps them; lowered once per slot the punch resets.
    int slotsUsed { 0 };
    bool startChecking { false };
    bool failedOnce { false };
    int failedTimes { 0 };

    // What the level's flow does when the level is won (the reward); one hook, the last given.
    void whenWon(std::function<void()> hook) { m_onWin = std::move(hook); }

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
    std::function<void()> m_onWin;
    bool m_won { false };
};
