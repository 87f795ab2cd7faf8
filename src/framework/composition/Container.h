// Container: the typed dependency-injection container the framework's services are composed with.
//
// Installers register bindings; start() checks that every required dependency has a binding (the error names
// the missing type, its id and who needs it), makes the non-lazy objects, and initialises every object made
// so far in the order it was made; dispose() (or the destructor) disposes them in reverse order.
//
// Scopes, as the framework uses them:
//   asSingle()    one object for the whole container, shared by every binding of that concrete type;
//   asCached()    one object for this binding statement;
//   asTransient() a new object for every request (what a factory binding's product is);
//   nonLazy()     made at start() instead of on first request;
//   withId(id)    reached only by injection points naming that id;
//   bindInterfacesAndSelfTo<C>() registers C under itself and under every type listed in C::Interfaces.
// Sources: to<C>() (constructed with the arguments C::Inject lists, or by default), fromInstance(object),
// fromMethod(make), and bindPrefab<C>(template) for a live scene object made from a component template.
//
// A class states its needs once (see Inject.h), so the container knows every edge of the graph before it
// makes anything: nothing is looked up by name at run time and a missing binding is caught at start.
// Cycles are refused with an error naming the type. One thread.
#pragma once

#include "Inject.h"
#include "Lifecycle.h"

#include "framework/utils/TypeName.h"

#include "engine/GameObject.h"
#include "engine/Result.h"
#include "engine/Template.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace framework {

class Container;

namespace detail {

struct Key {
    std::type_index type;
    std::string id;
    // Written out (not <=>): the browser build's C++ library has no three-way comparison of these members.
    bool operator<(const Key& other) const { return std::tie(type, id) < std::tie(other.type, other.id); }
    bool operator==(const Key&) const = default;
};

// What one argument of an Inject list needs and how the container fills it.
template<class D>
struct Dependency {
    using Arg = std::shared_ptr<D>;
    static constexpr bool required = true;
    static Key key() { return { typeid(D), {} }; }
    static std::string describe() { return typeName<D>(); }
    static Arg get(Container& c);
};
template<class T>
struct Dependency<Optional<T>> {
    using Arg = std::shared_ptr<T>;
    static constexpr bool required = false;
    static Key key() { return { typeid(T), {} }; }
    static std::string describe() { return typeName<T>(); }
    static Arg get(Container& c);
};
template<class T, FixedString Id>
struct Dependency<WithId<T, Id>> {
    using Arg = std::shared_ptr<T>;
    static constexpr bool required = true;
    static Key key() { return { typeid(T), std::string(Id.view()) }; }
    static std::string describe() { return typeName<T>() + " with id \"" + std::string(Id.view()) + "\""; }
    static Arg get(Container& c);
};
template<class T, FixedString Id>
struct Dependency<OptionalWithId<T, Id>> {
    using Arg = std::shared_ptr<T>;
    static constexpr bool required = false;
    static Key key() { return { typeid(T), std::string(Id.view()) }; }
    static std::string describe() { return typeName<T>() + " with id \"" + std::string(Id.view()) + "\""; }
    static Arg get(Container& c);
};
template<class T>
struct Dependency<All<T>> {
    using Arg = std::vector<std::shared_ptr<T>>;
    static constexpr bool required = false;
    static Key key() { return { typeid(T), {} }; }
    static std::string describe() { return "every " + typeName<T>(); }
    static Arg get(Container& c);
};

struct Requirement {
    Key key;
    std::string description;
};

template<class C>
concept HasInject = requires { typename C::Inject; };
template<class C>
concept HasInterfaces = requires { typename C::Interfaces; };

template<class... Ds>
std::vector<Requirement> requirementsOf(Inject<Ds...>)
{
    std::vector<Requirement> out;
    ((Dependency<Ds>::required ? out.push_back({ Dependency<Ds>::key(), Dependency<Ds>::describe() }) : void()), ...);
    return out;
}

template<class C>
std::vector<Requirement> requirementsOf()
{
    if constexpr (HasInject<C>)
        return requirementsOf(typename C::Inject {});
    else
        return {};
}

template<class... Ds>
auto argumentsOf(Container& c, Inject<Ds...>)
{
    // Braced initialisation evaluates left to right: dependencies are made in the listed order.
    return std::tuple<typename Dependency<Ds>::Arg...> { Dependency<Ds>::get(c)... };
}

template<class C>
std::shared_ptr<C> construct(Container& c)
{
    if constexpr (HasInject<C>)
        return std::apply([](auto&&... args) { return std::make_shared<C>(std::move(args)...); }, argumentsOf(c, typename C::Inject {}));
    else
        return std::make_shared<C>();
}

template<class C>
void injectInto(Container& c, C& object)
{
    if constexpr (HasInject<C>)
        std::apply([&](auto&&... args) { object.inject(std::move(args)...); }, argumentsOf(c, typename C::Inject {}));
}

using Erased = std::shared_ptr<void>;
using Caster = Erased (*)(const Erased&);

template<class C, class I>
Erased upcast(const Erased& concrete)
{
    return std::static_pointer_cast<I>(std::static_pointer_cast<C>(concrete));
}

template<class C>
void (*initializerOf())(const Erased&)
{
    if constexpr (std::is_base_of_v<IInitializable, C>)
        return [](const Erased& p) { static_cast<IInitializable&>(*std::static_pointer_cast<C>(p)).initialize(); };
    else
        return nullptr;
}

template<class C>
void (*disposerOf())(const Erased&)
{
    if constexpr (std::is_base_of_v<IDisposable, C>)
        return [](const Erased& p) { static_cast<IDisposable&>(*std::static_pointer_cast<C>(p)).dispose(); };
    else
        return nullptr;
}

}

