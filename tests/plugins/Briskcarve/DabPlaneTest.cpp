// The dab's direction and working plane: the thirteen direction values, the tools that
// choose their own, the kept plane, mirrored dabs and the averaged plane.
#include "SculptFixture.h"

#include "Briskcarve/SculptingPreferences.h"

#include "AttributeInstance.h"
#include "Camera.h"
#include "Geometry.h"
#include "MirrorConfiguration.h"
#include "Transformation.h"
#include "render/XCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kalvex::test {

namespace {

/// Directions come from the processor's reciprocal-square-root estimate, whose relative error
/// is at most 1.5 × 2^-12 and differs between processors.
constexpr float s_fEstimate = 1.5f / 4096.0f;

::testing::AssertionResult Close(const Vector &a, const Vector &b, float fTolerance = 1e-5f)
{
    if (std::fabs(a.x - b.x) <= fTolerance && std::fabs(a.y - b.y) <= fTolerance && std::fabs(a.z - b.z) <= fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

/// Remembers the world position of the last dab of side 0, as a sample without a surface
/// point does.
void SetPreviousDab(MaskedBrush &b, const Vector &cPosition)
{
    BrushOperation::CurrentSample() = BrushOperation::StrokeSample();
    BrushOperation::CurrentSample().m_cPosition = cPosition;
    AxisAlignedBoundingBox cBox;
    b.MouseMove(0.0f, 0.0f, 0.0f, 0.0f, cBox);
}

/// Two triangles per unit cell of an n × n grid in z = 0 (vertex (x, y) is y(n + 1) + x).
PlainMesh TriangleGrid(unsigned n)
{
    PlainMesh m = test::Grid(n, n);
    PolygonList aTriangles;
    for (const auto &q : m.m_aFaces)
    {
        aTriangles.push_back({q[0], q[1], q[2]});
        aTriangles.push_back({q[0], q[2], q[3]});
    }
    m.m_aFaces = aTriangles;
    return m;
}

} // namespace

// The thirteen values, from a hit at (1.25, 1.5, 0) with normal +z on a flat grid.
TEST(DabPlane, DirectionValuesGiveTheirNormals)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(test::Grid(4, 4));
    pLevel->RecalculateNormals(true);
    MaskedBrush &b = f.m_cBrush;
    auto *pCamera = new XCamera();
    f.m_cScene.m_pScene->AddCamera(pCamera);
    f.m_cScene.m_pScene->SetActiveCamera(pCamera);
    pCamera->SetPosition(Vector(1.25f, 4.5f, 4.0f));
    const Vector cCamera = pCamera->Transformation()->TransformToWorld(Vector(), 1.0f);
    const float r = 0.70710677f;

    struct Case
    {
        int iDirection;
        Vector cPrevious; ///< world position of the previous dab; 0 for none
        bool bAnswer;
        bool bOwnNormal;
        Vector cNormal;
    } const aCases[] = {
        {0, Vector(), true, false, Vector(0, 0, 1)},
        {2, Vector(), true, true, Vector(9, 9, 9)}, // the plane is left as it was
        {3, Vector(), false, false, Vector(9, 9, 9)},
        {3, Vector(1.25f, 0.5f, 0.0f), true, false, Vector(0, 1, 0)},
        {3, Vector(1.25f, 1.5f, 0.0f), false, false, Vector(9, 9, 9)}, // no movement
        {4, Vector(0.25f, 1.5f, 0.0f), true, false, Vector(0, -1, 0)},  // (1, 0, 0) × (0, 0, 1)
        {4, Vector(1.25f, 1.5f, -2.0f), false, false, Vector(9, 9, 9)}, // along the normal
        {5, Vector(), true, false, Vector(1, 0, 0)},
        {6, Vector(), true, false, Vector(0, 1, 0)},
        {7, Vector(), true, false, Vector(0, 0, 1)},
        {8, Vector(), true, false, (cCamera - Vector(1.25f, 1.5f, 0.0f)).Normalized()},
        {9, Vector(), true, false, (cCamera - Vector(1.25f, 1.5f, 0.0f)).Normalized()},
        {10, Vector(), true, false, Vector(r, r, 0)},
        {11, Vector(), true, false, Vector(r, 0, r)},
        {12, Vector(), true, false, Vector(0, r, r)},
        {13, Vector(), true, false, Vector(9, 9, 9)}, // above 12: unchanged
    };
    SurfacePoint cHit;
    cHit.Fill(pLevel, 5, 0.25f, 0.5f);
    ASSERT_TRUE(Close(cHit.LocalPosition(), Vector(1.25f, 1.5f, 0.0f)));
    for (const Case &c : aCases)
    {
        f.Begin(pLevel);
        SetPreviousDab(b, c.cPrevious);
        b.m_iDirection.SetValue(c.iDirection, true);
        b.m_vPlaneNormal[0] = Vector(9, 9, 9);
        b.m_aDirections.clear();
        EXPECT_EQ(b.ComputeDabPlane(cHit), c.bAnswer) << "direction " << c.iDirection;
        EXPECT_EQ(b.m_bOwnNormal, c.bOwnNormal) << "direction " << c.iDirection;
        EXPECT_TRUE(Close(b.m_vPlaneNormal[0], c.cNormal, s_fEstimate)) << "direction " << c.iDirection;
        if (c.bAnswer && !c.bOwnNormal && c.cNormal != Vector(9, 9, 9))
        {
            EXPECT_FLOAT_EQ(b.m_fPlaneDistance[0], Vector(1.25f, 1.5f, 0.0f) | b.m_vPlaneNormal[0]);
            ASSERT_EQ(b.m_aDirections.size(), 1u) << "direction " << c.iDirection;
            EXPECT_EQ(b.m_aDirections[0], b.m_vPlaneNormal[0]);
        }
        else
            EXPECT_EQ(b.m_aDirections.size(), c.bAnswer && !c.bOwnNormal ? 1u : 0u) << "direction " << c.iDirection;
        b.EndStroke();
    }

    // The camera on the hit point gives no direction: the hit normal stands in.
    pCamera->SetPosition(Vector(1.25f, 1.5f, 0.0f));
    f.Begin(pLevel);
    b.m_iDirection.SetValue(8, true);
    EXPECT_TRUE(b.ComputeDabPlane(cHit));
    EXPECT_TRUE(Close(b.m_vPlaneNormal[0], Vector(0, 0, 1)));
    b.EndStroke();
}

// Bulge and a flood move along each vertex's normal; Smear always goes forward and skips the
// first dab; a plane tool without updates keeps its first plane unless it passes the origin.
TEST(DabPlane, ToolsChooseTheirDirectionAndPlaneToolsKeepTheirPlane)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(test::Grid(4, 4));
    pLevel->RecalculateNormals(true);
    MaskedBrush &b = f.m_cBrush;
    SurfacePoint cHit;
    cHit.Fill(pLevel, 5, 0.25f, 0.5f);
    b.m_iDirection.SetValue(5, true);

