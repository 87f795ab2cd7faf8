/*
 * Checks the back key every frame, and holds or releases the level clock through the `stoptimer`
 * flag of TimerSystem.
 */
#include "game/menus/BackButtonHandler.h"

#include "game/level/TimerSystem.h"

#include "engine/Log.h"
#include "engine/World.h"

BackButtonHandler::BackButtonHandler()
{
    expose("ExitGame", &BackButtonHandler::ExitGame);
    expose("Stay", &BackButtonHandler::Stay);
}

void BackButtonHandler::update()
{
    // Without a dialog the key is ignored, so the clock is not stopped with no `Stay` control to
    // release it.
    if (!world().input().backPressed() || !ObjToActive)
        return;
    ObjToActive->setActive(true);
    if (timerSystem)
        timerSystem->stoptimer = true;
}

void BackButtonHandler::ExitGame()
{
    engine::Log::info("Quit from the exit dialog");
    world().requestQuit();
}

void BackButtonHandler::Stay()
{
    if (ObjToActive)
        ObjToActive->setActive(false);
    if (timerSystem)
        timerSystem->stoptimer = false;
}
