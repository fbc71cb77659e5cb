/*
 * Turns a page into an address and has the platform open it. Open asks Address, which reads the
 * JSON file and looks up the name given by Key; on failure the reason travels back through
 * `error`, and Open logs it behind the caller's name. Nothing is cached between calls.
 */
#include "frontend/WebLinks.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Application.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/store/JsonFile.hpp"

namespace rr {

std::string_view WebLinks::Key(WebPage page) {
    switch (page) {
        case WebPage::PrivacyPolicy:
            return "privacyPolicy";
        case WebPage::RateApp:
            return "rateApp";
        case WebPage::MoreApps:
            return "moreApps";
    }
    // Reached only by a value outside the enumerators.
    return "privacyPolicy";
}

std::optional<std::string> WebLinks::Address(WebPage page, const std::filesystem::path& contentDir,
                                             std::string& error) {
    const std::string label(kFile);
    Result<nlohmann::json> read = ReadJsonFile(contentDir / kFile, label);
    if (!read) {
        error = read.Error();
        return std::nullopt;
    }
    const nlohmann::json& settings = *read;
    const std::string name(Key(page));
    // The dotted form is for messages only; the lookup uses `name`.
    const std::string key = "links." + name;
    // A top level that is not an object gets end(), and so the same error as a missing "links".
    const auto links = settings.is_object() ? settings.find("links") : settings.end();
    // The order matters: end() must be ruled out before `links` is dereferenced, and the const
    // operator[] below requires the key to exist.
    if (links == settings.end() || !links->is_object() || !links->contains(name)) {
        error = label + ": no web address \"" + key + "\"";
        return std::nullopt;
    }
    const nlohmann::json& address = (*links)[name];
    if (!address.is_string()) {
        // For a rateApp of 5 the message ends in "links.rateApp must be a string, got 5".
        error = label + ": " + key + " must be a string, got " + address.dump();
        return std::nullopt;
    }
    return address.get<std::string>();
}

void WebLinks::Open(WebPage page, std::string_view caller) {
    std::string error;
    const std::optional<std::string> address = Address(page, Engine::Current().Settings().contentDir, error);
    if (!address) {
        Log::Error(std::string(caller) + ": " + error + "; nothing opened");
        return;
    }
    Application::OpenURL(*address);
}

}  // namespace rr
