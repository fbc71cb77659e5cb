#pragma once
// What every file the game must not lose (save.db, analytics.db, consent.json) shares when it
// cannot be used: why, whether its own bytes are to blame, and the error lines that say so to the
// player in the same words for each file:
//
//   OWNER: cannot use FILE (REASON); LOST
//   OWNER: FILE is damaged (REASON); moved it to FILE.damaged-N[, its -wal file to ...] and FRESH
//   OWNER: FILE is damaged (REASON) and could not be moved aside (WHY); it was left as it is and LOST

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/base/ShownPath.hpp"
#include "platform/engine/store/DamagedFile.hpp"

namespace rr {

/// Why a stored file could not be used, and whether its bytes are to blame (damaged, or not this
/// game's: then it is moved aside) or something else is (a folder in its place, no permission, a
/// full disk: then it is left alone).
struct FileProblem {
    bool damaged = false;
    std::string reason;
};

/// How the error lines speak of a file: "Preferences: ... ; progress this session will not be saved".
struct StoreFileWords {
    std::string_view owner;       ///< "Preferences"
    std::string_view lost;        ///< "progress this session will not be saved"
    std::string_view freshStart;  ///< "started with empty preferences"
};

/// "OWNER: cannot use FILE (REASON); LOST".
void SayCannotUse(const std::filesystem::path& file, const std::string& reason, const StoreFileWords& words);

/// "moved it to FILE.damaged-N, its -wal file to FILE.damaged-N-wal".
std::string MovedText(const DamagedFileMove& moved);

/// Moves a damaged `file` aside with its `companions` and says so in one line: where it went and
/// that the store starts afresh, or why it stayed and that the store does without it. The move as
/// MoveDamagedAside returns it (its target empty when the file stayed). With `sayFreshStart` false
/// the line for a moved file is left to the caller, which still has to make its fresh file.
DamagedFileMove MoveAsideAndSay(const std::filesystem::path& file, const std::string& reason,
                                std::span<const std::string_view> companions, const StoreFileWords& words,
                                bool sayFreshStart = true);

}  // namespace rr
