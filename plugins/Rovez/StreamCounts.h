#pragma once
// The checked reading of counts, skipped bytes and node lists in the posing records: a count
// that the stream cannot hold is reported as corruption before anything is sized for it.

#include "Stream.h"

#include <QtCore/QVector>

#include <cstdint>

namespace kalvex::detail {

/// A 32-bit count; a negative one is reported as corruption.
inline int32_t ReadCount(Stream &cStream)
{
    const int32_t iCount = cStream.ReadInt();
    if (iCount >= 0)
        return iCount;
    cStream.ReportCorruption();
    return 0;
}

/// Reads and drops the bytes, in small pieces so that nothing is allocated for them; a stream
/// that ends first is reported as corrupt.
inline void SkipBytes(Stream &cStream, uint64_t iBytes)
{
    cStream.RequireBytes(iBytes);
    char aPiece[256];
    while (iBytes > 0)
    {
        const uint64_t iPiece = iBytes < sizeof(aPiece) ? iBytes : sizeof(aPiece);
        if (cStream.Read(aPiece, iPiece) != iPiece)
        {
            cStream.ReportCorruption();
            return;
        }
        iBytes -= iPiece;
    }
}

/// A list of node references: the count, then one reference per entry (read back as T, a
/// node of another class as null).
template <class T>
void SerializeNodeList(Stream &cStream, QVector<T *> &aNodes)
{
    if (cStream.IsStoring())
    {
        cStream << int32_t(aNodes.size());
        for (T *pNode : std::as_const(aNodes))
            cStream.WritePointer(pNode);
        return;
    }
    const int32_t iCount = ReadCount(cStream);
    // Each reference takes at least four bytes.
    cStream.RequireBytes(uint64_t(iCount) * 4);
    QVector<T *> aRead(iCount, nullptr);
    for (T *&pNode : aRead)
        cStream >> pNode;
    aNodes = std::move(aRead);
}

} // namespace kalvex::detail
