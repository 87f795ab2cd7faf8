/*
 * Unlocks the boosters by level, applies them to the springs, the row and the clock, and keeps the
 * booster bar in step with their counts. Awake compares the level with three thresholds. Each use
 * starts its effect and releases the clock, which may have been stopped. The uses do not write the
 * count labels themselves: update polls the counts at intervals, so a change shows at the next
 * refresh.
 */
#include "game/level/SuperPowers.h"

#include "game/row/AddpLUSoNE.h"
#include "game/level/LevelSystemGamePlay.h"
#include "game/row/Slot.h"
#include "game/springs/TapThis.h"
#include "game/level/TimerSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/AudioSource.h"
#include "engine/KeyValueStore.h"
#include "engine/World.h"

#include <string>

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object)
        object->setActive(shown);
}

void play(const engine::Ref<engine::Animation>& animation)
{
    if (animation)
        animation->play();
}

void playSound(engine::World& world, const char* objectName)
{
    if (engine::GameObject* object = world.find(objectName)) {
        if (auto* sound = object->getComponent<engine::AudioSource>())
            sound->play();
    }
}

void makeUnusable(const engine::Ref<engine::UiButton>& button)
{
    if (button)
        button->interactable = false;
}

// The level a booster opens at, and the stored flag that remembers its announcement; 0 there means
// it has not been shown yet.
struct UnlockRule {
    int fromLevel;
    StoredKey key;
};
constexpr UnlockRule kPunchUnlock { 6, keys::UnlockedPunch };
constexpr UnlockRule kKeyUnlock { 11, keys::UnlockedKey };
constexpr UnlockRule kTimerUnlock { 16, keys::UnlockedTimer };

}

SuperPowers::SuperPowers()
{
    expose("StartToPunch", &SuperPowers::StartToPunch);
    expose("OpenPlusOnePlace", &SuperPowers::OpenPlusOnePlace);
    expose("OpenPlusOneAD", &SuperPowers::OpenPlusOneAD);
    expose("OpenWatchPlus", &SuperPowers::OpenWatchPlus);
    expose("PerformUpdate", &SuperPowers::PerformUpdate);
}

// The in-memory level comes first; the stored one serves only when the link is not set.
int SuperPowers::level() const
{
    if (levelSystemGamePlay)
        return levelSystemGamePlay->MyLevel;
    return world().store().getInt(keys::MyLevel);
}

void SuperPowers::awake()
{
    int current = level();
    // These three arrays and `Locks` run in parallel: position 0 is the punch, 1 the key, 2 the
    // timer. At level 12 the first two rules pass (6 and 11) and the third (16) does not, so the
    // timer's lock is left alone.
    const UnlockRule rules[] = { kPunchUnlock, kKeyUnlock, kTimerUnlock };
    const engine::Link<engine::GameObject>* announces[] = { &MiniAnnounce1, &MiniAnnounce2, &MiniAnnounce3 };
    const engine::Link<engine::GameObject>* unlockedObjects[] = { &UnlockedPunch, &UnlockedKey, &UnlockedTimer };
    for (int i = 0; i < 3; ++i) {
        if (current >= rules[i].fromLevel)
            unlock(i, rules[i].key, *announces[i], *unlockedObjects[i]);
    }
}

void SuperPowers::unlock(int index, std::string_view key, const engine::Ref<engine::GameObject>& announce,
    const engine::Ref<engine::GameObject>& unlocked)
{
    // The lock is hidden at every scene start, since its state is not stored; the steps after the
    // flag test run only the first time.
    setShown(Locks.entry(static_cast<std::size_t>(index)), false);
    auto& store = world().store();
    if (store.getInt(key) != 0)
        return;
    playSound(world(), "UnlockedSomething");
    setShown(announce, true);
    setShown(unlocked, true);
    store.setInt(key, 1);
    releaseTimer();
}

void SuperPowers::releaseTimer()
{
    // Both flags have to go: TimesOver is raised when the countdown runs out, and stoptimer holds
    // the countdown in TimerSystem's update. The clock still waits there for a tap if none has
    // come yet.
    if (TimerSystem* timer = timerSystem.get()) {
        timer->TimesOver = false;
        timer->stoptimer = false;
    }
}

