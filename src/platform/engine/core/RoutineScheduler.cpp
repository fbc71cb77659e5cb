/*
 * Runs coroutines on behalf of components, each in a reusable slot linked into its owner's list.
 * Start runs a routine to its first wait, where the awaitable files a wake entry in the game-time
 * heap, the real-time heap or the next-frame list. BeginFrame makes next-frame entries due, and
 * ResumeDueWaits then resumes those first, game waits second and real waits last. Stopping a
 * routine leaves its wake entry behind, to be dropped when it comes up.
 */
#include "platform/engine/core/RoutineScheduler.hpp"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Component.hpp"

namespace rr {
namespace {

RoutineScheduler* g_current = nullptr;

}  // namespace

RoutineScheduler* RoutineScheduler::Current() { return g_current; }

RoutineScheduler::RoutineScheduler() {
    assert(!g_current && "only one routine scheduler at a time");
    g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
    // Free may write to the owner's list head, so components with live routines must still exist
    // here.
    for (std::uint32_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].handle) Free(i);
    if (g_current == this) g_current = nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& s = m_slots[index];
    s.handle = h;
    s.owner = &owner;
    s.prev = kNone;
    // New routines go to the head of the owner's list, so StopAll meets the newest first.
    s.next = owner.m_firstRoutine;
    s.running = false;
    s.stopRequested = false;
    if (s.next != kNone) m_slots[s.next].prev = index;
    owner.m_firstRoutine = index;
    // Must be set before the first resume, because await_suspend reads the slot from the promise.
    h.promise().slot = index;
    ++m_active;

    // Built before resuming: a routine that ends without waiting bumps the generation, which
    // leaves this handle harmlessly stale.
    const RoutineHandle handle{index, s.generation};
    Resume(index);
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.slot >= m_slots.size()) return;
    Slot& s = m_slots[handle.slot];
    if (!s.handle || s.generation != handle.generation) return;
    if (s.running)
        s.stopRequested = true;  // it is on the call stack: end it when it next suspends
    else
        Free(handle.slot);
}

void RoutineScheduler::StopAll(Component& owner) {
    std::uint32_t i = owner.m_firstRoutine;
    while (i != kNone) {
        // Read first, since freeing the slot clears its links.
        const std::uint32_t next = m_slots[i].next;
        Stop({i, m_slots[i].generation});
        i = next;
    }
}

void RoutineScheduler::Resume(std::uint32_t index) {
    std::coroutine_handle<> h = m_slots[index].handle;
    m_slots[index].running = true;
    h.resume();  // may start other routines, so re-read the slot after
    Slot& s = m_slots[index];
    s.running = false;
    // A finished coroutine stays suspended at its final point, so its frame has to be destroyed
    // here.
    if (h.done() || s.stopRequested) Free(index);
}

void RoutineScheduler::Free(std::uint32_t index) {
    Slot& s = m_slots[index];
    if (s.prev != kNone)
        m_slots[s.prev].next = s.next;
    else
        s.owner->m_firstRoutine = s.next;
    if (s.next != kNone) m_slots[s.next].prev = s.prev;
    std::coroutine_handle<> h = s.handle;
    // The slot is fully detached before the frame is destroyed, as destructors of the routine's
    // locals may call back into the scheduler.
    s.handle = {};
    s.owner = nullptr;
    s.prev = s.next = kNone;
    // Skips 0 on wrap-around, the generation a default RoutineHandle carries.
    if (++s.generation == 0) s.generation = 1;
    m_free.push_back(index);
    --m_active;
    h.destroy();
}

void RoutineScheduler::Push(std::vector<Wake>& heap, double at, std::uint32_t slot) {
    heap.push_back({at, m_order++, slot, m_slots[slot].generation});
    std::push_heap(heap.begin(), heap.end(), WakeLater{});
}

void RoutineScheduler::WaitGame(std::uint32_t slot, double seconds) {
    // A negative wait counts as zero.
    Push(m_gameWaits, m_gameTime + std::max(0.0, seconds), slot);
}

void RoutineScheduler::WaitReal(std::uint32_t slot, double seconds) {
    Push(m_realWaits, m_realTime + std::max(0.0, seconds), slot);
}

void RoutineScheduler::WaitNextFrame(std::uint32_t slot) {
    m_nextFrame.push_back({0.0, m_order++, slot, m_slots[slot].generation});
}

void RoutineScheduler::BeginFrame() {
    if (m_nextFrame.empty()) return;
    m_nextFrameDue.insert(m_nextFrameDue.end(), m_nextFrame.begin(), m_nextFrame.end());
    m_nextFrame.clear();
}

void RoutineScheduler::ResumeDueWaits(double gameTime, double realTime) {
    const double gameNow = gameTime + kTimeEpsilon;
    const double realNow = realTime + kTimeEpsilon;
    // Waits filed from here on get this order number or higher. With a limit of 7, a resumed
    // routine that waits 0 seconds gets at least 7 and is held back; otherwise a loop of zero
    // waits would never let this call return.
    const std::uint64_t limit = m_order;
    if (!m_nextFrameDue.empty()) {
        m_nextFrameRunning.swap(m_nextFrameDue);
        for (const Wake& w : m_nextFrameRunning)
            if (IsCurrent(w)) Resume(w.slot);
        m_nextFrameRunning.clear();
    }
    ResumeHeap(m_gameWaits, gameNow, limit);
    ResumeHeap(m_realWaits, realNow, limit);
}

void RoutineScheduler::ResumeHeap(std::vector<Wake>& heap, double now, std::uint64_t orderLimit) {
    while (!heap.empty() && heap.front().at <= now) {
        std::pop_heap(heap.begin(), heap.end(), WakeLater{});
        // Copied and popped before resuming, because the routine may push onto this same heap.
        const Wake w = heap.back();
        heap.pop_back();
        if (w.order >= orderLimit)
            m_notYet.push_back(w);  // began waiting during this call: next frame at the earliest
        else if (IsCurrent(w))
            Resume(w.slot);
    }
    // Held entries return with their old time and order only after the loop, which would otherwise
    // pop them again at once.
    for (const Wake& w : m_notYet) {
        heap.push_back(w);
        std::push_heap(heap.begin(), heap.end(), WakeLater{});
    }
    m_notYet.clear();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrown to recover its type for the log. The coroutine then reaches its final suspend,
        // and Resume frees it like one that returned.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("a routine ended with an unknown exception");
    }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current()->WaitGame(h.promise().slot, seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current()->WaitReal(h.promise().slot, seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current()->WaitNextFrame(h.promise().slot);
}

}  // namespace rr