    f.Begin(pLevel);
    b.SetBulge(true);
    EXPECT_TRUE(b.ComputeDabPlane(cHit));
    EXPECT_TRUE(b.m_bOwnNormal);
    b.SetBulge(false);
    b.m_bFlooding = true;
    EXPECT_TRUE(b.ComputeDabPlane(cHit));
    EXPECT_TRUE(b.m_bOwnNormal);
    b.SetSmear(true);
    EXPECT_FALSE(b.ComputeDabPlane(cHit)) << "Smear goes forward even in a flood: no previous dab yet";
    b.m_bFlooding = false;
    SetPreviousDab(b, Vector(0.25f, 1.5f, 0.0f));
    EXPECT_TRUE(b.ComputeDabPlane(cHit));
    EXPECT_TRUE(Close(b.m_vPlaneNormal[0], Vector(1, 0, 0), s_fEstimate));
    b.SetSmear(false);
    b.EndStroke();

    b.SetPlane(true);
    b.m_bUpdatePlane = false;
    f.Begin(pLevel);
    EXPECT_TRUE(b.ComputeDabPlane(cHit)) << "first dab: distance 0, computed";
    EXPECT_FLOAT_EQ(b.m_fPlaneDistance[0], 1.25f);
    b.m_iDirection.SetValue(6, true);
    EXPECT_TRUE(b.ComputeDabPlane(cHit));
    EXPECT_EQ(b.m_vPlaneNormal[0], Vector(1, 0, 0)) << "kept";
    b.EndStroke();
    // A first plane through the origin (distance exactly 0) is computed again at every dab.
    b.m_iDirection.SetValue(7, true);
    f.Begin(pLevel);
    b.ComputeDabPlane(cHit);
    EXPECT_EQ(b.m_fPlaneDistance[0], 0.0f);
    b.m_iDirection.SetValue(6, true);
    b.ComputeDabPlane(cHit);
    EXPECT_EQ(b.m_vPlaneNormal[0], Vector(0, 1, 0));
    b.EndStroke();
    b.m_bUpdatePlane = true;
    b.SetPlane(false);
}

