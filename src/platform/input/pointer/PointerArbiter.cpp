/*
 * Gives each pointer an owner as it goes down and lets that owner decide what its moves and its
 * lift do. SDL events become a pointer id and a pixel position, then pass through Down, Move and
 * Up, which keep the pressed pointers in m_tracked. UI pointers go on to m_router and wheel
 * pointers to m_wheel, while ad presses are judged on release. A quick tap on a held control
 * leaves m_tracked at once but waits in m_lateReleases, so ReleaseLate has to be called at the end
 * of the frame.
 */
#include "platform/input/pointer/PointerArbiter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/adsdk/AdFormat.hpp"
#include "platform/adsdk/AdLayout.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/BannerView.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/ui/KeyShortcut.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/input/base/ShortcutTargets.hpp"

namespace rr {
namespace {

// A bad coordinate becomes an off-screen point instead of dropping the event, so a lift with an
// unreadable position still ends its press.
Vec2 Sane(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) ? p : PointerArbiter::kNowhere;
}

/// The on-screen steering wheel a pointer that hit `hit` lies on: the hit or a parent of it
/// carrying an enabled `steer` shortcut.
KeyShortcut* WheelOf(GameObject* hit) {
    // The hit may be a picture inside the wheel while the shortcut sits on a parent, hence the
    // climb; the nearest match wins.
    for (GameObject* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* shortcut = dynamic_cast<KeyShortcut*>(c.get());
                shortcut && shortcut->IsEnabled() && shortcut->key == KeyAction::Steer)
                return shortcut;
    return nullptr;
}

/// Whether `element` acts while it is held: an EventTrigger of it hears PointerDown.
bool ActsWhileHeld(const GameObject* element) {
    if (!element) return false;
    for (const auto& c : element->Components())
        if (const auto* trigger = dynamic_cast<const EventTrigger*>(c.get());
            trigger && trigger->IsActiveAndEnabled())
            for (const EventTrigger::Entry& entry : trigger->triggers)
                if (entry.eventID == "PointerDown") return true;
    return false;
}

/// A mouse position in window points as pixels of the drawable `screen` (they differ on
/// high-density displays).
Vec2 MousePixels(Uint32 windowId, Sint32 x, Sint32 y, ScreenSize screen) {
    // The scale stays 1 when video is not initialised, the window is unknown or it reports no
    // size. A window 800 points wide over a 1600 pixel drawable gives 2, so x = 100 becomes 200.
    float sx = 1.0f, sy = 1.0f;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if (w > 0 && h > 0) {
                sx = static_cast<float>(screen.width) / static_cast<float>(w);
                sy = static_cast<float>(screen.height) / static_cast<float>(h);
            }
        }
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

}  // namespace

PointerArbiter::PointerArbiter(Engine& engine, const InputSettings& settings)
    : m_engine(engine), m_router(engine), m_wheel(settings) {}

// --- SDL's events ---------------------------------------------------------------------------------

void PointerArbiter::HandleSdl(const SDL_Event& event) {
    // Whatever is not a mouse button event is read as a finger event, and HandleFinger treats
    // anything but down and motion as a lift, so callers must pass only these kinds.
    if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) {
        HandleFinger(event);
        return;
    }
    const SDL_MouseButtonEvent& b = event.button;
    // Mouse events SDL makes of touches: the fingers' own events count.
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    const Vec2 at = MousePixels(b.windowID, b.x, b.y, GetScreenSize());
    if (event.type == SDL_MOUSEBUTTONDOWN)
        Down(kMousePointer, at);
    else
        Up(kMousePointer, at);
}

