/*
 * Builds the error lines for stored files that cannot be used and, for damaged ones, has them
 * moved aside first. MoveAsideAndSay() lets MoveDamagedAside() do the renaming and reads the
 * outcome from its result: an empty target leads to MoveFailure() for the reason, a filled one to
 * MovedText().
 */
#include "platform/engine/store/FileProblem.hpp"

#include "platform/engine/base/Log.hpp"

namespace rr {
namespace {

// Why a damaged file stayed where it was.
std::string MoveFailure(const std::filesystem::path& file, const DamagedFileMove& moved) {
    // An empty failedFrom means no rename was tried, because the numbers ran out; otherwise
    // `failure` belongs to the rename of this pair.
    if (moved.failedFrom.empty())
        return "every name up to " + ShownPath(file) + ".damaged-" + std::to_string(kMaxDamagedNumber) +
               " is taken";
    return "could not rename " + ShownPath(moved.failedFrom) + " to " + ShownPath(moved.failedTo) + ": " +
           moved.failure.message();
}

}  // namespace

void SayCannotUse(const std::filesystem::path& file, const std::string& reason, const StoreFileWords& words) {
    Log::Error(std::string(words.owner) + ": cannot use " + ShownPath(file) + " (" + reason + "); " +
               std::string(words.lost));
}

std::string MovedText(const DamagedFileMove& moved) {
    std::string text = "moved it to " + ShownPath(moved.target);
    for (const std::string& companion : moved.companionsMoved)
        text += ", its " + companion + " file to " + ShownPath(PathWithSuffix(moved.target, companion));
    return text;
}

DamagedFileMove MoveAsideAndSay(const std::filesystem::path& file, const std::string& reason,
                                std::span<const std::string_view> companions, const StoreFileWords& words,
                                bool sayFreshStart) {
    const std::string damaged =
        std::string(words.owner) + ": " + ShownPath(file) + " is damaged (" + reason + ")";
    DamagedFileMove moved = MoveDamagedAside(file, companions);
    // A file that stayed put is logged whatever `sayFreshStart` says; only the line for a
    // successful move can be left to the caller, who can build it with MovedText().
    if (moved.target.empty())
        Log::Error(damaged + " and could not be moved aside (" + MoveFailure(file, moved) +
                   "); it was left as it is and " + std::string(words.lost));
    else if (sayFreshStart)
        Log::Error(damaged + "; " + MovedText(moved) + " and " + std::string(words.freshStart));
    return moved;
}

}  // namespace rr
