/*
 * Passes an exposed call on to the linked `Loading`, or logs a warning with the object's name when
 * there is no link.
 */
#include "game/menus/getLoading.h"

#include "game/menus/Loading.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

getLoading::getLoading()
{
    expose("SetLoad", &getLoading::SetLoad);
}

void getLoading::SetLoad()
{
    if (!loading) {
        engine::Log::warning("getLoading on '{0}' has no Loading to call.", gameObject().name());
        return;
    }
    loading->StartLoading();
}
