/*
 * Holds the state of each started routine and resumes those whose wait is over. start() runs a
 * routine up to its first wait; resumeFrame() and resumeFixed() then check the recorded wait and
 * continue it through resume(). Stopping marks the state and destroys its frame, but the entry
 * stays in the vector until the sweep at the end of resumeFrame(), so the index loops do not skip
 * anything. States are held by pointer, so a reference to one survives the vector growing when a
 * routine starts another.
 */
#include "RoutineRunner.h"

#include <algorithm>

namespace engine {

RoutineRunner::~RoutineRunner()
{
    for (auto& state : m_states) {
        if (state->root)
            state->root.destroy();
    }
}

RoutineHandle RoutineRunner::start(Routine routine, const void* owner, const void* object, double now, std::uint64_t frame, std::uint64_t fixedStep)
{
    m_fixedStep = fixedStep;
    Routine::Handle handle = routine.release();
    if (!handle)
        return {};
    auto state = std::make_unique<RoutineState>();
    state->id = m_nextId++;
    // Id 0 stands for no routine in RoutineHandle, so the counter skips it when it wraps.
    if (m_nextId == 0)
        m_nextId = 1;
    state->root = handle;
    state->leaf = handle;
    state->owner = owner;
    state->object = object;
    // This must come before the first resume, because the waits find the clocks through the
    // promise.
    handle.promise().state = state.get();
    RoutineState& ref = *state;
    m_states.push_back(std::move(state));
    RoutineHandle result { ref.id };
    resume(ref, now, frame);
    return result;
}

void RoutineRunner::resume(RoutineState& state, double now, std::uint64_t frame)
{
    state.now = now;
    state.frame = frame;
    state.fixedStep = m_fixedStep;
    // Cleared so that the old wait cannot match again; the next wait the routine reaches sets it
    // anew.
    state.wait = RoutineWait::None;
    state.running = true;
    // The leaf is the innermost nested routine, the one that actually suspended; the root may be
    // waiting for it to end.
    state.leaf.resume();
    state.running = false;
    if (state.finished || state.stopped)
        stopState(state);
}

void RoutineRunner::stopState(RoutineState& state)
{
    state.stopped = true;
    m_needsSweep = true;
    // A routine may be stopped by code it is itself running. Destroying an executing frame is
    // undefined behaviour, so the frame is left alone and resume() calls here again once control
    // is back.
    if (state.running)
        return;
    if (state.root) {
        // Destroying the root is enough: a nested routine awaited as a temporary lives in its
        // parent's frame and is destroyed with it.
        state.root.destroy();
        state.root = {};
        state.leaf = {};
    }
}

void RoutineRunner::stop(RoutineHandle handle)
{
    for (auto& state : m_states) {
        if (state->id == handle.id && !state->stopped) {
            stopState(*state);
            return;
        }
    }
}

void RoutineRunner::stopOwnedBy(const void* owner)
{
    for (auto& state : m_states) {
        if (state->owner == owner && !state->stopped)
            stopState(*state);
    }
}

void RoutineRunner::stopObject(const void* object)
{
    for (auto& state : m_states) {
        if (state->object == object && !state->stopped)
            stopState(*state);
    }
}

bool RoutineRunner::isRunning(RoutineHandle handle) const
{
    return std::any_of(m_states.begin(), m_states.end(), [&](const auto& s) { return s->id == handle.id && !s->stopped; });
}

std::size_t RoutineRunner::count() const
{
    return static_cast<std::size_t>(std::count_if(m_states.begin(), m_states.end(), [](const auto& s) { return !s->stopped; }));
}

void RoutineRunner::resumeFrame(double now, std::uint64_t frame)
{
    // Routines started during this pass are appended; their first wait was taken in this frame, so the
    // frame checks below keep them for the next one.
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        RoutineState& s = *m_states[i];
        if (s.stopped || s.running || s.waitFrame >= frame)
            continue;
        bool due = false;
        switch (s.wait) {
        case RoutineWait::Frame:
            due = true;
            break;
        case RoutineWait::Seconds:
            // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to
            // 0.9999999999999999, which still counts as reaching 1.0.
            due = now + 1e-9 >= s.resumeAt;
            break;
        case RoutineWait::Until:
            due = s.until && s.until();
            break;
        case RoutineWait::FixedStep:
        case RoutineWait::None:
            break;
        }
        if (due)
            resume(s, now, frame);
    }
    sweep();
}

void RoutineRunner::resumeFixed(double now, std::uint64_t frame, std::uint64_t fixedStep)
{
    m_fixedStep = fixedStep;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        RoutineState& s = *m_states[i];
        // A wait taken during step 7 is not met by step 7 but by step 8. Routines that end here
        // keep their entry until the next resumeFrame() sweeps.
        if (!s.stopped && !s.running && s.wait == RoutineWait::FixedStep && s.waitFixedStep < fixedStep)
            resume(s, now, frame);
    }
}

void RoutineRunner::sweep()
{
    if (!m_needsSweep)
        return;
    for (auto& state : m_states) {
        if (state->stopped && state->root && !state->running) {
            state->root.destroy();
            state->root = {};
        }
    }
    std::erase_if(m_states, [](const auto& s) { return s->stopped && !s->running; });
    m_needsSweep = false;
}

}
