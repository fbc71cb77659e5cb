#pragma once
// The app's life in a window: closing, and leaving or returning to the screen, reaching the
// engine's pause and resume (preferences flushed, the ad SDK's app-state notifier told, through
// the engine's pause listeners) and the sound's.
//
// A phone's system gives the app only until its notification returns to save its state before
// it may be stopped, so the phone's own events are handled in an SDL event watch, as SDL sends
// them, not when the frame loop next polls:
//   SDL_APP_WILLENTERBACKGROUND  pause (a level being driven opens its pause panel)
//   SDL_APP_DIDENTERFOREGROUND   resume (the level stays paused for the player)
//   SDL_APP_LOWMEMORY            preferences and the log flushed, the listener told
//   SDL_APP_TERMINATING          the app quits (preferences flushed)
// They reach the engine at once when SDL sends them on the thread that made this (iOS, the
// desktop, SDL_PushEvent); from another thread (Android's) they go through the engine's
// main-thread queue, which the next frame drains. The desktop's equivalents come through the
// queue like any other event (Handle): the window minimised or restored, its focus lost or
// gained, and its close.
//
// Installed for its lifetime; it must not outlive the engine or the mixer it was given.

#include <SDL.h>

#include <functional>

namespace rr {
class Engine;
class MixerAudio;
}  // namespace rr

namespace rr::window {

class AppLifecycle {
public:
    /// `audio` may be null (no sound device).
    AppLifecycle(Engine& engine, MixerAudio* audio);
    ~AppLifecycle();
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    /// An event from the frame loop's poll: the window's close, minimise and focus.
    void Handle(const SDL_Event& event);
    /// The sound device, once it is open (after the first frame); it takes the pause as it stands.
    void SetAudio(MixerAudio* audio);
    /// The app leaves (true) or returns to (false) the screen: the one way the game is paused by
    /// its surroundings, whether the system, the window or the page says so.
    void SetPaused(bool paused);
    /// Hears the system's low-memory warning on the main thread, after the flush (caches that
    /// can be let go are the listener's).
    void SetLowMemoryListener(std::function<void()> listener) { m_lowMemory = std::move(listener); }

private:
    static int SDLCALL Watch(void* self, SDL_Event* event);
    /// A phone's own event, on the main thread.
    void OnSystemEvent(Uint32 type);

    Engine& m_engine;
    MixerAudio* m_audio;
    SDL_threadID m_mainThread;
    std::function<void()> m_lowMemory;
};

}  // namespace rr::window
