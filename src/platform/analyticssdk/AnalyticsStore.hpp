#pragma once
// The analytics SDKs' local event store: every event the game sends, in an SQLite file
// (analytics.db in the data directory), kept across runs. Events wait in memory and are written
// by Flush() in one transaction, which the analytics service calls at the end of every frame that
// sent any, on pause and when the engine goes away.
//
// A file that is damaged or is not ours is never overwritten: it is renamed beside itself as
// analytics.db.damaged-N (with its -wal/-shm/-journal companions), one error line says so, and a
// fresh store starts. A file that cannot be used at all is left alone and this run's events are
// kept in memory only, also with one error line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/analyticssdk/AnalyticsEvent.hpp"
#include "platform/engine/store/SqliteStoreFile.hpp"

namespace rr {

class AnalyticsStore {
public:
    static constexpr const char* kFileName = "analytics.db";

    /// Everything a store file holds.
    struct Contents {
        std::int64_t runs = 0;               ///< app runs that stored at least one event
        std::vector<AnalyticsEvent> events;  ///< in the order they were sent, oldest run first
    };

    /// The events a store file keeps at most, across runs: each write removes the oldest beyond
    /// it (and the runs left without an event). The summary's figures are of these; the services
    /// were sent every event when it happened.
    static constexpr std::int64_t kMaxStoredEvents = 50000;

    /// A store that keeps this run's events in memory only.
    AnalyticsStore();
    /// Opens or creates the store file (and its folder), which keeps the last `maxEvents` events.
    /// Never throws; see the header comment for what happens to a file that cannot be used.
    explicit AnalyticsStore(std::filesystem::path file, std::int64_t maxEvents = kMaxStoredEvents);
    /// Flushes what is waiting.
    ~AnalyticsStore();

    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    /// Keeps `event` in this run's list and queues it for the next Flush().
    void Add(AnalyticsEvent event);
    /// This run's events, in the order they were added.
    const std::vector<AnalyticsEvent>& Events() const { return m_events; }

    bool HasPending() const { return m_flushed < m_events.size(); }
    /// Writes the waiting events in one transaction; true when they are on disk (or there was
    /// nothing to write, or the store is in memory). A failure logs one error line (not repeated
    /// while the same failure repeats) and keeps the events waiting for the next Flush().
    bool Flush();

    /// The file given to the constructor; empty for an in-memory store.
    const std::filesystem::path& File() const { return m_file; }
    /// True when events reach the file.
    bool IsPersistent() const { return m_db != nullptr; }

    /// Reads a store file without creating or changing it; fails, saying why, when the file is
    /// missing, unreadable or not a store.
    static Result<Contents> Read(const std::filesystem::path& file);

private:
    // The last step of opening the file: the tables of a new store, the insert statement.
    StoreStatus PrepareTables(sqlite3* db, bool isNew);
    // Writes the run's row (on its first write), the waiting events and the trim in one
    // transaction, rolled back on a failure.
    Status WritePending();
    // The steps inside WritePending's transaction, ending with its commit; SQLite's result code.
    int WriteTransaction(sqlite3* db, std::int64_t& run);
    // Removes the events beyond m_maxEvents, oldest first; SQLite's result code.
    int TrimOldest();

    std::filesystem::path m_file;
    // Declared before the statement so that it is finalized before the connection closes.
    SqliteDatabase m_db;
    SqliteStatement m_insert;
    SqliteStatement m_trimEvents;
    SqliteStatement m_trimRuns;
    std::int64_t m_maxEvents = kMaxStoredEvents;
    std::vector<AnalyticsEvent> m_events;
    std::size_t m_flushed = 0;  // m_events before this index are on disk
    std::int64_t m_run = 0;     // this run's row in the runs table, 0 until the first write
    std::string m_lastFlushError;
};

}  // namespace rr
