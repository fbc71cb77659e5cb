// Replacing a stored file never loses the one it replaces: a failure at any step (the write, the
// sync, the close) leaves the old file as it was and nothing beside it; reading refuses what is
// not a regular file and what is too large to be ours; what a replacement cut short left behind
// is removed on the next start, and nothing else.

#include "platform/engine/store/StoredFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/base/FileSizeLimit.hpp"
#include "platform/engine/base/TempFolder.hpp"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

ssize_t WriteNoSpace(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}
ssize_t WriteNothing(int, const void*, std::size_t) {
    return 0;
}
// A short write first, then the disk is full: the part written must not become the file.
ssize_t WriteShortThenNoSpace(int fd, const void* bytes, std::size_t count) {
    static bool first = true;
    first = !first;
    if (!first) return ::write(fd, bytes, count < 3 ? count : 3);
    errno = ENOSPC;
    return -1;
}
int SyncFails(int) {
    errno = EIO;
    return -1;
}
int CloseFails(int fd) {
    ::close(fd);
    errno = EDQUOT;
    return -1;
}

TEST(StoredFileTest, AFailedStepKeepsTheOldFile) {
    const StoredFileCalls real = SystemFileCalls();
    struct Case {
        const char* name;
        StoredFileCalls calls;
        std::string error;  // after "could not "
    };
    const Case cases[] = {
        {"full disk", {WriteNoSpace, real.fsync, real.close}, "write"},
        {"a write that takes nothing", {WriteNothing, real.fsync, real.close}, "write"},
        {"short write, then full", {WriteShortThenNoSpace, real.fsync, real.close}, "write"},
        {"sync fails", {real.write, SyncFails, real.close}, "sync"},
        {"close fails", {real.write, real.fsync, CloseFails}, "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.Path() / "consent.json";
        std::ofstream(file) << "the old answer";
        const Status replaced =
            ReplaceStoredFile(file, "a new answer that is long enough to be written in parts", c.calls);
        ASSERT_FALSE(replaced);
        EXPECT_EQ(replaced.Error().rfind("could not " + c.error + " " + file.string() + ".new-", 0), 0u)
            << replaced.Error();
        EXPECT_EQ(Contents(file), "the old answer");
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"consent.json"});
    }
}

TEST(StoredFileTest, AReplacementOnARealFullDiskKeepsTheOldFile) {
    TempFolder folder;
    const fs::path file = folder.Path() / "consent.json";
    std::ofstream(file) << "the old answer";
    Status replaced;
    {
        FileSizeLimit full(4);
        replaced = ReplaceStoredFile(file, "a new answer");
    }
    ASSERT_FALSE(replaced);
    EXPECT_NE(replaced.Error().find("File too large"), std::string::npos) << replaced.Error();
    EXPECT_EQ(Contents(file), "the old answer");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"consent.json"});

    ASSERT_TRUE(ReplaceStoredFile(file, "a new answer"));
    EXPECT_EQ(Contents(file), "a new answer");
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"consent.json"});
}

TEST(StoredFileTest, ReadsOnlyARegularFileOfAtMostItsSize) {
    TempFolder folder;
    const fs::path file = folder.Path() / "consent.json";
    auto read = ReadStoredFile(file, 16);
    ASSERT_TRUE(read);
    EXPECT_FALSE(*read) << "no file reads as none";

    std::ofstream(file) << "sixteen bytes ok";
    read = ReadStoredFile(file, 16);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ(**read, "sixteen bytes ok");
    read = ReadStoredFile(file, 15);
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.Error().damaged) << "too large is not ours";

    const fs::path fifo = folder.Path() / "fifo", dir = folder.Path() / "dir";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir);
    for (const fs::path& special : {fifo, dir, fs::path("/dev/zero")}) {
        SCOPED_TRACE(special.string());
        read = ReadStoredFile(special, 16);
        ASSERT_FALSE(read);
        EXPECT_FALSE(read.Error().damaged);
        EXPECT_EQ(read.Error().reason, "something other than a file is in its place");
    }
}

TEST(StoredFileTest, OnlyTheTemporaryFilesOfUnfinishedReplacementsAreRemoved) {
    TempFolder folder;
    const fs::path file = folder.Path() / "consent.json";
    std::ofstream(file) << "the answer";
    // What a replacement leaves when the process dies between creating its copy and the rename.
    std::string leftover = (folder.Path() / "consent.json.new-XXXXXX").string();
    const int leftoverFd = ::mkstemp(leftover.data());
    ASSERT_GE(leftoverFd, 0);
    ::close(leftoverFd);
    const std::vector<std::string> kept = {
        "consent.json",
        "consent.json.new-Ab12C",  // not a name a replacement gives
        "consent.json.new-Ab12Cd7",
        "consent.json.damaged-1",    // moved aside: the player's bytes
        "settings.json.new-Ab12Cd",  // another file's
    };
    for (const std::string& name : kept)
        if (!fs::exists(folder.Path() / name)) std::ofstream(folder.Path() / name) << name;
    fs::create_directory(folder.Path() / "consent.json.new-Dir123");

    EXPECT_EQ(RemoveUnfinishedReplacements(file), 1);
    EXPECT_FALSE(fs::exists(leftover));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder.Path() / name)) << name;
    EXPECT_TRUE(fs::is_directory(folder.Path() / "consent.json.new-Dir123"));
    EXPECT_EQ(Contents(file), "the answer");
    EXPECT_EQ(RemoveUnfinishedReplacements(folder.Path() / "missing" / "consent.json"), 0);
}

}  // namespace
}  // namespace rr::test
