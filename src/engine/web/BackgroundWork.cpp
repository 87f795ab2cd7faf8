// A browser build without threads: work started ahead waits for its result to be asked for, and loops run on
// their caller alone.
#include "engine/BackgroundWork.h"

namespace engine {

std::launch aheadLaunch()
{
    return std::launch::deferred;
}

unsigned helperThreads(unsigned)
{
    return 0;
}

}
