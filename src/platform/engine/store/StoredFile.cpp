/*
 * Reads a regular file of bounded size into a string, swaps in new contents through a temporary
 * file and a rename, and clears temporary files that interrupted swaps left behind.
 * ReplaceStoredFile and RemoveUnfinishedReplacements share FolderOf, the suffix and the length of
 * the random part, so the second looks for names the first makes. Writing, syncing and closing the
 * temporary file go through StoredFileCalls; creating, renaming and unlinking it call the system
 * directly.
 */
#include "platform/engine/store/StoredFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/engine/base/ShownPath.hpp"

namespace rr {
namespace {

// A replacement's temporary file is the file's name, this, and six characters mkostemp picks.
constexpr std::string_view kTemporarySuffix = ".new-";
// Must equal the number of X characters in ReplaceStoredFile's mkostemp template; if they differ,
// RemoveUnfinishedReplacements skips every leftover.
constexpr std::size_t kTemporaryRandomChars = 6;

// The folder `file` is in: its parent, or the working folder for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare "consent.json" has an empty parent path, which can be neither opened nor listed, so
    // "." stands in for it.
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

std::string SystemError(int code) {
    return std::generic_category().message(code);
}

ssize_t SystemWrite(int fd, const void* bytes, std::size_t count) {
    return ::write(fd, bytes, count);
}
int SystemFsync(int fd) {
    return ::fsync(fd);
}
int SystemClose(int fd) {
    return ::close(fd);
}

constexpr const char* kNotAFile = "something other than a file is in its place";

/// Closes the descriptor it holds unless it was handed on.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // Two copies would close the same number twice, and the second close could hit a descriptor
    // opened in between.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Leaves -1 behind, so the destructor does nothing and the caller alone closes the descriptor.
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// One write may take fewer bytes than it is offered: if 4 of 10 are taken, the next round offers
// the remaining 6. Empty text succeeds without a call.
Status WriteAll(int fd, std::string_view text, const StoredFileCalls& calls) {
    while (!text.empty()) {
        const ssize_t written = calls.write(fd, text.data(), text.size());
        // A signal came before anything was written, so the same bytes are offered again.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Fail(SystemError(errno));
        // A write that takes nothing would repeat forever.
        if (written == 0) return Fail(SystemError(ENOSPC));
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace

StoredFileCalls SystemFileCalls() {
    return {SystemWrite, SystemFsync, SystemClose};
}

Result<std::optional<std::string>, FileProblem> ReadStoredFile(const std::filesystem::path& file,
                                                               std::size_t maxBytes) {
    std::error_code statusError;
    const auto type = std::filesystem::status(file, statusError).type();
    if (type == std::filesystem::file_type::not_found) return std::optional<std::string>();
    if (type != std::filesystem::file_type::regular) return Fail(FileProblem{false, kNotAFile});

    // Non-blocking, so that a FIFO swapped in since the check above cannot hold the open.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // The file may vanish between the status check and the open; that counts as no file, not
        // as an error.
        if (errno == ENOENT) return std::optional<std::string>();
        return Fail(FileProblem{false, "could not open it: " + SystemError(errno)});
    }
    struct stat info {};
    // Asks the open descriptor rather than the path, so the type and size checked belong to the
    // very file that is read below.
    if (::fstat(fd.Get(), &info) != 0) return Fail(FileProblem{false, SystemError(errno)});
    if (!S_ISREG(info.st_mode)) return Fail(FileProblem{false, kNotAFile});
    // Refuses by size before reading anything. A file of exactly maxBytes passes, and a larger one
    // is marked damaged because its own contents are at fault.
    if (static_cast<std::size_t>(info.st_size) > maxBytes)
        return Fail(FileProblem{true, "it is " + std::to_string(info.st_size) + " bytes, more than the " +
                                          std::to_string(maxBytes) + " it may hold"});

    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Fail(FileProblem{false, "could not read it: " + SystemError(errno)});
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        // It may grow while read; what is read stays within the bound.
        if (text.size() > maxBytes)
            return Fail(FileProblem{
                true, "it holds more than the " + std::to_string(maxBytes) + " bytes it may hold"});
    }
    return std::optional<std::string>(std::move(text));
}

Status ReplaceStoredFile(const std::filesystem::path& file, std::string_view text,
                         const StoredFileCalls& calls) {
    const std::filesystem::path folder = FolderOf(file);
    // The temporary file sits beside the target because a rename cannot cross file systems.
    // mkostemp overwrites the X characters in this string, so later steps and messages use the
    // real name.
    std::string temporary = ShownPath(file) + std::string(kTemporarySuffix) + "XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0) return Fail("could not create " + temporary + ": " + SystemError(errno));
    // The error code is a parameter so that errno is read before unlink can change it.
    const auto failAndRemove = [&](const std::string& step, int code) {
        ::unlink(temporary.c_str());
        return Fail("could not " + step + " " + temporary + ": " + SystemError(code));
    };

    if (const Status written = WriteAll(fd.Get(), text, calls); !written) {
        ::unlink(temporary.c_str());
        return Fail("could not write " + temporary + ": " + written.Error());
    }
    // Syncing before the rename keeps a power loss from leaving the final name on a file whose
    // bytes never reached the disk.
    if (calls.fsync(fd.Get()) != 0) return failAndRemove("sync", errno);
    // close reports what a network or quota-limited file system could not store; after it the
    // descriptor is gone whatever it returned.
    if (calls.close(fd.Release()) != 0) return failAndRemove("close", errno);

    // The rename swaps the name in one step: whoever opens the file gets the whole old contents or
    // the whole new ones.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return Fail("could not rename " + temporary + " to " + ShownPath(file) + ": " + SystemError(code));
    }
    // The rename is only durable once the folder's entry is on the disk.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A failure here comes after the rename, so the new contents are already in place and no
    // temporary file is left to remove.
    if (dir.Get() < 0 || calls.fsync(dir.Get()) != 0)
        return Fail(ShownPath(file) +
                    " was replaced, but its folder could not be synced: " + SystemError(errno));
    return {};
}

int RemoveUnfinishedReplacements(const std::filesystem::path& file) {
    const std::filesystem::path folder = FolderOf(file);
    const std::string prefix = file.filename().string() + std::string(kTemporarySuffix);
    int removed = 0;
    std::error_code ec;
    // The error code overloads keep this from throwing: a folder that cannot be listed ends the
    // loop, and the count so far is returned.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For consent.json the prefix "consent.json.new-" has 17 characters, so just names of 23
        // that start with it match. Longer or shorter names are left alone.
        if (name.size() != prefix.size() + kTemporaryRandomChars ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code typeError;
        // is_regular_file follows links, so a link to a regular file needs the second test to be
        // skipped.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (std::filesystem::remove(it->path(), typeError)) ++removed;
    }
    return removed;
}

}  // namespace rr
