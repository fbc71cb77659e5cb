#include "platform/engine/HookGuard.hpp"

#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"

namespace rr {

void ReportHookException(std::string_view owner, std::string_view hook, std::string_view what) noexcept {
    try {
        Log::Error(std::string(owner) + ": " + std::string(hook) + " threw an exception: " + std::string(what));
    } catch (...) {
        // Out of memory while reporting: nothing sensible is left to do, and the frame must go on.
    }
}

void ReportHookException(const Component& component, std::string_view hook, std::string_view what) noexcept {
    try {
        const std::string owner = std::string(component.TypeName()) + " on " + component.GetGameObject().Name();
        ReportHookException(std::string_view(owner), hook, what);
    } catch (...) {
    }
}

}  // namespace rr
