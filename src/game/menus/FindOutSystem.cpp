/*
 * Opens and closes the hint panel and holds the level behind it by setting `TimesOver` and
 * `stoptimer` together. Both ways out of the panel have to clear both flags, or the level would
 * stay held.
 */
#include "game/menus/FindOutSystem.h"

#include "game/level/TimerSystem.h"
#include "game/springs/SpawnSpring.h"

#include "engine/World.h"

FindOutSystem::FindOutSystem()
{
    expose("EnableFindOut", &FindOutSystem::EnableFindOut);
    expose("OpenBook", &FindOutSystem::OpenBook);
    expose("CloseBook", &FindOutSystem::CloseBook);
}

void FindOutSystem::EnableFindOut()
{
    // The spawners are looked up at the moment of the call, so one created later is not covered.
    for (SpawnSpring* spawner : world().findObjectsOfType<SpawnSpring>())
        spawner->SpawnDisplayOfNextColor();
    if (FindOutPanel)
        FindOutPanel->setActive(false);
    // Only the reward removes the button; CloseBook() leaves it, so the book can be opened again.
    if (FindOutButton)
        FindOutButton->setActive(false);
    if (timerSystem) {
        timerSystem->TimesOver = false;
        timerSystem->stoptimer = false;
    }
}

void FindOutSystem::OpenBook()
{
    if (FindOutPanel)
        FindOutPanel->setActive(true);
    if (timerSystem) {
        timerSystem->TimesOver = true;
        timerSystem->stoptimer = true;
    }
}

void FindOutSystem::CloseBook()
{
    if (FindOutPanel)
        FindOutPanel->setActive(false);
    if (timerSystem) {
        timerSystem->TimesOver = false;
        timerSystem->stoptimer = false;
    }
}
