#pragma once
// Tells the app when it comes back to the foreground or goes to the background, fed by the
// engine's pause and resume of the app. The changes are delivered as the SDK's other events are:
// on the main thread in the next frame with the main-thread option on, else on the network thread.

#include <string_view>

#include "platform/adsdk/AdCallback.hpp"

namespace rr {

enum class AppState { Foreground, Background };

/// "Foreground" or "Background".
inline std::string_view AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

class AppStateEventNotifier {
public:
    /// `handler` gets every later change of the app's state. Returns an id for Unsubscribe; 0
    /// without an engine (with an error line).
    static int Subscribe(AdCallback<AppState> handler);
    /// Stops the handler with that id; unknown ids are ignored.
    static void Unsubscribe(int id);
};

}  // namespace rr
