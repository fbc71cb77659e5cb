#pragma once
// Runs play scripts headless against the real game: each script gets a fresh engine, a fresh
// selection state and (unless one is given) a fresh temporary data directory.

#include <filesystem>
#include <string>

#include "platform/engine/base/ExitCode.hpp"

namespace rr::play {

struct RunOptions {
    std::filesystem::path contentDir = "content";
    std::filesystem::path dataDir;  ///< empty: a fresh temporary directory per script
    double fps = 60.0;
    std::uint64_t seed = 1;
    bool dataReadOnly = false;  ///< the given data directory cannot be written (EngineSettings)
};

/// Ok: every expectation held; Failed: one did not ("file:line: expected ..., got ..."); CannotRun:
/// the script is wrong or unreadable ("file:line: ..."); DataNotKept: it held, but the data
/// directory did not keep what it saved ("file: progress could not be saved ...").
ExitCode RunScript(const std::filesystem::path& script, const RunOptions& options);

}  // namespace rr::play
