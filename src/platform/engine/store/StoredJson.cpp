/*
 * Turns a stored file into checked JSON and decides what a failure means for the caller.
 * ReadChecked reads, parses and runs the caller's check, marking syntax and check failures as
 * damage; OpenStoredJson then reports a file that cannot be used or moves a damaged one aside.
 */
#include "platform/engine/store/StoredJson.hpp"

#include "platform/engine/store/JsonFile.hpp"
#include "platform/engine/store/StoredFile.hpp"

namespace rr {
namespace {

using Json = nlohmann::json;

/// Steps 1 and 2: the file's checked JSON, none, or why it cannot be had.
Result<std::optional<Json>, FileProblem> ReadChecked(const std::filesystem::path& file,
                                                     const StoredJsonCheck& check, std::size_t maxBytes) {
    auto read = ReadStoredFile(file, maxBytes);
    if (!read) return Fail(read.Error());
    if (!*read) return std::optional<Json>();
    Result<Json, JsonSyntaxError> parsed = ParseJson(**read);
    if (!parsed) return Fail(FileProblem{true, parsed.Error().Where()});
    if (const Status checked = check(*parsed); !checked) return Fail(FileProblem{true, checked.Error()});
    return std::optional<Json>(parsed.Take());
}

}  // namespace

Result<std::optional<Json>, FileProblem> OpenStoredJson(const std::filesystem::path& file,
                                                        const StoreFileWords& words,
                                                        const StoredJsonCheck& check, std::size_t maxBytes) {
    auto read = ReadChecked(file, check, maxBytes);
    if (read) return read;
    const FileProblem& problem = read.Error();
    if (!problem.damaged) {
        SayCannotUse(file, problem.reason, words);
        return read;
    }
    // An empty target means the damaged file is still in place, so the failure is returned to keep
    // the caller from writing over it.
    if (MoveAsideAndSay(file, problem.reason, {}, words).target.empty()) return read;
    return std::optional<Json>();
}

}  // namespace rr
