/*
 * Objects claim a table slot when constructed and give it back when destroyed, and Find resolves
 * an id by comparing generations.
 */
#include "platform/engine/base/EngineObject.hpp"

#include <vector>

namespace rr {
namespace {

struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 1;
};

// Main thread only, like everything that touches scene objects.
struct ObjectTable {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

EngineObject::EngineObject() {
    ObjectTable& t = Table();
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        // The most recently freed slot is reused first; its generation already moved on in the
        // destructor.
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    m_id = {index, t.slots[index].generation};
}

EngineObject::~EngineObject() {
    ObjectTable& t = Table();
    Slot& slot = t.slots[m_id.index];
    slot.object = nullptr;
    // Generation 0 marks a null id, so a counter that wraps skips to 1.
    if (++slot.generation == 0) slot.generation = 1;
    t.freeSlots.push_back(m_id.index);
}

EngineObject* EngineObject::Find(InstanceId id) {
    const ObjectTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    // If slot 3 is freed at generation 1, it moves to 2, so id {3, 1} gives nullptr even after
    // reuse.
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace rr
