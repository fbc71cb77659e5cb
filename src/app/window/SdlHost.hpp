#pragma once
// The engine's host in a window: addresses open in the system's browser, the screen saver (in a
// page, the wake lock) follows the game's never-sleep wish, the device memory is the machine's, the
// clock SDL's counter. The window app asks it whether the game has quit, to close the window.

#include <cstdint>
#include <string_view>

#include "platform/engine/core/EngineHost.hpp"

namespace rr {
class MixerAudio;
}

namespace rr::window {

class SdlHost final : public EngineHost {
public:
    SdlHost();

    bool OpenURL(std::string_view url) override;
    void SetScreenNeverSleep(bool neverSleep) override;
    int DeviceMemoryMB() const override;
    void OnQuit() override { m_quit = true; }
    double NowSeconds() const override;
    void PlaySound(const PlayRecord& record) override;
    void StopSound(InstanceId source) override;

    /// Where sounds go; nullptr (no audio device) keeps the game silent.
    void SetAudio(MixerAudio* audio) { m_audio = audio; }

    /// The game asked to quit (Application::Quit) or the window was closed.
    bool QuitRequested() const { return m_quit; }

private:
    std::uint64_t m_frequency;
    MixerAudio* m_audio = nullptr;
    bool m_quit = false;
};

}  // namespace rr::window
