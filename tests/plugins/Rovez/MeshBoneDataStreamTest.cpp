/*
 * Checks how joint weights are stored and read back, against records built byte by byte.
 * WeightsRecord lays out the bytes for a class version and Read hands them over together with that
 * version, so layout and version number agree. The newest layout is compared with what Serialize
 * writes, and versions 0 to 3 are read into a fresh node. Records with a false count, or with too
 * few vertices for the level, have to raise an error.
 */
#include "RovezScene.h"
#include "RovezTestSupport.h"

#include "Rovez/MeshBoneData.h"

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A stored weights record of a class version, with two vertices, eight colour bytes, one
/// parent-weight entry (joint 3) and painted weights in buffer 0. The counts are written as
/// given, so that a test can make one of them lie.
struct WeightsRecord
{
    // Selects the layout in Bytes and is also the version that Read announces for the class.
    int32_t m_iVersion = 3;
    // The counts change only the number written: the payload stays at two records, eight colour
    // bytes, one entry and two painted weights. Eight colours are four bytes for each of the two
    // vertices.
    int32_t m_iRecords = 2;
    int32_t m_iColors = 8;
    int32_t m_iEntries = 1;
    int32_t m_iEntryValues = 2;
    int32_t m_iPainted = 2;

    QByteArray Bytes() const
    {
        ByteWriter c;
        c.I32(-1).I32(m_iRecords);
        if (m_iVersion >= 1)
        {
            c.U8(1).U8(2).U8(0).U8(0).F32(0.5f).F32(0.25f).F32(0.25f).F32(0.0f);
            c.U8(3).U8(0).U8(0).U8(0).F32(0.75f).F32(0.125f).F32(0.0f).F32(0.0f);
        }
        else
        {
            // Version 0 stores three weights for four joint slots, so a record takes 16 bytes
            // instead of 20.
            c.U8(1).U8(2).U8(0).U8(0).F32(0.5f).F32(0.25f).F32(0.25f);
            c.U8(3).U8(5).U8(0).U8(0).F32(0.5f).F32(0.25f).F32(0.125f);
        }
        c.I32(m_iColors);
        for (uint8_t i = 1; i <= 8; ++i)
            c.U8(i);
        if (m_iVersion >= 2)
            c.I32(m_iEntries).U8(3).I32(m_iEntryValues).F32(0.25f).F32(0.75f);
        // The closing 0 is the count of buffer 1, which is stored even when it is empty.
        if (m_iVersion >= 3)
            c.I32(m_iPainted).F32(0.5f).F32(1.0f).I32(0);
        c.Bytes(TreePart(QStringLiteral("bonedata")));
        return c.Data();
    }
};

ReadOutcome Read(MeshBoneData &md, const WeightsRecord &r)
{
    return ReadRecord(md, r.Bytes(), {{QStringLiteral("MeshBoneData"), r.m_iVersion}});
}

} // namespace

TEST(MeshBoneDataStream, WritesTheCurrentRecordByteForByte)
{
    MeshBoneData md;
    md.SetName(QStringLiteral("bonedata"));
    // The same values as in WeightsRecord::Bytes; the two have to be changed together. The second
    // record adds up to 0.875 and must be written as it is, not scaled to 1.
    md.m_aVertexData = {Record({{1, 0.5f}, {2, 0.25f}, {0, 0.25f}}), Record({{3, 0.75f}, {0, 0.125f}})};
    md.m_aColors = {1, 2, 3, 4, 5, 6, 7, 8};
    md.m_aParentWeights = {{3, {0.25f, 0.75f}}};
    md.m_aPaintedWeights[0] = {0.5f, 1.0f};
    RecordWriter cOut;
    md.Serialize(cOut);
    EXPECT_EQ(cOut.m_aBytes.toHex(), WeightsRecord().Bytes().toHex());
}

