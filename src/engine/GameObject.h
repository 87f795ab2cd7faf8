// GameObject: a named node of a scene, holding a Transform and components.
//
// Objects are made and owned by the World; code keeps Ref<GameObject> to them. The active flag is the
// object's own; activeInHierarchy also needs every ancestor active, and only then do its components run.
// Destroy is deferred to the end of the frame, but an object being destroyed is already skipped by finds.
#pragma once

#include "Component.h"
#include "Handle.h"
#include "Links.h"
#include "Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A declaration is enough because the header holds only a reference; the methods that call into
// the World are defined in GameObject.cpp.
class World;

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
}

// Name, activity and components change through the World, while tag and layer are plain fields set
// here.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return m_world; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);
    bool isDestroying() const { return m_destroying; }

    // Builds the component, fills in its links, class key and callbacks, and only then attaches
    // it, so the World receives it fully described. The caller gets a plain reference; the object
    // keeps ownership.
    template<class T, class... Args>
    T& addComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // For a T without links this branch is not compiled at all, so such a type needs none of
        // the link support.
        if constexpr (DeclaresLinks<T>) {
            LinkAccess::applyDefaults(ref);
            ref.m_linkTable = LinkTable::of<T>();
        }
        Component& base = ref;
        // Each T has its own key object, so its address identifies the class.
        base.m_class = &detail::componentClassKey<T>;
        base.m_callbacks = callbacksOf<T>();
        // Moving the unique_ptr leaves the component at the same address, so ref still refers to
        // it.
        attach(std::move(component));
        return ref;
    }

    // Returns the first match in the order of m_components, or null. Components being destroyed
    // are passed over even though they are still in the list.
    template<class T>
    T* getComponent() const
    {
        for (const auto& c : m_components) {
            if (auto* typed = componentAs<T>(c.get()); typed && !c->isDestroying())
                return typed;
        }
        return nullptr;
    }
    template<class T>
    std::vector<T*> getComponents() const
    {
        std::vector<T*> result;
        for (const auto& c : m_components) {
            if (auto* typed = componentAs<T>(c.get()); typed && !c->isDestroying())
                result.push_back(typed);
        }
        return result;
    }
    // Depth first from this object; inactive objects only when asked for.
    template<class T>
    T* getComponentInChildren(bool includeInactive = false) const
    {
        // Stopping at an inactive object loses no active one below it, since activeInHierarchy
        // needs every ancestor active.
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (T* own = getComponent<T>())
            return own;
        for (Transform* child : m_transform.children()) {
            if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    template<class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        collectInChildren(result, includeInactive);
        return result;
    }
    // Starts at this object and climbs to the root. Activity is not considered, so a component on
    // an inactive ancestor is found too.
    template<class T>
    T* getComponentInParent() const
    {
        for (const Transform* t = &m_transform; t; t = t->parent()) {
            if (T* found = t->gameObject().getComponent<T>())
                return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    // The storage slots and the hierarchy, destroying and load flags have no setter in this class;
    // they are left to its friends.
    friend class World;
    friend class Component;

    void attach(std::unique_ptr<Component> component);
    // One vector is passed down the whole tree, so an object's own components come before those of
    // its children, and the children follow in their order.
    template<class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        for (const auto& c : m_components) {
            if (auto* typed = componentAs<T>(c.get()); typed && !c->isDestroying())
                out.push_back(typed);
        }
        for (Transform* child : m_transform.children())
            child->gameObject().collectInChildren(out, includeInactive);
    }

    World& m_world;
    // Constructed with a reference to this object before the name and components exist, so its
    // constructor must not use them.
    Transform m_transform;
    std::string m_name;
    std::string m_tag { "Untagged" };
    // Declared after the transform and the name, hence destroyed before them: a component's
    // destructor still finds both in place.
    std::vector<std::unique_ptr<Component>> m_components;
    std::size_t m_storageIndex { 0 };
    std::size_t m_nameSlot { 0 }; // its place in the World's list of objects of its name
    int m_layer { Layers::Default };
    bool m_activeSelf { true };
    // Starts false although m_activeSelf starts true, so a new object does not count as active
    // until this is set.
    bool m_activeInHierarchy { false };
    bool m_destroying { false };
    bool m_keepAcrossLoads { false };
};

// Defined here because it needs the complete GameObject. It follows m_object without a test, so
// the component must already belong to an object.
template<class T>
T* Component::getComponent() const
{
    return m_object->getComponent<T>();
}

}
