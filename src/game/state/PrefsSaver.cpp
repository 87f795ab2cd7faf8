/*
 * Drives both savers: awake() fills the store on a first run and then loads, and later application
 * events call the derived class's Save().
 */
#include "game/state/PrefsSaver.h"
#include "game/state/FirstRunValues.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/World.h"

PrefsSaver::PrefsSaver(const char* name)
    : m_name(name)
{
    // The lambda calls the virtual Save() when invoked, so it reaches the derived class although
    // the object is still under construction here.
    expose("Save", [this] { Save(); });
    expose("Load", [this] { Load(); });
}

void PrefsSaver::awake()
{
    FirstRunValues::writeIfFirstRun(world().store());
    Load();
}

void PrefsSaver::onApplicationFocus(bool)
{
    Save();
}

void PrefsSaver::onApplicationPause(bool)
{
    Save();
}

void PrefsSaver::onApplicationQuit()
{
    Save();
}

bool PrefsSaver::present(bool set, const char* what) const
{
    if (!set)
        engine::Log::warning("{0}: no {1} set in the scene; its keys are left as stored", m_name, what);
    return set;
}
