#pragma once
// Every scene object and component has an identity in a process-wide table, so that references can
// tell when their target is gone: an id is {slot index, generation}, and a slot's generation moves on
// when its object is destroyed, so stale ids never resolve to a newer object.

#include <cstdint>

namespace rr {

struct InstanceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a live object

    constexpr bool operator==(const InstanceId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

/// Base of everything a `Ref` can point at. Registers itself on construction and unregisters on
/// destruction; not copyable or movable, since its address is what the table hands out.
class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    InstanceId Id() const { return m_id; }

    /// The live object with this id, or nullptr once it has been destroyed.
    static EngineObject* Find(InstanceId id);

private:
    InstanceId m_id;
};

}  // namespace rr
