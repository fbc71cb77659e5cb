#pragma once
// Exceptions stop at the boundary of every hook the engine calls: a component's lifecycle hook, a
// delayed call, a main-thread callback, a frame-end hook, a service's hook. What escapes becomes
// one error line naming whose hook it was, and the frame goes on with the next one.

#include <exception>
#include <string_view>

namespace rr {

/// Writes "OWNER: HOOK threw an exception: WHAT". An owner of another kind (a component, say) has
/// its own overload beside its type, naming it as the log should.
void ReportHookException(std::string_view owner, std::string_view hook, std::string_view what) noexcept;

/// Runs `run()`; an exception it throws is reported for `owner` (a name, or an object whose type
/// has a ReportHookException overload).
template <class Owner, class F>
void GuardHook(const Owner& owner, std::string_view hook, F&& run) noexcept {
    try {
        run();
    } catch (const std::exception& e) {
        ReportHookException(owner, hook, e.what());
    } catch (...) {
        ReportHookException(owner, hook, "an unknown exception");
    }
}

}  // namespace rr
