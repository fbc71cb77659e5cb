#pragma once
// What every `roadrules` subcommand's run ends with, as the process's exit status. Scripts and CI
// read the numbers, so they never change: a new meaning gets a new number.

namespace rr {

enum class ExitCode : int {
    Ok = 0,
    /// The run went as asked and found a fault: a play script's expectation, a monkey's rule, a
    /// level autoplay did not complete (or drive cleanly when asked to), no window to play in.
    Failed = 1,
    /// The run could not go as asked: the command line or a script could not be read, the game
    /// could not start (no content, no temporary folder).
    CannotRun = 2,
    /// The data directory could not be used, or did not keep what the run saved.
    DataNotKept = 3,
};

/// The process's exit status for `code`.
constexpr int ExitStatus(ExitCode code) {
    return static_cast<int>(code);
}

}  // namespace rr
