#pragma once
// The one way the game reads JSON (scenes, levels, build.json, ads.json, settings.json,
// consent.json): never throws, and a failure is one line naming the file and, for text that is
// not JSON, where it breaks: "levels/level01.json: broken JSON at line 3, column 9: number
// overflow parsing '1e99999'".

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/base/Result.hpp"

namespace rr {

/// Far above any file the game ships (the largest is a few hundred kilobytes), far below what
/// would strain memory: a larger file is refused before it is read.
inline constexpr std::size_t kMaxJsonFileBytes = std::size_t{16} << 20;

/// Where and why a text is not JSON: its line and column (from 1, in bytes) and nlohmann's reason.
struct JsonSyntaxError {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string reason;
    /// "broken JSON at line 3, column 9: number overflow parsing '1e99999'".
    std::string Where() const;
    /// "LABEL: " and Where().
    std::string Text(std::string_view label) const;
};

/// Parses `text`.
Result<nlohmann::json, JsonSyntaxError> ParseJson(std::string_view text);

/// ParseJson, the document shared. While KeepParsedJson is on, a text parsed before is not parsed
/// again: its document is shared (for runs that load the same scenes thousands of times, as the
/// fuzz targets do). Main thread only.
Result<std::shared_ptr<const nlohmann::json>, JsonSyntaxError> ParseJsonShared(std::string_view text);
/// Turns the keeping of parsed documents on or off (off lets go of those kept). Off by default.
void KeepParsedJson(bool keep);

/// The text of a regular file of at most kMaxJsonFileBytes ("LABEL: cannot read the file (PATH: why)").
Result<std::string> ReadJsonText(const std::filesystem::path& path, std::string_view label);

/// ReadJsonText, then ParseJson.
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, std::string_view label);

}  // namespace rr
