// Component: behaviour attached to a GameObject, called by the World at the points of its lifecycle.
//
// Order per component: awake (first time its object is active in a loaded scene), onEnable, start (before
// its first update, once), then update / fixedUpdate / lateUpdate while enabled, onDisable, onDestroy.
// A component names its operations with expose(); scheduled calls and UI buttons call them by that name.
// Routines belong to the component and stop with its object's deactivation or destruction.
//
// Each component records the class it was made as (GameObject::addComponent knows it) and which of the
// per-frame and trigger callbacks that class overrides, so that componentAs<T>() answers without
// dynamic_cast's walk of the class tree when T is a final class (every game component is), and the World and
// the trigger pass skip calls to callbacks a class left empty. A callback the class's own code cannot name
// from outside (a private override, an overloaded name) counts as overridden: a call is never skipped on a
// guess.
#pragma once

#include "Handle.h"
#include "Links.h"
#include "Result.h"
#include "Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Component;
class GameObject;
class Time;
class Transform;
class World;

// The callbacks a component class may leave as the empty ones of Component, one bit each.
namespace Callbacks {
inline constexpr std::uint8_t FixedUpdate = 1 << 0;
inline constexpr std::uint8_t Update = 1 << 1;
inline constexpr std::uint8_t LateUpdate = 1 << 2;
inline constexpr std::uint8_t TriggerEnter = 1 << 3;
inline constexpr std::uint8_t TriggerStay = 1 << 4;
inline constexpr std::uint8_t TriggerExit = 1 << 5;
inline constexpr std::uint8_t All = 0x3f;
}

namespace detail {
    // One address per component class: the key a component keeps of the class it was made as.
    template<class T>
    inline constexpr char componentClassKey = 0;
}

// The callbacks class T overrides, as far as can be told from outside it: naming a member through T gives a
// pointer of Component's own type exactly when neither T nor a class between them overrode it.
template<class T>
constexpr std::uint8_t callbacksOf()
{
    std::uint8_t set = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>; })
        set |= Callbacks::FixedUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::update), void (Component::*)()>; })
        set |= Callbacks::Update;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>; })
        set |= Callbacks::LateUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>; })
        set |= Callbacks::TriggerEnter;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)>; })
        set |= Callbacks::TriggerStay;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>; })
        set |= Callbacks::TriggerExit;
    return set;
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_object; }
    Transform& transform() const;
    World& world() const;
    const Time& time() const;
    const std::string& name() const;
    std::string typeName() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroying() const { return m_destroying; }
    // Its start() has run.
    bool started() const { return m_started; }
    // The key of the class it was made as (detail::componentClassKey), null for one made outside addComponent.
    const void* classKey() const { return m_class; }
    // Whether its class overrides any of the given Callbacks bits.
    bool overrides(std::uint8_t callbacks) const { return (m_callbacks & callbacks) != 0; }

    template<class T>
    T* getComponent() const;

    // The links and settings the component declares (Links.h); null for a component without a table.
    const LinkTable* linkTable() const { return m_linkTable; }

    // Operations by name.
    bool hasOperation(std::string_view name) const;
    // An error naming the component and the operation when it has no operation of that name.
    Result<void> callOperation(std::string_view name);
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float repeatRate);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    bool isInvoking() const;

    // Starting on an inactive object logs a warning and returns an empty handle.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Engine callbacks. Public so that the World and the physics and input passes can call them.
    virtual void awake() { }
    virtual void onEnable() { }
    virtual void start() { }
    virtual void update() { }
    virtual void fixedUpdate() { }
    virtual void lateUpdate() { }
    virtual void onDisable() { }
    virtual void onDestroy() { }
    virtual void onPointerDown() { }
    virtual void onPointerUp() { }
    virtual void onTriggerEnter(Collider&) { }
    virtual void onTriggerStay(Collider&) { }
    virtual void onTriggerExit(Collider&) { }
    virtual void onApplicationPause(bool) { }
    virtual void onApplicationFocus(bool) { }
    virtual void onApplicationQuit() { }

protected:
    // The component's own link, list or setting, to change as its state (a countdown from the scene's
    // length, a link found again). Stops the program with a sentence when the member is another's.
    template<class T>
    T& own(Setting<T>& setting)
    {
        checkOwn(&setting);
        return LinkAccess::value(setting);
    }
    template<class T>
    Ref<T>& own(Link<T>& link)
    {
        checkOwn(&link);
        return LinkAccess::ref(link);
    }
    template<class T>
    std::vector<Ref<T>>& own(LinkList<T>& list)
    {
        checkOwn(&list);
        return LinkAccess::refs(list);
    }

    void expose(std::string name, std::function<void()> operation);
    template<class Self>
    void expose(std::string name, void (Self::*operation)())
    {
        expose(std::move(name), [this, operation] { (static_cast<Self*>(this)->*operation)(); });
    }

private:
    friend class World;
    friend class GameObject;

    void checkOwn(const void* member) const;

    GameObject* m_object { nullptr };
    const LinkTable* m_linkTable { nullptr };
    const void* m_class { nullptr };
    std::vector<std::pair<std::string, std::function<void()>>> m_operations;
    std::size_t m_listIndex { static_cast<std::size_t>(-1) };
    bool m_enabled { true };
    bool m_awoken { false };
    bool m_registered { false };
    bool m_started { false };
    bool m_destroying { false };
    std::uint8_t m_callbacks { Callbacks::All };
};

// The component as a T, or null: what dynamic_cast<T*> answers. For a final class T only the made-as key is
// compared, as nothing derives from T; other classes (Collider, interfaces) take dynamic_cast.
template<class T>
T* componentAs(Component* component)
{
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_final_v<Plain> && std::is_base_of_v<Component, Plain>)
        return component && component->classKey() == &detail::componentClassKey<Plain> ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}

template<class T>
const T* componentAs(const Component* component)
{
    return componentAs<const T>(const_cast<Component*>(component));
}

}
