#include "Handle.h"

namespace engine {

HandleTable& HandleTable::table()
{
    static HandleTable instance;
    return instance;
}

HandleId HandleTable::acquire(Object* object)
{
    auto& t = table();
    std::uint32_t index;
    if (!t.m_free.empty()) {
        index = t.m_free.back();
        t.m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.m_slots.size());
        t.m_slots.push_back({});
    }
    t.m_slots[index].object = object;
    ++t.m_live;
    return { index, t.m_slots[index].generation };
}

void HandleTable::release(HandleId id)
{
    auto& t = table();
    if (id.index >= t.m_slots.size() || t.m_slots[id.index].generation != id.generation)
        return;
    Slot& slot = t.m_slots[id.index];
    slot.object = nullptr;
    // Generation 0 marks "never valid", so skip it on wrap-around.
    if (++slot.generation == 0)
        slot.generation = 1;
    t.m_free.push_back(id.index);
    --t.m_live;
}

std::size_t HandleTable::liveCount()
{
    return table().m_live;
}

Object::Object()
    : m_handle(HandleTable::acquire(this))
{
}

Object::~Object()
{
    HandleTable::release(m_handle);
}

}