void SuperPowers::hideMoneyStats()
{
    setShown(MoneyStats, false);
}

void SuperPowers::StartToPunch()
{
    hideMoneyStats();
    add(Booster::Punch, -1);
    makeUnusable(PunchButton);
    makeUnusable(PunchButton2);
    // Arms the springs found at this moment; one created later is not reached by this loop.
    for (TapThis* target : world().findObjectsOfType<TapThis>())
        target->armPunch();
    setShown(PunchPng, true);
    releaseTimer();
    play(punchAnim);
}

void SuperPowers::OpenPlusOnePlace()
{
    hideMoneyStats();
    playSound(world(), "KeySoundFx");
    setShown(PlusOnAD_Button, false);
    add(Booster::Key, -1);
    revealExtraSlot();
}

// Gives the same reveal as OpenPlusOnePlace, but takes no key from the count.
void SuperPowers::OpenPlusOneAD()
{
    hideMoneyStats();
    playSound(world(), "KeySoundFx");
    revealExtraSlot();
}

// The reveal animation stands for the seventh slot appearing; the row takes the slot in at the same moment,
// as there are no animation events to wait for.
void SuperPowers::revealExtraSlot()
{
    play(AddPlusOne);
    if (AddpLUSoNE* extra = world().findObjectOfType<AddpLUSoNE>()) {
        if (extra->slot7)
            extra->slot7->gameObject().setActive(true);
        if (extra->Position7)
            extra->Position7->setActive(true);
        // Comes last, when the slot and its position have already been activated.
        extra->addToIT();
    }
    makeUnusable(KeyButton);
    makeUnusable(KeyButton2);
    // Blanks the key labels from the next refresh on. Nothing here sets it back, so it lasts as
    // long as this component.
    m_usedKey = true;
    releaseTimer();
    play(KeyAnim);
}

void SuperPowers::OpenWatchPlus()
{
    hideMoneyStats();
    playSound(world(), "TimerSoundFx");
    add(Booster::Timer, -1);
    play(AddTime);
    releaseTimer();
    if (TimerSystem* timer = timerSystem.get())
        timer->addTime(kTimerBoost);
}

void SuperPowers::update()
{
    double now = time().time();
    // The next time starts at 0, so the first frame refreshes at once. With an interval of 0.5, a
    // refresh at 3.2 s puts the next one at 3.7 s.
    if (now < m_nextUpdateTime)
        return;
    m_nextUpdateTime = static_cast<float>(now) + updateInterval;
    PerformUpdate();
}

void SuperPowers::PerformUpdate()
{
    // The bar is shown here but not hidden, so on level 1 it keeps the state the scene gave it.
    if (level() > 1)
        setShown(SkillsBar, true);
    WriteCount(textsOfPowerPunchCount, PunchPowerCounts(), false);
    WriteCount(textsOfKeysCount, KeyCounts(), m_usedKey);
    WriteCount(textsOfWatchCount, WatchCounts(), false);
    UpdateUIState(PunchPowerCounts(), NoPunchLeft, IhavePunchs, NoPunchLeft2, IhavePunchs2);
    UpdateUIState(KeyCounts(), NoKeysLeft, IhaveKeys, NoKeysLeft2, IhaveKeys2);
    UpdateUIState(WatchCounts(), NoWatchsLeft, IhaveWatchs, NoWatchsLeft2, IhaveWatchs2);
}

void SuperPowers::WriteCount(const std::vector<engine::Ref<engine::UiText>>& texts, int count, bool hideText)
{
    for (const auto& label : texts) {
        if (label)
            label->text = hideText ? std::string() : std::to_string(count);
    }
}

void SuperPowers::UpdateUIState(int count, const engine::Ref<engine::GameObject>& noItemLeft,
    const engine::Ref<engine::GameObject>& haveItems, const engine::Ref<engine::GameObject>& noItemLeft2,
    const engine::Ref<engine::GameObject>& haveItems2)
{
    // The uses do not test the count, so it can fall below 0; that is treated as none left too.
    bool none = count <= 0;
    setShown(noItemLeft, none);
    setShown(noItemLeft2, none);
    setShown(haveItems, !none);
    setShown(haveItems2, !none);
}