enum class Scope { Unset, Single, Cached, Transient, Instance };

class Container {
public:
    struct Contract {
        detail::Key key;
        std::string name;
        detail::Caster caster { nullptr };
    };
    struct Binding {
        std::vector<Contract> contracts;
        std::type_index concrete { typeid(void) };
        std::string concreteName;
        Scope scope { Scope::Unset };
        bool nonLazy { false };
        std::function<detail::Erased(Container&)> make;
        std::vector<detail::Requirement> requirements;
        void (*initialize)(const detail::Erased&) { nullptr };
        void (*dispose)(const detail::Erased&) { nullptr };
        detail::Erased instance;
        bool making { false };
    };

    template<class Contract>
    class Builder;

    explicit Container(engine::World* world = nullptr)
        : m_world(world)
    {
    }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container() { dispose(); }

    engine::World* world() const { return m_world; }

    template<class T>
    Builder<T> bind();
    template<class C>
    Builder<C> bindInterfacesAndSelfTo();
    // A live object made from the template at start; the component C on it is bound with its interfaces.
    template<class C>
    Builder<C> bindPrefab(engine::Template prefab);

    engine::Result<void> start();
    void dispose();
    bool started() const { return m_started; }

    template<class T>
    std::shared_ptr<T> resolve(std::string_view id = {});
    template<class T>
    std::shared_ptr<T> tryResolve(std::string_view id = {});
    template<class T>
    std::vector<std::shared_ptr<T>> resolveAll(std::string_view id = {});
    template<class T>
    bool hasBinding(std::string_view id = {}) const { return !find({ typeid(T), std::string(id) }).empty(); }

    std::size_t bindingCount() const { return m_bindings.size(); }
    // Objects made so far that the container owns (single, cached, instances and prefabs).
    std::size_t ownedCount() const { return m_made.size(); }

private:
    struct Made {
        detail::Erased object;
        void (*dispose)(const detail::Erased&);
    };
    struct Match {
        Binding* binding;
        const Contract* contract;
    };

    Binding& addBinding();
    std::vector<Match> find(const detail::Key& key) const;
    detail::Erased instanceOf(Binding& binding, const Contract& contract);
    detail::Erased make(Binding& binding);
    detail::Erased resolveErased(const detail::Key& key, const std::string& name, bool required);
    std::vector<detail::Erased> resolveAllErased(const detail::Key& key);
    engine::Result<void> validate() const;
    engine::GameObject* instantiatePrefab(const engine::Template& prefab);

    engine::World* m_world;
    std::vector<std::unique_ptr<Binding>> m_bindings;
    std::map<std::type_index, detail::Erased> m_singles;
    std::vector<Made> m_made;
    std::vector<std::pair<detail::Erased, void (*)(const detail::Erased&)>> m_toInitialize;
    bool m_started { false };
    bool m_disposed { false };
};

template<class Bound>
class Container::Builder {
public:
    Builder(Container& container, Binding& binding)
        : m_container(container)
        , m_binding(binding)
    {
    }

