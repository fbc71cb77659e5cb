#pragma once
// Owns every started routine and resumes it when its wait is over. Waits sit in two heaps (game
// time, real time) and a next-frame list of plain entries, so a frame with nothing due costs a
// look at the top of each heap, and resuming allocates nothing once the containers have grown.

#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/engine/core/Routine.hpp"

namespace rr {

class Component;

class RoutineScheduler {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    /// The scheduler of the engine that exists now (awaiters reach it through this).
    static RoutineScheduler* Current();

    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Takes the routine over for `owner` and runs it up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Ends one routine. A routine that stops itself ends at its next wait.
    void Stop(RoutineHandle handle);
    /// Ends every routine `owner` started (deactivation, destroy).
    void StopAll(Component& owner);

    /// Resumes the routines whose wait is over at these clocks, in the order they became due.
    /// Routines that start waiting during this call are not resumed before the next call.
    void ResumeDue(double gameTime, double realTime) {
        // Inline: most frames have nothing due, and then the frame pays one look at each queue.
        if (m_nextFrameDue.empty() && !IsDue(m_gameWaits, gameTime) && !IsDue(m_realWaits, realTime)) return;
        ResumeDueWaits(gameTime, realTime);
    }

    // Called by the awaiters of the routine currently running.
    void WaitGame(std::uint32_t slot, double seconds);
    void WaitReal(std::uint32_t slot, double seconds);
    void WaitNextFrame(std::uint32_t slot);

    /// Called as each frame begins: next-frame waits begun before now become due in this frame's
    /// ResumeDue; those begun from now on (in Start, Update, ...) wait for the frame after.
    void BeginFrame();

    /// Sets the clocks that new waits count from.
    void SetClocks(double gameTime, double realTime) {
        m_gameTime = gameTime;
        m_realTime = realTime;
    }

    std::size_t ActiveCount() const { return m_active; }

private:
    struct Slot {
        std::coroutine_handle<> handle;
        Component* owner = nullptr;  // valid while the slot is used: owners stop their routines first
        std::uint32_t generation = 1;
        std::uint32_t prev = kNone;  // the owner's routines form a list through these
        std::uint32_t next = kNone;
        bool running = false;
        bool stopRequested = false;
    };
    struct Wake {
        double at;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t generation;  // a wake-up of a routine that ended since is stale
    };
    struct WakeLater {
        bool operator()(const Wake& a, const Wake& b) const {
            return a.at != b.at ? a.at > b.at : a.order > b.order;
        }
    };

    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void Push(std::vector<Wake>& heap, double at, std::uint32_t slot);
    void ResumeHeap(std::vector<Wake>& heap, double now, std::uint64_t orderLimit);
    void ResumeDueWaits(double gameTime, double realTime);
    /// Waits end when their clock reaches the wake-up time within this much, so that 3 s of 1/60 s
    /// frames is 180 frames and not 181 because of rounding.
    static constexpr double kTimeEpsilon = 1e-6;
    static bool IsDue(const std::vector<Wake>& heap, double now) {
        return !heap.empty() && heap.front().at <= now + kTimeEpsilon;
    }
    bool IsCurrent(const Wake& w) const {
        return w.slot < m_slots.size() && m_slots[w.slot].generation == w.generation && m_slots[w.slot].handle;
    }

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::vector<Wake> m_gameWaits;
    std::vector<Wake> m_realWaits;
    std::vector<Wake> m_nextFrame;     // waiting for the next frame to begin
    std::vector<Wake> m_nextFrameDue;  // due in this frame's ResumeDue
    std::vector<Wake> m_nextFrameRunning;
    std::vector<Wake> m_notYet;
    std::uint64_t m_order = 0;
    std::size_t m_active = 0;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
};

}  // namespace rr
