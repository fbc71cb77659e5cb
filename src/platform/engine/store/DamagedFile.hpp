#pragma once
// Moving a damaged file out of the way without losing it. The game never overwrites a save, an
// event store or a consent file it cannot read: the file is renamed beside itself as
// FILE.damaged-N, N one above the highest number taken, and the files that belong with it (an
// SQLite database's -wal, -shm and -journal) are renamed with it as FILE.damaged-N-wal and so on,
// so that the damaged file can still be looked at and a fresh one can take its name. Only the
// newest kKeptDamagedCopies copies are kept: a file damaged again and again (a disk failing, a
// page's storage cut short on every load) does not pile copies up for ever.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace rr {

/// The highest N tried: a folder that cannot be listed makes every name look taken.
inline constexpr unsigned kMaxDamagedNumber = 1000;
/// The moved-aside copies of one file kept: the newest ones.
inline constexpr unsigned kKeptDamagedCopies = 3;

/// What MoveDamagedAside did.
struct DamagedFileMove {
    /// The file's new name, FILE.damaged-N; empty when nothing was moved.
    std::filesystem::path target;
    /// The companion suffixes that were found and moved with the file, in the order given.
    std::vector<std::string> companionsMoved;
    /// When nothing was moved: the rename that failed and the system's reason. When every name up
    /// to kMaxDamagedNumber was taken, both paths are empty and `failure` is errc::file_exists.
    std::filesystem::path failedFrom;
    std::filesystem::path failedTo;
    std::error_code failure;
};

/// Renames `file` to FILE.damaged-N, N one above the highest number up to kMaxDamagedNumber for
/// which FILE.damaged-N or a FILE.damaged-N + companion suffix is taken, and each existing FILE +
/// suffix to FILE.damaged-N + suffix. Nothing is ever replaced, a dangling link included. If a
/// rename fails, the renames already done are undone, so the file and its companions are never
/// separated. After a move, the copies numbered N - kKeptDamagedCopies and below are removed with
/// their companions. Never throws.
DamagedFileMove MoveDamagedAside(const std::filesystem::path& file,
                                 std::span<const std::string_view> companions = {});

/// `file` with `suffix` appended to its last part: "save.db" and "-wal" give "save.db-wal".
std::filesystem::path PathWithSuffix(const std::filesystem::path& file, std::string_view suffix);

/// True when anything has this name, a dangling link included. A name that cannot be looked up
/// counts as existing, so that nothing is ever moved onto it.
bool PathExists(const std::filesystem::path& path);

}  // namespace rr
