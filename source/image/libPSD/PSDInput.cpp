/*
 * Reads big-endian values through one tracked position and one limit, which sections narrow and
 * restore. Reads and skips pass through Fits, and the first failure sticks, so a parser can read
 * several fields and check Failed once afterwards.
 */
#include "PSDInput.h"

#include <cstring>

namespace orvt::libPSD::detail {

PSDInput::PSDInput(FILE *pStream, uint64_t iFileSize, uint64_t iStart)
    : m_pStream(pStream), m_iPosition(iStart), m_iLimit(iFileSize)
{
    if (iStart > iFileSize || fseeko(m_pStream, off_t(iStart), SEEK_SET) != 0)
        Fail(iStart);
}

void PSDInput::Fail(uint64_t iOffset)
{
    // Later failures follow from the first, so only its offset is kept.
    if (!m_bFailed)
        m_iFailOffset = iOffset;
    m_bFailed = true;
}

bool PSDInput::Fits(uint64_t iBytes)
{
    if (m_bFailed)
        return false;
    if (iBytes > Left())
    {
        Fail(m_iPosition);
        return false;
    }
    return true;
}

bool PSDInput::Read(void *pTarget, uint64_t iBytes)
{
    // Answered before the target is touched, so a zero-length read may pass a null pointer.
    if (iBytes == 0)
        return !m_bFailed;
    if (!Fits(iBytes) || std::fread(pTarget, 1, size_t(iBytes), m_pStream) != size_t(iBytes))
    {
        Fail(m_iPosition);
        // The number readers rely on this: their local bytes are uninitialised until Read fills or
        // clears them.
        std::memset(pTarget, 0, size_t(iBytes));
        return false;
    }
    m_iPosition += iBytes;
    return true;
}

uint8_t PSDInput::U8()
{
    uint8_t iValue = 0;
    Read(&iValue, 1);
    return iValue;
}

uint16_t PSDInput::U16()
{
    uint8_t a[2];
    Read(a, 2);
    return uint16_t(a[0] << 8 | a[1]);
}

uint32_t PSDInput::U32()
{
    uint8_t a[4];
    Read(a, 4);
    return uint32_t(a[0]) << 24 | uint32_t(a[1]) << 16 | uint32_t(a[2]) << 8 | uint32_t(a[3]);
}

bool PSDInput::Skip(uint64_t iBytes)
{
    if (!Fits(iBytes))
        return false;
    return SeekTo(m_iPosition + iBytes);
}

bool PSDInput::SeekTo(uint64_t iPosition)
{
    if (m_bFailed)
        return false;
    if (iPosition > m_iLimit || fseeko(m_pStream, off_t(iPosition), SEEK_SET) != 0)
    {
        Fail(m_iPosition);
        return false;
    }
    m_iPosition = iPosition;
    return true;
}

bool PSDInput::NextIs(uint32_t iCode)
{
    // Too few bytes left is an ordinary "no", not a failure, so a parser may probe at a section's
    // end.
    if (m_bFailed || Left() < 4)
        return false;
    uint8_t a[4];
    if (std::fread(a, 1, 4, m_pStream) != 4)
    {
        Fail(m_iPosition);
        return false;
    }
    // The stream has moved but m_iPosition has not; without seeking back the next read would start
    // four bytes late.
    if (fseeko(m_pStream, off_t(m_iPosition), SEEK_SET) != 0)
    {
        Fail(m_iPosition);
        return false;
    }
    return (uint32_t(a[0]) << 24 | uint32_t(a[1]) << 16 | uint32_t(a[2]) << 8 | uint32_t(a[3])) == iCode;
}

PSDInput::Section::Section(PSDInput &cInput, uint64_t iLength, uint64_t iLengthFieldOffset)
    : m_cInput(cInput), m_iOuterLimit(cInput.m_iLimit), m_iEnd(cInput.m_iPosition)
{
    // A length that does not fit leaves the section empty, with its end at the current position.
    if (iLength > cInput.Left())
        cInput.Fail(iLengthFieldOffset);
    else
        m_iEnd = cInput.m_iPosition + iLength;
    cInput.m_iLimit = m_iEnd;
}

PSDInput::Section::~Section()
{
    // Nested sections have to end in reverse order of opening, as scopes do, or a wrong limit
    // returns.
    m_cInput.m_iLimit = m_iOuterLimit;
}

void PSDInput::Section::Finish()
{
    m_cInput.SeekTo(m_iEnd);
}

} // namespace orvt::libPSD::detail
