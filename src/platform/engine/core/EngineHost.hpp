#pragma once
// What the engine asks of the machine it runs on. HeadlessHost does what a run without a window
// needs (play scripts, autoplay, tests); the window front end supplies one on SDL. The engine
// checks its callers' requests (an address's scheme, say) before it hands them to the host.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/base/EngineObject.hpp"

namespace rr {

struct PlayRecord;

class EngineHost {
public:
    virtual ~EngineHost() = default;

    /// Opens an http or https address that the engine has already checked; whether it was handed on.
    virtual bool OpenURL(std::string_view url) = 0;
    /// Keeps the screen on (true) or leaves it to the system setting (false).
    virtual void SetScreenNeverSleep(bool neverSleep) = 0;
    /// The device's memory in megabytes.
    virtual int DeviceMemoryMB() const = 0;
    /// The app has quit; a window closes.
    virtual void OnQuit() {}
    /// A sound to be heard: the engine's audio device has recorded it and hands it on. The
    /// record lives only for the call.
    virtual void PlaySound(const PlayRecord& /*record*/) {}
    /// Everything the AudioSource `source` has playing goes silent (it was stopped, disabled or
    /// destroyed). May come for a source with nothing playing.
    virtual void StopSound(InstanceId /*source*/) {}
    /// Seconds on a steady clock, for frames on measured time.
    virtual double NowSeconds() const = 0;
};

/// No window, no speakers, no browser: opened addresses are logged and kept, the device memory is
/// a setting tests may change, and the clock is the machine's steady clock.
class HeadlessHost final : public EngineHost {
public:
    explicit HeadlessHost(int deviceMemoryMB) : m_deviceMemoryMB(deviceMemoryMB) {}

    bool OpenURL(std::string_view url) override;
    void SetScreenNeverSleep(bool neverSleep) override { m_screenNeverSleep = neverSleep; }
    int DeviceMemoryMB() const override { return m_deviceMemoryMB; }
    double NowSeconds() const override;

    void SetDeviceMemoryMB(int mb) { m_deviceMemoryMB = mb; }
    bool ScreenNeverSleep() const { return m_screenNeverSleep; }
    const std::vector<std::string>& OpenedURLs() const { return m_openedUrls; }

private:
    int m_deviceMemoryMB;
    bool m_screenNeverSleep = false;
    std::vector<std::string> m_openedUrls;
};

}  // namespace rr
