// `play --frame-log FILE`: a line a frame in a regular file; anything else given is refused at
// once with a line, never waited on.

#include "app/window/FrameLog.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/engine/base/Log.hpp"
#include "platform/engine/base/TempFolder.hpp"

namespace rr::window {
namespace {

namespace fs = std::filesystem;

TEST(FrameLogTest, WritesItsHeaderAndALineAFrame) {
    test::TempFolder folder;
    const fs::path file = folder.Path() / "frames.txt";
    std::ofstream(file) << "an older log, replaced\n";
    {
        FrameLog log(file);
        for (int frame = 0; frame < 2; ++frame) {
            log.FrameStarts();
            log.Presented();
        }
    }
    std::ifstream in(file);
    std::string header, first, second, more;
    std::getline(in, header);
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(header, "frame start_us work_us present_ms events latest_input_ms oldest_input_ms");
    EXPECT_EQ(first.rfind("0 ", 0), 0u) << first;
    EXPECT_EQ(second.rfind("1 ", 0), 0u) << second;
    EXPECT_EQ(first.substr(first.size() - 8), " 0 -1 -1") << first;
    EXPECT_FALSE(std::getline(in, more)) << more;
}

// A FIFO no one reads would hold the open until a signal: the window would draw nothing.
TEST(FrameLogTest, AFifoIsRefusedWithoutWaiting) {
    test::TempFolder folder;
    const fs::path fifo = folder.Path() / "frames";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EXIT(
        {
            ::alarm(10);
            Log::SetConsole(false);
            Log::ClearCapture();
            FrameLog log(fifo);
            log.FrameStarts();
            log.Presented();
            const auto lines = Log::Captured();
            const bool said = lines.size() == 1 &&
                              lines[0].text == "roadrules play: cannot write the frame log " + fifo.string() +
                                                   " (something other than a file is in its place)";
            std::_Exit(said ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rr::window
