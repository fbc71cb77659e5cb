// One process owns a data directory at a time: a second one is refused, names the holder's
// process id, exits with 3 and changes nothing, while the first one's progress is kept; the
// system releases the lock when the holder dies, kill -9 included.

#include "platform/engine/store/DataDirectory.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "../platform/analyticssdk/AnalyticsTestSupport.hpp"
#include "RunGame.hpp"

extern char** environ;

namespace rr::test {
namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(ROADRULES_SOURCE_DIR) + "/content";

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Every file in the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = Contents(entry.path());
    return files;
}

fs::path WriteScript(const fs::path& folder, const std::string& name, const std::string& text) {
    const fs::path file = folder / name;
    std::ofstream(file) << text;
    return file;
}

/// A roadrules process running a script on `data`, started and left running.
class Holder {
public:
    Holder(const fs::path& data, const fs::path& script) {
        const std::string dataArg = data.string(), scriptArg = script.string();
        const char* argv[] = {ROADRULES_BINARY, "--data-dir", dataArg.c_str(),   "--content",
                              kContent.c_str(), "run",        scriptArg.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        EXPECT_EQ(posix_spawn(&m_pid, ROADRULES_BINARY, &quiet, nullptr, const_cast<char**>(argv), environ),
                  0);
        posix_spawn_file_actions_destroy(&quiet);
        // The holder writes its id into the lock file once it holds the lock.
        const std::string id = std::to_string(m_pid) + "\n";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (Contents(data / DataDirectory::kLockFileName) != id) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                ADD_FAILURE() << "the holder ended before it was seen holding the folder";
                m_pid = -1;
                return;
            }
            if (std::chrono::steady_clock::now() > until) {
                ADD_FAILURE() << "the holder never wrote its id";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~Holder() {
        if (m_pid > 0) Kill();
    }
    pid_t Pid() const { return m_pid; }
    void Signal(int signal) const { kill(m_pid, signal); }
    /// Waits for the end; its exit code.
    int Wait() {
        int status = 0;
        waitpid(std::exchange(m_pid, -1), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void Kill() {
        kill(m_pid, SIGKILL);
        Wait();
    }

private:
    pid_t m_pid = -1;
};

std::string Refusal(const fs::path& data, pid_t holder) {
    return "roadrules: the data directory " + data.string() + " is in use by another roadrules (process " +
           std::to_string(holder) + "); close it or give this one another --data-dir";
}

// The first run saves cash and keeps going; a second one, started while the first holds the
// folder (stopped there, so that it cannot finish first), is refused without changing a byte; the
// first then finishes and its cash is what a later run finds.
TEST(DataDirectoryLockTest, ASecondProcessIsRefusedAndTheFirstKeepsItsProgress) {
    TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const fs::path first =
        WriteScript(folder.Path(), "first.play", "boot\npref set TotalCash 4242\nframes 1\nwait 30\n");
    const fs::path check = WriteScript(folder.Path(), "check.play", "boot\nexpect pref TotalCash 4242\n");
    Holder holder(data, first);
    ASSERT_GT(holder.Pid(), 0);
    holder.Signal(SIGSTOP);
    const auto before = Snapshot(data);
    for (const std::string& command :
         {std::string("autoplay"), "run " + check.string(), std::string("demo")}) {
        SCOPED_TRACE(command);
        const GameRun second =
            RunGame("--data-dir " + data.string() + " --content " + kContent + " " + command);
        EXPECT_EQ(second.exitCode, 3);
        EXPECT_EQ(second.output, Refusal(data, holder.Pid()) + "\n");
        EXPECT_EQ(Snapshot(data), before) << "the refused process changed the data directory";
    }
    holder.Signal(SIGCONT);
    EXPECT_EQ(holder.Wait(), 0);
    const GameRun later =
        RunGame("--data-dir " + data.string() + " --content " + kContent + " run " + check.string());
    EXPECT_EQ(later.exitCode, 0) << later.output;
}

TEST(DataDirectoryLockTest, AKilledHolderReleasesTheFolder) {
    TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const fs::path longRun = WriteScript(folder.Path(), "long.play", "boot\nwait 3600\n");
    const fs::path check = WriteScript(folder.Path(), "check.play", "boot\nexpect scene 0\n");
    Holder holder(data, longRun);
    ASSERT_GT(holder.Pid(), 0);
    const pid_t killed = holder.Pid();
    const std::string run =
        "--data-dir " + data.string() + " --content " + kContent + " run " + check.string();
    EXPECT_EQ(RunGame(run).output, Refusal(data, killed) + "\n");
    holder.Kill();
    const GameRun after = RunGame(run);
    EXPECT_EQ(after.exitCode, 0) << after.output;
}

// The holder may be this very process: the lock is per open, not per process.
TEST(DataDirectoryLockTest, TheFolderIsHeldUntilItsDataDirectoryGoes) {
    TempFolder folder;
    {
        Result<DataDirectory> held = DataDirectory::Open(folder.Path());
        ASSERT_TRUE(held) << held.Error();
        EXPECT_FALSE(held->ReadOnly());
        const Result<DataDirectory> again = DataDirectory::Open(folder.Path());
        ASSERT_FALSE(again);
        EXPECT_EQ("roadrules: " + again.Error(), Refusal(folder.Path(), getpid()));
    }
    EXPECT_TRUE(DataDirectory::Open(folder.Path()));

    std::ofstream(folder.Path() / "file") << "x";
    const Result<DataDirectory> file = DataDirectory::Open(folder.Path() / "file");
    ASSERT_FALSE(file);
    EXPECT_EQ(file.Error(), "the data directory " + (folder.Path() / "file").string() +
                                " cannot be used (it is not a folder)");
}

}  // namespace
}  // namespace rr::test
