#pragma once
// A list of calls that a button click or a panel's enable/disable runs, as scene files give them:
// [{"target": id, "component": type, "method": name, "arg": optional}, ...]. The component
// "GameObject" names the target object itself (method "SetActive" with a bool).

#include <string>
#include <vector>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/FieldCodec.hpp"
#include "platform/engine/core/OperationArg.hpp"

namespace rr {

struct EventCall {
    Ref<GameObject> target;
    const ComponentType* component = nullptr;  ///< nullptr: the object's own SetActive
    const OperationInfo* operation = nullptr;
    OperationArg arg;
};

class EventList {
public:
    EventList() = default;
    explicit EventList(std::vector<EventCall> calls) : m_calls(std::move(calls)) {}

    /// Runs each call in order. A call whose target is gone, or lacks the component, writes an
    /// error line and the others still run.
    void Invoke() const;
    void Add(EventCall call) { m_calls.push_back(std::move(call)); }
    const std::vector<EventCall>& Calls() const { return m_calls; }
    bool Empty() const { return m_calls.empty(); }

private:
    std::vector<EventCall> m_calls;
};

template <>
struct FieldCodec<EventList> {
    static ReadResult Read(const Json& j, EventList& out, const ReadContext& ctx);
    static FieldValue ToValue(const EventList& v);
};

}  // namespace rr
