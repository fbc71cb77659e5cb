#pragma once
// The player's saved preferences: 32-bit integers under string keys ("TotalCash", "level3", "Vehicle2",
// "Privac"), kept in an SQLite file (save.db in the data directory) and read whole into memory when
// opened. Reads never touch the disk. Writes change memory at once and wait for Flush(), which the
// engine calls at the end of a frame that wrote, on pause, on quit and when the game calls Save(), so
// a frame that writes many keys costs one transaction.
//
// A save file that is damaged or is not ours is never overwritten or deleted: it is renamed beside
// itself as save.db.damaged-N (the lowest N not yet taken, its -wal/-shm/-journal companions renamed
// with it as save.db.damaged-N-wal and so on), one error line says so, and the game starts with empty
// preferences in a fresh save.db.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/store/SqliteStoreFile.hpp"

namespace rr {

class PreferenceStore {
public:
    /// An in-memory store that never touches disk (tests, and when no data directory can be used).
    /// Writes are never pending, so IsDirty() stays false.
    PreferenceStore();
    /// Opens the store file, creating it and its folder if needed. Never throws. A damaged file is
    /// moved aside and replaced by a fresh one; a file that cannot be used at all (a folder in its
    /// place, an unwritable location, another program holding it) is left alone and the store works
    /// in memory for this session, keeping whatever it could read. Either way one error line is logged.
    explicit PreferenceStore(std::filesystem::path file);
    /// Reads the store file of a data directory that cannot be written (no file, no error): the
    /// session plays from what it holds and keeps every change in memory.
    struct ReadOnly {};
    PreferenceStore(std::filesystem::path file, ReadOnly);
    /// Flushes pending writes (logging if that fails).
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) = delete;
    PreferenceStore& operator=(PreferenceStore&&) = delete;

    /// The value under `key`, or `defaultValue` when there is none. Any byte string is a key,
    /// the empty string and embedded NULs included.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores `value` under `key`; visible to reads at once, written to disk by the next Flush().
    /// A key longer than 1 MiB is refused with an error line and nothing changes.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    /// Removes `key`; removing a key that is not there changes nothing.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// True when writes are waiting for Flush().
    bool IsDirty() const;
    /// Writes pending changes in one transaction; true when they are on disk (or there was nothing to
    /// write). On failure logs an error line naming the file and SQLite's message, keeps the changes
    /// pending so a later Flush() retries them, and returns false. The engine retries every frame, so a
    /// failure repeating the previous one is not logged again; the first success after it logs a line.
    bool Flush();

    /// The file given to the constructor; empty for an in-memory store.
    const std::filesystem::path& File() const;
    /// True when writes reach the file, false when this session only keeps them in memory.
    bool IsPersistent() const;
    /// Where the save found damaged on opening was moved (save.db.damaged-N), once: the first
    /// call says it, later ones return an empty path. Empty when the save was sound.
    std::filesystem::path TakeDamagedCopy();

    /// Notices, at most once a second of `realSeconds`, that the file it writes was removed or
    /// replaced while the game runs (its data directory deleted): progress written from then on
    /// would reach no file the next run opens. Says so once; Saved() fails from then on.
    void CheckFileIsThere(double realSeconds);

    /// Whether every change so far is in the file: fails, saying why, while a flush keeps failing
    /// (a full disk) and when the file could not be used at all. A store with no file, or one
    /// opened read-only on purpose, has nothing it was meant to keep.
    Status Saved() const;

private:
    // The last step of opening the file: the table of a new save, the statements of Flush().
    StoreStatus PrepareStatements(sqlite3* db, bool isNew);
    // Forgets the statements and the writes pending on a connection that is being dropped.
    void Detach();
    Status WritePending();

    // Opens m_file with the shared steps (SqliteStoreFile.hpp).
    void Open(bool readOnly);

    std::filesystem::path m_file;
    bool m_readOnly = false;
    // Declared before the statements so they are finalized before the connection closes.
    SqliteDatabase m_db;
    SqliteStatement m_put;
    SqliteStatement m_erase;
    std::map<std::string, int, std::less<>> m_values;
    // Keys changed since the last successful Flush(): a value to write, or nullopt to delete.
    std::map<std::string, std::optional<int>, std::less<>> m_pending;
    // Every stored row is to be deleted before m_pending is applied.
    bool m_pendingClear = false;
    // Why the last Flush() failed; empty after a success.
    std::string m_lastFlushError;
    // The file the connection writes, as opened (device and inode), and when to look at it next.
    struct FileIdentity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
    };
    std::optional<FileIdentity> m_opened;
    double m_nextFileCheck = 0.0;
    // Where a damaged save was moved on opening, until the player has been told.
    std::filesystem::path m_damagedCopy;
    bool m_fileGone = false;
};

}  // namespace rr
