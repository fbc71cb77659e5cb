#pragma once
// An operation without arguments bound to the component it belongs to: running it does nothing
// once that component has been destroyed, so an SDK answer or a reward that arrives after its
// scene was left never calls into freed memory. An empty callback is simply not run.

#include <functional>
#include <utility>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/Component.hpp"

namespace rr {

class Callback {
public:
    Callback() = default;

    /// `fn` runs only while `owner` is alive.
    template <class F>
    static Callback Bind(Component& owner, F&& fn) {
        Callback c;
        c.m_owner = &owner;
        c.m_fn = std::forward<F>(fn);
        return c;
    }
    /// `(owner.*method)()` while `owner` is alive.
    template <class T>
    static Callback Bind(T& owner, void (T::*method)()) {
        return Bind(owner, [&owner, method] { (owner.*method)(); });
    }

    bool IsSet() const { return static_cast<bool>(m_fn); }
    /// Whether running it now would do something.
    bool CanRun() const { return m_fn && m_owner.Get(); }
    /// Runs it if it is set and its owner is alive; returns whether it ran.
    bool operator()() const {
        if (!CanRun()) return false;
        m_fn();
        return true;
    }

private:
    Ref<Component> m_owner;
    std::function<void()> m_fn;
};

}  // namespace rr
