// NURBS objects: a new object, the knot and span rules of the surface numbering, the knot and
// multiplicity blocks as counts and orders change, bad counts, copies and the blocks' memory.
#include "scene/KPqxNurb.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_nurb_test {

class PqxNurb : public ManagedObjects
{
};

// A missing block becomes an empty vector, so a comparison fails with a readable message instead
// of reading through null. The count is taken on trust and must not exceed the block's length.
std::vector<int> MultiplicitiesOf(const int *pBlock, int pCount)
{
    return pBlock ? std::vector<int>(pBlock, pBlock + pCount) : std::vector<int>();
}

TEST_F(PqxNurb, ANewObjectIsEmpty)
{
    KPqxNurb *lNurb = KPqxNurb::Create(mManager, "nurb");
    ASSERT_NE(lNurb, nullptr);
    EXPECT_EQ(lNurb->GetAttributeType(), 5);
    EXPECT_EQ(mManager->FindClassByPqxFileType("Geometry", "Nurb"), KPqxNurb::ClassId);
    // The values are joined with a bitwise or, which gives 0 just when each of them is 0, so a
    // single check covers all four.
    EXPECT_EQ(lNurb->GetUOrder() | lNurb->GetVOrder() | lNurb->GetUCount() | lNurb->GetVCount(), 0);
    EXPECT_EQ(lNurb->GetUStep() | lNurb->GetVStep(), 0);
    EXPECT_EQ(lNurb->GetUForm(), KPqxNurb::eOpen);
    EXPECT_EQ(lNurb->GetVForm(), KPqxNurb::eOpen);
    EXPECT_EQ(lNurb->GetSurfaceDisplayMode(), 4);
    EXPECT_FALSE(lNurb->GetApplyFlipUV());
    EXPECT_FALSE(lNurb->GetApplyFlipLinks());
    EXPECT_EQ(lNurb->GetUKnotVector(), nullptr);
    EXPECT_EQ(lNurb->GetVKnotVector(), nullptr);
    EXPECT_EQ(lNurb->GetUMultiplicityVector(), nullptr);
    EXPECT_EQ(lNurb->GetVMultiplicityVector(), nullptr);
    // -1 marks a direction that has no order and no points yet, which keeps it apart from a real
    // span count.
    EXPECT_EQ(lNurb->GetUSpanCount(), -1);
    EXPECT_EQ(lNurb->GetVSpanCount(), -1);
}

// With order 4 and 5 points, an open direction has 5 + 4 = 9 knots, a closed one has one more, 10,
// and a periodic one has 5 + 2 * 4 - 1 = 12. The spans follow as knots - 2 * order + 1, which
// gives 2, 3 and 5. An unknown form counts as open.
TEST_F(PqxNurb, KnotAndSpanCountsFollowTheForm)
{
    struct Case
    {
        KPqxNurb::EForm mForm;
        int mKnots, mSpans;
    };
    for (const Case &c : {Case{KPqxNurb::eOpen, 9, 2}, Case{KPqxNurb::eClosed, 10, 3},
                          Case{KPqxNurb::ePeriodic, 12, 5}, Case{KPqxNurb::EForm(7), 9, 2}}) {
        SCOPED_TRACE(int(c.mForm));
        KPqxNurb *lNurb = KPqxNurb::Create(mManager, "nurb");
        lNurb->SetOrder(4, 4);
        // V stays open with the same order and count in each case, so its 9 knots and 2 spans show
        // that the form of U does not leak into V.
        lNurb->InitControlPoints(5, c.mForm, 5, KPqxNurb::eOpen);
        EXPECT_EQ(lNurb->GetControlPointsCount(), 25);
        EXPECT_EQ(lNurb->GetUKnotCount(), c.mKnots);
        EXPECT_EQ(lNurb->GetUSpanCount(), c.mSpans);
        EXPECT_EQ(lNurb->GetVKnotCount(), 9);
        EXPECT_EQ(lNurb->GetVSpanCount(), 2);
        ASSERT_NE(lNurb->GetUKnotVector(), nullptr);
        // A new knot block is filled with zeros. The multiplicity block has one entry per control
        // point, 5 and not 9, and each starts at 1.
        EXPECT_EQ(std::vector<double>(lNurb->GetUKnotVector(), lNurb->GetUKnotVector() + c.mKnots),
                  std::vector<double>(size_t(c.mKnots), 0.0));
        EXPECT_EQ(MultiplicitiesOf(lNurb->GetUMultiplicityVector(), 5), std::vector<int>(5, 1));
    }
}

