// The log file is written at the end of every frame, on pause and on quit, and at once after an
// error line: a long session does not flush on every line, and a crash loses at most a frame.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/engine/Log.hpp"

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

}  // namespace
}  // namespace rr::test
