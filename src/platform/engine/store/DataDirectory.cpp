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

}  // namespace

Result<DataDirectory> DataDirectory::Open(const std::filesystem::path& folder) {
    const std::string name = ShownPath(folder);
    const auto unusable = [&](const std::string& why) {
        return Fail("the data directory " + name + " cannot be used (" + why + ")");
    };
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto type = std::filesystem::status(folder, error).type();
    if (type == std::filesystem::file_type::not_found)
        return unusable("it does not exist and could not be made: " + error.message());
    if (type != std::filesystem::file_type::directory) return unusable("it is not a folder");

    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return unusable("it cannot be opened: " + SystemError(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeDir{dir};

    // O_NONBLOCK: a FIFO put in its place must not hold the open.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    bool writable = true;
    int lock = ::openat(dir, kLockFileName, O_RDWR | O_CREAT | flags, 0644);
    if (lock < 0 && IsNoWriting(errno)) {
        writable = false;
        lock = ::openat(dir, kLockFileName, O_RDONLY | flags);
        // Nothing can be written here, so there is nothing a second process could spoil.
        if (lock < 0 && errno == ENOENT) return DataDirectory(folder, -1, true);
    }
    if (lock < 0)
        return unusable("could not open its lock file " + std::string(kLockFileName) + ": " +
                        SystemError(errno));
    DataDirectory opened(folder, lock, !writable);

    struct stat info {};
    if (::fstat(lock, &info) != 0 || !S_ISREG(info.st_mode))
        return unusable(std::string(kLockFileName) + " in it is not a file");
    // A hard link to a file elsewhere would have that file overwritten with the process id.
    if (info.st_nlink > 1)
        return unusable(std::string(kLockFileName) + " in it is also a file elsewhere (it has " +
                        std::to_string(info.st_nlink) + " names)");
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return unusable("could not lock " + std::string(kLockFileName) + ": " + SystemError(errno));
        const std::string holder = HolderOf(lock);
        return Fail(
            "the data directory " + name + " is in use by another roadrules (" +
            (holder.empty() ? std::string("its process id is not written yet") : "process " + holder) +
            "); close it or give this one another --data-dir");
    }
    if (writable) {
        Result<bool> canCreate = CanCreateFiles(dir);
        if (!canCreate) return unusable(canCreate.Error());
        opened.m_readOnly = !*canCreate;
    }
    if (!opened.m_readOnly) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // Best effort: a holder whose id could not be written (a full disk) still holds the lock.
        if (::ftruncate(lock, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(lock, pid.data(), pid.size(), 0);
        }
    }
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
