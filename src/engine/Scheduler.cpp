/*
 * Keeps delayed calls in m_calls; runDue() moves those whose time has come to m_due, sorts them
 * and calls each by name on its owner. Owners are held as handles and resolved just before the
 * call, so calls of a component that is gone or being destroyed are dropped. cancel() and
 * isScheduled() look in both lists, since a running operation may ask about a call that is due but
 * has not had its turn.
 */
#include "Scheduler.h"

#include "Component.h"
#include "Log.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(Component& owner, std::string_view operation, double now, std::uint64_t frame, float delay, float repeatRate)
{
    // A negative delay counts as zero. The frame is stored so that runDue() can hold the call back
    // until a later one.
    m_calls.push_back({ owner.handle(), std::string(operation), now + std::max(delay, 0.0f), repeatRate, frame, m_nextSequence++ });
}

void Scheduler::cancel(const Component& owner, std::string_view operation)
{
    std::erase_if(m_calls, [&](const Call& c) { return c.owner == owner.handle() && c.operation == operation; });
    std::erase_if(m_due, [&](const Call& c) { return c.owner == owner.handle() && c.operation == operation; });
}

void Scheduler::cancelAll(const Component& owner)
{
    std::erase_if(m_calls, [&](const Call& c) { return c.owner == owner.handle(); });
    std::erase_if(m_due, [&](const Call& c) { return c.owner == owner.handle(); });
}

bool Scheduler::isScheduled(const Component& owner, std::string_view operation) const
{
    auto match = [&](const Call& c) { return c.owner == owner.handle() && c.operation == operation; };
    return std::any_of(m_calls.begin(), m_calls.end(), match) || std::any_of(m_due.begin(), m_due.end(), match);
}

bool Scheduler::isScheduled(const Component& owner) const
{
    auto match = [&](const Call& c) { return c.owner == owner.handle(); };
    return std::any_of(m_calls.begin(), m_calls.end(), match) || std::any_of(m_due.begin(), m_due.end(), match);
}

void Scheduler::runDue(double now, std::uint64_t frame)
{
    auto isDue = [&](const Call& c) { return c.frame < frame && c.due <= now + 1e-9; };
    // Most frames have nothing due; stable_partition would take a buffer from the heap for nothing.
    if (std::none_of(m_calls.begin(), m_calls.end(), isDue))
        return;
    // Waiting calls keep their order at the front, which leaves the due ones as one block to move
    // out and erase.
    auto firstDue = std::stable_partition(m_calls.begin(), m_calls.end(), [&](const Call& c) { return !isDue(c); });
    if (firstDue == m_calls.end())
        return;
    m_due.assign(std::make_move_iterator(firstDue), std::make_move_iterator(m_calls.end()));
    m_calls.erase(firstDue, m_calls.end());
    // The sequence breaks ties, because std::sort does not preserve the order of equal elements.
    std::sort(m_due.begin(), m_due.end(), [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });

    // A call may cancel calls that are already due, so take them one at a time from the front.
    while (!m_due.empty()) {
        Call call = std::move(m_due.front());
        m_due.erase(m_due.begin());
        auto* owner = static_cast<Component*>(HandleTable::resolve(call.owner));
        if (!owner || owner->isDestroying())
            continue;
        if (call.repeatRate > 0) {
            // Counted from the due time rather than from now, so lateness does not build up: due
            // at 1.0 with a rate of 0.5 and now at 2.2, the next run is at 2.5.
            double next = call.due + call.repeatRate;
            // Repeats that fell behind (a long frame) run once, not once per missed period.
            while (next <= now)
                next += call.repeatRate;
            // Queued before the operation runs, so that the operation can cancel its own repeat.
            m_calls.push_back({ call.owner, call.operation, next, call.repeatRate, frame, m_nextSequence++ });
        }
        if (auto called = owner->callOperation(call.operation); !called)
            Log::error("Scheduled call: {0}", called.error());
    }
}

}