    template<class C>
    Builder& to()
    {
        static_assert(std::is_base_of_v<Bound, C> || std::is_same_v<Bound, C>, "to<C>(): C must be the bound type or derive from it");
        concrete<C>();
        m_binding.make = [](Container& c) { return std::static_pointer_cast<void>(detail::construct<C>(c)); };
        m_binding.requirements = detail::requirementsOf<C>();
        return *this;
    }
    template<class C>
    Builder& fromInstance(std::shared_ptr<C> object)
    {
        concrete<C>();
        m_binding.scope = Scope::Instance;
        m_binding.instance = std::static_pointer_cast<void>(std::move(object));
        return *this;
    }
    // make(container) builds the object; needs<...>() lists what it resolves, for the start check.
    template<class C>
    Builder& fromMethod(std::function<std::shared_ptr<C>(Container&)> make)
    {
        concrete<C>();
        m_binding.make = [make = std::move(make)](Container& c) { return std::static_pointer_cast<void>(make(c)); };
        return *this;
    }
    template<class... Ds>
    Builder& needs()
    {
        auto more = detail::requirementsOf(Inject<Ds...> {});
        m_binding.requirements.insert(m_binding.requirements.end(), more.begin(), more.end());
        return *this;
    }
    Builder& asSingle() { return scope(Scope::Single); }
    Builder& asCached() { return scope(Scope::Cached); }
    Builder& asTransient() { return scope(Scope::Transient); }
    Builder& nonLazy()
    {
        m_binding.nonLazy = true;
        return *this;
    }
    Builder& withId(std::string id)
    {
        m_id = std::move(id);
        for (auto& contract : m_binding.contracts)
            contract.key.id = m_id;
        return *this;
    }

private:
    friend class Container;
    Builder& scope(Scope scope)
    {
        if (m_binding.scope != Scope::Instance)
            m_binding.scope = scope;
        return *this;
    }
    template<class C>
    void concrete()
    {
        m_binding.concrete = typeid(C);
        m_binding.concreteName = typeName<C>();
        m_binding.initialize = detail::initializerOf<C>();
        m_binding.dispose = detail::disposerOf<C>();
        m_binding.contracts.clear();
        addContract<C, Bound>();
        if (m_interfacesAndSelf) {
            if constexpr (!std::is_same_v<C, Bound>)
                addContract<C, C>();
            if constexpr (detail::HasInterfaces<C>)
                addInterfaces<C>(typename C::Interfaces {});
        }
    }
    template<class C, class I>
    void addContract()
    {
        m_binding.contracts.push_back({ { typeid(I), m_id }, typeName<I>(), &detail::upcast<C, I> });
    }
    template<class C, class... Is>
    void addInterfaces(framework::Interfaces<Is...>)
    {
        (addContract<C, Is>(), ...);
    }

    Container& m_container;
    Binding& m_binding;
    std::string m_id;
    bool m_interfacesAndSelf { false };
};

template<class T>
Container::Builder<T> Container::bind()
{
    Binding& binding = addBinding();
    binding.contracts.push_back({ { typeid(T), {} }, typeName<T>(), nullptr });
    return Builder<T>(*this, binding);
}

template<class C>
Container::Builder<C> Container::bindInterfacesAndSelfTo()
{
    Builder<C> builder(*this, addBinding());
    builder.m_interfacesAndSelf = true;
    builder.template to<C>();
    return builder;
}

template<class C>
Container::Builder<C> Container::bindPrefab(engine::Template prefab)
{
    Builder<C> builder(*this, addBinding());
    builder.m_interfacesAndSelf = true;
    builder.template concrete<C>();
    builder.m_binding.requirements = detail::requirementsOf<C>();
    builder.m_binding.make = [prefab = std::move(prefab)](Container& c) -> detail::Erased {
        engine::GameObject* object = c.instantiatePrefab(prefab);
        C* component = object ? object->template getComponentInChildren<C>(true) : nullptr;
        if (!component)
            return nullptr;
        detail::injectInto(c, *component);
        // The World owns the component; the container only points at it.
        return std::shared_ptr<void>(std::shared_ptr<C>(), component);
    };
    builder.asSingle().nonLazy();
    return builder;
}

template<class T>
std::shared_ptr<T> Container::resolve(std::string_view id)
{
    return std::static_pointer_cast<T>(resolveErased({ typeid(T), std::string(id) }, typeName<T>(), true));
}

template<class T>
std::shared_ptr<T> Container::tryResolve(std::string_view id)
{
    return std::static_pointer_cast<T>(resolveErased({ typeid(T), std::string(id) }, typeName<T>(), false));
}

template<class T>
std::vector<std::shared_ptr<T>> Container::resolveAll(std::string_view id)
{
    std::vector<std::shared_ptr<T>> out;
    for (auto& erased : resolveAllErased({ typeid(T), std::string(id) }))
        out.push_back(std::static_pointer_cast<T>(erased));
    return out;
}

namespace detail {

template<class D>
typename Dependency<D>::Arg Dependency<D>::get(Container& c) { return c.resolve<D>(); }
template<class T>
typename Dependency<Optional<T>>::Arg Dependency<Optional<T>>::get(Container& c) { return c.tryResolve<T>(); }
template<class T, FixedString Id>
typename Dependency<WithId<T, Id>>::Arg Dependency<WithId<T, Id>>::get(Container& c) { return c.resolve<T>(Id.view()); }
template<class T, FixedString Id>
typename Dependency<OptionalWithId<T, Id>>::Arg Dependency<OptionalWithId<T, Id>>::get(Container& c) { return c.tryResolve<T>(Id.view()); }
template<class T>
typename Dependency<All<T>>::Arg Dependency<All<T>>::get(Container& c) { return c.resolveAll<T>(); }

}

// A shared pointer to something another owner keeps alive (the World, a service), for fromInstance.
template<class T>
std::shared_ptr<T> borrowed(T& object)
{
    return std::shared_ptr<T>(std::shared_ptr<T>(), &object);
}

}
