#pragma once
// Tells the player where a web page is, for when no browser opens: opening a page reports no
// failure (a phone or desktop without a browser for it opens nothing and says nothing), so the
// button that opens a page also shows this notice. It is an OK alert through the alert dialog's
// shared instance, its message followed by the page's address as WebLinks opens it (the content's
// settings), so the address is written in one place.

#include <string>

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class LinkNotice : public Component {
public:
    /// The page: "privacyPolicy", "rateApp" or "moreApps" (WebLinks::Key).
    std::string page;
    std::string title;
    /// Shown on the line before the address.
    std::string message;

    /// Shows the notice. Without an alert dialog, or with a page or address that cannot be read,
    /// writes an error line naming this object and what was wrong, and shows nothing.
    void Show();

    /// Fields `page`, `title`, `message`; operation Show.
    static void Describe(TypeBuilder<LinkNotice>& t);
};

}  // namespace rr
