// BackgroundWork: how much work may run beside the main thread, which differs by platform.
//
// On the desktop, work started ahead runs on a thread of its own and a parallel loop may add helper threads
// (BackgroundWork.cpp). A browser build has no threads (web/BackgroundWork.cpp): work started ahead runs when
// its result is first asked for, on the thread that asks, and a loop runs on its caller alone. The results are
// the same either way; only when the time is spent differs. Code that would start a thread asks here first.
#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace engine {

// std::launch::async where there are threads, std::launch::deferred where there are none.
std::launch aheadLaunch();

// Starts `task` ahead of when its result is needed.
template<class Task>
std::future<std::invoke_result_t<Task>> startAhead(Task&& task)
{
    return std::async(aheadLaunch(), std::forward<Task>(task));
}

// How many threads a parallel loop may start besides the caller: at most `wanted`, one fewer than the
// machine's cores, none without threads.
unsigned helperThreads(unsigned wanted);

}
