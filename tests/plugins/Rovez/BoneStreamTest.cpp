/*
 * Checks how a joint is written to and read from a byte stream, with a hand-laid record as the
 * reference. BoneRecord turns plain field values into the bytes of a chosen class version, and
 * Read feeds those bytes to a Bone with that version. One test compares written bytes with such a
 * record, and another reads records of older layouts and checks the values that stand in for
 * absent fields. The last two damage a version 6 record and expect bad counts to be raised and
 * other damage to be either read or raised.
 */
#include "RovezTestSupport.h"

#include "Rovez/Bone.h"
#include "mesh/XGeometry.h"

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The fields of a joint record and the class version it is laid out for.
struct BoneRecord
{
    // The version is not part of Bytes(): Read passes it beside the data, so both must come from
    // the same record or the reader would expect other fields than were laid out.
    int32_t m_iVersion = 6;
    int32_t m_iIndex = 7;
    Matrix m_cAccumulated = Identity();
    Matrix m_cLive = Identity();
    float m_aDual[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    int32_t m_iMode = 0;
    uint8_t m_iModeByte = 0; ///< version 0
    Vector m_vPivot{1, 2, 3};
    Vector m_vSecond{4, 5, 6};
    int32_t m_iReserved1 = 11, m_iReserved2 = 12;
    QString m_sName = QStringLiteral("bone7");
    QByteArray m_aByteList;
    int32_t m_iMirror = 3;
    int32_t m_iGeometries = 0; ///< references, each to nothing
    uint8_t m_iEmpty = 1;

    // Fields are appended in stream order, and each version test adds or swaps a block. A new
    // field needs its own version test here, and one at the tail also shifts the offsets that the
    // tests below count back from the end.
    QByteArray Bytes() const
    {
        ByteWriter c;
        c.I32(m_iIndex);
        if (m_iVersion >= 2)
        {
            Floats(c, m_cAccumulated);
            Floats(c, m_cLive);
        }
        else
            c.Zeros(32);
        for (float f : m_aDual)
            c.F32(f);
        if (m_iVersion >= 1)
            c.I32(m_iMode);
        else
            c.U8(m_iModeByte);
        c.F32(m_vPivot.x).F32(m_vPivot.y).F32(m_vPivot.z).F32(m_vSecond.x).F32(m_vSecond.y).F32(m_vSecond.z);
        // The -1 is a reference to nothing, in the place of the skeleton; the reading test expects
        // a null m_pSkeleton from it.
        c.I32(-1).I32(m_iReserved1).I32(m_iReserved2);
        c.Bytes(TreePart(m_sName));
        if (m_iVersion >= 3)
            c.Utf8(m_aByteList).I32(m_iMirror);
        if (m_iVersion >= 5)
        {
            c.I32(m_iGeometries);
            for (int i = 0; i < m_iGeometries; ++i)
                c.I32(-1);
        }
        if (m_iVersion >= 6)
            c.U8(m_iEmpty);
        return c.Data();
    }
};

ReadOutcome Read(Bone &cBone, const BoneRecord &r)
{
    return ReadRecord(cBone, r.Bytes(), {{QStringLiteral("Bone"), r.m_iVersion}});
}

} // namespace

