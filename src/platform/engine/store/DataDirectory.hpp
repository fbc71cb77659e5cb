#pragma once
// The folder a run of the game keeps its files in (save.db, consent.json, analytics.db,
// roadrules.log), used by one process at a time. Two games writing one save would each overwrite
// the other's progress, so the first one to open the folder holds an exclusive lock (flock) on
// roadrules.lock in it for as long as its DataDirectory lives; the system releases the lock when
// the process ends, however it ends (kill -9 included). The lock file holds the holder's process
// id, so that a second process can say which one holds the folder. It is never removed: a removed
// lock file would let two processes lock two different files of the same name.
//
// A folder that can be read but not written (a read-only mount, no permission to write) opens
// read-only: the run reads what the stores hold and keeps every change in memory.

#include <filesystem>
#include <string>

#include "platform/engine/base/Result.hpp"

namespace rr {

class DataDirectory {
public:
    static constexpr const char* kLockFileName = "roadrules.lock";

    /// Makes the folder if needed, takes its lock and finds out whether it can be written. Fails
    /// after touching nothing, with a line a person can act on, when another process holds it
    /// ("... is in use by another roadrules (process 1234) ...") or when it cannot be used at all
    /// (a file in its place, no permission to read it).
    static Result<DataDirectory> Open(const std::filesystem::path& folder);

    DataDirectory(DataDirectory&& other) noexcept;
    DataDirectory& operator=(DataDirectory&& other) noexcept;
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;
    /// Releases the lock.
    ~DataDirectory();

    const std::filesystem::path& Path() const { return m_path; }
    /// True when nothing can be written in the folder this run.
    bool ReadOnly() const { return m_readOnly; }

private:
    DataDirectory(std::filesystem::path path, int lock, bool readOnly)
        : m_path(std::move(path)), m_lock(lock), m_readOnly(readOnly) {}

    std::filesystem::path m_path;
    int m_lock = -1;  // the locked descriptor of roadrules.lock; -1 when read-only without one
    bool m_readOnly = false;
};

}  // namespace rr
