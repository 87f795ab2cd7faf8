// Handle, Ref<T>: generational weak references to engine objects, each tied to the World that made it.
//
// Every World owns one HandleTable. A GameObject takes a slot in its World's table when it is made, a
// Component when it is added to an object. A HandleId names the table (a number never reused in the
// process), the slot and the slot's generation; once the object is destroyed the slot's generation moves
// on, so a Ref reads as null instead of dangling, and a Ref into a World that is gone reads as null too.
//
// How a Ref may be used:
//   get(), bool      a destroyed object reads as null: the runtime's contract, test the Ref and go on.
//   ->, *            on a Ref that reads null, a programmer error: stops the program with a sentence
//                    saying what was wrong (empty, object destroyed, World gone), in every build type.
//   foreign          while a World runs its code (HandleTable::Running: its frame, builds, loads,
//                    lifecycle calls, shutdown), any use of a Ref to an object of another live World stops
//                    the program with a sentence: two Worlds never see each other's objects.
// Outside any running World a Ref resolves in its own World, so a test or tool may hold Refs into two
// Worlds and look at them between frames.
//
// The list of live tables is process-wide (guarded, so Worlds may be made and destroyed on several threads);
// the running and most recent table are the thread's own. A World and its objects are touched from one
// thread at a time, but two Worlds may run on two threads at once (a level's proof on a worker while the
// game plays): each thread's Refs resolve in the World that thread runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Object;

struct HandleId {
    std::uint32_t index { 0 };
    // 0 means "never valid": an empty id.
    std::uint32_t generation { 0 };
    // The number of the World (and its table) the object belongs to.
    std::uint32_t world { 0 };
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
public:
    HandleTable();
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    std::uint32_t id() const { return m_id; }
    HandleId acquire(Object& object);
    void release(HandleId id);
    std::size_t liveCount() const { return m_live; }
    // This table's object, or null when it was destroyed or the id is another table's.
    Object* find(HandleId id) const
    {
        if (id.world != m_id || id.index >= m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    // Resolves an id in its own table: null when empty, destroyed or its World is gone; stops the program
    // when the id is another live World's while a World runs.
    static Object* resolve(HandleId id)
    {
        if (id.generation == 0)
            return nullptr;
        // While a World runs, s_recent is that World's table, so its own ids never take the slow path.
        const HandleTable* table = s_recent;
        if (table == nullptr || table->m_id != id.world)
            table = lookUp(id);
        return table ? table->find(id) : nullptr;
    }
    // The stop for a Ref that reads null where an object is needed; says which of the three it was.
    [[noreturn]] static void stopUnusable(HandleId id, const char* typeName);

    // Marks the World whose code runs for the scope's lifetime; scopes nest (one World's callback may
    // run another World, as a test harness or a tool does).
    class Running {
    public:
        explicit Running(const HandleTable& table);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        const HandleTable* m_previous;
    };
    static const HandleTable* running() { return s_running; }

private:
    struct Slot {
        Object* object { nullptr };
        std::uint32_t generation { 1 };
    };
    static const HandleTable* lookUp(HandleId id);
    static const HandleTable* live(std::uint32_t id);

    inline static thread_local const HandleTable* s_recent { nullptr };
    inline static thread_local const HandleTable* s_running { nullptr };

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::size_t m_live { 0 };
    std::uint32_t m_id;
};

// Base of everything a Ref can point at. An Object has an empty handle until it joins a World's table.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();
    HandleId handle() const { return m_handle; }

protected:
    explicit Object(HandleTable& table) { join(table); }

private:
    friend class World;
    void join(HandleTable& table)
    {
        m_table = &table;
        m_handle = table.acquire(*this);
    }

    HandleId m_handle;
    HandleTable* m_table { nullptr };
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
    T* operator->() const { return &use(); }
    T& operator*() const { return use(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return m_id == other.m_id; }
    bool operator==(const T* object) const { return get() == object; }
    HandleId id() const { return m_id; }
    void reset() { m_id = {}; }

private:
    T& use() const
    {
        Object* object = HandleTable::resolve(m_id);
        if (object == nullptr) [[unlikely]]
            HandleTable::stopUnusable(m_id, typeid(T).name());
        return *static_cast<T*>(object);
    }

    HandleId m_id;
};

}
