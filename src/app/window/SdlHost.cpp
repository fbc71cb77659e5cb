#include "app/window/SdlHost.hpp"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <string>

#include "app/window/BrowserPage.hpp"
#include "platform/audio/MixerAudio.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/AudioDevice.hpp"

namespace rr::window {

SdlHost::SdlHost() : m_frequency(SDL_GetPerformanceFrequency()) {}

bool SdlHost::OpenURL(std::string_view url) {
    // The engine has checked the address: http or https, nothing a shell could read as a command.
    // SDL hands it to the system's opener without a shell (and reports success even when the
    // opener is missing, so the line below is all a player without one sees).
    const std::string address(url);
    Log::Info("Opening URL: " + address);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Error("OpenURL: the system could not open " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void SdlHost::SetScreenNeverSleep(bool neverSleep) {
#ifdef __EMSCRIPTEN__
    // A page has no screen saver to hold off; the browser's wake lock is its never-sleep.
    BrowserPage::KeepScreenOn(neverSleep);
#endif
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlHost::PlaySound(const PlayRecord& record) {
    if (m_audio) m_audio->PlaySound(record);
}

void SdlHost::StopSound(InstanceId source) {
    if (m_audio) m_audio->StopSound(source);
}

#ifdef __EMSCRIPTEN__
// A page sees no system memory (SDL reports the page's own heap); the browser's rounded figure
// (navigator.deviceMemory, in gigabytes) where it gives one, else a phone of today's middle range.
int SdlHost::DeviceMemoryMB() const {
    constexpr int kUnknownMB = 4096;
    const int mb = EM_ASM_INT({ return navigator.deviceMemory > 0 ? Math.round(navigator.deviceMemory * 1024) : 0; });
    return mb > 0 ? mb : kUnknownMB;
}
#else
int SdlHost::DeviceMemoryMB() const { return SDL_GetSystemRAM(); }
#endif

double SdlHost::NowSeconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(m_frequency);
}

}  // namespace rr::window
