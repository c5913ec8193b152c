// Sculpting a triangle mesh end to end: the vertex step, smoothing by neighbour averages,
// the normal pass, and no NaN from degenerate input.
#include "SculptFixture.h"

#include "Briskcarve/DabSwitches.h"
#include "Briskcarve/NormalCalculator.h"

#include "Geometry.h"
#include "LayerMeshData.h"
#include "Transformation.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kalvex::test {

namespace {

/// The length of the vertex's stored normal.
float NormalLength(const Mesh &cMesh, unsigned v)
{
    return cMesh.VertexNormal(v).Length();
}

/// The point at the vertex, on the first triangle that has it as a corner.
SurfacePoint AtVertex(Mesh *pMesh, unsigned v)
{
    for (unsigned iFace = 0; iFace < pMesh->FaceCount(); ++iFace)
        for (unsigned k = 0; k < 3; ++k)
            if (pMesh->TriangleIndex(iFace, k) == v)
                return SurfacePoint(pMesh, v, iFace);
    return SurfacePoint();
}

} // namespace

// Sculpt lifts the vertices within the radius along the centre normal by strength × falloff;
// the inverting modifier lowers them; the rest stay.
TEST(VertexPath, SculptLiftsTheVerticesUnderTheBrushAlongTheCentreNormal)
{
    for (const int iModifier : {0, 2})
    {
        SculptFixture f;
        XSubdivisionLevel *pLevel = f.Add(TriangleSphere(12, 24));
        pLevel->RecalculateNormals(true);
        MaskedBrush &b = f.m_cBrush;
        b.m_fBuildUpRate = 1.0f;
        const std::vector<Vector> aBefore = Positions(*pLevel);
        SurfacePoint cHit;
        cHit.Fill(pLevel, 100, 0.3f, 0.3f);
        const Vector cCentre = cHit.LocalPosition();
        const Vector cNormal = cHit.LocalNormal();

        f.Begin(pLevel, iModifier);
        f.DabAt(cHit, 0.4f, 0.05f);
        b.EndStroke();
        const float fSign = iModifier == 2 ? -1.0f : 1.0f;
        unsigned iMoved = 0;
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        {
            const Vector cMove = pLevel->VertexPosition(v) - aBefore[v];
            const float d = (aBefore[v] - cCentre).Length();
            if (std::fabs(d - 0.4f) < 1e-4f)
                continue; // on the rim the centre's round trip through world space decides
            if (d <= 0.4f)
            {
                EXPECT_NEAR((cMove - cNormal * (0.05f * fSign)).Length(), 0.0f, 1e-4f) << "vertex " << v;
                ++iMoved;
            }
            else
                EXPECT_EQ(cMove, Vector(0.0f, 0.0f, 0.0f)) << "vertex " << v;
        }
        EXPECT_GT(iMoved, 3u);

        // The walk moves the level's collection identifier on: the next dab is a new dab.
        f.Begin(pLevel, iModifier);
        f.DabAt(cHit, 0.4f, 0.05f);
        const int iFirstDab = b.m_iDabID;
        f.DabAt(cHit, 0.4f, 0.05f);
        EXPECT_NE(b.m_iDabID, iFirstDab);
        b.EndStroke();
    }
}

// The switches of the vertex path: notices always, Smooth with Pinch or a plane tool is a
// plane move, smoothing reads positions without a layer or with affectalllayers.
TEST(VertexPath, SwitchesFollowTheBrush)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleSphere(4, 8));
    MaskedBrush &b = f.m_cBrush;
    struct Case
    {
        bool bSmooth, bPinch, bPlane, bOwnNormal, bAllLayers, bLayer;
        unsigned iIndex;
    } const aCases[] = {
        {false, false, false, false, false, false, dsNotices},
        {false, false, false, true, false, false, dsNotices | dsOwnNormal},
        {true, false, false, false, false, false, dsNotices | dsSmooth | dsOwnNormal},
        {false, true, false, false, false, false, dsNotices | dsPinch},
        {false, true, true, false, false, false, dsNotices | dsSmooth | dsPinch},
        // From here on a sculpt layer is active.
        {true, false, false, false, false, true, dsNotices | dsSmooth | dsLayer},
        {true, false, false, false, true, true, dsNotices | dsSmooth | dsLayer | dsOwnNormal},
        {true, true, false, false, false, true, dsNotices | dsSmooth | dsPinch | dsLayer},
    };
    bool bLayerMade = false;
    for (const Case &c : aCases)
    {
        if (c.bLayer && !bLayerMade)
        {
            auto *pGeometry = dynamic_cast<XGeometry *>(pLevel->Geometry());
            pGeometry->SetActiveSculptLayer(pGeometry->CreateSculptLayer(nullptr, nullptr));
            bLayerMade = true;
        }
        b.SetSmooth(c.bSmooth);
        b.SetPinch(c.bPinch);
        b.SetPlane(c.bPlane);
        b.m_bAffectAllLayers = c.bAllLayers;
        f.Begin(pLevel);
        b.m_bOwnNormal = c.bOwnNormal;
        EXPECT_EQ(b.VertexPathSwitches().Index(), c.iIndex) << "case " << (&c - aCases);
        EXPECT_FALSE(b.VertexPathSwitches().m_bKeepGrid);
        b.EndStroke();
    }
}

