// Both stores open their files the same careful way: a FIFO or a folder in the file's place is
// refused without touching (or hanging on) it, and a file SQLite finds damaged is moved aside
// while a fresh one starts. The same cases, run against save.db and analytics.db.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "AnalyticsTestSupport.hpp"
#include "platform/analyticssdk/AnalyticsStore.hpp"
#include "platform/engine/store/PreferenceStore.hpp"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

struct Store {
    const char* name;
    const char* file;
    const char* owner;
    /// Opens the store on `file`; whether it writes to the file.
    std::function<bool(const fs::path&)> open;
};

const Store kStores[] = {
    {"preferences", "save.db", "Preferences", [](const fs::path& f) { return PreferenceStore(f).IsPersistent(); }},
    {"analytics", "analytics.db", "Analytics", [](const fs::path& f) { return AnalyticsStore(f).IsPersistent(); }},
};

// A real database whose pages were then overwritten in the middle: SQLite reports it malformed.
void WriteMalformedDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE t(a TEXT); CREATE INDEX ta ON t(a);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 " INSERT INTO t SELECT hex(randomblob(40)) FROM n;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2));
    const std::string junk(8192, '\x5a');
    bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

std::string OnlyError() {
    const auto errors = CapturedLines(LogLevel::Error);
    return errors.size() == 1 ? errors[0] : "(" + std::to_string(errors.size()) + " error lines)";
}

TEST(SqliteStoreFileTest, SomethingOtherThanAFileIsLeftAloneAndNoOneHangsOnIt) {
    for (const Store& store : kStores) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(store.name) + (fifo ? " FIFO" : " folder"));
            TempFolder folder;
            const fs::path file = folder.Path() / store.file;
            if (fifo)
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            else
                fs::create_directory(file);
            Log::ClearCapture();
            EXPECT_FALSE(store.open(file));
            EXPECT_EQ(OnlyError().rfind(std::string(store.owner) + ": cannot use " + file.string() +
                                            " (something other than a file is in its place)",
                                        0),
                      0u)
                << OnlyError();
            EXPECT_EQ(fs::status(file).type(), fifo ? fs::file_type::fifo : fs::file_type::directory);
        }
    }
}

TEST(SqliteStoreFileTest, AMalformedFileIsMovedAsideAndAFreshOneStarts) {
    for (const Store& store : kStores) {
        SCOPED_TRACE(store.name);
        TempFolder folder;
        const fs::path file = folder.Path() / store.file;
        WriteMalformedDatabase(file);
        const auto size = fs::file_size(file);
        Log::ClearCapture();
        EXPECT_TRUE(store.open(file));
        const fs::path aside = folder.Path() / (std::string(store.file) + ".damaged-1");
        EXPECT_EQ(OnlyError().rfind(std::string(store.owner) + ": " + file.string() + " is damaged (", 0), 0u)
            << OnlyError();
        EXPECT_NE(OnlyError().find("moved it to " + aside.string()), std::string::npos) << OnlyError();
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(fs::file_size(aside), size) << "the damaged file was changed on its way aside";
        EXPECT_TRUE(store.open(file)) << "the fresh file does not open again";
    }
}

}  // namespace
}  // namespace rr::test
