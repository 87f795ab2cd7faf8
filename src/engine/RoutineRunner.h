// RoutineRunner: keeps the World's running routines and resumes them at their waits.
//
// The World calls resumeFrame() once per frame after Update and resumeFixed() after each physics step.
// A routine stopped while it runs is destroyed as soon as it next suspends, never under its own feet.
#pragma once

#include "Routine.h"

#include <memory>
#include <vector>

namespace engine {

class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    RoutineHandle start(Routine routine, const void* owner, const void* object, double now, std::uint64_t frame, std::uint64_t fixedStep);
    void stop(RoutineHandle handle);
    void stopOwnedBy(const void* owner);
    void stopObject(const void* object);
    bool isRunning(RoutineHandle handle) const;
    std::size_t count() const;

    void resumeFrame(double now, std::uint64_t frame);
    void resumeFixed(double now, std::uint64_t frame, std::uint64_t fixedStep);

private:
    void resume(RoutineState& state, double now, std::uint64_t frame);
    std::uint64_t m_fixedStep { 0 };
    void stopState(RoutineState& state);
    void sweep();

    std::vector<std::unique_ptr<RoutineState>> m_states;
    std::uint32_t m_nextId { 1 };
    bool m_needsSweep { false };
};

}
