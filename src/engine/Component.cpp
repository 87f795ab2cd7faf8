/*
 * Forwards a component's requests to its object and that object's world, and keeps the table of
 * named operations through which delayed calls and buttons reach it. A name must be exposed before
 * it is called or scheduled. Nearly everything here goes through m_object, which is null until the
 * component is attached, so a constructor may expose operations but not schedule them or start
 * routines.
 */
#include "Component.h"

#include "Log.h"
#include "World.h"

#include <algorithm>
#include <cxxabi.h>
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
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (name.starts_with("engine::"))
        name.erase(0, 8);
    return name;
}

void Component::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    // The flag changes before the World is told, so enabled() already gives the new value while
    // the World handles the change. Setting the same value again returns above and tells it
    // nothing.
    m_enabled = enabled;
    world().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const
{
    return m_enabled && m_object->activeInHierarchy() && !m_destroying;
}

// Exposing a name again replaces its function in place. Names therefore stay unique, and the first
// match in callOperation is the only one.
void Component::expose(std::string name, std::function<void()> operation)
{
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
    // The name is checked when scheduling, so a misspelt one is logged at the call that made it.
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
    // A rate of zero or below is passed as -1, so the scheduler gets one value for all of them.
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
    // Only the object's state and destruction are checked, not enabled(): a disabled component on
    // an active object can still start routines.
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
