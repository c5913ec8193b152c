#pragma once
// The octree record that mesh records of stream versions 1 to 299 carry after their bounding
// box. Meshes no longer keep an octree: the record is only read past, and nothing of it is
// kept. It is never written (a written stream has the current version, which has no octree).
//
// Record: three 32-bit words (the third the signed cube count c), c cube records, and from
// version 5 two bytes. A cube record is 76 bytes in versions 1 and 2 (its box six raw floats),
// 77 in version 3, 85 in versions 4 to 217 (two more words; the box with its leading byte) and
// 84 from 218 (the box without that byte).
// Thread-safety: GUI thread only, like the stream.

#include <cstdint>

namespace kalvex {
class Stream;
}

namespace kalvex::detail {

class Octree
{
public:
    /// Reads the record when the stream is loading; a storing stream gets nothing. A cube
    /// count of 0 or less reads no cubes. A count that the stream cannot hold, or a stream
    /// that ends inside the record, is reported as corruption (an `Error` is raised).
    void Serialize(Stream &cStream);

    /// Bytes of one cube record at the stream's version.
    static uint64_t CubeRecordSize(const Stream &cStream);
    /// Bytes after the cubes at the stream's version.
    static uint64_t TrailerSize(const Stream &cStream);
};

} // namespace kalvex::detail
