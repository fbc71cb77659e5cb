#pragma once
// Who a pointer belongs to: the mouse and each finger (SDL's events made into pointers at screen
// pixels, each finger on its own; mouse events SDL makes from touches and finger events it makes
// from the mouse are dropped, so nothing counts twice), given, as it goes down, to the first of:
//   1. a full-screen ad (or a banner's opened page) on screen, which takes every press: released
//      on its close control (CloseControlRect, adsdk/AdLayout.hpp) it asks the ad to close (a
//      rewarded ad whose reward is not due asks first, and then only the ask's answers act), on
//      the rest of a full-screen ad it clicks it; nothing under it hears of the pointer;
//   2. a banner on display, which takes the presses on it and clicks when released on it;
//   3. the on-screen steering wheel, which a press on it holds (SteeringWheel.hpp);
//   4. the UI (PointerRouter.hpp).
// A pointer belongs to what it went down on until it lifts; a pointer off the screen hits nothing,
// so a finger that slides out of the window keeps what it pressed and clicks nothing. A quick tap,
// pressed and lifted before a frame has run, is a click like any other; on an element that acts
// while held (an EventTrigger that hears PointerDown, a pedal) its release waits for the end of
// that frame (ReleaseLate), so the frame sees the control held once.
//
// The arbiter owns the pointers, the fingers' ids, the UI's pointer router and the wheel; it is
// the only part of input that knows the ad SDK. It knows nothing of keys or of the car: whoever
// owns it drives the car from WheelSteer after each event.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/base/Math.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "platform/input/base/InputSettings.hpp"
#include "platform/input/base/PointerRouter.hpp"
#include "platform/input/base/SteeringWheel.hpp"

union SDL_Event;
struct SDL_MouseMotionEvent;

namespace rr {

class AdNetwork;
class BannerView;
class Engine;
class KeyShortcut;

class PointerArbiter {
public:
    /// The mouse's pointer id.
    static constexpr PointerId kMousePointer = -2;
    /// Off every screen: a pointer there hits nothing.
    static constexpr Vec2 kNowhere{-1.0f, -1.0f};

    PointerArbiter(Engine& engine, const InputSettings& settings);

    void SetScreenSize(ScreenSize screen) { m_router.SetScreenSize(screen); }
    ScreenSize GetScreenSize() const { return m_router.GetScreenSize(); }

    /// Routes a mouse button or finger event of SDL as the pointer it makes.
    void HandleSdl(const SDL_Event& event);
    /// Where a mouse motion of SDL puts the mouse, in pixels of the screen; nothing for motions
    /// SDL makes of touches.
    std::optional<Vec2> MouseAt(const SDL_MouseMotionEvent& motion) const;

    /// `position` in pixels, y down from the screen's top left; it may lie off the screen.
    void Down(PointerId id, Vec2 position);
    void Move(PointerId id, Vec2 position);
    void Up(PointerId id, Vec2 position);
    /// Whether pointer `id` is down, whatever took it.
    bool IsDown(PointerId id) const;
    /// Every pointer lets go as if lifted over nothing, and the wheel with them; taps already
    /// lifted are released as they were.
    void ReleaseAll();
    /// The quick taps' releases that wait for the frame's end reach the UI now.
    void ReleaseLate() { ReleaseLateOf(std::nullopt); }

    /// Whether an ad has come on screen since the last call: then everything held must let go.
    bool NewlyCovered();
    /// A full-screen ad or a banner's page covers the game now.
    bool AdCovers() const { return CoveringAd() != nullptr; }
    /// The player's back on the covering ad: it answers the ask (keep watching) or asks to close.
    void BackOnAd();

    /// The wheel shown now, looked for again only when `search` (a search walks the UI).
    KeyShortcut* ShownWheel(bool search);
    /// Unless a pointer holds it, the wheel shown turns towards `hands` (-1..1) over `seconds`.
    void SettleWheel(float hands, float seconds);
    /// The steering of a wheel shown, -1..1; nothing without one.
    std::optional<float> WheelSteer() const { return m_wheel.Steer(); }

private:
    enum class Owner : std::uint8_t { Ui, Wheel, FullScreenAd, Banner, Swallowed };
    struct Tracked {
        PointerId id = 0;
        Owner owner = Owner::Ui;
        Vec2 downAt;
        std::weak_ptr<BannerView> banner;
        std::uint64_t downFrame = 0;  ///< the engine's frame count when it went down
    };
    /// A quick tap's release on a held control, waiting for the end of the frame.
    struct LateRelease {
        PointerId id = 0;
        Vec2 at;
    };
    struct Finger {
        std::int64_t touch = 0;
        std::int64_t finger = 0;
        PointerId id = 0;
    };

    void HandleFinger(const SDL_Event& event);
    /// The pointer of SDL finger (touch, finger); a new one when `create`, else nothing.
    std::optional<PointerId> FingerPointer(std::int64_t touch, std::int64_t finger, bool create);
    void ForgetFinger(PointerId id);

    /// The ad network while a full-screen ad or a banner's page is on screen, else nullptr.
    AdNetwork* CoveringAd() const;
    std::shared_ptr<BannerView> BannerAt(Vec2 position) const;
    void EndAdPress(const Tracked& pointer, Vec2 position);
    void EndBannerPress(const Tracked& pointer, Vec2 position);
    /// Pointer `id` takes `wheel` unless another holds it.
    bool GrabWheel(KeyShortcut& wheel, PointerId id, Vec2 position);
    Tracked* Find(PointerId id);
    /// Lets go of pointer `id` without a click, whatever took it.
    void Drop(PointerId id);
    /// The UI hears that `pointer` lifted at `position`: now, or at the frame's end for a quick
    /// tap on a held control.
    void LiftUiPointer(const Tracked& pointer, Vec2 position);
    void ReleaseLateOf(std::optional<PointerId> id);
    bool IsReleaseLate(PointerId id) const;

    Engine& m_engine;
    PointerRouter m_router;
    SteeringWheel m_wheel;
    std::vector<Tracked> m_tracked;
    std::vector<LateRelease> m_lateReleases;
    std::vector<Finger> m_fingers;
    bool m_covered = false;
    std::int64_t m_nextFingerPointer = std::int64_t{1} << 40;  // far from scripts' and the mouse's ids
};

}  // namespace rr
