#pragma once
// Runs a play script given as text against a fixture content directory, for tests of commands'
// messages: the exit code and what the runner wrote to stderr.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/play/PlayRunner.hpp"

namespace rr::test {

struct ScriptRun {
    int exitCode = 0;
    std::string errors;  ///< stderr, lines as "FILE:LINE: message"
    std::string file;    ///< the script's path, which starts each error line
};

inline ScriptRun RunScriptText(const std::string& name, const std::string& script,
                               const std::filesystem::path& content) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("roadrules-" + name + "-" + std::to_string(::getpid()) + ".play");
    std::ofstream(file) << script;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ScriptRun run;
    run.exitCode = play::RunScript(file, {content, {}, 60.0, 1});
    run.errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    std::filesystem::remove(file);
    run.file = file.string();
    return run;
}

}  // namespace rr::test
