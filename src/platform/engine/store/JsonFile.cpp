#include "platform/engine/store/JsonFile.hpp"

#include <map>
#include <utility>

#include "platform/engine/base/ShownPath.hpp"
#include "platform/engine/store/StoredFile.hpp"

namespace rr {
namespace {

using Json = nlohmann::json;

// Where byte `byte` of `text` is, as an editor counts it: lines and columns from 1.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 3: ...";
// the line and column are ours, counted in the text.
std::string Reason(const Json::exception& e) {
    const std::string what = e.what();
    if (dynamic_cast<const Json::parse_error*>(&e)) {
        const auto colon = what.find(": ");
        return colon == std::string::npos ? what : what.substr(colon + 2);
    }
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// Where an error without a position happened: a number too large for a double is reported with
// its text ("number overflow parsing '1e99999'"), which is found in the input.
std::size_t Position(const Json::exception& e, std::string_view text) {
    if (const auto* parse = dynamic_cast<const Json::parse_error*>(&e))
        return parse->byte > 0 ? parse->byte - 1 : 0;
    const std::string what = e.what();
    const auto open = what.find('\''), close = what.rfind('\'');
    if (open == std::string::npos || close <= open + 1) return text.size();
    const auto at = text.find(std::string_view(what).substr(open + 1, close - open - 1));
    return at == std::string_view::npos ? text.size() : at;
}

/// The documents kept by KeepParsedJson, by their text; a few dozen files at most are loaded.
struct ParsedDocuments {
    static constexpr std::size_t kMostKept = 64;
    bool keep = false;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> byText;
};
ParsedDocuments& Kept() {
    static ParsedDocuments kept;
    return kept;
}

}  // namespace

std::string JsonSyntaxError::Where() const {
    return "broken JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           reason;
}

std::string JsonSyntaxError::Text(std::string_view label) const {
    return std::string(label) + ": " + Where();
}

void KeepParsedJson(bool keep) {
    Kept().keep = keep;
    if (!keep) Kept().byText.clear();
}

Result<std::shared_ptr<const Json>, JsonSyntaxError> ParseJsonShared(std::string_view text) {
    ParsedDocuments& kept = Kept();
    if (kept.keep)
        if (const auto found = kept.byText.find(text); found != kept.byText.end()) return found->second;
    Result<Json, JsonSyntaxError> parsed = ParseJson(text);
    if (!parsed) return Fail(parsed.Error());
    auto document = std::make_shared<const Json>(parsed.Take());
    if (kept.keep) {
        if (kept.byText.size() >= ParsedDocuments::kMostKept) kept.byText.clear();
        kept.byText.emplace(std::string(text), document);
    }
    return document;
}

Result<Json, JsonSyntaxError> ParseJson(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        const auto [line, column] = LineAndColumn(text, Position(e, text));
        return Fail(JsonSyntaxError{line, column, Reason(e)});
    }
}

Result<std::string> ReadJsonText(const std::filesystem::path& path, std::string_view label) {
    auto read = ReadStoredFile(path, kMaxJsonFileBytes);
    const std::string where = std::string(label) + ": cannot read the file (" + ShownPath(path);
    if (!read) return Fail(where + ": " + read.Error().reason + ")");
    if (!*read) return Fail(where + ": there is no such file)");
    return std::move(**read);
}

Result<Json> ReadJsonFile(const std::filesystem::path& path, std::string_view label) {
    Result<std::string> text = ReadJsonText(path, label);
    if (!text) return Fail(text.Error());
    Result<Json, JsonSyntaxError> parsed = ParseJson(*text);
    if (!parsed) return Fail(parsed.Error().Text(label));
    return parsed.Take();
}

}  // namespace rr
