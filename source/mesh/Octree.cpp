#include "mesh/Octree.h"

#include "Stream.h"
#include "mesh/MeshRecordReader.h"

namespace kalvex::detail {
namespace {

// Fields of a cube record: eight words, a word, two bytes, two scratch bytes, word A, a
// scratch word and a word (52 bytes); from version 4 a scratch word and word B.
constexpr uint64_t s_iCubeFields = 8 * 4 + 4 + 2 + 1 + 1 + 4 + 4 + 4;
constexpr uint64_t s_iCubeWordsFrom4 = 4 + 4;
// The box: six floats, preceded by one byte from version 3 to 217.
constexpr uint64_t s_iBox = 6 * 4;

} // namespace

uint64_t Octree::CubeRecordSize(const Stream &cStream)
{
    uint64_t iSize = s_iCubeFields + s_iBox;
    if (!cStream.IsOlderThan(4))
        iSize += s_iCubeWordsFrom4;
    if (!cStream.IsOlderThan(3) && cStream.IsOlderThan(218))
        ++iSize;
    return iSize;
}

uint64_t Octree::TrailerSize(const Stream &cStream)
{
    return cStream.IsOlderThan(5) ? 0 : 2;
}

void Octree::Serialize(Stream &cStream)
{
    if (cStream.IsStoring())
        return;
    MeshRecordReader cReader(cStream);
    int32_t aWords[3];
    cReader.Raw(aWords, sizeof(aWords));
    const int32_t iCubeCount = aWords[2];
    // Nothing of the cubes is kept, so they are read in bulk; the whole record must be in
    // the stream before any of it is read.
    const uint64_t iCubeBytes = iCubeCount > 0 ? uint64_t(iCubeCount) * CubeRecordSize(cStream) : 0;
    cReader.Skip(iCubeBytes + TrailerSize(cStream));
}

} // namespace kalvex::detail
