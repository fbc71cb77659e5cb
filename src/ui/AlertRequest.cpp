/*
 * Forwards a scene's request to the shared AlertMessage, passing the title and message set on this
 * component. Each Show operation first asks Dialog for the live instance and does nothing more
 * when there is none. For a Yes/No alert the two event lists are wrapped in callbacks that the
 * dialog stores.
 */
#include "ui/AlertRequest.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "ui/AlertMessage.hpp"

namespace rr {

void AlertRequest::ShowAlert() {
    if (AlertMessage* dialog = Dialog()) dialog->ShowAlert(title, message);
}

void AlertRequest::ShowOkAlert() {
    if (AlertMessage* dialog = Dialog()) dialog->ShowOkAlert(title, message);
}

// The callbacks capture this component and not copies of its lists, so onYes and onNo are read
// when a button is pressed. Binding them to the component ties them to its lifetime.
void AlertRequest::ShowYesNoAlert() {
    AlertMessage* dialog = Dialog();
    if (!dialog) return;
    // Empty lists give absent callbacks, so the dialog only closes.
    Callback yes = onYes.Empty() ? Callback{} : Callback::Bind(*this, [this] { onYes.Invoke(); });
    Callback no = onNo.Empty() ? Callback{} : Callback::Bind(*this, [this] { onNo.Invoke(); });
    dialog->ShowYesNoAlert(title, message, std::move(yes), std::move(no));
}

void AlertRequest::ShowAutoHideAlert(float displayTime) {
    if (AlertMessage* dialog = Dialog()) dialog->ShowAutoHideAlert(displayTime, title, message);
}

AlertMessage* AlertRequest::Dialog() const {
    // Looked up on each call and not kept, so a dialog that replaced an earlier one is found.
    AlertMessage* dialog = AlertMessage::instance.Get();
    if (!dialog)
        Log::Error("AlertRequest on " + GetGameObject().Name() +
                   ": no alert dialog (AlertMessage.instance) to show \"" + message + "\"");
    return dialog;
}

void AlertRequest::Describe(TypeBuilder<AlertRequest>& t) {
    t.Field("title", &AlertRequest::title)
        .Field("message", &AlertRequest::message)
        .Field("onYes", &AlertRequest::onYes)
        .Field("onNo", &AlertRequest::onNo)
        .Op("ShowAlert", &AlertRequest::ShowAlert)
        .Op("ShowOkAlert", &AlertRequest::ShowOkAlert)
        .Op("ShowYesNoAlert", &AlertRequest::ShowYesNoAlert)
        .Op("ShowAutoHideAlert", &AlertRequest::ShowAutoHideAlert);
}

}  // namespace rr
