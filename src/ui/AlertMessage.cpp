/*
 * Drives one shared alert panel. The Show calls follow nearly the same path: set
 * m_showAlertCalled, add or remove the panel's click-to-close entry, fill the texts, choose the
 * buttons, show or hide the title box, then show the panel and size the message box. The flag also
 * ties them to the auto-hide coroutine: the three lasting kinds raise it, and a countdown that
 * sees it raised ends without closing their alert.
 */
#include "ui/AlertMessage.hpp"

#include <algorithm>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Time.hpp"
#include "platform/engine/ui/UiLayout.hpp"

namespace rr {
namespace {

constexpr const char* kClickEvent = "PointerClick";

}  // namespace

void AlertMessage::Awake() {
    const AlertMessage* existing = instance.Get();
    // A destroyed dialog no longer counts as existing, so one created later can take its place. A
    // second live one removes its whole object, not just this component.
    if (existing && existing != this) {
        Engine::Current().Destroy(GetGameObject());
        return;
    }
    instance = this;
}

void AlertMessage::OnEnable() {
    RegisterCloseEvent();
}

void AlertMessage::OnDisable() {
    UnregisterCloseEvent();
}

void AlertMessage::ShowAlert(const std::string& title, const std::string& message) {
    // Ends a countdown still running from an auto-hide alert: ShowAndHideAlert sees the flag when
    // it next resumes and leaves the panel alone.
    m_showAlertCalled = true;
    RegisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(false, false, false);
    SetTitleBoxShown(title);
    ShowAlertPanel();
}

void AlertMessage::ShowOkAlert(const std::string& title, const std::string& message) {
    m_showAlertCalled = true;
    UnregisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(false, false, true);
    SetTitleBoxShown(title);
    ShowAlertPanel();
}

void AlertMessage::ShowYesNoAlert(const std::string& title, const std::string& message, Callback yes,
                                  Callback no) {
    m_showAlertCalled = true;
    // Without the close entry a click beside the buttons cannot dismiss the question unanswered.
    UnregisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(true, true, false);
    SetTitleBoxShown(title);
    // Both are replaced together, even by empty callbacks, so no answer from an earlier question
    // is left behind.
    Yes = std::move(yes);
    No = std::move(no);
    ShowAlertPanel();
}

void AlertMessage::ShowAutoHideAlert(float displayTime, const std::string& title,
                                     const std::string& message) {
    // Must be lowered before the routine starts, or a flag left by an earlier alert would end the
    // countdown at once.
    m_showAlertCalled = false;
    RegisterCloseEvent();
    SetAlertPanelTexts(title, message);
    SetAlertPanelButtons(false, false, false);
    SetTitleBoxShown(title);
    // With the flag down, an older countdown would run on and close the new alert at its own time:
    // a 3 second alert replaced after 1 second would take the new one down 2 seconds later.
    if (m_autoHide) StopCoroutine(*m_autoHide);
    m_autoHide = StartCoroutine(ShowAndHideAlert(displayTime));
}

void AlertMessage::HideAlert() {
    // The countdown is not stopped here. After an early click it runs on and hides the already
    // hidden panel, unless another Show ends it first.
    m_showAlertCalled = false;
    if (GameObject* panel = alertPanel.Get())
        panel->SetActive(false);
    else
        Log::Error(Owner() + ": alertPanel is not set; there is no alert to hide");
}

void AlertMessage::OnClick_YesButton() {
    // The callback runs with the panel still up and the flag still raised; hiding follows,
    // whatever the callback did.
    Yes();
    HideAlert();
}

void AlertMessage::OnClick_NoButton() {
    No();
    HideAlert();
}

Routine AlertMessage::ShowAndHideAlert(float displayTime) {
    ShowAlertPanel();
    float elapsed = 0.0f;
    // Time is added before each wait, so the current frame's delta counts first. With a
    // displayTime of 1.0 and frames of 0.4, elapsed goes 0.4, 0.8, 1.2, and the alert closes after
    // the third wait. A time of 0 skips the loop.
    while (elapsed < displayTime && !m_showAlertCalled) {
        elapsed += Time::DeltaTime();
        co_await NextFrame{};
    }
    // A raised flag means a lasting alert now owns the panel, so it must stay up.
    if (!m_showAlertCalled) HideAlert();
}

// Appends an entry without looking for an earlier one. Extra entries only run HideAlert again, and
// UnregisterCloseEvent clears them together.
void AlertMessage::RegisterCloseEvent() {
    GameObject* panel = alertPanel.Get();
    if (!panel) {
        Log::Error(Owner() + ": alertPanel is not set; a click cannot close the alert");
        return;
    }
    const OperationInfo* hide = Type() ? Type()->FindOperation("HideAlert") : nullptr;
    if (!hide) {
        Log::Error(Owner() + ": AlertMessage is not registered; a click cannot close the alert");
        return;
    }
    EventTrigger* trigger = PanelTrigger(*panel);
    if (!trigger) trigger = &panel->AddComponent<EventTrigger>();
    EventTrigger::Entry entry;
    entry.eventID = kClickEvent;
    entry.callback.Add(EventCall{Ref<GameObject>(GetGameObject()), Type(), hide, {}});
    trigger->triggers.push_back(std::move(entry));
}

void AlertMessage::UnregisterCloseEvent() {
    GameObject* panel = alertPanel.Get();
    if (!panel) return;
    EventTrigger* trigger = PanelTrigger(*panel);
    if (!trigger) return;
    // Empties the trigger at once so that a click later in this frame finds nothing to run. All
    // entries go, not only the close ones, so the panel's trigger is no place for other handlers.
    trigger->triggers.clear();
    // The destroy lands at the end of the frame; until then the trigger stays on the panel, empty,
    // and RegisterCloseEvent passes it by for a fresh one.
    m_discardedTrigger = trigger;
    Engine::Current().Destroy(*trigger);
}

EventTrigger* AlertMessage::PanelTrigger(GameObject& panel) const {
    const EventTrigger* discarded = m_discardedTrigger.Get();
    for (const auto& component : panel.Components())
        if (auto* trigger = dynamic_cast<EventTrigger*>(component.get()); trigger && trigger != discarded)
            return trigger;
    return nullptr;
}

void AlertMessage::SetAlertPanelTexts(const std::string& title, const std::string& message) {
    if (TextField* t = titleText.Get())
        t->SetText(title);
    else
        Log::Error(Owner() + ": titleText is not set; the title is not shown");
    if (TextField* m = messageText.Get())
        m->SetText(message);
    else
        Log::Error(Owner() + ": messageText is not set; the message is not shown");
}

void AlertMessage::SetAlertPanelButtons(bool showYesButton, bool showNoButton, bool showOkayButton) {
    struct Shown {
        const Ref<GameObject>& button;
        const char* field;
        bool shown;
    };
    // Only a button that this alert needs is reported when missing; one that would be hidden
    // anyway is passed over silently.
    const Shown buttons[] = {{yesButton, "yesButton", showYesButton},
                             {noButton, "noButton", showNoButton},
                             {okayButton, "okayButton", showOkayButton}};
    for (const Shown& b : buttons) {
        if (GameObject* object = b.button.Get())
            object->SetActive(b.shown);
        else if (b.shown)
            Log::Error(Owner() + ": " + b.field + " is not set; the alert shows without it");
    }
}

void AlertMessage::SetTitleBoxShown(const std::string& title) {
    const TextField* t = titleText.Get();
    if (!t) return;  // SetAlertPanelTexts has said so
    if (GameObject* box = t->GetGameObject().Parent())
        box->SetActive(!title.empty());
    else
        Log::Error(Owner() + ": titleText has no parent object to serve as the title box");
}

void AlertMessage::ShowAlertPanel() {
    if (GameObject* panel = alertPanel.Get())
        panel->SetActive(true);
    else
        Log::Error(Owner() + ": alertPanel is not set; the alert is not shown");

    TextField* message = messageText.Get();
    RectTransform* box = dialogueBoxRect.Get();
    // Leaves after the panel was activated, so the alert is still visible, with its box at the
    // previous size.
    if (!message || !box || !canvasRect.Get()) {
        Log::Error(Owner() +
                   ": messageText, dialogueBoxRect and canvasRect must be set to size the message box");
        return;
    }
    const float maxWidth = GetCanvasMaxWidth();
    const float maxHeight = GetCanvasMaxHeight();

    message->wordWrapping = true;
    message->overflowMode = OverflowMode::Overflow;
    // Brings the layout up to date with the new text and wrap settings, because LineCount is read
    // next.
    message->ForceLayout();

    float width = 0.0f;
    float height = 0.0f;
    // One line in the current box takes its preferred size, cut to the canvas limits. More lines
    // say only that the current box was too narrow or the text has breaks, so the size is measured
    // again below.
    if (message->LineCount() < 2) {
        width = std::min(message->PreferredWidth(), maxWidth);
        height = std::min(message->PreferredHeight(), maxHeight);
    } else {
        // The message wrapped in its current box; measure it wrapped in the largest box allowed.
        Scene* scene = GetGameObject().GetScene();
        GameObject& temp =
            scene ? scene->CreateObject("TempTextObject") : GetGameObject().CreateChild("TempTextObject");
        // The probe needs the message's font, text, size and wrapping, since anything that differs
        // would measure another layout. The real message field is not resized for the test.
        TextField& probe = temp.AddComponent<TextField>();
        probe.font = message->font;
        probe.SetText(message->GetText());
        probe.SetFontSize(message->FontSize());
        probe.wordWrapping = true;
        probe.overflowMode = OverflowMode::Overflow;
        probe.SetBoxSize({maxWidth, maxHeight});
        const float measuredWidth = probe.PreferredWidth();
        const float measuredHeight = probe.PreferredHeight();
        Engine::Current().Destroy(temp);
        message->ForceLayout();
        width = std::min(measuredWidth, maxWidth);
        height = std::min(measuredHeight, maxHeight);
    }
    // A canvas smaller than its paddings leaves no room: the box shrinks to nothing.
    box->sizeDelta = {std::max(width, 0.0f), std::max(height, 0.0f)};
}

// With the default paddings a 1920 by 1080 canvas allows 1420 by 980. A canvas 480 wide gives -20,
// which ShowAlertPanel raises to 0.
float AlertMessage::GetCanvasMaxWidth() const {
    return canvasRect.Get() ? CanvasSize().x - 2.0f * paddingForCanvasHorizontal : 0.0f;
}

float AlertMessage::GetCanvasMaxHeight() const {
    return canvasRect.Get() ? CanvasSize().y - 2.0f * paddingForCanvasVertical : 0.0f;
}

Vec2 AlertMessage::CanvasSize() const {
    const RectTransform* canvas = canvasRect.Get();
    if (!canvas) return {};
    // The rectangle the player sees, not the one the scene was drawn for: a root canvas's own
    // RectTransform is ignored by the layout, which gives it the whole screen.
    if (const auto rect = CanvasRectOf(canvas->GetGameObject(), Engine::Current().GetScreenSize()))
        return rect->size;
    // Used when CanvasRectOf yields no rectangle for the object.
    return canvas->sizeDelta;
}

std::string AlertMessage::Owner() const {
    return "AlertMessage on " + GetGameObject().Name();
}

void AlertMessage::Describe(TypeBuilder<AlertMessage>& t) {
    using A = AlertMessage;
    t.Static("instance", &A::instance)
        .Field("alertCanvasGroup", &A::alertCanvasGroup)
        .Field("alertPanel", &A::alertPanel)
        .Field("titleBoxRect", &A::titleBoxRect)
        .Field("titleText", &A::titleText)
        .Field("dialogueBoxRect", &A::dialogueBoxRect)
        .Field("messageText", &A::messageText)
        .Field("paddingForCanvasHorizontal", &A::paddingForCanvasHorizontal)
        .Field("paddingForCanvasVertical", &A::paddingForCanvasVertical)
        .Field("yesButton", &A::yesButton)
        .Field("noButton", &A::noButton)
        .Field("okayButton", &A::okayButton)
        .Field("canvasRect", &A::canvasRect);
    // RegisterCloseEvent looks up "HideAlert" by this exact name, so renaming it here alone would
    // leave clicks unable to close the alert.
    t.Op("HideAlert", &A::HideAlert)
        .Op("OnClick_YesButton", &A::OnClick_YesButton)
        .Op("OnClick_NoButton", &A::OnClick_NoButton);
}

}  // namespace rr
