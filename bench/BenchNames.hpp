/*
 * Holds the strings that tie a benchmark to its results: the summary finds a figure by the
 * registered name, so both sides must use the same constant or the goal reads as not run.
 */
#pragma once
// The names under which the benchmarks register, shared by their sources and the goal summary.

#include <cstddef>

namespace rr::bench::names {

// The 1000 inside the names below is plain text, so a change to this value needs the same change
// in those strings.
inline constexpr std::size_t kComponents = 1000;  ///< components, routines or timers in each measured scene

// The part before the first slash groups the benchmarks: a filter of ^Frame/ picks the whole-frame
// ones without their baselines.
inline constexpr const char* kEmptyFrame = "Frame/EmptyScene";
inline constexpr const char* kTickingFrame = "Frame/1000UpdatingComponents";
inline constexpr const char* kIdleFrame = "Frame/1000NonUpdatingComponents";
inline constexpr const char* kPlainLoop = "Baseline/PlainVirtualLoop/1000UpdatingComponents";

inline constexpr const char* kLongWaitFrame = "Frame/1000LongGameWaits";
inline constexpr const char* kLongWaitScheduler = "Scheduler/ResumeDue/1000LongGameWaits";
inline constexpr const char* kLongWaitHeap = "Baseline/TimerHeap/1000LongTimers";
inline constexpr const char* kChurnFrame = "Frame/1000GameWaits_OneDuePerFrame";
inline constexpr const char* kChurnScheduler = "Scheduler/ResumeDue/1000GameWaits_OneDuePerFrame";
inline constexpr const char* kChurnHeap = "Baseline/TimerHeap/1000Timers_OneDuePerFrame";

inline constexpr const char* kNextFrameResumes = "Resume/1000NextFrameLoops";
inline constexpr const char* kShortWaitResumes = "Resume/1000ShortGameWaitLoops";
inline constexpr const char* kZeroWaitResumes = "Resume/1000ZeroGameWaitLoops";
inline constexpr const char* kRealtimeWaitResumes = "Resume/1000ShortRealtimeWaitLoops";

}  // namespace rr::bench::names