std::optional<Vec2> PointerArbiter::MouseAt(const SDL_MouseMotionEvent& m) const {
    if (m.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    return MousePixels(m.windowID, m.x, m.y, GetScreenSize());
}

void PointerArbiter::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // Finger events SDL makes of the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS): the mouse's own count.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    const ScreenSize screen = GetScreenSize();
    // SDL reports finger positions as fractions of the window: 0.5 on a screen 1920 wide is pixel
    // 960.
    const Vec2 at{f.x * static_cast<float>(screen.width), f.y * static_cast<float>(screen.height)};
    // Only a finger going down may create a pointer; a motion or lift of an unknown finger ends
    // here.
    const auto id = FingerPointer(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
    if (!id) return;
    if (event.type == SDL_FINGERDOWN) {
        Down(*id, at);
    } else if (event.type == SDL_FINGERMOTION) {
        Move(*id, at);
    } else {
        Up(*id, at);
        // The next touch gets a new pointer id even if SDL reuses its numbers, so it cannot be
        // mixed up with a tap whose release still waits.
        ForgetFinger(*id);
    }
}

std::optional<PointerId> PointerArbiter::FingerPointer(std::int64_t touch, std::int64_t finger, bool create) {
    // Both numbers must match, since two touch devices can use the same finger number.
    for (const Finger& f : m_fingers)
        if (f.touch == touch && f.finger == finger) return f.id;
    if (!create) return std::nullopt;
    return m_fingers.emplace_back(Finger{touch, finger, m_nextFingerPointer++}).id;
}

void PointerArbiter::ForgetFinger(PointerId id) {
    std::erase_if(m_fingers, [&](const Finger& f) { return f.id == id; });
}

// --- pointers -------------------------------------------------------------------------------------

void PointerArbiter::Down(PointerId id, Vec2 position) {
    position = Sane(position);
    // The waiting release must reach the router before the new press of the same id, or it would
    // end that press instead. This matters for the mouse, whose id stays the same from click to
    // click.
    ReleaseLateOf(id);
    Drop(id);  // a release that never came
    // The position and frame are kept for the lift: EndAdPress compares where the press began and
    // ended, and LiftUiPointer compares the frames.
    Tracked pointer{id, Owner::Ui, position, {}, m_engine.Clock().frameCount};
    if (CoveringAd()) {
        pointer.owner = Owner::FullScreenAd;
    } else if (std::shared_ptr<BannerView> banner = BannerAt(position)) {
        pointer.owner = Owner::Banner;
        // Tracked holds the banner weakly, so a press does not keep a destroyed banner alive;
        // EndBannerPress then finds nothing to click.
        pointer.banner = banner;
    } else if (KeyShortcut* wheel = WheelOf(m_router.HitTest(position))) {
        // One hand on the wheel: a second finger on it does nothing.
        pointer.owner = GrabWheel(*wheel, id, position) ? Owner::Wheel : Owner::Swallowed;
    }
    // Pointers of all owners are recorded, so a later Up finds them and IsDown counts them.
    // Recording comes before the router call, so whatever that call sets off already sees the
    // pointer as down.
    m_tracked.push_back(pointer);
    if (pointer.owner == Owner::Ui) m_router.Down(id, position);
}

void PointerArbiter::Move(PointerId id, Vec2 position) {
    position = Sane(position);
    Tracked* pointer = Find(id);
    if (!pointer) {
        // A hovering mouse; one whose tap is still to be released hovers again after it.
        if (!CoveringAd() && !IsReleaseLate(id)) m_router.Move(id, position);
        return;
    }
    // Other owners ignore movement: ad and banner presses depend on where the pointer went down
    // and lifted, not on its path.
    if (pointer->owner == Owner::Ui)
        m_router.Move(id, position);
    else if (pointer->owner == Owner::Wheel)
        m_wheel.Drag(position);
}

void PointerArbiter::Up(PointerId id, Vec2 position) {
    position = Sane(position);
    const auto it =
        std::find_if(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.id == id; });
    if (it == m_tracked.end()) return;
    // Copied and erased before anything acts on it, because a handler may press or lift pointers
    // and change m_tracked, which would invalidate the iterator. A repeated Up for the same id
    // then finds no entry.
    const Tracked pointer = *it;
    m_tracked.erase(it);
    switch (pointer.owner) {
        case Owner::Ui:
            LiftUiPointer(pointer, position);
            break;
        case Owner::Wheel:
            m_wheel.Release();
            break;
        case Owner::FullScreenAd:
            EndAdPress(pointer, position);
            break;
        case Owner::Banner:
            EndBannerPress(pointer, position);
            break;
        case Owner::Swallowed:
            break;
    }
}

