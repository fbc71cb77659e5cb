/*
 * Turns system and window events into calls on the engine and the mixer. System events arrive
 * through an SDL watch, and window events through Handle. Both paths meet in SetPaused, which
 * keeps the engine and the sound in the same state, and quitting goes straight to the engine.
 */
#include "app/window/AppLifecycle.hpp"

#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr::window {
namespace {

bool IsSystemEvent(Uint32 type) {
    return type == SDL_APP_WILLENTERBACKGROUND || type == SDL_APP_DIDENTERFOREGROUND ||
           type == SDL_APP_LOWMEMORY || type == SDL_APP_TERMINATING;
}

}  // namespace

AppLifecycle::AppLifecycle(Engine& engine, MixerAudio* audio)
    : m_engine(engine), m_audio(audio), m_mainThread(SDL_ThreadID()) {
    SDL_AddEventWatch(&AppLifecycle::Watch, this);
}

AppLifecycle::~AppLifecycle() {
    // SDL matches a watch by both callback and pointer, so this pair must equal the one added;
    // otherwise SDL would go on calling with a destroyed object.
    SDL_DelEventWatch(&AppLifecycle::Watch, this);
}

int SDLCALL AppLifecycle::Watch(void* self, SDL_Event* event) {
    auto& lifecycle = *static_cast<AppLifecycle*>(self);
    const Uint32 type = event->type;
    if (!IsSystemEvent(type)) return 1;
    // OnSystemEvent touches the engine and the mixer, so on another thread only the type is copied
    // into the queued task; the event itself belongs to SDL and may be gone by then.
    if (SDL_ThreadID() == lifecycle.m_mainThread)
        lifecycle.OnSystemEvent(type);
    else
        lifecycle.m_engine.MainThread().Post([&lifecycle, type] { lifecycle.OnSystemEvent(type); });
    // SDL ignores what an event watch returns; the event still reaches the queue.
    return 1;
}

void AppLifecycle::OnSystemEvent(Uint32 type) {
    switch (type) {
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_APP_LOWMEMORY:
            Log::Info("The system is low on memory: preferences saved");
            m_engine.Prefs().Flush();
            Log::Flush();
            if (m_lowMemory) m_lowMemory();
            break;
        case SDL_APP_TERMINATING:
            m_engine.Quit();
            break;
        default:
            break;
    }
}

void AppLifecycle::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            m_engine.Quit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                SetPaused(true);
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                     event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                SetPaused(false);
            break;
        default:
            break;
    }
}

void AppLifecycle::SetAudio(MixerAudio* audio) {
    m_audio = audio;
    // A device opened while the app is paused must start out silent.
    if (m_audio) m_audio->SetPaused(m_engine.IsApplicationPaused());
}

void AppLifecycle::SetPaused(bool paused) {
    m_engine.SetApplicationPaused(paused);
    if (m_audio) m_audio->SetPaused(paused);
}

}  // namespace rr::window
