#pragma once
// A full disk, as the game sees one, for the length of a scope: the process may not make any file
// larger than `bytes` (RLIMIT_FSIZE), so a write past it fails with EFBIG as one past the end of a
// full disk fails with ENOSPC. SIGXFSZ is ignored meanwhile, so the write fails instead of the
// process being killed. Pipes and terminals are not files: the test's own output goes on.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace rr::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_old), 0);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

}  // namespace rr::test