bool PointerArbiter::IsDown(PointerId id) const {
    return std::any_of(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.id == id; });
}

void PointerArbiter::ReleaseAll() {
    // A tap already lifted is released as it was; what is down stays known as down, so its
    // release is still a release of something, but it acts on nothing any more.
    ReleaseLate();
    for (Tracked& t : m_tracked) t.owner = Owner::Swallowed;
    // The wheel and the router are told directly, because the later Up of a swallowed pointer
    // reaches neither.
    m_wheel.Release();
    m_router.CancelAll();
}

PointerArbiter::Tracked* PointerArbiter::Find(PointerId id) {
    for (Tracked& t : m_tracked)
        if (t.id == id) return &t;
    return nullptr;
}

void PointerArbiter::Drop(PointerId id) {
    const auto it =
        std::find_if(m_tracked.begin(), m_tracked.end(), [&](const Tracked& t) { return t.id == id; });
    if (it == m_tracked.end()) return;
    // The owner is read before the erase destroys the entry. Ad and banner presses need no further
    // step, since they act only in Up.
    const Owner owner = it->owner;
    m_tracked.erase(it);
    if (owner == Owner::Ui) m_router.Up(id, kNowhere);  // lifted over nothing: no click
    if (owner == Owner::Wheel) m_wheel.Release();
}

// --- quick taps -----------------------------------------------------------------------------------

void PointerArbiter::LiftUiPointer(const Tracked& pointer, Vec2 position) {
    // Equal frame counts mean no frame has passed since the press, so releasing now would hide the
    // hold from the game. Elements that do not act while held are released at once.
    const bool sameFrame = pointer.downFrame == m_engine.Clock().frameCount;
    if (sameFrame && ActsWhileHeld(m_router.PressedBy(pointer.id)))
        m_lateReleases.push_back({pointer.id, position});
    else
        m_router.Up(pointer.id, position);
}

void PointerArbiter::ReleaseLateOf(std::optional<PointerId> id) {
    // Handlers may tap again (a script's), so the list is taken before any release runs.
    std::vector<LateRelease> due;
    std::erase_if(m_lateReleases, [&](const LateRelease& r) {
        if (id && r.id != *id) return false;
        due.push_back(r);
        return true;
    });
    // The router is called only after the list has been cleared of these entries. A tap queued by
    // a handler during this loop lands in m_lateReleases and waits for a later call.
    for (const LateRelease& r : due) m_router.Up(r.id, r.at);
}

bool PointerArbiter::IsReleaseLate(PointerId id) const {
    return std::any_of(m_lateReleases.begin(), m_lateReleases.end(),
                       [&](const LateRelease& r) { return r.id == id; });
}

// --- the wheel ------------------------------------------------------------------------------------

bool PointerArbiter::GrabWheel(KeyShortcut& wheel, PointerId id, Vec2 position) {
    // Checked before SetWheel, so a wheel with no screen rectangle leaves the current wheel and
    // its finger as they were; Down then marks the pointer Swallowed.
    const auto rect = ScreenRectOf(wheel.GetGameObject(), GetScreenSize());
    if (!rect) return false;
    m_wheel.SetWheel(&wheel);
    return m_wheel.Grab(id, position, *rect);
}

KeyShortcut* PointerArbiter::ShownWheel(bool search) {
    KeyShortcut* wheel = m_wheel.Wheel();
    // The remembered wheel is reused while it is active and enabled, which spares the walk through
    // the UI. A search that finds nothing leaves m_wheel unchanged.
    if (wheel && wheel->IsActiveAndEnabled()) return wheel;
    if (!search) return nullptr;
    wheel = TopmostSteeringWheel(m_engine);
    if (wheel) m_wheel.SetWheel(wheel);
    return wheel;
}