TEST(MeshBoneDataStream, ReadsEveryVersion)
{
    for (int32_t iVersion = 0; iVersion <= 3; ++iVersion)
    {
        SCOPED_TRACE(iVersion);
        WeightsRecord r;
        r.m_iVersion = iVersion;
        MeshBoneData md;
        const ReadOutcome cOutcome = Read(md, r);
        ASSERT_FALSE(cOutcome.m_bRaised);
        EXPECT_TRUE(cOutcome.m_bRestIntact);
        ASSERT_EQ(md.VertexCount(), 2u);
        if (iVersion >= 1)
        {
            ExpectRecord(md.m_aVertexData[0], Record({{1, 0.5f}, {2, 0.25f}, {0, 0.25f}}));
            ExpectRecord(md.m_aVertexData[1], Record({{3, 0.75f}, {0, 0.125f}}));
        }
        else
        {
            // The fourth weight is what the three stored ones leave of 1.
            ExpectRecord(md.m_aVertexData[0], Record({{1, 0.5f}, {2, 0.25f}, {0, 0.25f}, {0, 0.0f}}));
            // 1 − (0.5 + 0.25 + 0.125) = 0.125 goes to the fourth slot, which belongs to joint 0.
            ExpectRecord(md.m_aVertexData[1], Record({{3, 0.5f}, {5, 0.25f}, {0, 0.125f}, {0, 0.125f}}));
        }
        EXPECT_EQ(md.m_aColors, (QVector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
        ASSERT_EQ(md.m_aParentWeights.size(), iVersion >= 2 ? 1 : 0);
        if (iVersion >= 2)
        {
            EXPECT_EQ(md.m_aParentWeights[0].m_iBone, 3);
            EXPECT_EQ(md.m_aParentWeights[0].m_aWeights, (QVector<float>{0.25f, 0.75f}));
        }
        EXPECT_EQ(md.m_aPaintedWeights[0], (iVersion >= 3 ? QVector<float>{0.5f, 1.0f} : QVector<float>()));
        EXPECT_TRUE(md.m_aPaintedWeights[1].isEmpty());
        EXPECT_EQ(md.Name(), QStringLiteral("bonedata"));
    }
}

TEST(MeshBoneDataStream, CorruptCountsAreReportedNeverReadPast)
{
    // The largest int32_t. The record holds far fewer bytes than such a count asks for, so the
    // reader has to notice before it reads or allocates by it.
    constexpr int32_t iHuge = 0x7fffffff;
    struct Case
    {
        const char *m_pWhat;
        WeightsRecord m_cRecord;
    };
    const auto Lying = [](auto fChange, int32_t iVersion = 3) {
        WeightsRecord r;
        r.m_iVersion = iVersion;
        fChange(r);
        return r;
    };
    const Case aCases[] = {
        {"records", Lying([](WeightsRecord &r) { r.m_iRecords = iHuge; })},
        {"records of version 0", Lying([](WeightsRecord &r) { r.m_iRecords = iHuge; }, 0)},
        {"a negative record count", Lying([](WeightsRecord &r) { r.m_iRecords = -1; })},
        {"colours", Lying([](WeightsRecord &r) { r.m_iColors = iHuge; })},
        {"parent-weight entries", Lying([](WeightsRecord &r) { r.m_iEntries = iHuge; })},
        {"an entry's weights", Lying([](WeightsRecord &r) { r.m_iEntryValues = iHuge; })},
        {"painted weights", Lying([](WeightsRecord &r) { r.m_iPainted = iHuge; })},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        MeshBoneData md;
        const ReadOutcome cOutcome = Read(md, c.m_cRecord);
        EXPECT_TRUE(cOutcome.m_bRaised);
    }

    // Weights read into a level's node must hold one record per vertex of the level.
    PosedStrip s;
    // This record is well formed; it fails because it has two vertices and the level has eight.
    // The node must keep its eight records after the error.
    EXPECT_TRUE(Read(*s.m_pData, WeightsRecord()).m_bRaised);
    EXPECT_EQ(s.m_pData->VertexCount(), 8u);
}
