/*
 * Stores a stream in a growing byte array, with one position shared by reading and writing, so
 * Reopen must rewind between the two. Node pointers travel as indexes into a table kept by the
 * same stream, so the bytes mean nothing without it.
 */
#include "objectmodel/MemoryStream.h"

#include "ClassDesc.h"
#include "Error.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace kalvex::detail {

MemoryStream::MemoryStream() = default;

MemoryStream::~MemoryStream() = default;

QString MemoryStream::FileName() const
{
    return QString();
}

bool MemoryStream::IsValid()
{
    return !m_bError;
}

bool MemoryStream::IsOlderThan(int iVersion) const
{
    return s_iCurrentVersion < iVersion;
}

bool MemoryStream::IsNewerThan(int iVersion) const
{
    return s_iCurrentVersion > iVersion;
}

int MemoryStream::ClassVersion(const ClassDesc *pClass) const
{
    return pClass ? pClass->FileVersion() : -1;
}

bool MemoryStream::IsStoring() const
{
    return m_bStoring;
}

void MemoryStream::SetError(bool bError)
{
    m_bError = bError;
}

int MemoryStream::Version() const
{
    return s_iCurrentVersion;
}

uint64_t MemoryStream::CurrentPosition() const
{
    return uint64_t(m_iPosition);
}

void MemoryStream::SetCurrentPosition(uint64_t iPosition)
{
    // Clamping keeps the position within the bytes, on which the subtraction in Read relies.
    m_iPosition = qsizetype(std::min<uint64_t>(iPosition, uint64_t(m_aBytes.size())));
}

void MemoryStream::ReportCorruption()
{
    // Thrown as a pointer, so a handler must catch Error * and not a reference.
    throw new Error(QStringLiteral("Corrupt memory stream at %1").arg(m_iPosition), Error::ecGeneral,
                    "kalvex::detail::MemoryStream::ReportCorruption", __FILE__, __LINE__);
}

// Bytes, node table and error flag stay. Rewriting 4 bytes over 10 leaves the size at 10.
void MemoryStream::Reopen(bool bStoring)
{
    m_bStoring = bStoring;
    m_iPosition = 0;
}

bool MemoryStream::Close()
{
    return !m_bError;
}

bool MemoryStream::Eof()
{
    return m_iPosition >= m_aBytes.size();
}

bool MemoryStream::ReadContents()
{
    return true;
}

uint64_t MemoryStream::Read(void *pData, uint64_t iSize)
{
    // At position 8 of 10 bytes, a request for 4 copies 2 and returns 2 without setting the error
    // flag.
    const uint64_t iCount = std::min<uint64_t>(iSize, uint64_t(m_aBytes.size() - m_iPosition));
    if (iCount)
        std::memcpy(pData, m_aBytes.constData() + m_iPosition, size_t(iCount));
    m_iPosition += qsizetype(iCount);
    return iCount;
}

uint64_t MemoryStream::Write(const void *pData, uint64_t iSize)
{
    if (!iSize)
        return 0;
    const uint64_t iLimit = uint64_t(std::numeric_limits<qsizetype>::max() / 2);
    // Subtracting from the limit avoids a sum that could overflow.
    if (iSize > iLimit || uint64_t(m_iPosition) > iLimit - iSize)
    {
        m_bError = true;
        return 0;
    }
    const qsizetype iEnd = m_iPosition + qsizetype(iSize);
    try
    {
        if (iEnd > m_aBytes.size())
            m_aBytes.resize(iEnd);
    }
    catch (const std::bad_alloc &)
    {
        m_bError = true;
        return 0;
    }
    std::memcpy(m_aBytes.data() + m_iPosition, pData, size_t(iSize));
    m_iPosition = iEnd;
    return iSize;
}

Node *MemoryStream::ReadPointer()
{
    int32_t iIndex = -1;
    // ReportCorruption throws, so a short read or a bad index never reaches the table below.
    if (Read(&iIndex, sizeof(iIndex)) != sizeof(iIndex) || iIndex < -1 || iIndex >= m_aNodes.size())
        ReportCorruption();
    return iIndex < 0 ? nullptr : m_aNodes[iIndex];
}

// Writing A, B, A and null stores 0, 1, 0 and -1: a repeated node reuses its first index.
void MemoryStream::WritePointer(Node *pNode)
{
    int32_t iIndex = -1;
    if (pNode)
    {
        iIndex = int32_t(m_aNodes.indexOf(pNode));
        if (iIndex < 0)
        {
            iIndex = int32_t(m_aNodes.size());
            m_aNodes.push_back(pNode);
        }
    }
    Write(&iIndex, sizeof(iIndex));
}

} // namespace kalvex::detail
