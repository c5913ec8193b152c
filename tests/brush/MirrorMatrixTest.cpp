/*
 * Checks how a mirror configuration turns its mode into a matrix and applies it to points and
 * directions. The axis modes work in world space or in the space of the object under the surface
 * point, while the tangent mode asks the point's mesh, which needs a table pairing its faces.
 * Where a mode lacks what it needs, the cases pin down the fallback.
 */
#include "MirrorConfiguration.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "scene/SceneTestSupport.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

void ExpectNearMirrored(const Vector &cActual, const Vector &cExpected)
{
    EXPECT_NEAR(cActual.x, cExpected.x, 1e-4f);
    EXPECT_NEAR(cActual.y, cExpected.y, 1e-4f);
    EXPECT_NEAR(cActual.z, cExpected.z, 1e-4f);
}

// Passes the mode on as given, so a test can also ask for one that is out of range.
MirrorConfiguration InMode(int iMode)
{
    MirrorConfiguration cConfiguration;
    cConfiguration.SetMirrorMode(iMode);
    return cConfiguration;
}

/// Two unit squares side by side whose faces mirror each other across x = 0.
std::unique_ptr<XMesh> MirroredSquares(bool bWithTable)
{
    // The faces share the edge between vertices 0 and 3, which lies on x = 0.
    auto pMesh = MakeXMesh({Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(-1, 0, 0),
                            Vector(-1, 1, 0)},
                           {{0, 1, 2, 3}, {4, 0, 3, 5}});
    if (bWithTable)
    {
        pMesh->m_aSymmetry.SetItemCount(2);
        // Entry i names the partner of face i as face × 4 + corner: 1 × 4 + 0 = 4 pairs face 0
        // with corner 0 of face 1. The entry for face 1 points back to face 0 and carries the top
        // bit as well.
        pMesh->m_aSymmetry[0] = 1 * 4 + 0;
        pMesh->m_aSymmetry[1] = 0x80000000u | (0 * 4 + 0);
    }
    return pMesh;
}

} // namespace

TEST(MirrorMatrix, PointsAndDirectionsByMode)
{
    SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(1, 1));
    // The offset of 10 along x makes local and world mirroring differ; on an unmoved object both
    // would give the same result.
    pGeometry->Transformation()->SetPosition(Vector(10.0f, 0.0f, 0.0f));
    SurfacePoint cOnObject;
    cOnObject.m_pMesh = SceneFixture::Level(*pGeometry, 0);
    auto pMirrored = MirroredSquares(true);
    auto pPlain = MirroredSquares(false);
    SurfacePoint cOnMirrored, cOnPlain;
    cOnMirrored.m_pMesh = pMirrored.get();
    cOnPlain.m_pMesh = pPlain.get();

    struct Case
    {
        const char *m_pName;
        int m_iMode;
        const SurfacePoint *m_pPoint;
        Vector m_cIn;
        float m_fW;
        Vector m_cExpected;
    };
    // In local X the point x = 12 lies at 12 - 10 = 2 in the object, mirrors to -2 and returns as
    // 8. With w = 0 the offset plays no part, so x = 1 becomes -1. Without a point there is no
    // object and 12 becomes -12, as in world X. A tangent case without a table or point leaves its
    // input unchanged.
    const Case aCases[] = {
        {"X", 1, nullptr, Vector(2, 3, 4), 1.0f, Vector(-2, 3, 4)},
        {"Y", 2, nullptr, Vector(2, 3, 4), 1.0f, Vector(2, -3, 4)},
        {"Z ignores the object", 3, &cOnObject, Vector(12, 3, 4), 1.0f, Vector(12, 3, -4)},
        {"local X on a moved object", 4, &cOnObject, Vector(12, 3, 4), 1.0f, Vector(8, 3, 4)},
        {"local X direction", 4, &cOnObject, Vector(1, 2, 3), 0.0f, Vector(-1, 2, 3)},
        {"local X without a point", 4, nullptr, Vector(12, 3, 4), 1.0f, Vector(-12, 3, 4)},
        {"tangent", 7, &cOnMirrored, Vector(0.5f, 0.5f, 0), 1.0f, Vector(-0.5f, 0.5f, 0)},
        {"tangent without mirror data", 7, &cOnPlain, Vector(0.5f, 0.5f, 0), 1.0f, Vector(0.5f, 0.5f, 0)},
        {"tangent without a point", 7, nullptr, Vector(2, 3, 4), 1.0f, Vector(2, 3, 4)},
        {"off", 0, &cOnObject, Vector(2, 3, 4), 1.0f, Vector(2, 3, 4)},
        {"mode out of range", 9, nullptr, Vector(2, 3, 4), 1.0f, Vector(2, 3, 4)},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const MirrorConfiguration cConfiguration = InMode(c.m_iMode);
        ExpectNearMirrored(cConfiguration.Transform(c.m_cIn, c.m_fW, c.m_pPoint), c.m_cExpected);
    }
    // An unknown mode still reports one plane, in line with the unchanged point in the last case.
    EXPECT_EQ(InMode(9).MirrorPlanes(), 1);
}

