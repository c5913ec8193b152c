// The bytes of a fuzz input as a file in memory that readers open by name, below
// /proc/self/fd; closed again with the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

class MemoryNamedFile
{
public:
    MemoryNamedFile(const char *pName, const uint8_t *pData, size_t pSize)
        : mFile(memfd_create(pName, 0))
    {
        size_t lWritten = 0;
        while (mFile >= 0 && lWritten < pSize) {
            const ssize_t lStep = write(mFile, pData + lWritten, pSize - lWritten);
            if (lStep <= 0)
                break;
            lWritten += size_t(lStep);
        }
        mWhole = mFile >= 0 && lWritten == pSize;
        if (mFile >= 0)
            mPath = "/proc/self/fd/" + std::to_string(mFile);
    }
    ~MemoryNamedFile()
    {
        if (mFile >= 0)
            close(mFile);
    }
    MemoryNamedFile(const MemoryNamedFile &) = delete;
    MemoryNamedFile &operator=(const MemoryNamedFile &) = delete;

    /// Whether the file holds every byte.
    bool IsWhole() const { return mWhole; }
    const std::string &GetPath() const { return mPath; }

private:
    int mFile;
    bool mWhole = false;
    std::string mPath;
};

} // namespace fuzz
