#pragma once
// A handler that the ad SDK calls with an answer or an event, bound to the component it belongs
// to: once that component has been destroyed the handler no longer runs, so an answer that arrives
// after its scene was left never calls into freed memory. An empty handler is simply not run.
//
// Made from a plain callable it runs whenever called, for callers that are not components (the
// command line, tests). Game components bind theirs with Bind.

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/Component.hpp"

namespace rr {

template <class... Args>
class AdCallback {
public:
    using Function = std::function<void(const Args&...)>;

    AdCallback() = default;
    /// A handler without an owner: it runs whenever called.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, AdCallback> && std::invocable<F&, const Args&...>)
        AdCallback(F&& fn)
        : m_fn(std::forward<F>(fn)) {}

    /// `fn` runs only while `owner` is alive.
    template <class F>
    requires std::invocable<F&, const Args&...>
    static AdCallback Bind(Component& owner, F&& fn) {
        AdCallback c(std::forward<F>(fn));
        c.m_owner = &owner;
        c.m_bound = true;
        return c;
    }

    bool IsSet() const { return static_cast<bool>(m_fn); }
    /// Whether running it now would do something.
    bool CanRun() const { return m_fn && (!m_bound || m_owner.Get()); }
    /// Runs it if it is set and its owner, if it has one, is alive; returns whether it ran.
    bool operator()(const Args&... args) const {
        if (!CanRun()) return false;
        m_fn(args...);
        return true;
    }

private:
    Ref<Component> m_owner;
    bool m_bound = false;
    Function m_fn;
};

}  // namespace rr
