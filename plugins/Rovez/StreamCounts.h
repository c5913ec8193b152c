#pragma once
// The checked reading of counts, skipped bytes, node lists and plain arrays in the posing
// records: a count that the stream cannot hold is reported as corruption before anything is
// sized for it.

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

/// Reads count values of a plain type as their bytes; the bytes are required first, so that a
/// count the stream cannot hold is reported before anything is sized for it.
template <class T>
void ReadArray(Stream &cStream, int32_t iCount, QVector<T> &aValues)
{
    const uint64_t iBytes = uint64_t(iCount) * sizeof(T);
    cStream.RequireBytes(iBytes);
    QVector<T> aRead(iCount);
    if (cStream.Read(aRead.data(), iBytes) != iBytes)
    {
        cStream.ReportCorruption();
        return;
    }
    aValues = std::move(aRead);
}

/// An array of a plain type: a 32-bit count, then the values as their bytes.
template <class T>
void WriteArray(Stream &cStream, const QVector<T> &aValues)
{
    cStream << int32_t(aValues.size());
    cStream.Write(aValues.constData(), uint64_t(aValues.size()) * sizeof(T));
}

template <class T>
void SerializeArray(Stream &cStream, QVector<T> &aValues)
{
    if (cStream.IsStoring())
        WriteArray(cStream, aValues);
    else
        ReadArray(cStream, ReadCount(cStream), aValues);
}

} // namespace kalvex::detail