// A mirrored dab with a fixed axis takes the mirror image of the side-0 plane; with Right
// its own plane, negated.
TEST(DabPlane, MirroredDabsTakeTheMirroredOrNegatedPlane)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(test::Grid(4, 4));
    pLevel->RecalculateNormals(true);
    MaskedBrush &b = f.m_cBrush;
    MirrorConfiguration cMirror;
    cMirror.SetMirrorMode(1);
    b.SetMirrorConfig(cMirror);
    SurfacePoint cHit, cMirrored;
    cHit.Fill(pLevel, 5, 0.25f, 0.5f);
    cMirrored.Fill(pLevel, 6, 0.75f, 0.5f); // at (2.75, 1.5, 0)

    b.m_iDirection.SetValue(10, true);
    f.Begin(pLevel);
    b.m_iMirrorSide = 0;
    b.ComputeDabPlane(cHit);
    b.m_iMirrorSide = 1;
    b.ComputeDabPlane(cMirrored);
    const Vector cExpectedNormal = b.MirrorConfig().Transform(b.m_vPlaneNormal[0], 0.0f, &cMirrored).Normalized();
    EXPECT_TRUE(Close(b.m_vPlaneNormal[1], cExpectedNormal, s_fEstimate));
    EXPECT_NE(b.m_vPlaneNormal[1], b.m_vPlaneNormal[0]) << "mode 1 mirrors across x";
    EXPECT_EQ(b.m_vPlanePoint[1], b.MirrorConfig().Transform(Vector(1.25f, 1.5f, 0.0f), 1.0f, &cMirrored));
    EXPECT_FLOAT_EQ(b.m_fPlaneDistance[1], Vector(2.75f, 1.5f, 0.0f) | b.m_vPlaneNormal[1]);
    b.EndStroke();

    // Right: side 1 computes from its own hit point, then turns the normal round.
    b.m_iDirection.SetValue(4, true);
    f.Begin(pLevel);
    BrushOperation::CurrentSample() = BrushOperation::StrokeSample();
    BrushOperation::CurrentSample().m_iSide = 1;
    BrushOperation::CurrentSample().m_cPosition = Vector(3.75f, 1.5f, 0.0f);
    AxisAlignedBoundingBox cBox;
    b.MouseMove(0, 0, 0, 0, cBox);
    b.m_iMirrorSide = 1;
    EXPECT_TRUE(b.ComputeDabPlane(cMirrored));
    EXPECT_TRUE(Close(b.m_vPlaneNormal[1], Vector(0, -1, 0), s_fEstimate)) << "(−1, 0, 0) × z = (0, 1, 0), negated";
    EXPECT_NEAR(b.m_fPlaneDistance[1], -1.5f, 1.5f * s_fEstimate);
    b.EndStroke();
}

// Gathering counts every vertex within the radius once, with the two "Flatten"
// preferences; nothing within the radius keeps the previous point; the marks are cleared.
TEST(DabPlane, GatheringAveragesTheVerticesUnderTheBrush)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleGrid(4));
    // Tilt the middle vertex (2, 2) up: it pulls the averaged point up by its share.
    pLevel->SetVertexPosition(12, Vector(2.0f, 2.0f, 0.5f));
    pLevel->RecalculateNormals(true);
    MaskedBrush &b = f.m_cBrush;
    b.SetPlane(true);
    b.SetGridPlane(false);
    b.m_iDirection.SetValue(1, true);

    SurfacePoint cHit;
    cHit.Fill(pLevel, 20, 0.0f, 0.0f); // (2, 2) is corner 0 of the first triangle of cell (2, 2)
    ASSERT_EQ(pLevel->TriangleIndex(20, 0), 12u);
    f.Begin(pLevel);
    b.m_pDab[0] = HWVector(Vector(2.0f, 2.0f, 0.0f));
    b.m_vCenter = Vector(2.0f, 2.0f, 0.0f);
    b.SetRadius(1.2f);
    b.SetPatchLevel(1.2f, 1.0f);
    b.ComputeDabPlane(cHit);
    // Within 1.2 of (2, 2, 0): (2, 2) and its four axis neighbours (the diagonals lie at 1.41).
    EXPECT_TRUE(Close(b.m_vPlanePoint[0], Vector(2.0f, 2.0f, 0.1f)));
    EXPECT_GT(b.m_vPlaneNormal[0].z, 0.99f);
    EXPECT_FALSE(pLevel->IsVertexMarked(12)) << "the marks are cleared";
    EXPECT_FALSE(b.m_bPlaneGather);

    // Vertex weights: the middle vertex (d = 0.5) weighs 1 − 0.5 / 1.2, the others 1 − 1 / 1.2.
    auto *pWeights = dynamic_cast<AttributeInstance<bool> *>(
        SculptingPreferences::Find(SculptingPreferences::s_pVertexWeightsForFlatten));
    ASSERT_NE(pWeights, nullptr);
    *pWeights = true;
    b.ComputeDabPlane(cHit);
    const float wMiddle = 1.0f - 0.5f / 1.2f, wSide = 1.0f - 1.0f / 1.2f;
    EXPECT_NEAR(b.m_vPlanePoint[0].z, 0.5f * wMiddle / (wMiddle + 4.0f * wSide), 1e-5f);
    *pWeights = false;

    // A brush that reaches no vertex keeps the side's previous point.
    const Vector cPrevious = b.m_vPlanePoint[0];
    b.m_pDab[0] = HWVector(Vector(2.5f, 2.5f, 0.0f));
    b.SetRadius(0.1f);
    b.ComputeDabPlane(cHit);
    EXPECT_EQ(b.m_vPlanePoint[0], cPrevious);
    EXPECT_TRUE(std::isfinite(b.m_vPlaneNormal[0].x));
    b.EndStroke();
}

