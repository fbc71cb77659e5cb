/*
 * Reads the engine's current state for the monkey: where a tap can land, whether the clock may
 * stand still, and a one-line summary. The tap targets come from a depth-first walk that starts at
 * the roots of each scene. The other two functions query the ad network, the level script and the
 * ad controller, and test each for null before use, so they also work where one of these does not
 * exist.
 */
#include "app/monkey/MonkeyScreen.hpp"

#include <optional>
#include <utility>

#include "ads/AdsController.hpp"
#include "level/GamePlayScript.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/engine/ui/UiLayout.hpp"
#include "state/Selection.hpp"

namespace rr {
namespace {

// A reference that no longer leads to an object counts as not shown.
bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

/// Whether a tap on `object` would press something: a button that is shown and interactable, or
/// an event trigger that is shown.
bool Pressable(const GameObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    // An enabled button decides alone: if it is not interactable the answer is false, even when
    // the object also has an event trigger. A disabled button is passed over and the trigger
    // decides.
    if (const Button* button = object.GetComponent<Button>(); button && button->IsActiveAndEnabled())
        return button->interactable;
    const EventTrigger* trigger = object.GetComponent<EventTrigger>();
    return trigger && trigger->IsActiveAndEnabled();
}

}  // namespace

std::vector<MonkeyTarget> PressableTargets(Engine& engine) {
    std::vector<MonkeyTarget> targets;
    const ScreenSize screen = engine.GetScreenSize();
    // The lambda receives itself as `self` so that it can recurse. An inactive object ends its
    // whole branch, since nothing below it can be active in the hierarchy.
    const auto visit = [&](auto& self, GameObject& object) -> void {
        if (!object.ActiveInHierarchy()) return;
        if (Pressable(object)) {
            // An empty rectangle has no point to tap, so it is skipped. Otherwise the target is
            // the centre: x 100 with width 50 gives 125.
            if (const std::optional<ScreenRect> rect = ScreenRectOf(object, screen);
                rect && rect->width > 0 && rect->height > 0)
                targets.push_back(
                    {Ref<GameObject>(&object), rect->x + rect->width / 2, rect->y + rect->height / 2});
        }
        // Children are visited even when the parent itself gave no target, and come after it in
        // the list.
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            if (GameObject* child = object.Child(i)) self(self, *child);
    };
    engine.ForEachScene([&](Scene& scene) {
        for (const auto& root : scene.Roots()) visit(visit, *root);
    });
    return targets;
}

bool ClockHeld(const Engine& engine) {
    if (engine.IsApplicationPaused()) return true;
    if (const AdNetwork* network = AdNetwork::Current("monkey");
        network && (network->AdOnScreen() || network->Consent().FormOnScreen()))
        return true;
    // The complete panel is not among these, so it does not by itself make the clock count as
    // held.
    if (const GamePlayScript* level = GamePlayScript::Instance.Get();
        level &&
        (level->IsPanelShown(GamePlayScript::kPausePanel) || level->IsPanelShown(GamePlayScript::kFailPanel)))
        return true;
    const AdsController* ads = AdsController::Instance.Get();
    return ads && Shown(ads->_LoadingAdStuff._Timer_Panel);
}

std::string DescribeState(const Engine& engine) {
    const Scene* scene = engine.ActiveScene();
    // levelno counts from zero and is printed one higher, so 4 reads "level 5"; _index is printed
    // as it stands. std::to_string writes six decimals, which substr cuts: a time scale of 1 reads
    // "1.00".
    std::string state = "scene " + (scene ? scene->Name() : std::string("none")) + ", level " +
                        std::to_string(Selection::Current().levelno + 1) + ", vehicle " +
                        std::to_string(Selection::Current()._index) + ", time scale " +
                        std::to_string(engine.Clock().timeScale).substr(0, 4) + ", game time " +
                        std::to_string(engine.Clock().gameTime).substr(0, 7);
    if (engine.IsApplicationPaused()) state += ", in the background";
    if (const GamePlayScript* level = GamePlayScript::Instance.Get()) {
        static constexpr std::pair<int, const char*> kPanels[] = {
            {GamePlayScript::kPausePanel, "pause"},
            {GamePlayScript::kFailPanel, "fail"},
            {GamePlayScript::kCompletePanel, "complete"}};
        for (const auto& [panel, name] : kPanels)
            if (level->IsPanelShown(panel)) state += std::string(", the ") + name + " panel shown";
    }
    if (const AdNetwork* network = AdNetwork::Current("monkey")) {
        if (const auto format = network->AdOnScreen())
            state += ", a " + std::string(AdFormatName(*format)) + " ad on screen";
        if (network->Consent().FormOnScreen()) state += ", the consent form on screen";
    }
    const AdsController* ads = AdsController::Instance.Get();
    if (ads && Shown(ads->_LoadingAdStuff._Timer_Panel)) state += ", an ad's countdown shown";
    return state;
}

}  // namespace rr
