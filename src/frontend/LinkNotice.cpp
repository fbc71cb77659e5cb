/*
 * Builds and shows an alert that holds a web page's address. Show turns the page name into a
 * WebPage, asks WebLinks for the address and then looks up the dialog; a step that fails logs its
 * reason and returns before the dialog is used.
 */
#include "frontend/LinkNotice.hpp"

#include <optional>

#include "frontend/WebLinks.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "ui/AlertMessage.hpp"

namespace rr {
namespace {

// Exact match against WebLinks::Key. A page added to WebPage must join this list too, or its name
// gives nullopt.
std::optional<WebPage> PageNamed(std::string_view name) {
    for (const WebPage page : {WebPage::PrivacyPolicy, WebPage::RateApp, WebPage::MoreApps})
        if (WebLinks::Key(page) == name) return page;
    return std::nullopt;
}

}  // namespace

void LinkNotice::Show() {
    const std::string owner = "LinkNotice on " + GetGameObject().Name();
    const std::optional<WebPage> which = PageNamed(page);
    if (!which) {
        Log::Error(owner + ": no web page \"" + page + "\" (privacyPolicy, rateApp, moreApps)");
        return;
    }
    std::string error;
    const std::optional<std::string> address =
        WebLinks::Address(*which, Engine::Current().Settings().contentDir, error);
    if (!address) {
        Log::Error(owner + ": " + error + "; no notice shown");
        return;
    }
    AlertMessage* dialog = AlertMessage::instance.Get();
    if (!dialog) {
        Log::Error(owner + ": no alert dialog (AlertMessage.instance) to show where the page is");
        return;
    }
    // An empty message drops the line break as well, so the alert does not open with a blank line.
    dialog->ShowOkAlert(title, message.empty() ? *address : message + "\n" + *address);
}

void LinkNotice::Describe(TypeBuilder<LinkNotice>& t) {
    t.Field("page", &LinkNotice::page)
        .Field("title", &LinkNotice::title)
        .Field("message", &LinkNotice::message)
        .Op("Show", &LinkNotice::Show);
}

}  // namespace rr
