/*
 * Reads the stored level once and switches objects on by thresholds, first those common to both
 * scenes, then the menu's or the level scene's. One-time introductions are tied to flags in the
 * store. Order matters in mainMenu(): the flag set at level 7 is read again at the end, so the
 * button to the event appears on that same visit.
 */
#include "game/menus/EnableSystem.h"
#include "game/state/StoredKeys.h"

#include "engine/KeyValueStore.h"
#include "engine/World.h"

namespace {

void show(const engine::Ref<engine::GameObject>& object)
{
    if (object)
        object->setActive(true);
}

}

void EnableSystem::start()
{
    int level = world().store().getInt(keys::MyLevel);
    bothScenes(level);
    if (isMainMenu)
        mainMenu(level);
    else
        gameplay(level);
}

void EnableSystem::bothScenes(int level)
{
    engine::KeyValueStore& store = world().store();
    if (level > 5 && SettingsG) {
        show(SettingsG);
        show(Restart);
    }
    if (level > 9) {
        show(MirelBook);
        // Marked as seen only where it is shown: the menu has no hint book, and a menu visit first must not
        // use up the level scene's one introduction.
        if (MirelBook_Tutorial && store.getInt(keys::Tutorial_mirel) == 0) {
            show(MirelBook_Tutorial);
            store.setInt(keys::Tutorial_mirel, 1);
        }
    }
}

void EnableSystem::mainMenu(int level)
{
    engine::KeyValueStore& store = world().store();
    if (level > 5) {
        show(DailyReward);
        show(ButtonDailyReward);
    }
    if (level == 7 && store.getInt(keys::EventPopUpShowed) == 0) {
        show(Event1);
        if (startRace) {
            store.setInt(keys::whenEventStarted, level);
            startRace(level);
        }
        store.setInt(keys::EventPopUpShowed, 1);
    }
    // Level 21 passes this test and the next, so the event and its message both show; level 22
    // gets the event alone.
    if (level > 20) {
        store.setInt(keys::Event2isLive, 1);
        show(Event2);
    }
    if (level == 21)
        show(Event2Message);
    // From level 30 the button is shown on each visit, the text only while its flag is 0.
    if (level > 29) {
        if (store.getInt(keys::ModeSelective) == 0) {
            show(ModeTutorialText);
            store.setInt(keys::ModeSelective, 1);
        }
        show(ModeTutorialButton);
    }
    if (store.getInt(keys::EventPopUpShowed) == 1)
        show(ButtonToEvent1);
}

void EnableSystem::gameplay(int level)
{
    if (level > 5) {
        show(ButtonAddPlusOne);
        show(ButtonHome);
    }
}
