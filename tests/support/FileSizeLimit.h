#pragma once
// A size limit on the files this process writes, as a small or full disk sets one: while the
// object lives, a write that would reach beyond the limit fails (SIGXFSZ is ignored, so the
// write reports the failure instead of ending the process).

#include <csignal>

#include <sys/resource.h>

namespace kalvex::test {

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t iBytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_cOld);
        m_pOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cLimit{iBytes, m_cOld.rlim_max};
        setrlimit(RLIMIT_FSIZE, &cLimit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_cOld);
        std::signal(SIGXFSZ, m_pOldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_cOld{};
    void (*m_pOldHandler)(int) = nullptr;
};

} // namespace kalvex::test
