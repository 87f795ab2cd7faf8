// Scheduler: a component's own operations called by name after a delay in game seconds.
//
// A call is due once game time reaches its time, and never in the frame that scheduled it, so a zero delay
// runs in the next frame. Calls keep running while their component is disabled and die with it. Due calls
// run in order of due time, then of scheduling.
#pragma once

#include "Handle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class Scheduler {
public:
    void schedule(Component& owner, std::string_view operation, double now, std::uint64_t frame, float delay, float repeatRate = -1);
    void cancel(const Component& owner, std::string_view operation);
    void cancelAll(const Component& owner);
    bool isScheduled(const Component& owner, std::string_view operation) const;
    bool isScheduled(const Component& owner) const;
    std::size_t count() const { return m_calls.size(); }

    void runDue(double now, std::uint64_t frame);

private:
    struct Call {
        HandleId owner;
        std::string operation;
        double due;
        float repeatRate;
        std::uint64_t frame;
        std::uint64_t sequence;
    };
    std::vector<Call> m_calls;
    std::vector<Call> m_due;
    std::uint64_t m_nextSequence { 0 };
};

}
