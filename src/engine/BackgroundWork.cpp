/*
 * Lets early work use real threads; an unreported core count (0) yields no helpers.
 */
#include "BackgroundWork.h"

#include <algorithm>
#include <thread>

namespace engine {

std::launch aheadLaunch()
{
    return std::launch::async;
}

unsigned helperThreads(unsigned wanted)
{
    return std::min(wanted, std::max(1u, std::thread::hardware_concurrency()) - 1);
}

}
