/*
 * Detects a rise in the heart count by comparing it with the previous frame's, where -1 means
 * there was none.
 */
#include "game/lives/HeartBeat.h"

#include "game/lives/HeartSystem.h"

void HeartBeat::update()
{
    HeartSystem* hearts = heartSystem.get();
    if (!hearts)
        return;
    if (m_lastHearts >= 0 && hearts->Hearts > m_lastHearts)
        if (engine::UiPulse* p = pulse.get())
            p->beat();
    m_lastHearts = hearts->Hearts;
}
