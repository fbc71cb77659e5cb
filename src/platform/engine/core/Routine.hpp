#pragma once
// Routines: C++20 coroutines that a component starts and the engine resumes between frames.
//
//     Routine delayCom() {
//         co_await WaitForSeconds{3.0f};
//         Panel[2]->SetActive(true);
//     }
//     ...
//     StartCoroutine(delayCom());
//
// Starting a routine runs it at once up to its first wait. It belongs to the component that started
// it and ends when that component is destroyed or its object is deactivated, or by its handle.

#include <coroutine>
#include <cstdint>
#include <utility>

namespace rr {

/// Names a started routine; stale handles (routine ended) are ignored by StopCoroutine.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const RoutineHandle&) const = default;
};

/// The return type of a routine member function. Lazy: nothing runs until StartCoroutine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::uint32_t slot = 0;  ///< the scheduler slot, set when started

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// Waits `seconds` of game time: stretches with the game-time scale and stops while it is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the game-time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the routines phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace rr
