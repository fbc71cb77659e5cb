#pragma once
// The one way the game opens a small JSON file it keeps in its data directory (consent.json),
// beside the opening of its SQLite stores (SqliteStoreFile.hpp) and with the same care and lines:
//
//   1. only a regular file (or none yet) is read, within a size bound: a folder, a FIFO or a
//      device in its place is refused without reading from it (StoredFile.hpp)
//   2. the text is parsed; then the caller checks what it holds
//   3. a file that fails for its own bytes (too large, not JSON, not what the caller keeps) is moved
//      aside as FILE.damaged-N and the caller starts afresh; one that cannot be read for another
//      reason is left alone and the caller writes nothing this run. Either way one error line says
//      what happened and what it means for the player (FileProblem.hpp).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/engine/base/Result.hpp"
#include "platform/engine/store/FileProblem.hpp"

namespace rr {

/// A stored JSON file is a few hundred bytes; one far larger is not ours.
inline constexpr std::size_t kMaxStoredJsonBytes = 64 * 1024;

/// The caller's check of what a stored file holds (it takes its values from `root` when they are
/// sound); a failure is damage, its text the reason.
using StoredJsonCheck = std::function<Status(const nlohmann::json& root)>;

/// Opens `file` as the header describes. The file's JSON that passed `check`; nullopt when there
/// is none to read (no file yet, or a damaged one moved aside: start afresh and write as usual). A
/// failure, after its line, when the file must not be written this run: it could not be used, or
/// it is damaged and could not be moved aside.
Result<std::optional<nlohmann::json>, FileProblem> OpenStoredJson(const std::filesystem::path& file,
                                                                  const StoreFileWords& words,
                                                                  const StoredJsonCheck& check,
                                                                  std::size_t maxBytes = kMaxStoredJsonBytes);

}  // namespace rr
