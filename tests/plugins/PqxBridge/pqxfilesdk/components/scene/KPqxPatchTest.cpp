// Patches: a new patch, its grid, copies, and its content on a stream: the exact bytes of the
// members, a round trip, short streams and counts a damaged stream gives.
#include "scene/KPqxPatch.h"

#include "support/pqx/MemoryStream.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_patch_test {

// Checks a patch in memory and as stream content, against bytes laid out by hand instead of by the
// patch's own writer. The fixture makes the filled patch that the copy and write tests start from,
// while MemberBytes, AppendInt and AppendDouble build the same content independently, so a writer
// and a reader that share a mistake cannot confirm each other. The later tests cut such bytes
// short or change their counts and expect the read to fail without a large allocation.
class PqxPatch : public ManagedObjects
{
protected:
    /// A 3 x 4 patch with every member off its default and numbered control points.
    KPqxPatch *MakeFilledPatch(const char *pName)
    {
        KPqxPatch *lPatch = KPqxPatch::Create(mManager, pName);
        lPatch->InitControlPoints(3, KPqxPatch::eBezier, 4, KPqxPatch::eCardinal);
        lPatch->SetStep(5, -6);
        // The mixed flags tell the pairs apart: U is closed and V is not, and the first U cap is
        // off while the second is on, so a swap within either pair shows.
        lPatch->SetClosed(true, false);
        lPatch->SetUCapped(false, true);
        lPatch->SetVCapped(true, true);
        // 258 is 0x0102, so its two low bytes differ and neither is zero. A value cut to one byte
        // or written with its bytes reversed would not match.
        lPatch->SetSurfaceDisplayMode(258);
        for (int i = 0; i < 12; ++i)
            lPatch->SetControlPointAt(KPqxVector4(i, -i, 0.25 * i, 1.0 + i), i);
        return lPatch;
    }
};

void AppendInt(std::vector<unsigned char> &pBytes, int32_t pValue)
{
    // The low byte goes first whatever the host's order. The shift is made on the unsigned value,
    // so negative numbers give their two's complement bytes: -6 becomes FA FF FF FF.
    for (int b = 0; b < 4; ++b)
        pBytes.push_back(uint8_t(uint32_t(pValue) >> (8 * b)));
}

void AppendDouble(std::vector<unsigned char> &pBytes, double pValue)
{
    uint64_t lBits;
    // Copying the bits reads the double as an integer without breaking the aliasing rules. 1.0
    // comes out as six zero bytes, then F0 and 3F.
    std::memcpy(&lBits, &pValue, 8);
    for (int b = 0; b < 8; ++b)
        pBytes.push_back(uint8_t(lBits >> (8 * b)));
}

/// The thirteen members as the content starts: six integers, six flags, the display mode.
std::vector<unsigned char> MemberBytes(int32_t pUType, int32_t pVType, int32_t pUCount, int32_t pVCount)
{
    std::vector<unsigned char> lBytes;
    for (int32_t lValue : {pUType, pVType, pUCount, pVCount, 5, -6})
        AppendInt(lBytes, lValue);
    for (unsigned char lFlag : {1, 0, 0, 1, 1, 1})
        lBytes.push_back(lFlag);
    AppendInt(lBytes, 258);
    return lBytes;
}

