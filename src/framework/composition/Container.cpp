/*
 * Turns registered bindings into live objects. A request finds its binding by key, instanceOf()
 * reuses or makes the object as the scope says, and make() runs the binding's maker, which
 * resolves its own dependencies through the same path. start() must come after the bindings it is
 * to check; until it sets m_started, new objects queue for initialisation, and afterwards they are
 * initialised as they are made.
 */
#include "Container.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>

namespace framework {

Container::Binding& Container::addBinding()
{
    // Each binding has its own heap allocation, so the references builders hold stay valid while
    // the vector grows.
    m_bindings.push_back(std::make_unique<Binding>());
    return *m_bindings.back();
}

// Matches come in registration order, which is what lets resolveErased() take the earliest
// binding.
std::vector<Container::Match> Container::find(const detail::Key& key) const
{
    std::vector<Match> matches;
    for (const auto& binding : m_bindings) {
        for (const auto& contract : binding->contracts) {
            if (contract.key == key)
                matches.push_back({ binding.get(), &contract });
        }
    }
    return matches;
}

// Makes nothing and gathers all problems into one message, so a single failed start names every
// missing binding. Optional and All dependencies are absent from the requirements and cannot fail
// here.
engine::Result<void> Container::validate() const
{
    std::string problems;
    auto report = [&](const std::string& text) { problems += (problems.empty() ? "" : "; ") + text; };
    for (const auto& binding : m_bindings) {
        const std::string& bound = binding->contracts.empty() ? binding->concreteName : binding->contracts.front().name;
        if (!binding->make && binding->scope != Scope::Instance) {
            report("binding of " + bound + " names nothing to make (to<>, fromInstance or fromMethod)");
            continue;
        }
        if (binding->scope == Scope::Instance && !binding->instance)
            report("binding of " + bound + " is an empty instance");
        for (const auto& requirement : binding->requirements) {
            if (find(requirement.key).empty())
                report("missing binding for " + requirement.description + ", needed by " + binding->concreteName);
        }
    }
    if (!problems.empty())
        return engine::Error { "Container cannot start: " + problems };
    return {};
}

engine::Result<void> Container::start()
{
    if (m_started)
        return engine::Error { "Container started twice" };
    if (auto checked = validate(); !checked.ok())
        return checked;
    for (const auto& binding : m_bindings) {
        if (binding->nonLazy && binding->scope != Scope::Instance && !binding->contracts.empty()) {
            if (!instanceOf(*binding, binding->contracts.front()))
                return engine::Error { "Container cannot start: " + binding->concreteName + " could not be made" };
        }
    }
    m_started = true;
    // Objects made while initialising are initialised as they are made (m_started is set).
    auto pending = std::exchange(m_toInitialize, {});
    // The queue is in order of completion, so a dependency resolved during construction is
    // initialised before the object that asked for it.
    for (auto& [object, initialize] : pending)
        initialize(object);
    return {};
}

void Container::dispose()
{
    if (m_disposed)
        return;
    // Set first, so a disposer that calls back in, or the destructor later, finds nothing to do.
    m_disposed = true;
    // Only objects recorded by make() are disposed; transient objects and those given to
    // fromInstance() are not in this list. References are dropped after the whole loop, so earlier
    // objects still exist while later ones are disposed.
    for (auto made = m_made.rbegin(); made != m_made.rend(); ++made) {
        if (made->dispose)
            made->dispose(made->object);
    }
    m_made.clear();
    m_singles.clear();
    for (auto& binding : m_bindings)
        binding->instance.reset();
}

detail::Erased Container::make(Binding& binding)
{
    // Still set only when the maker, directly or through its dependencies, has asked for this same
    // binding again.
    if (binding.making) {
        engine::Log::error("Container: {0} needs itself to be made (a dependency cycle)", binding.concreteName);
        return nullptr;
    }
    binding.making = true;
    detail::Erased object = binding.make(*this);
    binding.making = false;
    // A transient object belongs to whoever asked for it: the container neither initialises nor
    // disposes it.
    if (!object || binding.scope == Scope::Transient)
        return object;
    // Recorded after the maker returns, so dependencies come first: if A needs B, the list reads
    // B, A and disposal runs A, then B.
    m_made.push_back({ object, binding.dispose });
    if (binding.initialize) {
        if (m_started)
            binding.initialize(object);
        else
            m_toInitialize.emplace_back(object, binding.initialize);
    }
    return object;
}

detail::Erased Container::instanceOf(Binding& binding, const Contract& contract)
{
    detail::Erased concrete;
    switch (binding.scope) {
    case Scope::Instance:
        concrete = binding.instance;
        break;
    case Scope::Cached:
        // A failed make leaves this null, so the next request tries again.
        if (!binding.instance)
            binding.instance = make(binding);
        concrete = binding.instance;
        break;
    case Scope::Unset:
    case Scope::Single: {
        // Keyed by concrete type, not by binding: two statements naming the same class share one
        // object, made by whichever is requested first. A binding with no scope set behaves the
        // same way.
        auto found = m_singles.find(binding.concrete);
        if (found != m_singles.end()) {
            concrete = found->second;
        } else {
            concrete = make(binding);
            if (concrete)
                m_singles[binding.concrete] = concrete;
        }
        break;
    }
    case Scope::Transient:
        concrete = make(binding);
        break;
    }
    if (!concrete)
        return nullptr;
    // The stored pointer is to the concrete class; the caster moves it to the requested base,
    // which may sit at a different address. The typed resolve then casts back from void to exactly
    // that type.
    return contract.caster ? contract.caster(concrete) : concrete;
}

detail::Erased Container::resolveErased(const detail::Key& key, const std::string& name, bool required)
{
    auto matches = find(key);
    if (matches.empty()) {
        if (required)
            engine::Log::error("Container: nothing is bound to {0}{1}", name, key.id.empty() ? std::string() : " with id \"" + key.id + "\"");
        return nullptr;
    }
    return instanceOf(*matches.front().binding, *matches.front().contract);
}

// An object bound under this key by several statements appears once for each; those that could not
// be made are left out.
std::vector<detail::Erased> Container::resolveAllErased(const detail::Key& key)
{
    std::vector<detail::Erased> all;
    for (auto& match : find(key)) {
        if (auto object = instanceOf(*match.binding, *match.contract))
            all.push_back(std::move(object));
    }
    return all;
}

engine::GameObject* Container::instantiatePrefab(const engine::Template& prefab)
{
    // The null result makes the prefab's maker fail too, so start() reports that the component
    // could not be made.
    if (!m_world || !prefab) {
        engine::Log::error("Container: template \"{0}\" cannot be made without a World and a builder", prefab.name);
        return nullptr;
    }
    engine::GameObject& object = m_world->instantiate(prefab);
    // Template objects live as long as the container, which lives for the whole run.
    m_world->keepAcrossLoads(object);
    return &object;
}

}
