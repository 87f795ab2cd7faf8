/*
 * Tracks whether a tagged part is in the trigger and asks the spawner for its next spring some
 * time after one leaves. An exit clears isnotEmpty even if other parts remain; the delay gives
 * onTriggerStay() a chance to set it again before Callit() reads it.
 */
#include "game/springs/CheckSpring.h"

#include "game/springs/SpawnSpring.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

CheckSpring::CheckSpring()
{
    // The refill is scheduled by name, so this string must match the ones in onTriggerExit().
    expose("Callit", &CheckSpring::Callit);
}

void CheckSpring::onTriggerEnter(engine::Collider& other)
{
    if (other.gameObject().compareTag("check"))
        isnotEmpty = true;
}

void CheckSpring::onTriggerStay(engine::Collider& other)
{
    if (other.gameObject().compareTag("check"))
        isnotEmpty = true;
}

void CheckSpring::onTriggerExit(engine::Collider& other)
{
    if (!other.gameObject().compareTag("check"))
        return;
    SpawnSpring* spawner = spawnSpring.get();
    // A spring's parts leave together; one pending refill is enough.
    if (spawner && spawner->HowMuchSprings() > 0 && !isInvoking("Callit"))
        invoke("Callit", 0.1f);
    isnotEmpty = false;
}

void CheckSpring::Callit()
{
    SpawnSpring* spawner = spawnSpring.get();
    if (!spawner || spawner->spawned() || isnotEmpty)
        return;
    engine::Log::debug("I spawn spring");
    spawner->ActiveNextSpring();
}