TEST_F(PqxPatch, ANewPatchAndItsGrid)
{
    KPqxPatch *lPatch = KPqxPatch::Create(mManager, "patch");
    ASSERT_NE(lPatch, nullptr);
    EXPECT_EQ(lPatch->GetAttributeType(), 6);
    EXPECT_EQ(mManager->FindClassByPqxFileType("Geometry", "Patch"), KPqxPatch::ClassId);
    EXPECT_EQ(lPatch->GetPatchUType(), KPqxPatch::eLinear);
    EXPECT_EQ(lPatch->GetPatchVType(), KPqxPatch::eLinear);
    EXPECT_EQ(lPatch->GetUCount() | lPatch->GetVCount() | lPatch->GetUStep() | lPatch->GetVStep(), 0);
    EXPECT_FALSE(lPatch->GetUClosed() || lPatch->GetVClosed() || lPatch->GetUCapFirst() ||
                 lPatch->GetUCapSecond() || lPatch->GetVCapFirst() || lPatch->GetVCapSecond());
    EXPECT_EQ(lPatch->GetSurfaceDisplayMode(), 4);

    lPatch->InitControlPoints(3, KPqxPatch::eBezier, 4, KPqxPatch::eCardinal);
    EXPECT_EQ(lPatch->GetControlPointsCount(), 12);
    EXPECT_EQ(lPatch->GetPatchUType(), KPqxPatch::eBezier);
    EXPECT_EQ(lPatch->GetPatchVType(), KPqxPatch::eCardinal);

    // Each of these requests has to leave an empty grid, also when only one count is bad. The
    // first starts from the 12 points made above. 70000 * 70000 is 4900000000, beyond a 32-bit
    // int.
    for (auto [lU, lV] : {std::pair{-1, 4}, std::pair{4, -1}, std::pair{70000, 70000}}) {
        lPatch->InitControlPoints(lU, KPqxPatch::eBSpline, lV, KPqxPatch::eBSpline);
        EXPECT_EQ(lPatch->GetControlPointsCount(), 0) << lU << " x " << lV;
        EXPECT_EQ(lPatch->GetUCount() | lPatch->GetVCount(), 0);
    }
}

TEST_F(PqxPatch, ACopyTakesTheMembersAndPoints)
{
    KPqxPatch *lSource = MakeFilledPatch("source");
    KPqxPatch *lCopy = KPqxPatch::Create(mManager, "copy");
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetPatchUType(), KPqxPatch::eBezier);
    EXPECT_EQ(lCopy->GetPatchVType(), KPqxPatch::eCardinal);
    EXPECT_EQ(lCopy->GetUCount(), 3);
    EXPECT_EQ(lCopy->GetVCount(), 4);
    EXPECT_EQ(lCopy->GetUStep(), 5);
    EXPECT_EQ(lCopy->GetVStep(), -6);
    EXPECT_TRUE(lCopy->GetUClosed());
    EXPECT_FALSE(lCopy->GetVClosed());
    EXPECT_FALSE(lCopy->GetUCapFirst());
    EXPECT_TRUE(lCopy->GetUCapSecond() && lCopy->GetVCapFirst() && lCopy->GetVCapSecond());
    EXPECT_EQ(lCopy->GetSurfaceDisplayMode(), 258);
    ASSERT_EQ(lCopy->GetControlPointsCount(), 12);
    EXPECT_EQ(lCopy->GetControlPoints()[11], KPqxVector4(11, -11, 2.75, 12));
}

TEST_F(PqxPatch, TheContentIsTheMembersThenTheControlPoints)
{
    KPqxPatch *lPatch = MakeFilledPatch("patch");
    MemoryStream lStream;
    ASSERT_TRUE(lPatch->ContentWriteTo(lStream));

    std::vector<unsigned char> lExpected = MemberBytes(0, 2, 3, 4);
    ASSERT_EQ(lExpected.size(), size_t(6 * 4 + 6 * 1 + 4));
    AppendInt(lExpected, 12);
    for (int i = 0; i < 12; ++i)
        for (double lValue : {double(i), double(-i), 0.25 * i, 1.0 + i})
            AppendDouble(lExpected, lValue);
    AppendInt(lExpected, 0);
    EXPECT_EQ(lStream.Bytes(), lExpected);

    KPqxPatch *lRead = KPqxPatch::Create(mManager, "read");
    ASSERT_TRUE(lRead->ContentReadFrom(lStream));
    EXPECT_EQ(lStream.Position(), lExpected.size());
    MemoryStream lAgain;
    ASSERT_TRUE(lRead->ContentWriteTo(lAgain));
    EXPECT_EQ(lAgain.Bytes(), lExpected) << "all thirteen members and the points came back";
    EXPECT_EQ(lRead->GetControlPoints()[7], KPqxVector4(7, -7, 1.75, 8));
}

TEST_F(PqxPatch, AShortWriteFails)
{
    KPqxPatch *lPatch = MakeFilledPatch("patch");
    // The full content is 34 + 4 + 12 * 32 + 4 = 426 bytes. The limits cut it at the very start,
    // inside the third integer, after the flags, inside the display mode, inside the first point,
    // one byte before the end of the points and just before the last integer. A failure at any of
    // these places has to reach the caller.
    for (size_t lLimit : {size_t(0), size_t(9), size_t(30), size_t(33), size_t(40), size_t(421), size_t(422)}) {
        MemoryStream lStream;
        lStream.SetWriteLimit(lLimit);
        EXPECT_FALSE(lPatch->ContentWriteTo(lStream)) << lLimit;
    }
}

