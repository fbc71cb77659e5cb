/*
 * Turns a panel's enabling and disabling into runs of two event lists, whose entries can call the
 * operations that Describe registers. Of those, only the bottom-left rectangle pair reaches
 * AdsController; the simple-banner ones end at the log. The class keeps no record of what is
 * shown, so a show is matched by a hide only if the two lists are filled that way.
 */
#include "ads/AdEventController.hpp"

#include "ads/AdsController.hpp"
#include "platform/engine/base/Log.hpp"

namespace rr {

void AdEventController::OnEnable() {
    if (!onEnable.Empty()) onEnable.Invoke();
}

void AdEventController::OnDisable() {
    if (!onDisable.Empty()) onDisable.Invoke();
}

void AdEventController::Show_SimpleBanner_Top() {
    Log::Info("Show_SimpleBanner_Top");
}
void AdEventController::Show_SimpleBanner_TopRight() {
    Log::Info("Show_SimpleBanner_TopRight");
}
void AdEventController::Show_SimpleBanner_TopLeft() {
    Log::Info("Show_SimpleBanner_TopLeft");
}
void AdEventController::Hide_SimpleBanner_Top() {
    Log::Info("Hide_SimpleBanner_Top");
}
void AdEventController::Hide_SimpleBanner_TopRight() {
    Log::Info("Hide_SimpleBanner_TopRight");
}
void AdEventController::Hide_SimpleBanner_TopLeft() {
    Log::Info("Hide_SimpleBanner_TopLeft");
}

void AdEventController::Show_MrectBanner_BottomLeft() {
    // The facade is looked up on each call and not kept. A call made while it is absent is not
    // retried, yet still logs, so the line alone does not prove a banner was requested.
    if (AdsController* ads = AdsController::Instance.Get()) ads->ShowBanner_MrectBottomLeft();
    Log::Info("Show_MrectBanner_BottomLeft");
}

void AdEventController::Hide_MrectBanner_BottomLeft() {
    if (AdsController* ads = AdsController::Instance.Get()) ads->HideBanner_MrectBottomLeft();
    Log::Info("Hide_MrectBanner_BottomLeft");
}

void AdEventController::Describe(TypeBuilder<AdEventController>& t) {
    using A = AdEventController;
    t.Field("onEnable", &A::onEnable).Field("onDisable", &A::onDisable);
    // These texts are separate from the C++ names: renaming a method leaves its registered
    // operation name unchanged.
    t.Op("Show_SimpleBanner_Top", &A::Show_SimpleBanner_Top)
        .Op("Show_SimpleBanner_TopRight", &A::Show_SimpleBanner_TopRight)
        .Op("Show_SimpleBanner_TopLeft", &A::Show_SimpleBanner_TopLeft)
        .Op("Hide_SimpleBanner_Top", &A::Hide_SimpleBanner_Top)
        .Op("Hide_SimpleBanner_TopRight", &A::Hide_SimpleBanner_TopRight)
        .Op("Hide_SimpleBanner_TopLeft", &A::Hide_SimpleBanner_TopLeft)
        .Op("Show_MrectBanner_BottomLeft", &A::Show_MrectBanner_BottomLeft)
        .Op("Hide_MrectBanner_BottomLeft", &A::Hide_MrectBanner_BottomLeft);
}

}  // namespace rr
