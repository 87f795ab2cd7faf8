// SpawnSpringTestAccess: queues a test puts straight into a spawner, where no level file could hold them
// (names with blanks or in other cases, for the colour removal's matching) or a fault the spring-accounting
// check must catch (a colour dropped behind the spawner's back). Tests only; the game gives a spawner its
// colours through setColors() and changes the queue through its methods.
#pragma once

#include "game/springs/SpawnSpring.h"

#include <string>
#include <vector>

struct SpawnSpringTestAccess {
    // The queue as given, as many still to come, and the next body's position plus one.
    static void setQueue(SpawnSpring& spawner, const std::vector<std::string>& queue, int counts)
    {
        spawner.m_springColors = queue;
        spawner.m_howMuchSprings = static_cast<int>(queue.size());
        spawner.m_counts = counts;
    }
    static void forgetNextColor(SpawnSpring& spawner)
    {
        spawner.m_springColors.pop_back();
        spawner.m_howMuchSprings -= 1;
    }
};
