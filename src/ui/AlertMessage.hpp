#pragma once
// The alert dialog: a panel with an optional title, a message, and no buttons, an OK button or
// Yes and No buttons, that any screen shows through the shared `instance`. Four kinds:
//
//   ShowAlert           no buttons; a click on the panel closes it
//   ShowOkAlert         OK button (the scene wires it to HideAlert); the panel ignores clicks
//   ShowYesNoAlert      Yes and No buttons run the caller's callbacks, then close it
//   ShowAutoHideAlert   no buttons; closes itself after `displayTime` seconds of game time (so it
//                       stays while the game-time scale is 0), or on a click
//
// A Show replaces whatever alert is up without hiding it first; a running auto-hide then ends
// without closing the alert that replaced it. The message box (`dialogueBoxRect`) is sized to
// the message for every alert: a one-line message gets its preferred size, a longer one the size
// of its text wrapped in the canvas less the paddings, never larger than that. The canvas is
// `canvasRect`'s rectangle on the screen the UI is laid out for (Engine::GetScreenSize): a root
// canvas covers the whole screen, so a wide screen gives a wider, shorter box than 16:9. The box is
// sized when an alert is shown; a screen that changes shape later leaves it as it is.
//
//   Awake               the first live dialog becomes `instance`; a second destroys its own object
//   OnEnable/OnDisable  add / remove the panel's click-to-close entry
//
// Scene content: the component sits on an object that stays active (its auto-hide routine needs
// it); `alertPanel` is shown and hidden; the title's parent object is the title box; sizes are in
// the canvas's units.

#include <optional>
#include <string>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/Callback.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "platform/text/TextField.hpp"

namespace rr {

class AlertMessage : public Component {
public:
    /// The live dialog; absent once its object is destroyed.
    static inline Ref<AlertMessage> instance;

    Ref<Canvas> alertCanvasGroup;        ///< the dialog's canvas (read by no operation)
    Ref<GameObject> alertPanel;          ///< the whole alert; carries the click-to-close entries
    Ref<RectTransform> titleBoxRect;     ///< the title's box (read by no operation)
    Ref<TextField> titleText;            ///< its parent object is the title box
    Ref<RectTransform> dialogueBoxRect;  ///< the box around the message, sized for every alert
    Ref<TextField> messageText;
    /// Kept free left and right of the canvas, canvas units.
    float paddingForCanvasHorizontal = 250.0f;
    /// Kept free above and below, canvas units.
    float paddingForCanvasVertical = 50.0f;
    Callback Yes;  ///< run when Yes is pressed; may be empty
    Callback No;   ///< run when No is pressed; may be empty
    Ref<GameObject> yesButton;
    Ref<GameObject> noButton;
    Ref<GameObject> okayButton;
    /// Its rectangle on the screen bounds the message box; one under no canvas counts its own
    /// `sizeDelta`.
    Ref<RectTransform> canvasRect;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// A plain alert that a click on the panel closes. An empty title hides the title box.
    void ShowAlert(const std::string& title, const std::string& message);
    /// An alert with the OK button; a click on the panel does not close it.
    void ShowOkAlert(const std::string& title, const std::string& message);
    /// An alert with Yes and No; each runs its callback (when set and its owner alive), then
    /// closes the alert. The callbacks stay stored until the next ShowYesNoAlert.
    void ShowYesNoAlert(const std::string& title, const std::string& message, Callback yes, Callback no);
    /// An alert that closes itself after `displayTime` seconds of game time, counted frame by
    /// frame; 0 shows and closes it within the call. A click on the panel closes it earlier. A
    /// later call starts the count again.
    void ShowAutoHideAlert(float displayTime, const std::string& title, const std::string& message);
    /// Closes whatever alert is up.
    void HideAlert();
    /// The Yes button's action: `Yes`, then HideAlert.
    void OnClick_YesButton();
    /// The No button's action: `No`, then HideAlert.
    void OnClick_NoButton();

    /// True while an alert of the first three kinds is up.
    bool ShowAlertCalled() const { return m_showAlertCalled; }

    /// Fields in their documented order, the static `instance`, and the operations HideAlert,
    /// OnClick_YesButton and OnClick_NoButton (the Show operations take several arguments; scenes
    /// reach them through AlertRequest).
    static void Describe(TypeBuilder<AlertMessage>& t);

private:
    void RegisterCloseEvent();
    void UnregisterCloseEvent();
    void SetAlertPanelTexts(const std::string& title, const std::string& message);
    void SetAlertPanelButtons(bool showYesButton, bool showNoButton, bool showOkayButton);
    /// Shows the title box for a title that is not empty, hides it otherwise.
    void SetTitleBoxShown(const std::string& title);
    void ShowAlertPanel();
    float GetCanvasMaxWidth() const;
    float GetCanvasMaxHeight() const;
    /// The size of `canvasRect`'s rectangle on the current screen, canvas units; zero when unset.
    Vec2 CanvasSize() const;
    Routine ShowAndHideAlert(float displayTime);

    /// The panel's event trigger that close entries go to: the first one that is not waiting
    /// for its destroy at the end of the frame.
    EventTrigger* PanelTrigger(GameObject& panel) const;
    std::string Owner() const;

    std::optional<RoutineHandle> m_autoHide;  // the auto-hide routine last started
    bool m_showAlertCalled = false;
    Ref<EventTrigger> m_discardedTrigger;  // destroyed by UnregisterCloseEvent, gone at frame end
};

}  // namespace rr
