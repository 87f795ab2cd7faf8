#include "game/menus/BackButtonHandler.h"

#include "engine/Log.h"
#include "engine/World.h"

BackButtonHandler::BackButtonHandler()
{
    expose("ExitGame", &BackButtonHandler::ExitGame);
    expose("Stay", &BackButtonHandler::Stay);
}

void BackButtonHandler::update()
{
    if (world().input().backPressed() && ObjToActive)
        ObjToActive->setActive(true);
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
}
