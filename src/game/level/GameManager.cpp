/*
 * Decides in the physics steps whether the level is won or lost and shows the matching panels.
 * fixedUpdate() looks at the merge counters and the row's used slots and queues CallWin or
 * CallLoose as delayed calls; a queued loss is cancelled if the row frees up first. CallWin sets
 * m_won, which shuts out any later loss, while failedOnce blocks a repeated loss until it is
 * cleared.
 */
#include "game/level/GameManager.h"

#include "game/economy/EnergySystem.h"
#include "game/row/SlotManager.h"
#include "game/springs/SpawnSpring.h"
#include "game/level/TimerSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

GameManager::GameManager()
{
    expose("StartChecking", &GameManager::StartChecking);
    expose("CallWin", &GameManager::CallWin);
    expose("CallLoose", &GameManager::CallLoose);
    expose("playFX", &GameManager::playFX);
}

void GameManager::start()
{
    invoke("StartChecking", 1.0f);
}

void GameManager::StartChecking()
{
    startChecking = true;
}

bool GameManager::allSpringsCleared() const
{
    // Before any spring has come into play the counts stand at 0 of 0, which must not pass for a
    // win.
    if (HowMuchToMerge <= 0 || Merged != HowMuchToMerge)
        return false;
    // Between a tap and the next spring coming out the counts can meet while a spawner still holds springs.
    for (SpawnSpring* spawner : world().findObjectsOfType<SpawnSpring>()) {
        if (spawner->HowMuchSprings() > 0)
            return false;
    }
    return true;
}

void GameManager::fixedUpdate()
{
    if (!startChecking) {
        cancelInvoke("CallLoose");
        return;
    }
    if (allSpringsCleared()) {
        // Keeps a win that is already queued from being queued again by the next physics step.
        if (!isInvoking("CallWin")) {
            invoke("playFX", 0.0f);
            invoke("CallWin", 0.0f);
        }
        if (TimerSystem* timer = timerSystem.get())
            timer->clicked = false;
    }
    SlotManager* manager = slotManager.get();
    if (manager && manager->usedSlotCount == slotsLeft) {
        manager->Check();
        // The row has to stay full: a step that finds a different slot count reaches the cancel
        // below, and the 0.5 s start over.
        if (manager->checkAfterDelay)
            invoke("CallLoose", 0.5f);
        return;
    }
    cancelInvoke("CallLoose");
}

void GameManager::show(const engine::Ref<engine::GameObject>& object, bool visible)
{
    if (engine::GameObject* o = object.get())
        o->setActive(visible);
}

void GameManager::stopRunningOutSound()
{
    engine::AudioSource* sound = nullptr;
    if (TimerSystem* timer = timerSystem.get())
        sound = timer->timesound.get();
    if (!sound) {
        if (engine::GameObject* object = world().find("RunningOutTimerSoundFx"))
            sound = object->getComponent<engine::AudioSource>();
    }
    if (sound)
        sound->stop();
}

void GameManager::CallWin()
{
    if (m_won)
        return;
    // Set before the hook runs, so a second call returns early and m_onWin is called once.
    m_won = true;
    startChecking = false;
    stopRunningOutSound();
    // A press on the win panel must not restart the countdown and turn the win into a loss.
    if (TimerSystem* timer = timerSystem.get())
        timer->stoptimer = true;
    show(Money, true);
    show(Win, true);
    if (m_onWin)
        m_onWin();
}

void GameManager::CallLoose()
{
    if (failedOnce || m_won)
        return;
    // failedTimes goes up at the end of this method, so 1 here means the second loss.
    if (failedTimes == 1) {
        show(FailedFirstTime, false);
        show(FailedSecondTime, true);
    }
    const int attempts = world().store().getInt(keys::SameLevelPlaying_times, 0);
    const int level = world().store().getInt(keys::MyLevel, 1);
    // Calling an empty std::function throws, hence the test.
    if (*onFailed)
        (*onFailed)(attempts, level);

    stopRunningOutSound();
    TimerSystem* timer = timerSystem.get();
    if (timer)
        timer->stoptimer = true;

    show(GemsPanel, false);
    show(MainFailPanel, true);
    if (EnergySystem* energy = energySystem.get())
        energy->Failed();
    show(Money, true);
    if (timer)
        timer->clicked = false;
    show(Failed, true);

    cancelInvoke();
    failedOnce = true;
    failedTimes += 1;
}

void GameManager::playFX()
{
    if (engine::ParticleEffect* effect = FX.get(); effect && !effect->isPlaying())
        effect->play();
}

void GameManager::getBack(int which)
{
    failedOnce = which != 0;
}
