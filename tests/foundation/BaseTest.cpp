/*
 * Pins down a frame of three axes X, Y and Z with small hand-worked values, and with 100
 * pseudo-random skewed frames for the pair of coordinate transforms. Axes are addressed by index 0
 * to 2, and several operations change the frame in place, so later expectations build on earlier
 * steps.
 */
#include "Base.h"

#include "foundation/GeometryExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using kalvex::test::RandomGeometry;
using kalvex::test::VectorNear;

TEST(Base, OrthogonalizeAgainstBothOtherAxes)
{
    Base cBase(Vector(1.0f, 1.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), Vector(0.0f, 0.0f, 1.0f));
    cBase.Orthogonalize(0, ~0u);
    EXPECT_EQ(cBase.X, Vector(1.0f, 0.0f, 0.0f));
    // Against one axis only, and not normalised: scaled by that axis's squared length.
    Base cOne(Vector(1.0f, 1.0f, 0.0f), Vector(0.0f, 2.0f, 0.0f), Vector(0.0f, 0.0f, 1.0f));
    // X is scaled by |Y|² = 4 before Y·(X·Y) is taken off: (4, 4, 0) − 2·(0, 2, 0) = (4, 0, 0).
    cOne.Orthogonalize(0, 1);
    EXPECT_EQ(cOne.X, Vector(4.0f, 0.0f, 0.0f));
}

TEST(Base, TransformToUndoesTransformFromForSkewedAxes)
{
    RandomGeometry cRandom(29);
    for (int i = 0; i < 100; ++i)
    {
        const Base cBase(cRandom.Direction(), cRandom.Direction(), cRandom.Direction());
        const Vector cX = cBase.X, cY = cBase.Y, cZ = cBase.Z;
        if (std::fabs(cX | (cY & cZ)) < 0.1f)
            continue; // nearly coplanar: ill-conditioned
        const Vector cLocal = cRandom.InCube(3.0f);
        const Vector cWorld = cBase.TransformFrom(cLocal);
        // Compared with the plain weighted sum of the axes, so the round trip below cannot pass on
        // two errors that cancel.
        EXPECT_TRUE(VectorNear(cWorld, cX * cLocal.x + cY * cLocal.y + cZ * cLocal.z, 1e-5f));
        EXPECT_TRUE(VectorNear(cBase.TransformTo(cWorld), cLocal, 1e-4f)) << "case " << i;
    }
    // Coplanar axes are not reported: the coordinates are not finite.
    const Base cFlat(Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), Vector(1.0f, 1.0f, 0.0f));
    // By Cramer's rule x is −3 / 0, because the axes span no volume.
    EXPECT_FALSE(std::isfinite(cFlat.TransformTo(Vector(1.0f, 2.0f, 3.0f)).x));
}

TEST(Base, AxesDerivationAndArithmetic)
{
    Base cBase(Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f), Vector(0.0f, 0.0f, 5.0f));
    EXPECT_EQ(&cBase.Axis(4), &cBase.Y); // indices wrap modulo 3
    // Axis 2 from axes 0 and 1: Y × X without the flag, X × Y with it.
    cBase.Derive(2, false);
    EXPECT_EQ(cBase.Z, Vector(0.0f, 0.0f, -1.0f));
    cBase.Derive(2, true);
    EXPECT_EQ(cBase.Z, Vector(0.0f, 0.0f, 1.0f));
    Base cScaled = cBase * 2.0f;
    EXPECT_EQ(cScaled.Y, Vector(0.0f, 2.0f, 0.0f));
    cScaled.Normalize();
    EXPECT_FALSE(cScaled != cBase);
    EXPECT_TRUE((cBase + cBase - cBase) != Base());
    const Base cZero;
    EXPECT_EQ(cZero.X, Vector());
    Base cNormalised = cZero;
    cNormalised.Normalize();
    // A zero axis normalises to (0, 1, 0), even in the place of Z.
    EXPECT_EQ(cNormalised.Z, Vector(0.0f, 1.0f, 0.0f));
}
