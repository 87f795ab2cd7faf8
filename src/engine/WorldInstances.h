// WorldInstances: the single instances of one World, one per type, found by type.
//
// What a component would otherwise keep in a static `Instance` lives here, so two Worlds in one process
// (tests, tools, a restart) each have their own and never see the other's. Reach it as
// `world.instances()`. Two kinds of entry, one table per type each:
//
//   held components   A scene object's component claims the slot for its type, usually in awake():
//                     `if (!world().instances().claim(*this)) { world().destroy(gameObject()); return; }`
//                     (the later duplicate of a kept-across-loads singleton removes itself). The slot
//                     holds a weak Ref, so `held<T>()` reads null as soon as the holder is destroyed; a
//                     holder may also `release(*this)` in onDestroy. Claiming is refused while another
//                     live component holds the slot.
//   owned services    `service<T>(args...)` makes one T the first time it is asked for and owns it; later
//                     calls return the same one (the arguments of later calls are not used). Services are
//                     destroyed with the World, after every object and in reverse order of making, so a
//                     service may hold Refs (they read null by then) but must not call objects from its
//                     destructor. For per-World state that is not a scene object, e.g. a root singleton
//                     manager of the framework.
//
// Lookups walk a short vector by type; a World holds a handful of entries.
#pragma once

#include "Handle.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class WorldInstances {
public:
    WorldInstances() = default;
    WorldInstances(const WorldInstances&) = delete;
    WorldInstances& operator=(const WorldInstances&) = delete;
    ~WorldInstances() { destroyServices(); }

    // Called by the World once its objects are gone, while its other services still stand.
    void destroyServices()
    {
        while (!m_services.empty())
            m_services.pop_back();
    }

    // The live component holding T's slot, or null.
    template<class T>
    T* held() const
    {
        for (const Held& entry : m_held) {
            if (entry.type == typeid(T))
                return static_cast<T*>(HandleTable::resolve(entry.holder));
        }
        return nullptr;
    }
    // Takes T's slot for `holder` unless another live one has it; true when `holder` holds it now.
    template<class T>
    bool claim(T& holder)
    {
        HandleId id = static_cast<const Object&>(holder).handle();
        for (Held& entry : m_held) {
            if (entry.type != typeid(T))
                continue;
            if (entry.holder != id && HandleTable::resolve(entry.holder))
                return false;
            entry.holder = id;
            return true;
        }
        m_held.push_back({ typeid(T), id });
        return true;
    }
    // Frees T's slot if `holder` has it.
    template<class T>
    void release(const T& holder)
    {
        std::erase_if(m_held, [&](const Held& entry) {
            return entry.type == typeid(T) && entry.holder == static_cast<const Object&>(holder).handle();
        });
    }

    // The World's one T, made on first use.
    template<class T, class... Args>
    T& service(Args&&... args)
    {
        if (T* existing = findService<T>())
            return *existing;
        auto made = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *made;
        m_services.push_back({ typeid(T), std::move(made) });
        return result;
    }
    // The World's T if one was made, else null.
    template<class T>
    T* findService() const
    {
        for (const Service& entry : m_services) {
            if (entry.type == typeid(T))
                return static_cast<T*>(entry.object.get());
        }
        return nullptr;
    }

private:
    struct Held {
        std::type_index type;
        HandleId holder;
    };
    struct Service {
        std::type_index type;
        // shared_ptr<void> keeps the right destructor for any T.
        std::shared_ptr<void> object;
    };
    std::vector<Held> m_held;
    std::vector<Service> m_services;
};

}