TEST(MirrorMatrix, AxisMatrixIsTheDiagonalOfTheNormalAndIgnoresPositions)
{
    MirrorConfiguration cConfiguration = InMode(1);
    // Deliberately uneven, so each diagonal entry 1 - 2n can be told apart: 1 - 0.5 = 0.5, 1 - 1 =
    // 0 and 1 - 2 = -1. The other entries stay those of the identity, unlike in a full reflection
    // about a slanted normal.
    cConfiguration.m_aNormals[0] = Vector(0.25f, 0.5f, 1.0f);
    Matrix cExpected;
    cExpected.SetIdentity();
    cExpected(0, 0) = 0.5f;
    cExpected(1, 1) = 0.0f;
    cExpected(2, 2) = -1.0f;
    EXPECT_EQ(cConfiguration.TransformationMatrix(nullptr, false), cExpected);
    cConfiguration.m_aPositions[0] = Vector(5.0f, 6.0f, 7.0f);
    EXPECT_EQ(cConfiguration.TransformationMatrix(nullptr, false), cExpected);
}

TEST(MirrorMatrix, TransformAlwaysAsksTheMeshForTheAffineTangentMatrix)
{
    // A parallelogram pair whose affine and rigid corner frames differ: Transform must give
    // what the matrix with the flag false gives.
    auto pMesh = MakeXMesh({Vector(0, 0, 0), Vector(1, 0, 0), Vector(1.5f, 1, 0), Vector(0.5f, 1, 0),
                            Vector(-1, 0, 0), Vector(-0.5f, 1, 0)},
                           {{0, 1, 2, 3}, {4, 0, 3, 5}});
    // The same pairing as in MirroredSquares, but the faces are no exact reflections: vertex 2 at
    // x = 1.5 would mirror to -1.5, while the corner there is at -0.5.
    pMesh->m_aSymmetry.SetItemCount(2);
    pMesh->m_aSymmetry[0] = 1 * 4 + 0;
    pMesh->m_aSymmetry[1] = 0x80000000u | (0 * 4 + 0);
    SurfacePoint cPoint;
    cPoint.m_pMesh = pMesh.get();
    const MirrorConfiguration cConfiguration = InMode(7);
    const Vector cIn(0.7f, 0.4f, 0.2f);
    ExpectNearMirrored(cConfiguration.Transform(cIn, 1.0f, &cPoint),
                     cIn * cConfiguration.TransformationMatrix(&cPoint, false));
    // The flag reaches the mesh unchanged, and a point with only its mesh set asks for face 0.
    EXPECT_EQ(cConfiguration.TransformationMatrix(&cPoint, false), pMesh->TangentMirrorMatrix(0, false));
    EXPECT_EQ(cConfiguration.TransformationMatrix(&cPoint, true), pMesh->TangentMirrorMatrix(0, true));
}
