#pragma once
// Reading parts of an open OBJ file on any thread: positioned reads that leave the file's
// position alone, and the line ends of the text read.
// Thread-safety: pure functions; the handle may be shared by all threads.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace kalvex::detail {

inline bool IsObjLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

/// The end of the line that starts at p: its line feed or carriage return, or pEnd.
inline const char *ObjLineEnd(const char *p, const char *pEnd)
{
    while (p < pEnd && !IsObjLineEnd(*p))
        ++p;
    return p;
}

/// Reads up to iBytes at the offset into the buffer; the bytes read, fewer only at the end of
/// the file, or −1 when reading failed.
inline int64_t ReadObjFileAt(int iHandle, int64_t iOffset, char *pBuffer, size_t iBytes)
{
    int64_t iTotal = 0;
    while (iBytes > 0)
    {
        const ssize_t iRead = ::pread(iHandle, pBuffer, iBytes, off_t(iOffset));
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead < 0)
            return -1;
        if (iRead == 0)
            break;
        pBuffer += iRead;
        iOffset += iRead;
        iBytes -= size_t(iRead);
        iTotal += iRead;
    }
    return iTotal;
}

} // namespace kalvex::detail
