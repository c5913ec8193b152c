/*
 * Moves bytes between a VlibFile and what backs it: the caller's memory, a seekable stream, or an
 * unseekable one with a pushback buffer. The position in the object is the reference; a seekable C
 * stream may stand elsewhere until VlibTurnTo or vlibPositionStream brings it there. Written bytes
 * gather in the write buffer, whose first byte belongs at position minus writePosition, and
 * vlibWriteOut must empty it before a read or a move outside it. Failures go to vlibLastError,
 * while reads and writes return the bytes moved.
 */
#include "iff/VLIB/vlibFile.h"

#include "iff/VLIB/vlibEnvironment.h"
#include "iff/VLIB/vlibFileStream.h"
#include "iff/VLIB/vlibLastError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

std::atomic<uint64_t> gVlibPositionings{0};

/// Forward moves up to this far read instead of seeking.
constexpr int64_t kVlibShortMove = 256;
/// Pieces read and dropped when moving forward on a stream.
constexpr int64_t kVlibDropPiece = 512;

void VlibMoved(VlibFile *pFile, int64_t pDistance)
{
    pFile->position += pDistance;
    // The unknown marker -16 is below every position, so taking the maximum without this test
    // would replace it by a number that looks like a real extent.
    if (pFile->extent != kVlibUnknownSize)
        pFile->extent = std::max(pFile->extent, pFile->position);
}

bool VlibIsStream(const VlibFile *pFile)
{
    return vlibFileFlags(pFile) & VlibFileStream;
}

/// Reads and drops bytes: the number dropped.
int64_t VlibDrop(VlibFile *pFile, int64_t pCount)
{
    uint8_t lPiece[kVlibDropPiece];
    int64_t lDropped = 0;
    while (lDropped < pCount) {
        const int64_t lWant = std::min<int64_t>(kVlibDropPiece, pCount - lDropped);
        // vlibRead advances the position and takes pushed-back bytes first; 700 bytes go as 512
        // and then 188, and a short piece means the end or an error.
        const int64_t lGot = vlibRead(pFile, lPiece, lWant);
        lDropped += lGot;
        if (lGot < lWant)
            break;
    }
    return lDropped;
}

/// Positions a seekable stream after the other direction was used last.
bool VlibTurnTo(VlibFile *pFile, uint32_t pNow)
{
    uint32_t &lFlags = pFile->fileLevel.flags;
    const uint32_t lOther = pNow == VlibFileLastRead ? VlibFileLastWrite : VlibFileLastRead;
    // A fresh or rewound file has both direction flags set, so its first transfer comes through
    // here too and places the stream at the position. The C library also needs such a positioning
    // between reading and writing. Unseekable streams just change the flags.
    if (!VlibIsStream(pFile) && (lFlags & lOther)) {
        if (pNow == VlibFileLastWrite && !vlibWriteOut(pFile))
            return false;
        if (std::fflush(pFile->stream) != 0) {
            vlibSetSystemError(errno);
            return false;
        }
        if (!vlibPositionStream(pFile, pFile->position))
            return false;
    }
    lFlags = (lFlags & ~lOther) | pNow;
    pFile->unflushed = 1;
    return true;
}

} // namespace

uint64_t vlibStreamPositionings()
{
    return gVlibPositionings.load();
}

bool vlibPositionStream(VlibFile *pFile, int64_t pOffset)
{
    ++gVlibPositionings;
    if (fseeko(pFile->stream, off_t(pOffset), SEEK_SET) == 0)
        return true;
    vlibSetSystemError(errno);
    return false;
}

bool vlibWriteOut(VlibFile *pFile)
{
    if (!pFile->writeBuffer || pFile->writeHigh == 0)
        return true;
    // After the write the stream stands behind the last buffered byte, which is too far if a seek
    // went back. With 100 bytes buffered from offset 1000 and the position at 1040, it stands at
    // 1100 and must return to 1040.
    const bool lMovedBack = pFile->writePosition < pFile->writeHigh;
    const bool lWritten = vlibStreamWrite(pFile->stream, pFile->writeBuffer, pFile->writeHigh);
    pFile->writeHigh = pFile->writePosition = 0;
    if (!lWritten)
        return false;
    return !lMovedBack || vlibPositionStream(pFile, pFile->position);
}

