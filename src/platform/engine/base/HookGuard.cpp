#include "platform/engine/base/HookGuard.hpp"

#include <string>

#include "platform/engine/base/Log.hpp"

namespace rr {

void ReportHookException(std::string_view owner, std::string_view hook, std::string_view what) noexcept {
    try {
        Log::Error(std::string(owner) + ": " + std::string(hook) + " threw an exception: " + std::string(what));
    } catch (...) {
        // Out of memory while reporting: nothing sensible is left to do, and the frame must go on.
    }
}

}  // namespace rr
