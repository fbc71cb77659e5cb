#pragma once
// Runs the roadrules executable as a player or a script would, for tests of what the process
// does as a whole: its exit code and what it printed (stdout and stderr together).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace rr::test {

struct GameRun {
    int exitCode = -1;
    std::string output;
};

/// Runs `command` through the shell and collects what it printed and how it ended.
inline GameRun RunCommand(const std::string& command) {
    GameRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "could not run " << command;
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

/// `arguments` as a shell would split them; a run longer than two minutes is stopped (exit 124).
inline GameRun RunGame(const std::string& arguments) {
    return RunCommand("timeout 120 '" ROADRULES_BINARY "' " + arguments + " 2>&1");
}

/// A shell command line (no single quotes in it), stopped after `seconds` (exit 124).
inline GameRun RunShell(const std::string& command, int seconds) {
    return RunCommand("timeout " + std::to_string(seconds) + " sh -c '" + command + "' 2>&1");
}

}  // namespace rr::test
