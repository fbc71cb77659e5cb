#pragma once
// Runs a play script given as text against a fixture content directory, for tests of commands'
// messages: the exit code and what the runner wrote to stderr.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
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
    run.exitCode = ExitStatus(play::RunScript(file, {content, {}, 60.0, 1}));
    run.errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    std::filesystem::remove(file);
    run.file = file.string();
    return run;
}

/// The fixture of the pointer, key and pad commands' tests.
inline const std::filesystem::path kPointerFixture =
    std::filesystem::path(ROADRULES_SOURCE_DIR) / "tests/fixtures/pointer";

/// A script that must stop as a wrong script (exit code 2) with `message`.
struct BadScript {
    const char* name;
    const char* script;
    const char* message;  ///< after "FILE:LINE: ", the line being the script's last
};
inline void PrintTo(const BadScript& c, std::ostream* out) {
    *out << c.name;
}

inline void ExpectStopsWithItsMessage(const BadScript& c, const std::filesystem::path& content) {
    const ScriptRun run = RunScriptText(c.name, c.script, content);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(run.file + ":" + c.message), std::string::npos) << run.errors;
}

}  // namespace rr::test
