#pragma once
/// \file KPqxTextRead.h
/// Reads one line or one word from a byte source into a caller's buffer, for the files' text
/// reads. The source gives a byte (or -1 at the end) and can put the last byte back.

#include <cctype>

namespace pqxsdk_2012_0 {

/// Line mode stores at most size - 1 bytes, ending after LF, CR or CR LF, which stay in the
/// buffer. Word mode skips white space and stores one word of at most size - 1 bytes. The text
/// is zero-terminated; null when nothing was read.
template <class GetByte, class PutBack>
char *KPqxReadTextInto(char *pBuffer, int pSize, bool pWord, GetByte pGet, PutBack pPutBack)
{
    if (!pBuffer || pSize <= 0)
        return nullptr;
    const int lLimit = pSize - 1;
    int lCount = 0;
    bool lAtEnd = false;
    if (pWord) {
        int lByte = pGet();
        while (lByte >= 0 && std::isspace(lByte))
            lByte = pGet();
        while (lByte >= 0 && !std::isspace(lByte) && lCount < lLimit) {
            pBuffer[lCount++] = static_cast<char>(lByte);
            lByte = lCount < lLimit ? pGet() : -2;
        }
        if (lByte >= 0)
            pPutBack(lByte);
        lAtEnd = lByte == -1;
    } else {
        while (lCount < lLimit) {
            const int lByte = pGet();
            if (lByte < 0) {
                lAtEnd = true;
                break;
            }
            pBuffer[lCount++] = static_cast<char>(lByte);
            if (lByte == '\n')
                break;
            if (lByte == '\r') {
                const int lNext = lCount < lLimit ? pGet() : -1;
                if (lNext == '\n')
                    pBuffer[lCount++] = '\n';
                else if (lNext >= 0)
                    pPutBack(lNext);
                break;
            }
        }
    }
    if (lCount == 0 && lAtEnd)
        return nullptr;
    pBuffer[lCount] = '\0';
    return pBuffer;
}

} // namespace pqxsdk_2012_0
