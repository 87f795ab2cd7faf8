/*
 * Forwards a component's requests to its object and, through it, to the world's time, scheduler
 * and routines. m_object starts null, so a derived constructor can call expose() but nothing that
 * reaches the object or world. Operations sit in a list of names and functions: callOperation()
 * runs an entry at once, while the invoke methods check the name there before handing it to the
 * scheduler. An unknown name comes back as an error from a direct call but is only logged when
 * scheduling.
 */
#include "Component.h"

#include "Log.h"
#include "ProgrammerError.h"
#include "World.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const
{
    return m_object->transform();
}

World& Component::world() const
{
    return m_object->world();
}

const Time& Component::time() const
{
    return m_object->world().time();
}

const std::string& Component::name() const
{
    return m_object->name();
}

std::string Component::typeName() const
{
    std::string name = readableTypeName(typeid(*this).name());
    // The 8 characters cut are the prefix itself, so engine::Camera reads Camera.
    if (name.starts_with("engine::"))
        name.erase(0, 8);
    return name;
}

void Component::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    // Set before the world is told, so code it runs in response already sees the new state.
    m_enabled = enabled;
    world().componentEnabledChanged(*this);
}

void Component::checkOwn(const void* member) const
{
    // Casting to void gives the start of the most derived object, so the byte range covers members
    // of derived classes too. With a table size of 200, offset 199 passes and 200 stops the
    // program; without a table every member is refused.
    const auto* self = static_cast<const char*>(dynamic_cast<const void*>(this));
    const auto* at = static_cast<const char*>(member);
    if (m_linkTable == nullptr || at < self || at >= self + m_linkTable->size)
        stopWithSentence("engine: " + typeName() + " changed through own() a link or setting that is not its own; "
            "another component's are changed through that component's methods");
}

bool Component::isActiveAndEnabled() const
{
    return m_enabled && m_object->activeInHierarchy() && !m_destroying;
}

void Component::expose(std::string name, std::function<void()> operation)
{
    // A repeated name replaces its function, so names stay unique and lookups can stop at the
    // first match.
    for (auto& [existing, fn] : m_operations) {
        if (existing == name) {
            fn = std::move(operation);
            return;
        }
    }
    m_operations.emplace_back(std::move(name), std::move(operation));
}

bool Component::hasOperation(std::string_view operation) const
{
    return std::any_of(m_operations.begin(), m_operations.end(), [&](const auto& op) { return op.first == operation; });
}

Result<void> Component::callOperation(std::string_view operation)
{
    for (auto& [existing, fn] : m_operations) {
        if (existing == operation) {
            // Copy first: the operation may expose() again and move the vector.
            auto call = fn;
            call();
            return {};
        }
    }
    return Error { format("{0} on \"{1}\" has no operation named \"{2}\"", typeName(), name(), operation) };
}

void Component::invoke(std::string_view operation, float delay)
{
    if (!hasOperation(operation)) {
        Log::error("{0} on \"{1}\" cannot schedule \"{2}\": no such operation", typeName(), name(), operation);
        return;
    }
    const Time& t = time();
    world().scheduler().schedule(*this, operation, t.time(), t.frameCount(), delay);
}

void Component::invokeRepeating(std::string_view operation, float delay, float repeatRate)
{
    if (!hasOperation(operation)) {
        Log::error("{0} on \"{1}\" cannot schedule \"{2}\": no such operation", typeName(), name(), operation);
        return;
    }
    const Time& t = time();
    // A rate of zero or below is passed as -1, so the scheduler never gets a zero interval.
    world().scheduler().schedule(*this, operation, t.time(), t.frameCount(), delay, repeatRate > 0 ? repeatRate : -1);
}

void Component::cancelInvoke(std::string_view operation)
{
    world().scheduler().cancel(*this, operation);
}

void Component::cancelInvoke()
{
    world().scheduler().cancelAll(*this);
}

bool Component::isInvoking(std::string_view operation) const
{
    return world().scheduler().isScheduled(*this, operation);
}

bool Component::isInvoking() const
{
    return world().scheduler().isScheduled(*this);
}

RoutineHandle Component::startRoutine(Routine routine)
{
    // Only the object's activity counts here: a disabled component on an active object may still
    // start routines.
    if (!m_object->activeInHierarchy() || m_destroying) {
        Log::warning("{0} on \"{1}\" cannot start a routine while its object is inactive", typeName(), name());
        return {};
    }
    return world().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle)
{
    world().routines().stop(handle);
}

void Component::stopAllRoutines()
{
    world().routines().stopOwnedBy(this);
}

}