// A vertex reached through three faces moves once and is listed three times; the later
// visits still place it under the brush, so the walk goes on through its faces.
TEST(VertexPath, AVertexOfThreeFacesMovesOnceAndIsListedThreeTimes)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleFan(3));
    MaskedBrush &b = f.m_cBrush;
    f.Begin(pLevel);
    b.m_pDab[0] = b.m_pDab[2] = b.m_pDab[3] = HWVector(pLevel->VertexPosition(0));
    b.m_pDab[1] = HWVector(Vector(0.0f, 0.0f, 1.0f));
    b.SetRadius(0.5f);
    b.m_fStrength = 0.1f;
    b.m_fDabWeight = 1.0f;
    b.m_fBuildUpRate = 1.0f;
    b.m_iDabID = int(pLevel->CollectionID());
    const Vector cBefore = pLevel->VertexPosition(0);
    EXPECT_TRUE(b.Tester(pLevel, 0, 0));
    EXPECT_TRUE(b.Tester(pLevel, 0, 1));
    EXPECT_TRUE(b.Tester(pLevel, 0, 2));
    EXPECT_NEAR(pLevel->VertexPosition(0).z - cBefore.z, 0.1f, 1e-6f);
    ASSERT_EQ(b.m_aDirtyNormals.ItemCount(), 3u);
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_EQ(b.m_aDirtyNormals[i].m_iFace, i);
        EXPECT_EQ(b.m_aDirtyNormals[i].m_iVertex, 0u);
    }
    // The pass gives the pole the mean of its face normals, stored × 32740, and empties the list.
    b.m_pPatchLevel = pLevel;
    b.m_pDab[4] = HWVector(Vector(1.0f, 1.0f, 1.0f));
    NormalCalculator cCalculator(pLevel);
    const Vector cExpected = cCalculator.Compute(0, 0).Normalized();
    b.RecalculateDirtyNormals();
    EXPECT_EQ(b.m_aDirtyNormals.ItemCount(), 0u);
    EXPECT_NEAR(float(pLevel->VertexData(0).nz), cExpected.z * 32740.0f, 8.0f);
    b.EndStroke();
}

// Smooth averages positions, or the layer offsets with an active layer and
// affectalllayers off.
TEST(VertexPath, SmoothAveragesPositionsOrLayerOffsets)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleSphere(12, 24));
    pLevel->RecalculateNormals(true);
    MaskedBrush &b = f.m_cBrush;
    const unsigned iSpike = 2 + 6 * 24 + 5;
    const Vector cRest = pLevel->VertexPosition(iSpike);
    pLevel->SetVertexPosition(iSpike, cRest * 1.3f);
    b.SetSmooth(true);
    f.Begin(pLevel);
    const SurfacePoint cHit = AtVertex(pLevel, iSpike);
    f.DabAt(cHit, 0.1f, 1.0f);
    b.EndStroke();
    EXPECT_LT(pLevel->VertexPosition(iSpike).Length(), 1.1f) << "pulled towards its neighbours";

    // On a layer: a Sculpt dab raises the spike in the layer, Smooth takes the offset down.
    auto *pGeometry = dynamic_cast<XGeometry *>(pLevel->Geometry());
    pGeometry->SetActiveSculptLayer(pGeometry->CreateSculptLayer(nullptr, nullptr));
    b.SetSmooth(false);
    b.m_fBuildUpRate = 1.0f;
    f.Begin(pLevel);
    ASSERT_TRUE(b.m_bActiveLayer);
    const SurfacePoint cOnSpike = AtVertex(pLevel, iSpike);
    f.DabAt(cOnSpike, 0.01f, 0.008f);
    const float fRaised = b.LayerDelta(iSpike, 0).Length();
    b.EndStroke();
    EXPECT_NEAR(fRaised, 0.008f, 1e-5f) << "along the vertex's stored normal";

    b.SetSmooth(true);
    f.Begin(pLevel);
    const SurfacePoint cOnRaisedSpike = AtVertex(pLevel, iSpike);
    const Vector cBefore = pLevel->VertexPosition(iSpike);
    f.DabAt(cOnRaisedSpike, 0.01f, 1.0f);
    const float fSmoothed = b.LayerDelta(iSpike, 0).Length();
    b.EndStroke();
    EXPECT_NEAR(fSmoothed, fRaised / 7.0f, 1e-5f) << "the mean of its offset and six neighbours' zeros";
    EXPECT_LT((pLevel->VertexPosition(iSpike) - cBefore).Length(), 0.008f);
}

