#pragma once
// Reading and replacing a small file the game keeps in its data directory (consent.json) with the
// care a save deserves:
//
//   - only a regular file (or none) is read: a folder, a FIFO or a device in its place is refused
//     without reading from it, so nothing blocks and nothing throws;
//   - a replacement is written to a temporary file beside the old one, unique to the process and
//     the call, synced to the disk and closed, each step checked; only then is it renamed over the
//     old file and the folder synced. A failed step removes the temporary file and leaves the old
//     file exactly as it was. A replacement the process did not live to finish leaves its
//     temporary file behind; the next run removes it (RemoveUnfinishedReplacements).

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/base/Result.hpp"
#include "platform/engine/store/FileProblem.hpp"

namespace rr {

/// The system calls a replacement makes to write and sync the temporary file. Tests give failing
/// ones to show that a full disk or an I/O error at any step keeps the old file.
struct StoredFileCalls {
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
};
/// The real ones.
StoredFileCalls SystemFileCalls();

/// The bytes of `file`, or nullopt when there is none. A file larger than `maxBytes` is damaged.
Result<std::optional<std::string>, FileProblem> ReadStoredFile(const std::filesystem::path& file,
                                                               std::size_t maxBytes);

/// Replaces `file` with `text` as the header describes. The error names the step and the
/// system's reason ("could not write consent.json.new-AbC123: No space left on device").
Status ReplaceStoredFile(const std::filesystem::path& file, std::string_view text,
                         const StoredFileCalls& calls = SystemFileCalls());

/// Removes the temporary files of replacements of `file` that never finished (the process ended
/// between creating one and renaming it): regular files named as ReplaceStoredFile names them,
/// beside `file`. Only the one process that owns the data directory may call it, as no other
/// replacement can be under way then. Returns how many it removed.
int RemoveUnfinishedReplacements(const std::filesystem::path& file);

}  // namespace rr
