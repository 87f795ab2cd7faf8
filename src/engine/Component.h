// Component: behaviour attached to a GameObject, called by the World at the points of its lifecycle.
//
// Order per component: awake (first time its object is active in a loaded scene), onEnable, start (before
// its first update, once), then update / fixedUpdate / lateUpdate while enabled, onDisable, onDestroy.
// A component names its operations with expose(); scheduled calls and UI buttons call them by that name.
// Routines belong to the component and stop with its object's deactivation or destruction.
#pragma once

#include "Handle.h"
#include "Links.h"
#include "Result.h"
#include "Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Time;
class Transform;
class World;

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
    std::vector<std::pair<std::string, std::function<void()>>> m_operations;
    std::size_t m_listIndex { static_cast<std::size_t>(-1) };
    bool m_enabled { true };
    bool m_awoken { false };
    bool m_registered { false };
    bool m_started { false };
    bool m_destroying { false };
};

}