// With globalplane the n-th dab of a plane tool uses the mean of the n planes.
TEST(DabPlane, GlobalPlaneIsTheRunningMeanOfTheStroke)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleSphere(8, 16));
    pLevel->RecalculateNormals(true);
    MaskedBrush &b = f.m_cBrush;
    b.SetPlane(true);
    b.SetGridPlane(false);
    b.m_iDirection.SetValue(1, true);
    const unsigned aFaces[3] = {20, 40, 60};

    // Each dab's own plane first, then the same dabs averaged.
    std::vector<Vector> aNormals, aPoints;
    for (const bool bGlobal : {false, true})
    {
        b.m_bGlobalPlane = bGlobal;
        f.Begin(pLevel);
        for (unsigned i = 0; i < 3; ++i)
        {
            SurfacePoint cHit;
            cHit.Fill(pLevel, aFaces[i], 0.3f, 0.3f);
            b.m_pDab[0] = HWVector(cHit.LocalPosition());
            b.m_vCenter = cHit.LocalPosition();
            b.SetRadius(0.5f);
            b.SetPatchLevel(0.5f, 0.3f);
            b.m_iPlaneDabCount = int(i);
            b.ComputeDabPlane(cHit);
            if (!bGlobal)
            {
                aNormals.push_back(b.m_vPlaneNormal[0]);
                aPoints.push_back(b.m_vPlanePoint[0]);
                continue;
            }
            Vector cMeanPoint, cMeanNormal;
            for (unsigned j = 0; j <= i; ++j)
                cMeanPoint += aPoints[j] * (1.0f / float(i + 1));
            EXPECT_TRUE(Close(b.m_vPlanePoint[0], cMeanPoint, 1e-5f)) << "dab " << i;
            EXPECT_FLOAT_EQ(b.m_fPlaneDistance[0], b.m_vPlaneNormal[0] | b.m_vPlanePoint[0]);
            EXPECT_NEAR(b.m_vPlaneNormal[0].Length(), 1.0f, 1e-3f);
        }
        b.EndStroke();
    }
}

// Sampling along the patch grid: on a flat face region the plane is that face's; a brush
// that samples nothing keeps the hit point's own plane.
TEST(DabPlane, GridSamplingOnASubdividedLevel)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(test::Grid(2, 2), 3);
    pLevel->RecalculateNormals(true);
    MaskedBrush &b = f.m_cBrush;
    b.m_iDirection.SetValue(1, true);
    f.Begin(pLevel);
    SurfacePoint cHit;
    cHit.Fill(pLevel, 9, 0.5f, 0.5f);
    for (const float fRadius : {2.0f, 0.4f, 0.01f})
    {
        b.m_pDab[0] = HWVector(cHit.LocalPosition());
        b.m_vCenter = cHit.LocalPosition();
        b.SetRadius(fRadius);
        b.SetPatchLevel(fRadius, 0.35f);
        b.ComputeDabPlane(cHit);
        EXPECT_TRUE(Close(b.m_vPlaneNormal[0], cHit.LocalNormal(), 1e-3f)) << "radius " << fRadius;
        if (fRadius < 0.1f)
            EXPECT_EQ(b.m_vPlanePoint[0], cHit.LocalPosition()) << "nothing sampled";
        else
            EXPECT_NEAR(b.m_vPlanePoint[0].z, cHit.LocalPosition().z, 1e-4f);
    }
    b.EndStroke();
}

} // namespace kalvex::test
