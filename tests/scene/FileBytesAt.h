#pragma once
// Plain values read from and written into the bytes of a file, at an offset: what tests and seed
// makers use to look into and to damage container files.

#include <QtCore/QByteArray>

#include <cstring>

namespace kalvex::test {

/// The value stored at the offset; a value-initialised one where the bytes do not reach.
template <class T>
T ValueAt(const QByteArray &aBytes, qsizetype iOffset)
{
    T tValue{};
    if (iOffset >= 0 && iOffset + qsizetype(sizeof(T)) <= aBytes.size())
        std::memcpy(&tValue, aBytes.constData() + iOffset, sizeof(T));
    return tValue;
}

/// Stores the value at the offset; nothing where the bytes do not reach.
template <class T>
void Put(QByteArray &aBytes, qsizetype iOffset, T tValue)
{
    if (iOffset >= 0 && iOffset + qsizetype(sizeof(T)) <= aBytes.size())
        std::memcpy(aBytes.data() + iOffset, &tValue, sizeof(T));
}

} // namespace kalvex::test