int64_t vlibStreamRead(FILE *pStream, void *pBuffer, int64_t pCount)
{
    auto *lBytes = static_cast<uint8_t *>(pBuffer);
    int64_t lDone = 0;
    int32_t lRetries = vlibReadRetries();
    while (lDone < pCount) {
        const size_t lGot = std::fread(lBytes + lDone, 1, size_t(pCount - lDone), pStream);
        lDone += int64_t(lGot);
        if (lDone == pCount)
            break;
        // Progress renews the retries, so only fruitless reads in a row count: with 3 retries, the
        // fourth empty read ends the loop after three waits.
        if (lGot > 0)
            lRetries = vlibReadRetries();
        if (std::ferror(pStream)) {
            if (errno == EINTR) {
                std::clearerr(pStream);
                continue;
            }
            vlibSetSystemError(errno);
            break;
        }
        if (lRetries-- <= 0)
            break;
        // The end mark sticks to a C stream, so bytes that arrive later are seen only once it is
        // cleared.
        std::clearerr(pStream);
        vlibSleep(1);
    }
    return lDone;
}

bool vlibStreamWrite(FILE *pStream, const void *pBytes, int64_t pCount)
{
    const auto *lBytes = static_cast<const uint8_t *>(pBytes);
    int64_t lDone = 0;
    while (lDone < pCount) {
        const size_t lPut = std::fwrite(lBytes + lDone, 1, size_t(pCount - lDone), pStream);
        lDone += int64_t(lPut);
        if (lDone == pCount)
            break;
        if (std::ferror(pStream) && errno == EINTR) {
            std::clearerr(pStream);
            continue;
        }
        // Passing 0 on would clear vlibLastError, so a short write without an errno is reported as
        // EIO.
        vlibSetSystemError(errno ? errno : EIO);
        return false;
    }
    return true;
}

int64_t vlibRead(VlibFile *pFile, void *pBuffer, int64_t pCount)
{
    if (!pFile || !pBuffer || pCount <= 0)
        return 0;
    if (!vlibWriteOut(pFile))
        return 0;
    auto *lBytes = static_cast<uint8_t *>(pBuffer);
    if (vlibFileFlags(pFile) & VlibFileMemory) {
        int64_t lCount = pCount;
        // A seek may have gone past the end; the clamp turns the negative rest into 0. With size
        // 10, position 8 and a count of 5, 2 bytes are read.
        if (pFile->dataSize >= 0)
            lCount = std::clamp<int64_t>(pFile->dataSize - pFile->position, 0, pCount);
        std::memcpy(lBytes, pFile->memory + pFile->position, size_t(lCount));
        VlibMoved(pFile, lCount);
        return lCount;
    }
    int64_t lDone = 0;
    if (VlibIsStream(pFile) && pFile->pushbackLength > 0) {
        lDone = std::min<int64_t>(pCount, pFile->pushbackLength);
        std::memcpy(lBytes, pFile->pushback, size_t(lDone));
        pFile->pushbackLength -= int32_t(lDone);
        std::memmove(pFile->pushback, pFile->pushback + lDone, size_t(pFile->pushbackLength));
    }
    if (lDone < pCount) {
        if (!VlibTurnTo(pFile, VlibFileLastRead)) {
            // Bytes already taken from the pushback buffer still count as read.
            VlibMoved(pFile, lDone);
            return lDone;
        }
        const int lErrno = errno;
        errno = 0;
        lDone += vlibStreamRead(pFile->stream, lBytes + lDone, pCount - lDone);
        if (vlibLastError != VlibErrorSystem || errno == 0)
            errno = lErrno;
    }
    VlibMoved(pFile, lDone);
    return lDone;
}

int64_t vlibWrite(VlibFile *pFile, const void *pBytes, int64_t pCount)
{
    if (!pFile || !pBytes || pCount <= 0)
        return 0;
    if (vlibFileFlags(pFile) & VlibFileMemory) {
        int64_t lCount = pCount;
        // A memory file of known size is the caller's buffer: nothing is written past it.
        if (pFile->dataSize >= 0)
            lCount = std::clamp<int64_t>(pFile->dataSize - pFile->position, 0, pCount);
        std::memcpy(pFile->memory + pFile->position, pBytes, size_t(lCount));
        VlibMoved(pFile, lCount);
        return lCount;
    }
    if (!VlibTurnTo(pFile, VlibFileLastWrite))
        return 0;
    // A write that does not fit first empties the buffer, which keeps the bytes in order, and then
    // goes straight to the stream.
    if (pFile->writeBuffer && int64_t(pFile->writePosition) + pCount <= pFile->writeCapacity) {
        std::memcpy(pFile->writeBuffer + pFile->writePosition, pBytes, size_t(pCount));
        pFile->writePosition += int32_t(pCount);
        pFile->writeHigh = std::max(pFile->writeHigh, pFile->writePosition);
    } else if (!vlibWriteOut(pFile) || !vlibStreamWrite(pFile->stream, pBytes, pCount)) {
        return 0;
    }
    VlibMoved(pFile, pCount);
    if (pFile->dataSize != kVlibUnknownSize)
        pFile->dataSize = std::max(pFile->dataSize, pFile->position);
    return pCount;
}

