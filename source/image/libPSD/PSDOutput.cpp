/*
 * Turns values into big-endian bytes and passes them to Bytes, the one place that writes to the
 * stream. A refused write, seek or position query goes through Failed, which stores the state in
 * the handle, so it outlives this object.
 */
#include "PSDOutput.h"

#include <QtCore/QtEndian>

namespace orvt::libPSD::detail {

// Answers false so that callers can return it directly or put it behind an "or".
bool PSDOutput::Failed()
{
    m_cFile.m_bWriteFailed = true;
    m_cFile.m_eLastError = PSDErrWriteFailed;
    return false;
}

bool PSDOutput::Bytes(const void *pData, size_t iBytes)
{
    if (!Ok())
        return false;
    if (iBytes != 0 && std::fwrite(pData, 1, iBytes, m_cFile.m_pStream) != iBytes)
        return Failed();
    return true;
}

bool PSDOutput::Zeros(size_t iBytes)
{
    static const uint8_t s_aZeros[256] = {};
    while (iBytes > 0)
    {
        // 600 bytes go out as 256, 256 and 88.
        const size_t iChunk = iBytes < sizeof(s_aZeros) ? iBytes : sizeof(s_aZeros);
        if (!Bytes(s_aZeros, iChunk))
            return false;
        iBytes -= iChunk;
    }
    // A request for no bytes still reports an earlier failure.
    return Ok();
}

bool PSDOutput::U16(uint16_t iValue)
{
    const uint16_t iBig = qToBigEndian(iValue);
    return Bytes(&iBig, 2);
}

bool PSDOutput::U32(uint32_t iValue)
{
    const uint32_t iBig = qToBigEndian(iValue);
    return Bytes(&iBig, 4);
}

uint64_t PSDOutput::Position()
{
    if (!Ok())
        return 0;
    const off_t iPosition = ftello(m_cFile.m_pStream);
    if (iPosition < 0)
    {
        Failed();
        return 0;
    }
    return uint64_t(iPosition);
}

bool PSDOutput::SeekTo(uint64_t iPosition)
{
    if (!Ok())
        return false;
    return fseeko(m_cFile.m_pStream, off_t(iPosition), SEEK_SET) == 0 || Failed();
}

bool PSDOutput::SeekToEnd()
{
    if (!Ok())
        return false;
    return fseeko(m_cFile.m_pStream, 0, SEEK_END) == 0 || Failed();
}

bool PSDOutput::PatchU16(uint64_t iPosition, uint16_t iValue)
{
    // The chain stops at the first refusal; the last step lets later writes append again.
    return SeekTo(iPosition) && U16(iValue) && SeekToEnd();
}

bool PSDOutput::PatchU32(uint64_t iPosition, uint32_t iValue)
{
    return SeekTo(iPosition) && U32(iValue) && SeekToEnd();
}

} // namespace orvt::libPSD::detail