// Index, points, reserved values and mirror index are set to the defaults of BoneRecord, so only
// the name, matrices, dual quaternion and mode have to be set in the expected record.
TEST(BoneStream, WritesTheCurrentRecordByteForByte)
{
    Bone cBone;
    cBone.SetName(QStringLiteral("Elbow"));
    cBone.m_iIndex = 7;
    cBone.m_mAccumulated = SampleMatrix(0);
    cBone.m_mLive = SampleMatrix(100);
    cBone.m_cRigidTransformation = DualQuaternion(Quaternion(0.5f, 0.5f, 0.5f, 0.5f), Quaternion(0, 1, 2, 3));
    cBone.m_iTransformationMode = Bone::tmRigid;
    cBone.m_vPivot = Vector(1, 2, 3);
    cBone.m_vSecondPoint = Vector(4, 5, 6);
    cBone.m_iReserved1 = 11;
    cBone.m_iReserved2 = 12;
    cBone.m_iMirrorIndex = 3;
    XGeometry cGeometry;
    cBone.m_aGeometries = {&cGeometry};
    cBone.m_bEmpty = true;
    RecordWriter cStream({&cGeometry});
    cBone.Serialize(cStream);

    BoneRecord r;
    r.m_sName = QStringLiteral("Elbow");
    r.m_cAccumulated = SampleMatrix(0);
    r.m_cLive = SampleMatrix(100);
    const float aDual[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0, 1, 2, 3};
    std::copy(aDual, aDual + 8, r.m_aDual);
    r.m_iMode = 1;
    QByteArray aExpected = r.Bytes();
    aExpected.chop(1 + 4);                               // the empty list and the flag
    // The writer was given cGeometry as its only object, so the reference is stored as index 0.
    // BoneRecord can lay out null references only, which is why this tail is built by hand.
    aExpected.append(ByteWriter().I32(1).I32(0).U8(1).Data()); // one geometry, index 0
    EXPECT_EQ(cStream.m_aBytes.toHex(), aExpected.toHex());
}

// Each row gives a version, the stored name and the name and mode expected after reading. Below
// version 3 "bone7" becomes "Joint7", while "Bone" without a number stays; from version 3 on names
// are kept. In version 0 the mode is one byte: 5 reads as rigid and 0 as matrix.
TEST(BoneStream, ReadsEveryOlderVersion)
{
    struct Case
    {
        int32_t m_iVersion;
        const char *m_pName;
        const char *m_pReadName;
        uint8_t m_iModeByte;
        int32_t m_iExpectedMode;
    };
    const Case aCases[] = {
        {0, "bone7", "Joint7", 5, Bone::tmRigid}, {0, "bone2", "Joint2", 0, Bone::tmMatrix},
        {1, "bone7", "Joint7", 0, Bone::tmMatrix}, {2, "bone7", "Joint7", 0, Bone::tmMatrix},
        {2, "Bone", "Bone", 0, Bone::tmMatrix},    {3, "bone7", "bone7", 0, Bone::tmMatrix},
        {5, "bone7", "bone7", 0, Bone::tmMatrix},  {6, "bone7", "bone7", 0, Bone::tmMatrix},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.m_iVersion << " " << c.m_pName);
        BoneRecord r;
        r.m_iVersion = c.m_iVersion;
        r.m_sName = QString::fromLatin1(c.m_pName);
        r.m_cAccumulated = SampleMatrix(0);
        r.m_cLive = SampleMatrix(100);
        r.m_iMode = 2;
        r.m_iModeByte = c.m_iModeByte;
        // The bytes themselves are not compared, but the mirror index and geometry count follow
        // them, so a wrongly skipped list would show up in those checks.
        r.m_aByteList = QByteArray("abc");
        r.m_iGeometries = 2;
        Bone cBone;
        const ReadOutcome cOutcome = Read(cBone, r);
        ASSERT_FALSE(cOutcome.m_bRaised);
        EXPECT_TRUE(cOutcome.m_bRestIntact);
        EXPECT_EQ(cBone.m_iIndex, 7);
        EXPECT_EQ(cBone.m_mAccumulated, c.m_iVersion >= 2 ? SampleMatrix(0) : Identity());
        EXPECT_EQ(cBone.m_mLive, c.m_iVersion >= 2 ? SampleMatrix(100) : Identity());
        EXPECT_EQ(cBone.m_iTransformationMode, c.m_iExpectedMode);
        EXPECT_EQ(cBone.m_cRigidTransformation.real.w, 1.0f);
        EXPECT_EQ(cBone.m_vPivot.z, 3.0f);
        EXPECT_EQ(cBone.m_vSecondPoint.x, 4.0f);
        EXPECT_EQ(cBone.m_iReserved2, 12);
        EXPECT_EQ(cBone.m_pSkeleton, nullptr);
        EXPECT_EQ(cBone.Name(), QString::fromLatin1(c.m_pReadName));
        EXPECT_EQ(cBone.m_iMirrorIndex, c.m_iVersion >= 3 ? 3 : -1);
        // Both references are null, yet the list must keep two entries.
        EXPECT_EQ(cBone.m_aGeometries.size(), c.m_iVersion >= 5 ? 2 : 0);
        EXPECT_EQ(cBone.IsEmpty(), c.m_iVersion >= 6);
    }
}

