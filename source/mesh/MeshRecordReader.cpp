/*
 * Reads mesh records so that a short read or an impossible size ends in Corrupt instead of
 * half-filled data.
 */
#include "mesh/MeshRecordReader.h"

#include "Error.h"

#include <algorithm>

namespace kalvex::detail {

void MeshRecordReader::Raw(void *pData, uint64_t iSize)
{
    // A size of zero never touches the stream or the pointer.
    if (iSize && m_cStream.Read(pData, iSize) != iSize)
        Corrupt();
}

uint32_t MeshRecordReader::Count(uint64_t iItemSize, uint64_t iMoreBytes)
{
    const uint32_t iCount = Value<uint32_t>();
    // The product is formed in 64 bits, so a huge count cannot wrap to a small one; 3 items of 12
    // bytes plus 8 more require 44.
    Require(uint64_t(iCount) * iItemSize + iMoreBytes);
    return iCount;
}

void MeshRecordReader::Require(uint64_t iBytes)
{
    m_cStream.RequireBytes(iBytes);
}

void MeshRecordReader::Skip(uint64_t iSize)
{
    Require(iSize);
    char aBuffer[4096];
    while (iSize)
    {
        const uint64_t iChunk = std::min<uint64_t>(iSize, sizeof(aBuffer));
        Raw(aBuffer, iChunk);
        iSize -= iChunk;
    }
}

void MeshRecordReader::Corrupt()
{
    m_cStream.ReportCorruption();
    throw new Error(QStringLiteral("Corrupt mesh record"), Error::ecGeneral, "kalvex::detail::MeshRecordReader::Corrupt", __FILE__,
                    __LINE__);
}

} // namespace kalvex::detail
