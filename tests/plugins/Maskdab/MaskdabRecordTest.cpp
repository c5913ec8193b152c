// The selection brush's stream form: records by value that read back into a fresh brush, and
// older records whose in-process handles are skipped.
#include "MaskdabFixture.h"

#include "Stream.h"
#include "objectmodel/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using MaskdabRecord = MaskdabFixture;

/// A memory stream that answers a chosen class version for the brush.
class VersionedStream : public detail::MemoryStream
{
public:
    explicit VersionedStream(int iVersion) : m_iVersion(iVersion) {}
    int ClassVersion(const ClassDesc *pClass) const override
    {
        return pClass == Maskdab::StaticClass() ? m_iVersion : MemoryStream::ClassVersion(pClass);
    }
    int m_iVersion;
};

QByteArray Written(Maskdab &cBrush, detail::MemoryStream &cStream)
{
    cBrush.Serialize(cStream);
    return cStream.Bytes();
}

} // namespace

// A stroke's record read into a fresh brush writes the same bytes and flips the same faces;
// each changed face costs 4 bytes.
TEST_F(MaskdabRecord, StrokeRecordReadsBackIntoAFreshBrush)
{
    XSubdivisionLevel *pLevel = Active(Add(Grid(6, 6)));
    Stroke(pLevel, {7, 8}, 1.05f);
    const FaceSet aStroked = SelectedFaces(*pLevel);
    ASSERT_FALSE(aStroked.empty());

    detail::MemoryStream cFirst;
    const QByteArray aFirst = Written(*m_pBrush, cFirst);
    Maskdab cEmpty;
    detail::MemoryStream cEmptyStream;
    EXPECT_EQ(aFirst.size() - Written(cEmpty, cEmptyStream).size(),
              qsizetype(FacesPerMesh::s_iFixedBytes + 4 * aStroked.size()));

    cFirst.Reopen(false);
    Maskdab cRead;
    cRead.Serialize(cFirst);
    detail::MemoryStream cSecond;
    EXPECT_EQ(Written(cRead, cSecond), aFirst);
    EXPECT_EQ(cRead.UndoStateValue(), int(Maskdab::usApplied));

    // The read record undoes the stroke, then redoes it.
    cRead.ExecuteAndInvert();
    EXPECT_TRUE(SelectedFaces(*pLevel).empty());
    cRead.ExecuteAndInvert();
    EXPECT_EQ(SelectedFaces(*pLevel), aStroked);
}

// Class version 1 wrote the mode, the base, a count, one 8-byte handle per record and the
// states; the handles are skipped. Class version 0 has no mode before the base.
TEST_F(MaskdabRecord, OlderRecordsSkipTheirHandles)
{
    for (int iVersion : {1, 0})
    {
        Maskdab cWriter;
        cWriter.m_bInverted.SetValue(true, 0);
        VersionedStream cStream(iVersion);
        if (iVersion > 0)
            cWriter.MarqueeBrush::Serialize(cStream);
        else
            cWriter.BrushOperation::Serialize(cStream);
        const uint32_t iCount = 2;
        const uint64_t aHandles[2] = {0x7f0012345678ull, 0x7f00deadbeefull};
        const int32_t iSelectionState = 1, iUndoState = 1;
        cStream << iCount << aHandles[0] << aHandles[1] << iSelectionState << iUndoState;
        cStream == cWriter.m_bInverted;
        const uint64_t iEnd = cStream.CurrentPosition();

        cStream.Reopen(false);
        Maskdab cRead;
        cRead.Serialize(cStream);
        EXPECT_EQ(cStream.CurrentPosition(), iEnd) << iVersion;
        EXPECT_EQ(cRead.RecordCount(), 0u) << iVersion;
        EXPECT_EQ(cRead.SelectionState(), 1) << iVersion;
        EXPECT_EQ(cRead.UndoStateValue(), 1) << iVersion;
        EXPECT_TRUE(cRead.m_bInverted.Value()) << iVersion;
        EXPECT_TRUE(cRead.ExecuteAndInvert());
    }
}