// Counts the file cannot hold are reported before anything is sized for them; a record cut
// short is reported too.
TEST(BoneStream, CorruptCountsAreReported)
{
    BoneRecord r;
    const QByteArray aWhole = r.Bytes();
    // Counted back from the end: flag 1, geometry count 4, mirror index 4, then the 4 bytes of
    // this count. It holds only while the byte list and the geometry list of r are empty.
    const qsizetype iByteList = aWhole.size() - 1 - 4 - 4 - 4; // count of the empty byte list
    // Returns a changed copy, so aWhole stays intact for the next case. The four bytes at iAt must
    // lie inside the record.
    auto Patched = [&](qsizetype iAt, int32_t iValue) {
        QByteArray a = aWhole;
        std::memcpy(a.data() + iAt, &iValue, 4);
        return a;
    };
    // The last case promises 64 bytes but keeps 10 from the count onwards: 4 for the count itself
    // and 6 of the list.
    const std::pair<const char *, QByteArray> aCases[] = {
        {"byte list of 2^31 - 1", Patched(iByteList, 0x7FFFFFFF)},
        {"negative byte list", Patched(iByteList, -5)},
        {"2^30 geometries", Patched(aWhole.size() - 1 - 4, 0x40000000)},
        {"negative geometry count", Patched(aWhole.size() - 1 - 4, -1)},
        {"cut in the byte list", Patched(iByteList, 64).left(iByteList + 10)},
    };
    for (const auto &[pName, aBytes] : aCases)
    {
        SCOPED_TRACE(pName);
        Bone cBone;
        EXPECT_TRUE(ReadRecord(cBone, aBytes, {{QStringLiteral("Bone"), 6}}).m_bRaised);
    }
}

// Every truncation of a joint record and every 32-bit word set to extreme values: each read
// either succeeds or is reported, and never reads outside its memory.
TEST(BoneStream, MutatedRecordsAreReadOrReported)
{
    BoneRecord r;
    r.m_aByteList = QByteArray("xy");
    r.m_iGeometries = 1;
    const QByteArray aWhole = r.Bytes();
    std::vector<QByteArray> aMutants;
    // Lengths run from 0 to one byte short of the whole, so the undamaged record is not among the
    // mutants.
    for (qsizetype n = 0; n < aWhole.size(); ++n)
        aMutants.push_back(aWhole.left(n));
    // Offsets step from the start of the record, not from field to field, so behind the name or
    // the two-byte list a patch may straddle two fields.
    for (qsizetype i = 0; i + 4 <= aWhole.size(); i += 4)
        for (int32_t iValue : {-1, 0x7FFFFFFF, int32_t(0x80000000), 0x10000})
        {
            QByteArray a = aWhole;
            std::memcpy(a.data() + i, &iValue, 4);
            aMutants.push_back(a);
        }
    int iRaised = 0;
    for (const QByteArray &a : aMutants)
    {
        Bone cBone;
        iRaised += ReadRecord(cBone, a, {{QStringLiteral("Bone"), 6}}).m_bRaised;
    }
    // Many patches only give a field another legal value, so no exact number of raised reads is
    // expected.
    EXPECT_GT(iRaised, 0);
}
