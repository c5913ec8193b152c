// The legacy octree record: read past, in the right number of bytes for each version, and
// never trusted for more bytes than the stream holds.
#include "mesh/Octree.h"

#include "MeshRecordFixtures.h"
#include "objectmodel/StreamTestSupport.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr int32_t s_iSentinel = 0x600DF00D;

struct OctreeCase
{
    int32_t m_iVersion;
    int32_t m_iCubes;
    uint64_t m_iBytes; ///< what the reader consumes
};

// 12 header bytes, the cubes, 2 trailing bytes from version 5.
const OctreeCase s_aCases[] = {
    {250, 2, 12 + 2 * 84 + 2}, {4, 1, 12 + 85}, {2, 1, 12 + 76}, {2, 3, 12 + 3 * 76}, {3, 1, 12 + 77},
    {5, 1, 12 + 85 + 2},       {217, 1, 12 + 85 + 2}, {218, 1, 12 + 84 + 2}, {299, 1, 12 + 84 + 2}, {250, -1, 12 + 2},
    {4, -1, 12},               {250, 0, 12 + 2},
};

} // namespace

TEST(Octree, ConsumesTheRecordOfEachVersion)
{
    for (const OctreeCase &c : s_aCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.m_iVersion << ", " << c.m_iCubes << " cubes");
        ByteWriter cData;
        cData.Bytes(OctreeRecord(c.m_iVersion, c.m_iCubes)).I32(s_iSentinel);
        OpenFixture cFile(DataFixture(cData.Data(), c.m_iVersion));
        const uint64_t iStart = cFile.m_cStream.CurrentPosition();
        detail::Octree().Serialize(cFile.m_cStream);
        EXPECT_EQ(cFile.m_cStream.CurrentPosition() - iStart, c.m_iBytes);
        EXPECT_EQ(cFile.m_cStream.ReadInt(), s_iSentinel);
    }
}

TEST(Octree, CubeSizesFollowTheVersion)
{
    for (const int32_t v : {1, 2, 3, 4, 217, 218, 299})
    {
        OpenFixture cFile(DataFixture(QByteArray(16, '\0'), v));
        EXPECT_EQ(detail::Octree::CubeRecordSize(cFile.m_cStream), uint64_t(OctreeCubeSize(v))) << v;
        EXPECT_EQ(detail::Octree::TrailerSize(cFile.m_cStream), v < 5 ? 0u : 2u) << v;
    }
}

// A cube count the stream cannot hold is reported before anything is read or allocated, and
// so is a record cut short inside its cubes or its trailing bytes.
TEST(Octree, CountBeyondTheStreamIsCorruption)
{
    const QByteArray aWhole = OctreeRecord(250, 2);
    const QByteArray aCases[] = {
        ByteWriter().I32(0).I32(0).I32(0x7FFFFFFF).Data(),
        ByteWriter().I32(0).I32(0).I32(3).Bytes(aWhole.mid(12)).Data(),
        aWhole.left(aWhole.size() - 1),
        aWhole.left(8),
    };
    for (const QByteArray &aData : aCases)
    {
        OpenFixture cFile(DataFixture(aData, 250));
        bool bRaised = false;
        try
        {
            detail::Octree().Serialize(cFile.m_cStream);
        }
        catch (Error *pError)
        {
            bRaised = true;
            pError->Discard();
        }
        EXPECT_TRUE(bRaised) << aData.size() << " bytes";
    }
}

TEST(Octree, WritesNothing)
{
    const QByteArray aBytes = WrittenBytes([](Stream &cStream) { detail::Octree().Serialize(cStream); });
    EXPECT_TRUE(aBytes.isEmpty());
}