// The normals of a dab are unit normals × 32740, also on a geometry scaled by 0.1.
TEST(VertexPath, NormalsStayUnitOnAScaledGeometry)
{
    for (const Vector &cScale : {Vector(0.1f, 0.1f, 0.1f), Vector(1.0f, 1.0f, 1.5f)})
    {
        const float fScale = cScale.x;
        SculptFixture f;
        XSubdivisionLevel *pLevel = f.Add(TriangleSphere(12, 24));
        pLevel->Geometry()->Transformation()->SetScale(cScale);
        pLevel->RecalculateNormals(true);
        MaskedBrush &b = f.m_cBrush;
        f.Begin(pLevel);
        SurfacePoint cHit;
        cHit.Fill(pLevel, 100, 0.3f, 0.3f);
        f.DabAt(cHit, 0.4f * fScale, 0.2f);
        b.EndStroke();
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            EXPECT_NEAR(NormalLength(*pLevel, v), 32740.0f / 32767.0f, 2e-3f) << "scale " << fScale << " vertex " << v;
    }
}

// No dab of any tool or direction leaves a NaN or an infinity behind, on a sphere with
// collapsed triangles, repeated dab positions and the camera on the surface.
TEST(VertexPath, DegenerateInputLeavesNoNaN)
{
    SculptFixture f;
    PlainMesh cMesh = TriangleSphere(6, 12);
    // Collapse a ring segment: zero-area faces and a vertex with no usable normal.
    cMesh.m_aPositions[14] = cMesh.m_aPositions[15] = cMesh.m_aPositions[26] = cMesh.m_aPositions[27];
    XSubdivisionLevel *pLevel = f.Add(cMesh);
    pLevel->RecalculateNormals(true);
    MaskedBrush &b = f.m_cBrush;
    auto *pCamera = new XCamera();
    f.m_cScene.m_pScene->AddCamera(pCamera);
    f.m_cScene.m_pScene->SetActiveCamera(pCamera);
    pCamera->SetPosition(pLevel->VertexPosition(27));
    b.SetFalloffBasedOnFacingAngle(true);

    std::mt19937 cRandom(7);
    std::uniform_int_distribution<unsigned> cFace(0, pLevel->FaceCount() - 1);
    std::uniform_real_distribution<float> cUnit(0.0f, 1.0f);
    for (int iStroke = 0; iStroke < 60; ++iStroke)
    {
        const int iTool = iStroke % 6;
        b.SetSmooth(iTool == 1);
        b.SetPinch(iTool == 2);
        b.SetPlane(iTool >= 3);
        b.SetGridPlane(iTool < 3);
        b.SetWax(iTool == 4);
        b.SetBulge(false);
        b.SetSmear(iTool == 5);
        b.m_bGlobalPlane = (iStroke & 1) != 0;
        b.m_iDirection.SetValue(iStroke % 14, true);
        f.Begin(pLevel, iStroke % 3);
        const unsigned iFace = iStroke % 4 == 0 ? 36 : cFace(cRandom); // a collapsed face
        for (int iDab = 0; iDab < 4; ++iDab)
        {
            SurfacePoint cHit;
            cHit.Fill(pLevel, iDab < 2 ? iFace : cFace(cRandom), cUnit(cRandom), 0.0f);
            const AxisAlignedBoundingBox cBox = f.DabAt(cHit, 0.3f, 0.5f);
            for (const Vector &c : {cBox.low, cBox.high})
                ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) << "stroke " << iStroke;
            for (int s = 0; s < 2; ++s)
                ASSERT_TRUE(std::isfinite(b.m_fPlaneDistance[s]) && std::isfinite(b.m_vPlaneNormal[s].x) &&
                            std::isfinite(b.m_vPlanePoint[s].y))
                    << "stroke " << iStroke;
        }
        b.EndStroke();
        ASSERT_TRUE(AllFinite(*pLevel)) << "stroke " << iStroke;
    }
    b.m_bFlooding = false;
    b.Flood(pLevel, 0.5f, true);
    EXPECT_TRUE(AllFinite(*pLevel));
}

// A flood on a level of triangles covers the whole connected mesh.
TEST(VertexPath, FloodReachesEveryVertex)
{
    SculptFixture f;
    XSubdivisionLevel *pLevel = f.Add(TriangleSphere(6, 12));
    pLevel->RecalculateNormals(true);
    const std::vector<Vector> aBefore = Positions(*pLevel);
    f.Begin(pLevel);
    f.m_cBrush.Flood(pLevel, 0.1f, false);
    f.m_cBrush.EndStroke();
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        EXPECT_NE(pLevel->VertexPosition(v), aBefore[v]) << "vertex " << v;
}

} // namespace kalvex::test
