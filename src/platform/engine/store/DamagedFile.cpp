/*
 * Renames a damaged file and its companions to the next numbered name, and puts them back if one
 * of the renames fails. MoveDamagedAside() first finds a number, then lists the renames, then
 * performs them, and deletes old copies only after the last one has succeeded. The list is
 * complete before the first rename, so a failure halfway knows what to put back.
 */
#include "platform/engine/store/DamagedFile.hpp"

#include <utility>

namespace rr {
namespace {

// A number counts as taken if even one companion name exists, so a leftover -wal file is not
// joined to a different database.
bool IsFree(const std::filesystem::path& candidate, std::span<const std::string_view> companions) {
    if (PathExists(candidate)) return false;
    for (const std::string_view companion : companions) {
        if (PathExists(PathWithSuffix(candidate, companion))) return false;
    }
    return true;
}

std::filesystem::path Numbered(const std::filesystem::path& file, unsigned number) {
    return PathWithSuffix(file, ".damaged-" + std::to_string(number));
}

// The copies numbered up to `last` (and the files that belong with them), but the newest kept.
void RemoveOlderCopies(const std::filesystem::path& file, std::span<const std::string_view> companions,
                       unsigned last) {
    // Adding on the left avoids unsigned wrap-around: with `last` 2, last - 3 would be huge. With
    // `last` 5 copies 1 and 2 are removed, with `last` 3 none.
    for (unsigned number = 1; number + kKeptDamagedCopies <= last; ++number) {
        const std::filesystem::path copy = Numbered(file, number);
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        for (const std::string_view companion : companions)
            std::filesystem::remove(PathWithSuffix(copy, companion), ignored);
    }
}

}  // namespace

DamagedFileMove MoveDamagedAside(const std::filesystem::path& file,
                                 std::span<const std::string_view> companions) {
    DamagedFileMove result;
    unsigned highest = 0;
    // Runs to the end instead of stopping at the first gap: with 4, 5 and 6 left the next number
    // is 7, so a higher number stays the newer copy, which RemoveOlderCopies() relies on.
    for (unsigned number = 1; number <= kMaxDamagedNumber; ++number)
        if (!IsFree(Numbered(file, number), companions)) highest = number;
    if (highest == kMaxDamagedNumber) {
        result.failure = std::make_error_code(std::errc::file_exists);
        return result;
    }
    const unsigned number = highest + 1;
    std::filesystem::path target = Numbered(file, number);

    // Every target was checked free above, so no rename here replaces anything.
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves = {{file, target}};
    for (const std::string_view companion : companions) {
        std::filesystem::path from = PathWithSuffix(file, companion);
        if (!PathExists(from)) continue;
        moves.emplace_back(std::move(from), PathWithSuffix(target, companion));
        result.companionsMoved.emplace_back(companion);
    }

    for (std::size_t done = 0; done < moves.size(); ++done) {
        std::error_code error;
        std::filesystem::rename(moves[done].first, moves[done].second, error);
        if (!error) continue;
        result.failedFrom = moves[done].first;
        result.failedTo = moves[done].second;
        result.failure = error;
        result.companionsMoved.clear();
        // `done` is the rename that failed, so stepping down before each undo skips it: a failure
        // at 2 puts back 1, then 0.
        while (done > 0) {
            --done;
            std::error_code ignored;
            std::filesystem::rename(moves[done].second, moves[done].first, ignored);
        }
        return result;
    }
    result.target = std::move(target);
    RemoveOlderCopies(file, companions, number);
    return result;
}

std::filesystem::path PathWithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += std::string(suffix);
    return out;
}

bool PathExists(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status, so that a dangling link is seen rather than looked through.
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

}  // namespace rr