TEST_F(PqxNurb, ASecondInitReplacesKnotsAndMultiplicities)
{
    KPqxNurb *lNurb = KPqxNurb::Create(mManager, "nurb");
    lNurb->SetOrder(3, 2);
    lNurb->InitControlPoints(4, KPqxNurb::eOpen, 3, KPqxNurb::eClosed);
    // This mark must be gone after the second init; had the old multiplicities been kept, a 3
    // would remain among the ones.
    lNurb->GetUMultiplicityVector()[1] = 3;
    // The live count is taken with all four blocks in place: knots and multiplicities, each for U
    // and V. The grids of 4 x 3 and 6 x 2 both hold 12 points, so the number of control points
    // does not change either.
    const long lLive = Counts().mLive;

    lNurb->InitControlPoints(6, KPqxNurb::ePeriodic, 2, KPqxNurb::eOpen);
    EXPECT_EQ(Counts().mLive, lLive) << "four blocks freed, four made";
    EXPECT_EQ(lNurb->GetUCount(), 6);
    EXPECT_EQ(lNurb->GetVCount(), 2);
    EXPECT_EQ(lNurb->GetUForm(), KPqxNurb::ePeriodic);
    EXPECT_EQ(lNurb->GetUKnotCount(), 6 + 2 * 3 - 1);
    EXPECT_EQ(lNurb->GetVKnotCount(), 4);
    EXPECT_EQ(MultiplicitiesOf(lNurb->GetUMultiplicityVector(), 6), std::vector<int>(6, 1));
    EXPECT_EQ(MultiplicitiesOf(lNurb->GetVMultiplicityVector(), 2), std::vector<int>(2, 1));

    // Reset frees the four blocks and nothing else that is counted.
    lNurb->Reset();
    EXPECT_EQ(Counts().mLive, lLive - 4);
    EXPECT_EQ(lNurb->GetUKnotVector(), nullptr);
    EXPECT_EQ(lNurb->GetUMultiplicityVector(), nullptr);
    EXPECT_EQ(lNurb->GetControlPointsCount(), 12) << "the control points stay";
}

