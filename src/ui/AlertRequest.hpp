#pragma once
// Shows the alert dialog from a scene: a button's or event list's call names one of the four
// kinds, and the title, the message and the answers are set here in the scene ("quit?" on the
// menu's exit button, with the quit call in `onYes`). The dialog is reached through
// AlertMessage's shared instance; without one the call writes an error line and does nothing.

#include <string>

#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/core/EventList.hpp"

namespace rr {

class AlertMessage;

class AlertRequest : public Component {
public:
    std::string title;  ///< empty: the alert shows no title box
    std::string message;
    /// Run when Yes is pressed on a Yes/No alert shown from here, while this component lives.
    EventList onYes;
    /// Run when No is pressed; empty: No only closes the alert.
    EventList onNo;

    void ShowAlert();
    void ShowOkAlert();
    void ShowYesNoAlert();
    /// Closes itself after `displayTime` seconds of game time.
    void ShowAutoHideAlert(float displayTime);

    /// Fields `title`, `message`, `onYes`, `onNo`; the four Show operations.
    static void Describe(TypeBuilder<AlertRequest>& t);

private:
    AlertMessage* Dialog() const;
};

}  // namespace rr
