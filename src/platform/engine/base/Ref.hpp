#pragma once
// A reference to a scene object or component that reads as absent once its target is destroyed.
// Keep these, never raw pointers, across frames.

#include <type_traits>

#include "platform/engine/base/EngineObject.hpp"

namespace rr {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_id(target ? static_cast<const EngineObject*>(target)->Id() : InstanceId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr when unset or destroyed. Do not keep the pointer past this frame.
    T* Get() const { return static_cast<T*>(EngineObject::Find(m_id)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return !m_id.IsNull(); }
    InstanceId Id() const { return m_id; }
    void Reset() { m_id = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_id == b.m_id; }

private:
    InstanceId m_id;
};

}  // namespace rr
