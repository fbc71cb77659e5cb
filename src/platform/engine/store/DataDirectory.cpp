#include "platform/engine/store/DataDirectory.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/engine/base/ShownPath.hpp"

namespace rr {
namespace {

std::string SystemError(int code) {
    return std::generic_category().message(code);
}

// The errors that mean "not allowed to write here", as opposed to "something is wrong".
bool IsNoWriting(int code) {
    return code == EACCES || code == EROFS || code == EPERM;
}

/// The process id the lock file holds, as the holder wrote it ("" when it is not there yet).
std::string HolderOf(int lock) {
    std::array<char, 32> text{};
    const ssize_t got = ::pread(lock, text.data(), text.size() - 1, 0);
    std::string pid;
    for (ssize_t i = 0;
         i < got && text[static_cast<std::size_t>(i)] >= '0' && text[static_cast<std::size_t>(i)] <= '9'; ++i)
        pid += text[static_cast<std::size_t>(i)];
    return pid;
}

// Whether a new file can be made in the folder: what the stores need (SQLite makes its -wal and
// -shm beside a database, consent.json is replaced through a new file). The probe is removed at once.
Result<bool> CanCreateFiles(int folder) {
    const std::string probe = ".roadrules-write-test-" + std::to_string(::getpid());
    const int fd =
        ::openat(folder, probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (IsNoWriting(errno)) return false;
        // A full disk can still be written once space is freed; saving will say when it fails.
        if (errno == ENOSPC || errno == EDQUOT || errno == EEXIST) return true;
        return Fail("could not make a file in it: " + SystemError(errno));
    }
    ::close(fd);
    ::unlinkat(folder, probe.c_str(), 0);
    return true;
}

Failure<std::string> Unusable(const std::string& name, const std::string& why) {
    return Fail("the data directory " + name + " cannot be used (" + why + ")");
}

// Makes the folder when it is not there; fails, saying why, when there is none after or a file
// stands in its place.
Status MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto type = std::filesystem::status(folder, error).type();
    if (type == std::filesystem::file_type::not_found)
        return Fail("it does not exist and could not be made: " + error.message());
    if (type != std::filesystem::file_type::directory) return Fail("it is not a folder");
    return {};
}

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

/// The lock file's descriptor, opened for writing where the folder allows it; fd -1 when the
/// folder cannot be written and holds no lock file.
struct LockFile {
    int fd = -1;
    bool writable = true;
};

Result<LockFile> OpenLockFile(int folder) {
    // O_NONBLOCK: a FIFO put in its place must not hold the open.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    LockFile lock;
    lock.fd = ::openat(folder, DataDirectory::kLockFileName, O_RDWR | O_CREAT | flags, 0644);
    if (lock.fd < 0 && IsNoWriting(errno)) {
        lock.writable = false;
        lock.fd = ::openat(folder, DataDirectory::kLockFileName, O_RDONLY | flags);
        if (lock.fd < 0 && errno == ENOENT) return lock;
    }
    if (lock.fd < 0)
        return Fail("could not open its lock file " + std::string(DataDirectory::kLockFileName) + ": " +
                    SystemError(errno));
    return lock;
}

// The lock file must be a file of its own: a hard link to a file elsewhere would have that file
// overwritten with the process id.
Status CheckLockFile(int lock) {
    const std::string lockName = DataDirectory::kLockFileName;
    struct stat info {};
    if (::fstat(lock, &info) != 0 || !S_ISREG(info.st_mode)) return Fail(lockName + " in it is not a file");
    if (info.st_nlink > 1)
        return Fail(lockName + " in it is also a file elsewhere (it has " + std::to_string(info.st_nlink) +
                    " names)");
    return {};
}

// Takes the folder's lock; the whole line for the player when it cannot, naming the process
// that holds it.
Status TakeLock(int lock, const std::string& name) {
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return {};
    if (errno != EWOULDBLOCK)
        return Unusable(
            name, "could not lock " + std::string(DataDirectory::kLockFileName) + ": " + SystemError(errno));
    const std::string holder = HolderOf(lock);
    return Fail("the data directory " + name + " is in use by another roadrules (" +
                (holder.empty() ? std::string("its process id is not written yet") : "process " + holder) +
                "); close it or give this one another --data-dir");
}

// Best effort: a holder whose id could not be written (a full disk) still holds the lock.
void WriteHolder(int lock) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(lock, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(lock, pid.data(), pid.size(), 0);
    }
}

}  // namespace

Result<DataDirectory> DataDirectory::Open(const std::filesystem::path& folder) {
    const std::string name = ShownPath(folder);
    if (const Status made = MakeFolder(folder); !made) return Unusable(name, made.Error());
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return Unusable(name, "it cannot be opened: " + SystemError(errno));
    const FdCloser closeDir{dir};

    Result<LockFile> lock = OpenLockFile(dir);
    if (!lock) return Unusable(name, lock.Error());
    // Nothing can be written here, so there is nothing a second process could spoil.
    if (lock->fd < 0) return DataDirectory(folder, -1, true);
    DataDirectory opened(folder, lock->fd, !lock->writable);
    if (const Status checked = CheckLockFile(lock->fd); !checked) return Unusable(name, checked.Error());
    if (const Status locked = TakeLock(lock->fd, name); !locked) return Fail(locked.Error());
    if (lock->writable) {
        Result<bool> canCreate = CanCreateFiles(dir);
        if (!canCreate) return Unusable(name, canCreate.Error());
        opened.m_readOnly = !*canCreate;
    }
    if (!opened.m_readOnly) WriteHolder(lock->fd);
    return opened;
}

DataDirectory::DataDirectory(DataDirectory&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_lock(std::exchange(other.m_lock, -1)),
      m_readOnly(other.m_readOnly) {}

DataDirectory& DataDirectory::operator=(DataDirectory&& other) noexcept {
    if (this != &other) {
        if (m_lock >= 0) ::close(m_lock);
        m_path = std::move(other.m_path);
        m_lock = std::exchange(other.m_lock, -1);
        m_readOnly = other.m_readOnly;
    }
    return *this;
}

DataDirectory::~DataDirectory() {
    if (m_lock >= 0) ::close(m_lock);
}

}  // namespace rr
