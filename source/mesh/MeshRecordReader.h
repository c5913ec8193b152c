#pragma once
// Checked raw reads of mesh records. A mesh record carries counts that size the mesh's stores;
// a damaged file could announce more items than it holds or end in the middle of a field.
// Every read here either delivers all its bytes or reports the stream as corrupt, and every
// count is checked against the bytes the stream still holds before anything is sized for it.
// Thread-safety: GUI thread only, like the stream.

#include "Stream.h"

#include <cstdint>

namespace kalvex::detail {

class MeshRecordReader
{
public:
    explicit MeshRecordReader(Stream &cStream) : m_cStream(cStream) {}

    Stream &GetStream() { return m_cStream; }

    /// Reads exactly iSize bytes.
    void Raw(void *pData, uint64_t iSize);
    template <class T>
    T Value()
    {
        T tValue{};
        Raw(&tValue, sizeof(T));
        return tValue;
    }
    /// Reads a 32-bit item count and checks that iItemSize × count (plus iMoreBytes that must
    /// follow the items) are still in the stream.
    uint32_t Count(uint64_t iItemSize, uint64_t iMoreBytes = 0);
    /// Checks that the stream still holds iBytes.
    void Require(uint64_t iBytes);
    /// Reads and drops iSize bytes, in bounded chunks.
    void Skip(uint64_t iSize);
    /// Reports the stream as corrupt at its position: the stream's corruption report, which
    /// raises an `Error`; a stream whose report returns gets one raised here.
    [[noreturn]] void Corrupt();

private:
    Stream &m_cStream;
};

} // namespace kalvex::detail