TEST_F(PqxPatch, AStreamEndingAfterTheFlagsKeepsWhatWasRead)
{
    std::vector<unsigned char> lBytes = MemberBytes(3, 1, 2, 2);
    // The cut falls after 30 bytes, between the flags and the display mode. The counts stay at 2 x
    // 2 while there are no control points, so after a failed read the counts do not tell how many
    // points exist.
    lBytes.resize(6 * 4 + 6);
    MemoryStream lStream(lBytes);
    KPqxPatch *lPatch = KPqxPatch::Create(mManager, "patch");
    EXPECT_FALSE(lPatch->ContentReadFrom(lStream));
    EXPECT_EQ(lPatch->GetPatchUType(), KPqxPatch::eBSpline);
    EXPECT_EQ(lPatch->GetPatchVType(), KPqxPatch::eBezierQuadric);
    EXPECT_EQ(lPatch->GetUCount(), 2);
    EXPECT_EQ(lPatch->GetVStep(), -6);
    EXPECT_TRUE(lPatch->GetUClosed() && lPatch->GetVCapSecond());
    EXPECT_EQ(lPatch->GetSurfaceDisplayMode(), 4) << "not read";
    EXPECT_EQ(lPatch->GetControlPointsCount(), 0);
}

TEST_F(PqxPatch, ADamagedStreamIsNeverReportedAsRead)
{
    struct Case
    {
        const char *mWhat;
        int32_t mUCount, mVCount, mPointCount;
        int mPointsHeld;
        int32_t mLayers;
    };
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would then agree with the point count
    // of 0. 40000 * 40000 is 1600000000 and does fit an int, so in that row the counts agree and
    // the shortness of the stream has to stop the read; the points would take 51.2 GB at 32 bytes
    // each.
    const Case lCases[] = {
        {"a negative count", -2, 3, 0, 0, 0},
        {"a grid beyond the int range", 65536, 65536, 0, 0, 0},
        {"a negative point count", 2, 2, -4, 0, 0},
        {"more points than the grid's", 2, 2, 5, 5, 0},
        {"fewer points than the grid's", 2, 2, 3, 3, 0},
        {"points the stream does not hold", 2, 2, 4, 3, 0},
        {"a grid of many points in a short stream", 40000, 40000, 40000 * 40000, 2, 0},
        {"layers", 1, 1, 1, 1, 1},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        std::vector<unsigned char> lBytes = MemberBytes(0, 0, c.mUCount, c.mVCount);
        AppendInt(lBytes, c.mPointCount);
        for (int i = 0; i < 4 * c.mPointsHeld; ++i)
            AppendDouble(lBytes, 1.0);
        // The layer count follows only complete points. Otherwise its four bytes would stand where
        // the missing point belongs.
        if (c.mPointsHeld == c.mPointCount)
            AppendInt(lBytes, c.mLayers);
        MemoryStream lStream(lBytes);
        Counts().mSizes.clear();
        KPqxPatch *lPatch = KPqxPatch::Create(mManager, "patch");
        EXPECT_FALSE(lPatch->ContentReadFrom(lStream));
        // max_element of an empty list gives the end, which must not be dereferenced, so no
        // recorded size counts as 0.
        const size_t lLargest =
            Counts().mSizes.empty() ? 0 : *std::max_element(Counts().mSizes.begin(), Counts().mSizes.end());
        EXPECT_LT(lLargest, size_t(1) << 20) << "nothing is sized from the counts alone";
    }

    // The same bytes with a consistent grid read.
    std::vector<unsigned char> lBytes = MemberBytes(0, 0, 1, 1);
    AppendInt(lBytes, 1);
    for (int i = 0; i < 4; ++i)
        AppendDouble(lBytes, 1.0);
    AppendInt(lBytes, 0);
    MemoryStream lStream(lBytes);
    EXPECT_TRUE(KPqxPatch::Create(mManager, "patch")->ContentReadFrom(lStream));
}

} // namespace pqx_patch_test
