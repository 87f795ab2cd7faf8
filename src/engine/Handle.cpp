/*
 * Gives objects handles made of a slot index, a generation and a table id, and finds the table an
 * id belongs to. Releasing a handle raises its slot's generation, so old copies stop matching when
 * the slot is used again. A process-wide list under a lock records the live tables, while
 * s_running and s_recent track the table in use. Running sets both for a scope.
 */
#include "Handle.h"

#include "ProgrammerError.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace engine {

namespace {

// Live tables, in order of making; a handful at most (one per World alive in the process). Worlds on other
// threads come and go while one is looked up, so every use holds the lock.
std::vector<const HandleTable*>& liveTables()
{
    // Built on first use, so a table made during static initialisation finds the list ready.
    static std::vector<const HandleTable*> tables;
    return tables;
}

std::mutex& liveTablesLock()
{
    static std::mutex lock;
    return lock;
}

std::uint32_t nextTableId()
{
    static std::atomic<std::uint32_t> last { 0 };
    // The first id is 1, so 0 names no table.
    return ++last;
}

}

HandleTable::HandleTable()
    : m_id(nextTableId())
{
    std::lock_guard hold(liveTablesLock());
    liveTables().push_back(this);
}

HandleTable::~HandleTable()
{
    {
        std::lock_guard hold(liveTablesLock());
        std::erase(liveTables(), this);
    }
    // Neither pointer may outlive the table. s_recent falls back to the running table, and if that
    // is this one too, both end up null.
    if (s_recent == this)
        s_recent = s_running;
    if (s_running == this)
        s_running = s_recent = nullptr;
}

// Reuses the slot freed last before growing. If slot 3 was released at generation 4, the next
// object gets index 3 with generation 5, and a handle still holding 4 matches nothing.
HandleId HandleTable::acquire(Object& object)
{
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.push_back({});
    }
    m_slots[index].object = &object;
    ++m_live;
    return { index, m_slots[index].generation, m_id };
}

void HandleTable::release(HandleId id)
{
    // A handle from another table, or one already released, is ignored, so a slot cannot enter the
    // free list twice for one object.
    if (id.world != m_id || id.index >= m_slots.size() || m_slots[id.index].generation != id.generation)
        return;
    Slot& slot = m_slots[id.index];
    slot.object = nullptr;
    // Generation 0 marks "never valid", so skip it on wrap-around.
    if (++slot.generation == 0)
        slot.generation = 1;
    m_free.push_back(id.index);
    --m_live;
}

const HandleTable* HandleTable::live(std::uint32_t id)
{
    std::lock_guard hold(liveTablesLock());
    for (const HandleTable* table : liveTables()) {
        if (table->m_id == id)
            return table;
    }
    return nullptr;
}

// With no World running, remembers the table it finds. While one runs, any live table found here
// stops the program, so ask only for ids that are not the running table's; an id whose table is
// gone gives null.
const HandleTable* HandleTable::lookUp(HandleId id)
{
    const HandleTable* table = live(id.world);
    if (s_running == nullptr) {
        if (table)
            s_recent = table;
        return table;
    }
    if (table)
        stopWithSentence("engine: a Ref to an object of World " + std::to_string(id.world) + " was used while World "
            + std::to_string(s_running->m_id) + " runs; two Worlds never see each other's objects");
    return nullptr;
}

void HandleTable::stopUnusable(HandleId id, const char* typeName)
{
    std::string ref = "engine: a Ref<" + readableTypeName(typeName) + ">";
    // Tested first, so an empty Ref is not reported as having outlived its World. Each step counts
    // on stopWithSentence not returning.
    if (id.generation == 0)
        stopWithSentence(ref + " was dereferenced while empty (never set, or reset)");
    if (live(id.world) == nullptr)
        stopWithSentence(ref + " was dereferenced after its World " + std::to_string(id.world) + " was destroyed");
    stopWithSentence(ref + " was dereferenced after its object was destroyed; a destroyed object reads as null, so test the Ref first");
}

HandleTable::Running::Running(const HandleTable& table)
    : m_previous(s_running)
{
    s_running = s_recent = &table;
}

// Scopes may nest: leaving an inner one makes the outer table current again. After the outermost,
// s_recent stays as it is, so lookups between runs can still start from it.
HandleTable::Running::~Running()
{
    s_running = m_previous;
    if (m_previous)
        s_recent = m_previous;
}

// Runs after the derived class's destructor and members are done, so the handle stays valid until
// the object's parts are gone.
Object::~Object()
{
    if (m_table)
        m_table->release(m_handle);
}

}
