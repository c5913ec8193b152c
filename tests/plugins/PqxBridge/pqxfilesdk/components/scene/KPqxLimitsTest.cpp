// Transform limits: the clamp of one limit, its copies, and the three limits of a node.
#include "scene/KPqxLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace pqxsdk_2012_0;

namespace pqx_limits_test {

// NaN serves both as input and as expected output, to show that a limit lets it through.
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

/// Equal component by component, NaN matching NaN.
bool Same(double a, double b)
{
    // NaN is unequal even to itself, so a plain comparison would reject a NaN that was passed on
    // correctly.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(PqxLimits, ApplyClampsOnlyTheEnabledAxes)
{
    struct Case
    {
        const char *mName;
        // The setup gets the node limits as well as the single limit, because the last case sets a
        // bit that is reached through the node limits.
        std::function<void(KPqxLimits &, KPqxNodeLimits &)> mSetUp;
        std::vector<KPqxVector4> mIn;
        std::vector<KPqxVector4> mOut;
    };
    const Case lCases[] = {
        {"new limits pass everything",
         [](KPqxLimits &, KPqxNodeLimits &) {},
         {{-1, 2, 3}, {1e300, -1e300, cNaN}},
         {{-1, 2, 3}, {1e300, -1e300, cNaN}}},
        {"minimum X at 0",
         [](KPqxLimits &l, KPqxNodeLimits &) {
             // Only X is enabled. The minimum of 50 on Y and Z has no effect, so -7 and -8 pass.
             l.SetMinActive(true, false, false);
             l.SetMin(KPqxVector4(0, 50, 50));
         },
         {{-1, -7, -8}, {0, 1, 2}, {3, 4, 5}},
         {{0, -7, -8}, {0, 1, 2}, {3, 4, 5}}},
        {"minimum 5 above maximum 3 on Y",
         [](KPqxLimits &l, KPqxNodeLimits &) {
             // With crossed limits the maximum wins, because it is applied last: -10 is raised to
             // 5 and then lowered to 3, and 4 goes the same way. The opposite order would give 5.
             l.SetMinActive(false, true, false);
             l.SetMaxActive(false, true, false);
             l.SetMin(KPqxVector4(0, 5, 0));
             l.SetMax(KPqxVector4(0, 3, 0));
         },
         {{0, -10, 0}, {0, 4, 0}, {0, 10, 0}, {0, -1e300, 0}},
         {{0, 3, 0}, {0, 3, 0}, {0, 3, 0}, {0, 3, 0}}},
        {"maximum on Z, NaN passes",
         [](KPqxLimits &l, KPqxNodeLimits &) {
             // Z falls from 9 to 1, while X and Y stay at 9 although their stored maximum is 0. A
             // NaN is neither above nor below a bound, so it remains.
             l.SetMaxActive(false, false, true);
             l.SetMax(KPqxVector4(0, 0, 1));
         },
         {{9, 9, 9}, {9, 9, cNaN}},
         {{9, 9, 1}, {9, 9, cNaN}}},
        {"only the active bit",
         [](KPqxLimits &, KPqxNodeLimits &pNode) { pNode.SetTranslationLimitActive(true); },
         {{-1, 2, 3}},
         {{-1, 2, 3}}},
    };
    for (const Case &c : lCases) {
        // Each case gets new limits, so no flag or bound is carried over from the case before.
        KPqxNodeLimits lNodeLimits(nullptr);
        KPqxLimits &lLimits = lNodeLimits.GetTranslationLimits();
        c.mSetUp(lLimits, lNodeLimits);
        for (size_t i = 0; i < c.mIn.size(); ++i) {
            // An axis that Apply failed to write would still show 7. The 42 in w must survive,
            // since Apply writes three components only.
            KPqxVector4 lOut(7, 7, 7, 42);
            lLimits.Apply(lOut, c.mIn[i]);
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE(Same(lOut[k], c.mOut[i][k])) << c.mName << " #" << i << " axis " << k << ": " << lOut[k];
            EXPECT_EQ(lOut[3], 42.0) << c.mName << ": the output's w stays";
        }
    }
}

TEST(PqxLimits, AccessorsAndCopies)
{
    KPqxLimits lLimits;
    EXPECT_FALSE(lLimits.GetAnyMinMaxActive());
    // The w of 9 is dropped: the getters return 0 there, whatever was passed in.
    lLimits.SetMin(KPqxVector4(1, 2, 3, 9));
    lLimits.SetMax(KPqxVector4(4, 5, 6, 9));
    EXPECT_EQ(lLimits.GetMin()[3], 0.0);
    EXPECT_EQ(lLimits.GetMax()[3], 0.0);
    EXPECT_EQ(lLimits.GetMin()[2], 3.0);
    lLimits.SetMaxActive(false, true, false);
    EXPECT_TRUE(lLimits.GetAnyMinMaxActive());
    bool x, y, z;
    lLimits.GetMaxActive(x, y, z);
    EXPECT_TRUE(!x && y && !z);
    lLimits.GetMinActive(x, y, z);
    EXPECT_TRUE(!x && !y && !z);

    KPqxLimits lCopy(lLimits);
    ASSERT_NE(lCopy.GetData(), lLimits.GetData()) << "a copy has a block of its own";
    // Changing the copy's bound and flags must not reach the original. The copy's maximum of 5 on
    // Y also outlives its cleared flag, as bounds and flags are stored apart.
    lCopy.SetMin(KPqxVector4(-1, -1, -1));
    lCopy.SetMaxActive(false, false, false);
    EXPECT_EQ(lLimits.GetMin()[0], 1.0);
    EXPECT_TRUE(lLimits.GetAnyMinMaxActive());
    EXPECT_EQ(lCopy.GetMax()[1], 5.0);

    KPqxLimits &lSame = lLimits;
    // Self-assignment must keep the contents; an operator that cleared its own block before
    // reading the other would lose them here.
    lLimits = lSame;
    EXPECT_EQ(lLimits.GetMax()[2], 6.0);
    EXPECT_EQ(lLimits.GetData()->mFlags, uint32_t(KPqxLimits::eMaxY));
    lCopy = lLimits;
    EXPECT_EQ(lCopy.GetData()->mFlags, uint32_t(KPqxLimits::eMaxY));
    EXPECT_EQ(lCopy.GetMin()[0], 1.0);
}

TEST(PqxLimits, NodeLimitsKeepTheirOwnerAndTheAxisBits)
{
    int lOwnerA = 0, lOwnerB = 0;
    // The addresses of two ints serve as distinct owner pointers. They are only compared and must
    // not be followed, as no node lies there.
    KPqxNodeLimits lA(reinterpret_cast<KPqxNode *>(&lOwnerA));
    KPqxNodeLimits lB(reinterpret_cast<KPqxNode *>(&lOwnerB));
    EXPECT_FALSE(lA.GetTranslationLimitActive() || lA.GetRotationLimitActive() || lA.GetScalingLimitActive());

    lA.GetRotationLimits().SetMinActive(true, false, true);
    lA.SetRotationLimitActive(true);
    bool x, y, z;
    lA.GetRotationLimits().GetMinActive(x, y, z);
    EXPECT_TRUE(x && !y && z) << "the active bit leaves the axis bits";
    EXPECT_TRUE(lA.GetRotationLimitActive());
    // Switching the limit off has to clear its own bit and nothing else, so that the X and Z
    // choice is still there when it is switched on again.
    lA.SetRotationLimitActive(false);
    lA.GetRotationLimits().GetMinActive(x, y, z);
    EXPECT_TRUE(x && !y && z);

    lA.SetTranslationLimitActive(true);
    lA.GetTranslationLimits().SetMax(KPqxVector4(1, 2, 3));
    lA.GetScalingLimits().SetMaxActive(true, true, true);
    lA.GetScalingLimits().SetMin(KPqxVector4(0.5, 0.5, 0.5));
    // Assignment takes over the bounds and flags of all three limits but not the owner, so lB
    // still belongs to its own node afterwards.
    lB = lA;
    EXPECT_EQ(lB.GetLimitedNode(), reinterpret_cast<KPqxNode *>(&lOwnerB));
    EXPECT_TRUE(lB.GetTranslationLimitActive());
    EXPECT_FALSE(lB.GetRotationLimitActive());
    EXPECT_EQ(lB.GetTranslationLimits().GetMax()[1], 2.0);
    EXPECT_EQ(lB.GetRotationLimits().GetData()->mFlags, lA.GetRotationLimits().GetData()->mFlags);
    EXPECT_EQ(lB.GetScalingLimits().GetData()->mFlags,
              uint32_t(KPqxLimits::eMaxX | KPqxLimits::eMaxY | KPqxLimits::eMaxZ));
    EXPECT_EQ(lB.GetScalingLimits().GetMin()[2], 0.5);
    EXPECT_NE(lB.GetScalingLimits().GetData(), lA.GetScalingLimits().GetData());
}

} // namespace pqx_limits_test
