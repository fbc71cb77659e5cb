#pragma once
// The web pages the front end opens: the privacy policy, the game's own store page (rating) and
// the developer's store page (more games). Their addresses are settings of the content, in
// settings.json beside build.json:
//
//   {"links": {"privacyPolicy": "https://...", "rateApp": "https://...", "moreApps": "https://..."}}
//
// The file is read when a page is opened, so a corrected address takes effect without a restart
// and a game that never opens a page never needs the file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

enum class WebPage { PrivacyPolicy, RateApp, MoreApps };

class WebLinks {
public:
    /// The file, relative to the content directory.
    static constexpr std::string_view kFile = "settings.json";

    /// The key of `page` under "links".
    static std::string_view Key(WebPage page);
    /// The address of `page` in `contentDir`'s settings, or nullopt with `error` naming the file and
    /// the key (missing file, broken JSON, no such key, not a string).
    static std::optional<std::string> Address(WebPage page, const std::filesystem::path& contentDir,
                                              std::string& error);
    /// Opens `page` in the browser using the running engine's content settings. A missing or bad
    /// setting writes an error line that starts with `caller` and nothing opens.
    static void Open(WebPage page, std::string_view caller);
};

}  // namespace rr
