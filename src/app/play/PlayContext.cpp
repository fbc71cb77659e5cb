/*
 * Gives commands their shared helpers for paths, marks and values. Resolve turns a resolver
 * failure into ScriptError, so callers need no error check. ParseValue makes JSON from a script
 * word, and Matches compares two JSON values loosely enough for game numbers and object ids.
 */
#include "app/play/PlayContext.hpp"

#include <cmath>

#include "platform/engine/base/Log.hpp"

namespace rr::play {

using Json = nlohmann::json;

Resolved PlayContext::Resolve(const std::string& path) const {
    Result<Resolved> r = m_resolver.Resolve(Unquote(path));
    if (!r) throw ScriptError(r.Error());
    return r.Take();
}

GameObject& PlayContext::ResolveObject(const std::string& path) const {
    const Resolved r = Resolve(path);
    GameObject* o = r.Object();
    if (!o) throw ScriptError(path + " names no object (it reads as " + ToJson(r.value, m_resolver).dump() + ")");
    return *o;
}

void PlayContext::Mark() {
    m_logMark = Log::Position();
    m_audioMark = m_engine.Audio().Position();
}

std::string Unquote(const std::string& word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
    return word;
}

Json ParseValue(const std::string& word) {
    // Taken literally: backslashes stay as written, where the JSON parser would decode them.
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return Unquote(word);
    // The false argument turns parse exceptions off, so a bare word such as Escape comes back
    // discarded and is kept as text.
    Json j = Json::parse(word, nullptr, false);
    if (j.is_discarded()) return word;
    return j;
}

bool Matches(const Json& actual, const Json& expected) {
    // 1 matches 1.00005 but not 1.001.
    if (actual.is_number() && expected.is_number())
        return std::fabs(actual.get<double>() - expected.get<double>()) <= kNumberTolerance;
    if (actual.is_array() && expected.is_array()) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (!Matches(actual[i], expected[i])) return false;
        return true;
    }
    if (actual.is_string() && expected.is_string()) {
        // An object reads as "#id"; let the script write the id with or without its "#".
        const auto a = actual.get<std::string>(), e = expected.get<std::string>();
        // Only the actual side may drop its mark: `#car` matches an expected `car`, but `car` does
        // not match `#car`.
        return a == e || (!a.empty() && a[0] == '#' && a.substr(1) == e);
    }
    return actual == expected;
}

}  // namespace rr::play