int vlibSeek(VlibFile *pFile, int64_t pOffset, int pOrigin)
{
    if (!pFile || pOrigin < 0 || pOrigin > 2)
        return vlibLastError = VlibErrorBadArgument;
    int64_t lTarget = pOffset;
    if (pOrigin == 1)
        lTarget = pFile->position + pOffset;
    else if (pOrigin == 2) {
        if (pFile->dataSize < 0)
            return vlibLastError = VlibErrorSizeUnknown;
        // An offset from the end counts backwards: 10 in a file of 100 bytes leads to 90.
        lTarget = pFile->dataSize - pOffset;
    }
    if (lTarget < 0)
        return vlibLastError = VlibErrorBadArgument;
    const int64_t lDistance = lTarget - pFile->position;
    VlibChunkLevel *lLevel = pFile->currentLevel;
    const auto lCounted = [&] {
        if (lLevel && lLevel->id)
            lLevel->count += int32_t(lDistance);
        return 0;
    };
    if (lDistance == 0)
        return 0;
    if (vlibFileFlags(pFile) & VlibFileMemory) {
        pFile->position = lTarget;
        return lCounted();
    }
    if (VlibIsStream(pFile)) {
        if (lDistance < 0)
            return vlibLastError = VlibErrorStreamBackward;
        if (!vlibWriteOut(pFile))
            return vlibLastError;
        if (VlibDrop(pFile, lDistance) < lDistance)
            return vlibLastError = VlibErrorPastStreamEnd;
        return lCounted();
    }
    // Reading needs the bytes to exist, so a short move that crosses the end of the file fails
    // here.
    if (lDistance > 0 && lDistance <= kVlibShortMove && !pFile->writeBuffer) {
        if (VlibDrop(pFile, lDistance) < lDistance) {
            vlibSetSystemError(errno ? errno : EIO);
            return vlibLastError;
        }
        return lCounted();
    }
    // With position 1040 and writePosition 40 the buffer begins at 1000; if it holds 100 bytes,
    // targets 1000 to 1100 need only a new index, and 1100 itself means appending.
    const int64_t lBufferBase = pFile->position - pFile->writePosition;
    if (pFile->writeBuffer && pFile->writeHigh > 0 && lTarget >= lBufferBase && lTarget <= lBufferBase + pFile->writeHigh) {
        pFile->writePosition = int32_t(lTarget - lBufferBase);
        pFile->position = lTarget;
        return lCounted();
    }
    if (!vlibWriteOut(pFile))
        return vlibLastError;
    // A stream last read may hold read-ahead bytes: flushing drops them before the move.
    if (std::fflush(pFile->stream) != 0 || !vlibPositionStream(pFile, lTarget)) {
        vlibSetSystemError(errno);
        return vlibLastError;
    }
    pFile->position = lTarget;
    if (pFile->extent != kVlibUnknownSize)
        pFile->extent = std::max(pFile->extent, pFile->position);
    return lCounted();
}

int64_t vlibUnread(VlibFile *pFile, const void *pBytes, int64_t pCount)
{
    if (!pFile || pCount <= 0 || pCount > pFile->position)
        return 0;
    if (VlibIsStream(pFile) && !(vlibFileFlags(pFile) & VlibFileMemory)) {
        if (!pBytes)
            return 0;
        if (!vlibGrowPushback(pFile, pFile->pushbackLength + pCount))
            return 0;
        // The newest bytes come out first: "ab" pushed back in front of "cd" reads as "abcd".
        std::memmove(pFile->pushback + pCount, pFile->pushback, size_t(pFile->pushbackLength));
        std::memcpy(pFile->pushback, pBytes, size_t(pCount));
        pFile->pushbackLength += int32_t(pCount);
        pFile->position -= pCount;
        return pCount;
    }
    VlibChunkLevel *lLevel = pFile->currentLevel;
    // vlibSeek lowers the level's count by the distance; it is put back so that both ways of
    // unreading leave it unchanged.
    const int32_t lCount = lLevel ? lLevel->count : 0;
    if (vlibSeek(pFile, -pCount, 1) != 0)
        return 0;
    if (lLevel)
        lLevel->count = lCount;
    return pCount;
}

} // namespace pqxsdk_2012_0
