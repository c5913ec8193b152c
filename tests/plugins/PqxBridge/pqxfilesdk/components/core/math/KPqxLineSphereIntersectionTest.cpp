// Where a line meets a sphere; and colours set within 0..1.
#include "core/math/KPqxLineSphereIntersection.h"
#include "system/KPqxColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pqxsdk_2012_0;

namespace k_pqx_line_sphere_test {

// Checks the points where a line enters and leaves a sphere through a table of hits and misses,
// and then the clamping of colour components in both forms of Set.
TEST(PqxLineSphere, NearFarTangentAndMisses)
{
    const KPqxVector3 lCentre(1.0, 2.0, 3.0);
    const double lNan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        KPqxVector3 mPoint, mDirection;
        bool mNear, mHit;
        KPqxVector3 mExpected;
    };
    // The radius is 2, so along X the sphere runs from -1 to 3, the near and far answers. At y = 4
    // the line is 2 from the centre and touches it in one point; at y = 5 it is 3 away and misses.
    // The direction's length does not matter, but a zero, NaN or infinite direction is a miss.
    const Row lRows[] = {
        {{-9.0, 2.0, 3.0}, {1.0, 0.0, 0.0}, true, true, {-1.0, 2.0, 3.0}},
        {{-9.0, 2.0, 3.0}, {1.0, 0.0, 0.0}, false, true, {3.0, 2.0, 3.0}},
        {{-9.0, 2.0, 3.0}, {4.0, 0.0, 0.0}, true, true, {-1.0, 2.0, 3.0}},
        {{1.0, 2.0, 13.0}, {0.0, 0.0, -1.0}, true, true, {1.0, 2.0, 5.0}},
        {{-9.0, 4.0, 3.0}, {1.0, 0.0, 0.0}, true, true, {1.0, 4.0, 3.0}},
        {{-9.0, 4.0, 3.0}, {1.0, 0.0, 0.0}, false, true, {1.0, 4.0, 3.0}},
        {{-9.0, 5.0, 3.0}, {1.0, 0.0, 0.0}, true, false, {}},
        {{-9.0, 2.0, 3.0}, {0.0, 0.0, 0.0}, true, false, {}},
        {{-9.0, 2.0, 3.0}, {lNan, 0.0, 0.0}, true, false, {}},
        {{-9.0, 2.0, 3.0}, {std::numeric_limits<double>::infinity(), 0.0, 0.0}, true, false, {}},
    };
    for (const Row &r : lRows) {
        // The 42 marks an output nobody wrote: a miss must leave it as it was.
        KPqxVector3 lOut(42.0);
        EXPECT_EQ(KPqxLineSphereIntersection(lOut, lCentre, 2.0, r.mPoint, r.mDirection, r.mNear), r.mHit);
        const KPqxVector3 lExpected = r.mHit ? r.mExpected : KPqxVector3(42.0);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lOut[i], lExpected[i], 1e-12) << r.mPoint[0] << " " << r.mPoint[1] << " " << r.mDirection[0];
    }
}

TEST(PqxLineSphere, ColourSetClampsEveryComponent)
{
    KPqxColor lColor;
    lColor.Set(2.0, -1.0, 0.5, 3.0);
    EXPECT_EQ(lColor.mRed, 1.0);
    EXPECT_EQ(lColor.mGreen, 0.0);
    EXPECT_EQ(lColor.mBlue, 0.5);
    EXPECT_EQ(lColor.mAlpha, 1.0);
    KPqxColor lOther;
    lOther.Set(KPqxColor(0.25, 7.0, -2.0, -0.5));
    EXPECT_EQ(lOther.mRed, 0.25);
    EXPECT_EQ(lOther.mGreen, 1.0);
    EXPECT_EQ(lOther.mBlue, 0.0);
    EXPECT_EQ(lOther.mAlpha, 0.0);
}

} // namespace k_pqx_line_sphere_test
