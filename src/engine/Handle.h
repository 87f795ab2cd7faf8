// Handle, Ref<T>: generational weak references to engine objects.
//
// Every GameObject and Component takes a slot in one handle table when it is made. A Ref<T> keeps the slot index
// and the generation it saw; once the object is destroyed the slot's generation moves on, so the Ref reads as null
// instead of dangling. The table is process-wide because objects are only ever touched from the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

struct HandleId {
    std::uint32_t index { 0 };
    std::uint32_t generation { 0 };
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
public:
    static HandleId acquire(Object* object);
    static void release(HandleId id);
    static Object* resolve(HandleId id)
    {
        auto& slots = table().m_slots;
        if (id.generation == 0 || id.index >= slots.size())
            return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static std::size_t liveCount();

private:
    struct Slot {
        Object* object { nullptr };
        std::uint32_t generation { 1 };
    };
    static HandleTable& table();
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live { 0 };
};

// Base of everything a Ref can point at.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    HandleId handle() const { return m_handle; }

private:
    HandleId m_handle;
};

template<class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(T* object)
        : m_id(object ? static_cast<const Object*>(object)->handle() : HandleId {})
    {
    }
    Ref(T& object)
        : m_id(static_cast<const Object&>(object).handle())
    {
    }
    template<class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other)
        : m_id(other.id())
    {
    }

    T* get() const { return static_cast<T*>(HandleTable::resolve(m_id)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return m_id == other.m_id; }
    bool operator==(const T* object) const { return get() == object; }
    HandleId id() const { return m_id; }
    void reset() { m_id = {}; }

private:
    HandleId m_id;
};

}