void PointerArbiter::SettleWheel(float hands, float seconds) {
    // A search is worth its cost only when keys or stick ask for steering. With no wheel shown the
    // target is 0, so a remembered wheel that is hidden still returns to the centre.
    const KeyShortcut* wheel = ShownWheel(hands != 0.0f);
    m_wheel.Settle(wheel ? hands : 0.0f, seconds);
}

// --- ads ------------------------------------------------------------------------------------------

AdNetwork* PointerArbiter::CoveringAd() const {
    AdNetwork* network = m_engine.Services().Find<AdNetwork>();
    return network && network->AdOnScreen() ? network : nullptr;
}

bool PointerArbiter::NewlyCovered() {
    const bool covered = CoveringAd() != nullptr;
    const bool newly = covered && !m_covered;
    // Stored on each call, so the change is reported once: covered states no, yes, yes, no, yes
    // give false, true, false, false, true. A second caller would use up the change before the
    // first saw it.
    m_covered = covered;
    return newly;
}

void PointerArbiter::BackOnAd() {
    // Back is the close control; on the ask it keeps watching, as a dialog's back does.
    if (AdNetwork* network = CoveringAd(); network && !network->AnswerCloseAsk(false))
        network->RequestClose();
}

std::shared_ptr<BannerView> PointerArbiter::BannerAt(Vec2 position) const {
    const AdNetwork* network = m_engine.Services().Find<AdNetwork>();
    if (!network || network->BannersOnDisplay() == 0) return nullptr;
    const auto banners = network->BannersShown();
    // Walked from the back, so where two banners overlap the later one in the list takes the
    // press.
    for (auto it = banners.rbegin(); it != banners.rend(); ++it) {
        const ScreenRect rect =
            BannerRect((*it)->Size(), (*it)->Position(), GetScreenSize(), network->Settings().screenWidthDp);
        if (rect.Contains(position)) return *it;
    }
    return nullptr;
}

void PointerArbiter::EndAdPress(const Tracked& pointer, Vec2 position) {
    // Looked up again at the lift, because the ad may have gone while the pointer was down; the
    // press then does nothing.
    AdNetwork* network = CoveringAd();
    if (!network) return;
    const int widthDp = network->Settings().screenWidthDp;
    // Both ends must lie in the rectangle, so sliding off a control before lifting cancels it and
    // sliding onto one does not trigger it.
    const auto tapped = [&](const ScreenRect& r) {
        return r.Contains(pointer.downAt) && r.Contains(position);
    };
    if (network->CloseAskOnScreen()) {
        // The ask takes the whole screen: only its answers do anything.
        const CloseAskLayout ask = CloseAskRects(GetScreenSize(), widthDp);
        // A tap on neither answer leaves the ask open. Otherwise the argument is true for closing
        // and false for watching on.
        if (tapped(ask.closeAd) || tapped(ask.keepWatching)) network->AnswerCloseAsk(tapped(ask.closeAd));
        return;
    }
    const ScreenRect close = CloseControlRect(GetScreenSize(), widthDp);
    // Both ends on the control close the ad and neither end on it clicks the ad. With just one end
    // there nothing happens, so a missed close does not open the ad. A banner's page can be closed
    // but not clicked.
    const bool downOnClose = close.Contains(pointer.downAt);
    const bool upOnClose = close.Contains(position);
    if (downOnClose && upOnClose)
        network->RequestClose();
    else if (!downOnClose && !upOnClose && network->AdOnScreen() != AdFormat::Banner)
        network->ClickAd();  // a tap on the ad itself, as on a phone
}

void PointerArbiter::EndBannerPress(const Tracked& pointer, Vec2 position) {
    const std::shared_ptr<BannerView> banner = pointer.banner.lock();
    // The lift must find the banner the press began on. If it has left the display, or another
    // banner lies over it at that point, BannerAt returns something else and there is no click.
    if (!banner || BannerAt(position) != banner) return;
    if (AdNetwork* network = m_engine.Services().Find<AdNetwork>()) network->ClickBanner(*banner);
}

}  // namespace rr
