// The log file is written at the end of every frame, on pause and on quit, and at once after an
// error line: a long session does not flush on every line, and a crash loses at most a frame.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"

namespace rr::test {
namespace {

std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogFileTest : public ::testing::Test {
protected:
    LogFileTest() {
        m_dir = std::filesystem::temp_directory_path() /
                ("roadrules-logfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        Log::SetConsole(false);
    }
    ~LogFileTest() override {
        Log::SetConsole(true);
        std::filesystem::remove_all(m_dir);
    }
    EngineSettings Settings() const {
        EngineSettings s;
        s.dataDir = m_dir;
        return s;
    }
    std::filesystem::path File() const { return m_dir / "roadrules.log"; }

    std::filesystem::path m_dir;
};

TEST_F(LogFileTest, PlainLinesReachTheFileAtFrameEndPauseAndQuitErrorsAtOnce) {
    Engine engine(Settings());
    struct Step {
        const char* line;
        void (*flushPoint)(Engine&);
    };
    const Step steps[] = {
        {"at frame end", [](Engine& e) { e.RunFrame(); }},
        {"on pause", [](Engine& e) { e.SetApplicationPaused(true); }},
        {"on quit", [](Engine& e) { e.Quit(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        Log::Info(step.line);
        EXPECT_EQ(Contents(File()).find(step.line), std::string::npos) << "flushed on every line";
        step.flushPoint(engine);
        EXPECT_NE(Contents(File()).find(std::string(step.line) + "\n"), std::string::npos);
    }
    Log::Error("the disk is full");
    EXPECT_NE(Contents(File()).find("error: the disk is full\n"), std::string::npos);
}

// A FIFO where the log file goes would hold the engine's start until something read it: it is
// left alone and the run goes on without a log file.
TEST_F(LogFileTest, AFifoInItsPlaceIsLeftAlone) {
    std::filesystem::create_directories(m_dir);
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    {
        Engine engine(Settings());
        Log::Error("an error line");
        engine.RunFrames(1);
    }
    EXPECT_EQ(std::filesystem::status(File()).type(), std::filesystem::file_type::fifo);
}

// A year of play must not fill the disk: past its cap the file becomes FILE.1, replacing the one
// before, and the newest lines are in a new FILE. A log already past the cap starts a new one.
TEST_F(LogFileTest, ALongSessionKeepsTheNewestLinesWithinTwoCaps) {
    std::filesystem::create_directories(m_dir);
    std::ofstream(File()) << std::string(Log::kFileCapBytes, 'x') << '\n';
    const std::filesystem::path older = m_dir / "roadrules.log.1";
    {
        Engine engine(Settings());
        EXPECT_EQ(Contents(older).size(), Log::kFileCapBytes + 1) << "the earlier log was not moved aside";
        const std::string line(100, 'a');
        const std::size_t lines = 3 * Log::kFileCapBytes / line.size();
        for (std::size_t i = 0; i < lines; ++i) Log::Info(line + std::to_string(i));
        Log::Error("the last line");
        engine.RunFrames(1);
        EXPECT_LE(std::filesystem::file_size(File()), Log::kFileCapBytes);
        EXPECT_LE(std::filesystem::file_size(older), Log::kFileCapBytes + 200);
        const std::string newest = Contents(File());
        EXPECT_NE(newest.find(line + std::to_string(lines - 1) + "\nerror: the last line\n"),
                  std::string::npos);
        const std::string before = Contents(older);
        EXPECT_EQ(before.find('x'), std::string::npos) << "more than one older file kept";
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir)) ++files;
    EXPECT_EQ(files, 3u) << "roadrules.log, roadrules.log.1 and save.db";
}

}  // namespace
}  // namespace rr::test
