/*
 * Passes control between nested coroutines and records what a suspended one is waiting for.
 * Awaiting a child points the shared state's leaf at it and jumps in; when the child ends, its
 * final awaiter points the leaf back and jumps to the parent. The outermost routine has no parent
 * and sets finished instead. The wait types write to the RoutineState through the promise without
 * a null check, so it must be set before a routine first runs.
 */
#include "Routine.h"

#include "Log.h"

#include <exception>

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> self) noexcept
{
    auto& promise = self.promise();
    if (promise.continuation) {
        if (promise.state)
            promise.state->leaf = Routine::Handle::from_address(promise.continuation.address());
        return promise.continuation;
    }
    if (promise.state)
        promise.state->finished = true;
    // Nothing is left to continue, so control goes back to whoever called resume().
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception()
{
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("A routine stopped on an exception: {0}", e.what());
    } catch (...) {
        Log::error("A routine stopped on an unknown exception");
    }
    // Only a flag is set, because this frame is still executing and cannot be destroyed from here.
    if (state)
        state->stopped = true;
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (m_handle)
            m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle)
        m_handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept
{
    auto& child = m_handle.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state)
        child.state->leaf = m_handle;
    return m_handle;
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept
{
    RoutineState* s = h.promise().state;
    s->wait = RoutineWait::Frame;
    s->waitFrame = s->frame;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept
{
    RoutineState* s = h.promise().state;
    s->wait = RoutineWait::Seconds;
    s->waitFrame = s->frame;
    // With now at 10.0 and a wait of 0.5 the routine is due at 10.5.
    s->resumeAt = s->now + seconds;
}

void WaitFixedStep::await_suspend(Routine::Handle h) const noexcept
{
    RoutineState* s = h.promise().state;
    s->wait = RoutineWait::FixedStep;
    s->waitFrame = s->frame;
    s->waitFixedStep = s->fixedStep;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept
{
    RoutineState* s = h.promise().state;
    s->wait = RoutineWait::Until;
    s->waitFrame = s->frame;
    // await_ready() has already tested the condition on the awaiter, which does not read it again,
    // so it can be moved out.
    s->until = std::move(condition);
}

}