TEST_F(PqxNurb, SetOrderAfterInitResizesTheKnotBlocks)
{
    // Without orders the open knot vectors hold one knot per point.
    KPqxNurb *lNurb = KPqxNurb::Create(mManager, "nurb");
    // Both orders are still 0, so the open U has 5 + 0 = 5 knots and the periodic V has 4 + 2 * 0
    // - 1 = 3.
    lNurb->InitControlPoints(5, KPqxNurb::eOpen, 4, KPqxNurb::ePeriodic);
    EXPECT_EQ(lNurb->GetUKnotCount(), 5);
    EXPECT_EQ(lNurb->GetVKnotCount(), 3);
    for (int i = 0; i < 5; ++i)
        lNurb->GetUKnotVector()[i] = i + 1;

    // The blocks already exist, so they have to follow the new orders: U grows to 5 + 4 = 9 and V
    // to 4 + 2 * 2 - 1 = 7. The old knots keep their places and the added ones are 0.
    lNurb->SetOrder(4, 2);
    ASSERT_EQ(lNurb->GetUKnotCount(), 9);
    ASSERT_EQ(lNurb->GetVKnotCount(), 7);
    EXPECT_EQ(std::vector<double>(lNurb->GetUKnotVector(), lNurb->GetUKnotVector() + 9),
              (std::vector<double>{1, 2, 3, 4, 5, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<double>(lNurb->GetVKnotVector(), lNurb->GetVKnotVector() + 7), std::vector<double>(7, 0.0));
    // Shrinking keeps the front of the block: with order 1, U has 5 + 1 = 6 knots, the five that
    // were written and one of the added zeros.
    lNurb->SetOrder(1, 1);
    EXPECT_EQ(std::vector<double>(lNurb->GetUKnotVector(), lNurb->GetUKnotVector() + 6),
              (std::vector<double>{1, 2, 3, 4, 5, 0}));

    // A copy reads every knot the counts promise (ASan checks the blocks' ends).
    KPqxNurb *lCopy = KPqxNurb::Create(mManager, "copy");
    // A block left shorter than the knot count would be read past its end here, which makes the
    // copy a check on the resizing as well.
    lCopy->Copy(*lNurb);
    EXPECT_EQ(lCopy->GetUKnotCount(), 6);
    EXPECT_EQ(lCopy->GetUKnotVector()[4], 5.0);
}

TEST_F(PqxNurb, BadCountsAndOrdersLeaveTheObjectEmpty)
{
    struct Case
    {
        const char *mWhat;
        int mUOrder, mUCount, mVCount;
    };
    // 70000 * 70000 is 4.9 billion, more than an int can hold, although each count is valid alone.
    // The limit therefore concerns the product, not the single counts.
    for (const Case &c : {Case{"negative U count", 3, -1, 4}, Case{"negative V count", 3, 4, -2},
                          Case{"a grid beyond the int range", 3, 70000, 70000}, Case{"negative order", -3, 4, 4}}) {
        SCOPED_TRACE(c.mWhat);
        KPqxNurb *lNurb = KPqxNurb::Create(mManager, "nurb");
        // The object first gets a valid 2 x 2 grid, so the bad input has old blocks to remove; on
        // a new object the null checks would pass without any work being done.
        lNurb->SetOrder(3, 3);
        lNurb->InitControlPoints(2, KPqxNurb::eOpen, 2, KPqxNurb::eOpen);
        const long lLive = Counts().mLive;
        lNurb->SetOrder(c.mUOrder, 3);
        lNurb->InitControlPoints(c.mUCount, KPqxNurb::eOpen, c.mVCount, KPqxNurb::eOpen);
        EXPECT_EQ(lNurb->GetControlPointsCount(), 0);
        EXPECT_EQ(lNurb->GetUCount(), 0);
        EXPECT_EQ(lNurb->GetVCount(), 0);
        EXPECT_EQ(lNurb->GetUKnotVector(), nullptr);
        EXPECT_EQ(lNurb->GetVKnotVector(), nullptr);
        EXPECT_EQ(lNurb->GetUMultiplicityVector(), nullptr);
        EXPECT_EQ(lNurb->GetUSpanCount(), -1);
        // The check asks for fewer live blocks, not for an exact number.
        EXPECT_LT(Counts().mLive, lLive) << "the old blocks are gone, no new ones";
    }
}

TEST_F(PqxNurb, ACopyHasItsOwnBlocks)
{
    KPqxNurb *lSource = KPqxNurb::Create(mManager, "source");
    lSource->SetOrder(3, 2);
    lSource->SetStep(7, 9);
    lSource->SetSurfaceDisplayMode(2);
    lSource->SetApplyFlipUV(true);
    lSource->SetApplyFlipLinks(true);
    // U has 3 + 3 + 1 = 7 knots and V has 2 + 2 * 2 - 1 = 5, so index 2 lies inside the V block.
    // The grid has 3 x 2 = 6 points, which makes 4 a valid point index. The orders are set first
    // because they enter the sizes.
    lSource->InitControlPoints(3, KPqxNurb::eClosed, 2, KPqxNurb::ePeriodic);
    for (int i = 0; i < lSource->GetUKnotCount(); ++i)
        lSource->GetUKnotVector()[i] = 0.5 * i;
    lSource->GetVKnotVector()[2] = 8.0;
    lSource->GetUMultiplicityVector()[2] = 2;
    lSource->SetControlPointAt(KPqxVector4(1, 2, 3, 0.5), 4);

    KPqxNurb *lCopy = KPqxNurb::Create(mManager, "copy");
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetUOrder(), 3);
    EXPECT_EQ(lCopy->GetVOrder(), 2);
    EXPECT_EQ(lCopy->GetUStep(), 7);
    EXPECT_EQ(lCopy->GetVStep(), 9);
    EXPECT_EQ(lCopy->GetSurfaceDisplayMode(), 2);
    EXPECT_TRUE(lCopy->GetApplyFlipUV());
    EXPECT_TRUE(lCopy->GetApplyFlipLinks());
    EXPECT_EQ(lCopy->GetUForm(), KPqxNurb::eClosed);
    EXPECT_EQ(lCopy->GetVForm(), KPqxNurb::ePeriodic);
    ASSERT_EQ(lCopy->GetUKnotCount(), 7);
    EXPECT_NE(lCopy->GetUKnotVector(), lSource->GetUKnotVector());
    EXPECT_NE(lCopy->GetUMultiplicityVector(), lSource->GetUMultiplicityVector());
    EXPECT_EQ(std::vector<double>(lCopy->GetUKnotVector(), lCopy->GetUKnotVector() + 7),
              std::vector<double>(lSource->GetUKnotVector(), lSource->GetUKnotVector() + 7));
    EXPECT_EQ(lCopy->GetVKnotVector()[2], 8.0);
    EXPECT_EQ(MultiplicitiesOf(lCopy->GetUMultiplicityVector(), 3), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(lCopy->GetControlPoints()[4], KPqxVector4(1, 2, 3, 0.5));

    // Different addresses were checked above; writing to the copy and reading the source shows
    // that the contents are separate too.
    lCopy->GetUKnotVector()[0] = 42.0;
    lCopy->GetUMultiplicityVector()[0] = 3;
    EXPECT_EQ(lSource->GetUKnotVector()[0], 0.0);
    EXPECT_EQ(lSource->GetUMultiplicityVector()[0], 1);

    // A copy that freed its own blocks before reading the source would lose the data here, since
    // both are the same object.
    lSource->Copy(*lSource);
    EXPECT_EQ(lSource->GetUKnotVector()[1], 0.5) << "copying from itself changes nothing";
}

TEST_F(PqxNurb, DestroyingTheObjectFreesItsBlocks)
{
    // One object is made and destroyed before counting, so memory that stays allocated after the
    // first use of the class is already in the baseline and does not look like a leak.
    KPqxNurb::Create(mManager, "first")->Destroy();
    const long lLive = Counts().mLive;
    KPqxNurb *lNurb = KPqxNurb::Create(mManager, "nurb");
    lNurb->SetOrder(4, 4);
    lNurb->InitControlPoints(5, KPqxNurb::eOpen, 6, KPqxNurb::eClosed);
    lNurb->Destroy();
    EXPECT_EQ(Counts().mLive, lLive);
}

} // namespace pqx_nurb_test
