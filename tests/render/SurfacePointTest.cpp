#include "ClassDesc.h"
#include "Mesh.h"
#include "MeshChange.h"
#include "SurfacePoint.h"
#include "TangentGenerator.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/SurfaceMeshes.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

using namespace kalvex;
using namespace kalvex::test;

namespace {

void ExpectNear(const Vector &cActual, const Vector &cExpected, float fTolerance, const char *pWhat)
{
    EXPECT_NEAR(cActual.x, cExpected.x, fTolerance) << pWhat;
    EXPECT_NEAR(cActual.y, cExpected.y, fTolerance) << pWhat;
    EXPECT_NEAR(cActual.z, cExpected.z, fTolerance) << pWhat;
}

/// A point with every member set to something a fill must overwrite or keep.
SurfacePoint Scribbled(Mesh *pMesh)
{
    SurfacePoint cPoint;
    cPoint.m_pMesh = pMesh;
    cPoint.m_iFace = 77;
    cPoint.m_fSegmentFraction = 0.375f;
    cPoint.m_cLocalPosition = Vector(7, 8, 9);
    cPoint.m_cLocalNormal = Vector(0, 1, 0);
    cPoint.m_bBackFace = true;
    cPoint.m_cFaceCoordinates = Vector(3, 4, 5);
    return cPoint;
}

void ExpectUnchanged(const SurfacePoint &cPoint, Mesh *pMesh)
{
    EXPECT_EQ(cPoint.m_pMesh, pMesh);
    EXPECT_EQ(cPoint.m_iFace, 77u);
    EXPECT_EQ(cPoint.m_fSegmentFraction, 0.375f);
    EXPECT_EQ(cPoint.m_cLocalPosition, Vector(7, 8, 9));
    EXPECT_EQ(cPoint.m_cLocalNormal, Vector(0, 1, 0));
    EXPECT_TRUE(cPoint.m_bBackFace);
    EXPECT_EQ(cPoint.m_cFaceCoordinates, Vector(3, 4, 5));
}

/// The base mesh, which is not the framework's concrete mesh.
class BareMesh : public Mesh
{
public:
    BareMesh() : Mesh(typeQuad) {}
};

/// Tangent frames that name their face and corner, counting the calls.
class RecordingTangentGenerator : public TangentGenerator
{
    KALVEX_DECLARE_CLASS(RecordingTangentGenerator)

public:
    Base LocalBase(unsigned iFace, unsigned iCorner) override
    {
        ++m_iCalls;
        return Base(Vector(float(iCorner), 0, 0), Vector(0, float(iFace), 0), Vector(0, 0, 1));
    }
    int m_iCalls = 0;
};
// Priority 1: the mesh's generator child is made of this class.
ClassDesc RecordingTangentGenerator::s_cMyClass(TangentGenerator::StaticClass(), TangentGenerator::StaticClass(),
                                                QStringLiteral("RecordingTangentGenerator"),
                                                QStringLiteral("RecordingTangentGenerator"),
                                                &RecordingTangentGenerator::CreateInstances, 1, 0);

} // namespace

TEST(SurfacePoint, LayoutConstructionAndCopy)
{
    // Fresh points read as empty in every member, also where the stack held something.
    alignas(SurfacePoint) unsigned char aStorage[sizeof(SurfacePoint)];
    std::memset(aStorage, 0xAB, sizeof(aStorage));
    // Default-initialised, as a plug-in's local point is: no zeroing before the constructor.
    const SurfacePoint *pEmpty = new (aStorage) SurfacePoint;
    EXPECT_EQ(pEmpty->m_pMesh, nullptr);
    EXPECT_EQ(pEmpty->m_iFace, 0u);
    EXPECT_EQ(pEmpty->m_fSegmentFraction, 0.0f);
    EXPECT_EQ(pEmpty->m_cLocalPosition, Vector());
    EXPECT_EQ(pEmpty->m_cLocalNormal, Vector());
    EXPECT_FALSE(pEmpty->m_bBackFace);
    EXPECT_EQ(pEmpty->m_pTangentGenerator, nullptr);
    EXPECT_EQ(pEmpty->m_cFaceCoordinates, Vector());

    // At a vertex: its position and stored normal, nothing interpolated.
    auto pMesh = SurfaceFace(true);
    SurfacePoint cAtVertex(pMesh.get(), 2, 0);
    EXPECT_EQ(cAtVertex.Mesh(), pMesh.get());
    EXPECT_EQ(cAtVertex.FaceIndex(), 0u);
    EXPECT_EQ(cAtVertex.LocalPosition(), Vector(1, 1, 0));
    EXPECT_EQ(cAtVertex.LocalNormal(), pMesh->VertexNormal(2));
    EXPECT_EQ(cAtVertex.m_fSegmentFraction, 0.0f);
    EXPECT_EQ(cAtVertex.FaceCoordinates(), Vector());
    EXPECT_FALSE(cAtVertex.m_bBackFace);

    SurfacePoint cSource = Scribbled(pMesh.get());
    RecordingTangentGenerator cGenerator;
    cSource.SetTangentGenerator(&cGenerator);
    SurfacePoint cCopy(cSource);
    ExpectUnchanged(cCopy, pMesh.get());
    EXPECT_EQ(cCopy.m_pTangentGenerator, &cGenerator);
    SurfacePoint cAssigned;
    cAssigned = cSource;
    ExpectUnchanged(cAssigned, pMesh.get());
}

TEST(SurfacePoint, FillsFromFaceCoordinatesAndFromAPointOnTheFace)
{
    const auto &n = SurfaceCornerNormals();
    const struct
    {
        bool bQuad;
        float u, v;
        Vector cPosition;
        Vector cNormal; // before normalising
    } aCases[] = {
        {true, 0.0f, 0.0f, Vector(0, 0, 0), n[0]},
        {true, 1.0f, 0.0f, Vector(1, 0, 0), n[1]},
        {true, 1.0f, 1.0f, Vector(1, 1, 0), n[2]},
        {true, 0.0f, 1.0f, Vector(0, 1, 0), n[3]},
        {true, 0.5f, 0.5f, Vector(0.5f, 0.5f, 0), (n[0] + n[1] + n[2] + n[3]) * 0.25f},
        {true, 0.25f, 0.5f, Vector(0.25f, 0.5f, 0), (n[0] * 0.75f + n[1] * 0.25f) * 0.5f + (n[3] * 0.75f + n[2] * 0.25f) * 0.5f},
        {false, 0.0f, 0.0f, Vector(0, 0, 0), n[0]},
        {false, 1.0f, 0.0f, Vector(1, 0, 0), n[1]},
        {false, 0.0f, 1.0f, Vector(0, 1, 0), n[2]},
        {false, 0.25f, 0.5f, Vector(0.25f, 0.5f, 0), n[0] * 0.25f + n[1] * 0.25f + n[2] * 0.5f},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(::testing::Message() << (c.bQuad ? "quad" : "triangle") << " (" << c.u << ", " << c.v << ")");
        auto pMesh = SurfaceFace(c.bQuad);
        SurfacePoint cPoint = Scribbled(nullptr);
        cPoint.Fill(pMesh.get(), 0, c.u, c.v);
        EXPECT_EQ(cPoint.Mesh(), pMesh.get());
        EXPECT_EQ(cPoint.FaceIndex(), 0u);
        EXPECT_EQ(cPoint.m_fSegmentFraction, 0.0f);
        EXPECT_EQ(cPoint.FaceCoordinates(), Vector(c.u, c.v, 0.5f));
        ExpectNear(cPoint.LocalPosition(), c.cPosition, 1e-6f, "position");
        // Stored normals carry 16 bits per component.
        ExpectNear(cPoint.LocalNormal(), c.cNormal.Normalized(), 1e-4f, "normal");
        EXPECT_NEAR(cPoint.LocalNormal().Length(), 1.0f, 1e-6f);
        // A fill does not touch the back-face flag or the generator.
        EXPECT_TRUE(cPoint.m_bBackFace);

        // The face coordinates come back from the position; off the face, interpolate
        // decides which position is kept.
        const Vector cAbove = c.cPosition + Vector(0, 0, 0.25f);
        SurfacePoint cFromPoint;
        cFromPoint.Fill(pMesh.get(), 0, cAbove, true);
        ExpectNear(cFromPoint.FaceCoordinates(), Vector(c.u, c.v, 0.5f), 1e-5f, "recovered coordinates");
        ExpectNear(cFromPoint.LocalPosition(), c.cPosition, 1e-5f, "interpolated position");
        ExpectNear(cFromPoint.LocalNormal(), c.cNormal.Normalized(), 1e-4f, "normal from a point");
        cFromPoint.Fill(pMesh.get(), 0, cAbove, false);
        EXPECT_EQ(cFromPoint.LocalPosition(), cAbove);
        ExpectNear(cFromPoint.LocalNormal(), c.cNormal.Normalized(), 1e-4f, "normal with the given position");
    }
}

TEST(SurfacePoint, FillsWithoutAMeshOrAFaceLeaveThePointEmpty)
{
    auto pMesh = SurfaceFace(true);
    for (bool bFromPoint : {false, true})
    {
        SCOPED_TRACE(bFromPoint ? "from a point" : "from face coordinates");
        auto fFill = [&](SurfacePoint &cPoint, Mesh *pTarget, unsigned iFace) {
            if (bFromPoint)
                cPoint.Fill(pTarget, iFace, Vector(0.5f, 0.5f, 0), true);
            else
                cPoint.Fill(pTarget, iFace, 0.5f, 0.5f);
        };
        // A null mesh clears only the mesh pointer.
        SurfacePoint cPoint = Scribbled(pMesh.get());
        fFill(cPoint, nullptr, 0);
        ExpectUnchanged(cPoint, nullptr);
        // A face the mesh lacks empties the point instead of reading past the faces.
        cPoint = Scribbled(nullptr);
        fFill(cPoint, pMesh.get(), 1);
        EXPECT_EQ(cPoint.Mesh(), nullptr);
        EXPECT_EQ(cPoint.TextureCoordinate(), TC());
        EXPECT_FALSE(cPoint.TangentBase() != Base());
    }
}

TEST(SurfacePoint, SegmentFillHitsTheFrontAndTheBackOnlyWhenAsked)
{
    const Vector cAbove(0.25f, 0.25f, 1.0f), cBelow(0.25f, 0.25f, -3.0f);
    const struct
    {
        bool bQuad;
        Vector cStart, cEnd;
        bool bBothSides;
        bool bHit;
        bool bBack;
        const char *pWhat;
    } aCases[] = {
        {true, cAbove, cBelow, false, true, false, "quad from the front"},
        {true, cBelow, cAbove, false, false, false, "quad from the back, one side"},
        {true, cBelow, cAbove, true, true, true, "quad from the back, both sides"},
        {false, cAbove, cBelow, false, true, false, "triangle from the front"},
        {false, cBelow, cAbove, false, false, false, "triangle from the back, one side"},
        {false, cBelow, cAbove, true, true, true, "triangle from the back, both sides"},
        // Second triangle of the quad, across its diagonal.
        {true, Vector(0.75f, 0.75f, 1.0f), Vector(0.75f, 0.75f, -1.0f), false, true, false, "quad, upper triangle"},
        {true, Vector(1.5f, 0.5f, 1.0f), Vector(1.5f, 0.5f, -1.0f), true, false, false, "beside the quad"},
        {true, Vector(0.25f, 0.25f, 2.0f), Vector(0.25f, 0.25f, 1.0f), true, false, false, "ends short of the quad"},
        {false, Vector(-1.0f, 0.2f, 0.0f), Vector(2.0f, 0.2f, 0.0f), true, false, false, "in the triangle's plane"},
        {true, Vector(-1.0f, 0.2f, 0.0f), Vector(2.0f, 0.2f, 0.0f), true, false, false, "in the quad's plane"},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pWhat);
        auto pMesh = SurfaceFace(c.bQuad);
        SurfacePoint cPoint = Scribbled(nullptr);
        ASSERT_EQ(cPoint.Fill(pMesh.get(), 0, c.cStart, c.cEnd, c.bBothSides, true), c.bHit);
        if (!c.bHit)
            continue;
        EXPECT_EQ(cPoint.Mesh(), pMesh.get());
        EXPECT_EQ(cPoint.m_bBackFace, c.bBack);
        // The fraction is cleared by the fill that follows the hit.
        EXPECT_EQ(cPoint.m_fSegmentFraction, 0.0f);
        const Vector cExpected(c.cStart.x, c.cStart.y, 0.0f);
        ExpectNear(cPoint.LocalPosition(), cExpected, 1e-6f, "hit position");
        // The normal is the interpolated vertex normal, not the face's (0, 0, ±1).
        SurfacePoint cInterpolated;
        cInterpolated.Fill(pMesh.get(), 0, cExpected, true);
        ExpectNear(cPoint.LocalNormal(), cInterpolated.LocalNormal(), 1e-6f, "normal");
        EXPECT_GT(std::fabs(cPoint.LocalNormal().x) + std::fabs(cPoint.LocalNormal().y), 0.01f);
        ExpectNear(cPoint.FaceCoordinates(), Vector(cExpected.x, cExpected.y, 0.5f), 1e-5f, "face coordinates");
    }
}

TEST(SurfacePoint, AnAxisAlignedSegmentThroughAnEdgeOrCornerHitsTheTriangle)
{
    // Such a segment's box is flat in two axes, level with the triangle's corners there.
    for (const Vector cAt : {Vector(0.0f, 0.25f, 0.0f), Vector(0.5f, 0.0f, 0.0f), Vector(0.0f, 0.0f, 0.0f)})
    {
        auto pMesh = SurfaceFace(false);
        SurfacePoint cPoint;
        ASSERT_TRUE(cPoint.Fill(pMesh.get(), 0, cAt + Vector(0, 0, 1), cAt - Vector(0, 0, 1), false, true))
            << cAt.x << ", " << cAt.y;
        ExpectNear(cPoint.LocalPosition(), cAt, 1e-6f, "hit position");
    }
}

TEST(SurfacePoint, AFarSegmentThroughAQuadsDiagonalHitsOneOfItsTriangles)
{
    // The two triangles of a quad share the diagonal (1, 0)-(0, 1); from a start far from the
    // face, the rounding of either triangle's test alone can put a point of it outside both.
    auto pMesh = SurfaceFace(true);
    const Vector cStart(0.3f, 20.0f, 5000.0f);
    int iMissed = 0;
    for (int i = 1; i < 1000; ++i)
    {
        const float t = float(i) / 1000.0f;
        const Vector cOnDiagonal(t, 1.0f - t, 0.0f);
        SurfacePoint cPoint;
        if (!cPoint.Fill(pMesh.get(), 0, cStart, cOnDiagonal + (cOnDiagonal - cStart), true, true))
            ++iMissed;
    }
    EXPECT_EQ(iMissed, 0);
}

TEST(SurfacePoint, SegmentFillOnANonPlanarQuadKeepsTheExactHitOnlyWhenAsked)
{
    auto pMesh = SurfaceFace(true);
    pMesh->SetVertexPosition(2, Vector(1, 1, 1));
    // The upper triangle (1, 1, 1), (0, 1, 0), (1, 0, 0) lies in z = x + y − 1.
    const Vector cStart(0.75f, 0.75f, 5.0f), cEnd(0.75f, 0.75f, -5.0f);
    SurfacePoint cExact, cInterpolated;
    ASSERT_TRUE(cExact.Fill(pMesh.get(), 0, cStart, cEnd, false, true));
    ASSERT_TRUE(cInterpolated.Fill(pMesh.get(), 0, cStart, cEnd, false, false));
    ExpectNear(cExact.LocalPosition(), Vector(0.75f, 0.75f, 0.5f), 1e-5f, "exact");
    // Re-interpolated on the bilinear surface, z = u·v there, away from the hit.
    const Vector cUV = cInterpolated.FaceCoordinates();
    SurfacePoint cOnSurface;
    cOnSurface.Fill(pMesh.get(), 0, cUV.x, cUV.y);
    ExpectNear(cInterpolated.LocalPosition(), cOnSurface.LocalPosition(), 1e-6f, "interpolated");
    EXPECT_GT(std::fabs(cInterpolated.LocalPosition().z - 0.5f), 0.01f);
}

// While an edit is open the segment meets the face as it was before the edit; the face
// coordinates come from those same corners, so a face the edit carried far off still gives
// the point its place inside the face, and the normal interpolated there.
TEST(SurfacePoint, SegmentFillDuringAnEditPlacesTheHitInTheFaceItMet)
{
    for (const bool bQuad : {true, false})
    {
        SCOPED_TRACE(bQuad ? "quad" : "triangle");
        auto pMesh = SurfaceFace(bQuad);
        std::unique_ptr<MeshChange> pChange(pMesh->StartChange());
        ASSERT_NE(pChange, nullptr);
        const unsigned iCorners = bQuad ? 4 : 3;
        // A dab lifts the face and slides it three sides' lengths away, turning its normals.
        for (unsigned k = 0; k < iCorners; ++k)
        {
            pChange->Add(k, 0);
            pMesh->SetVertexPosition(k, pMesh->VertexPosition(k) + Vector(3.0f, 0.0f, 1.0f));
            pMesh->SetVertexNormal(k, Vector(0.8f, 0.0f, 0.6f));
        }
        pMesh->SetVertexNormal(1, Vector(0.0f, 0.8f, 0.6f));
        const Vector cStart(0.25f, 0.25f, 5.0f), cEnd(0.25f, 0.25f, -5.0f);

        SurfacePoint cExact, cInterpolated, cExpected;
        ASSERT_TRUE(cExact.Fill(pMesh.get(), 0, cStart, cEnd, false, true));
        ASSERT_TRUE(cInterpolated.Fill(pMesh.get(), 0, cStart, cEnd, false, false));
        ExpectNear(cExact.FaceCoordinates(), Vector(0.25f, 0.25f, 0.5f), 1e-5f, "face coordinates");
        ExpectNear(cExact.LocalPosition(), Vector(0.25f, 0.25f, 0.0f), 1e-5f, "the exact hit, on the face as it was");
        cExpected.Fill(pMesh.get(), 0, 0.25f, 0.25f);
        ExpectNear(cExact.LocalNormal(), cExpected.LocalNormal(), 1e-5f, "normal at the hit's place in the face");
        ExpectNear(cInterpolated.LocalPosition(), cExpected.LocalPosition(), 1e-5f, "that place on the face as it is");
        pChange->Finish(false, false);
    }
}

TEST(SurfacePoint, SegmentFillRefusesWhatItCannotTestAndWritesNothing)
{
    auto pTriangle = SurfaceFace(false);
    BareMesh cBare;
    cBare.SetFaceCount(1);
    const Vector cStart(0.25f, 0.25f, 1.0f), cEnd(0.25f, 0.25f, -1.0f);
    const struct
    {
        Mesh *pMesh;
        unsigned iFace;
        Vector cStart, cEnd;
        const char *pWhat;
    } aCases[] = {
        {&cBare, 0, cStart, cEnd, "not the concrete mesh"},
        {nullptr, 0, cStart, cEnd, "no mesh"},
        {pTriangle.get(), 1, cStart, cEnd, "a face beyond the face count"},
        {pTriangle.get(), 0, cStart, cStart, "a zero-length segment"},
        // All three corners at or below the segment's box on z: rejected before any test.
        {pTriangle.get(), 0, Vector(0.25f, 0.25f, 2.0f), Vector(0.25f, 0.25f, 1.0f), "the quick rejection"},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.pWhat);
        SurfacePoint cPoint = Scribbled(nullptr);
        EXPECT_FALSE(cPoint.Fill(c.pMesh, c.iFace, c.cStart, c.cEnd, true, true));
        ExpectUnchanged(cPoint, nullptr);
    }
}

TEST(SurfacePoint, WorldValuesFollowTheGeometryTransformation)
{
    ServiceFixture cServices;
    auto *pPlacement = new XTransformation();
    auto *pGeometry = new XGeometry();
    pPlacement->AddChild(pGeometry);
    PlainMesh cQuad{{Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)}, {{0, 1, 2, 3}}};
    XSubdivisionLevel *pLevel = MakeLevel(cQuad).release();
    pGeometry->AddLevel(pLevel, false);
    for (unsigned k = 0; k < 4; ++k)
        pLevel->SetVertexNormal(k, Vector(1, 0, 0));
    pPlacement->SetPosition(Vector(5, 0, 0));
    pPlacement->SetRotation(Vector(0, 0, 180));

    SurfacePoint cPoint;
    cPoint.Fill(pLevel, 0, 1.0f, 0.0f);
    // Turned half about z, then moved: (1, 0, 0) → (−1, 0, 0) → (4, 0, 0).
    ExpectNear(cPoint.WorldPosition(), Vector(4, 0, 0), 1e-5f, "world position");
    ExpectNear(cPoint.WorldNormal(), Vector(-1, 0, 0), 1e-4f, "world normal");
    EXPECT_EQ(cPoint.LocalPosition(), Vector(1, 0, 0));

    // Without geometry or transformation the world is the mesh's space.
    pPlacement->RemoveChild(pGeometry);
    EXPECT_EQ(cPoint.WorldPosition(), cPoint.LocalPosition());
    auto pPlain = SurfaceFace(true, Vector(2, 3, 4));
    cPoint.Fill(pPlain.get(), 0, 0.5f, 0.5f);
    EXPECT_EQ(cPoint.WorldPosition(), cPoint.LocalPosition());
    EXPECT_EQ(cPoint.WorldNormal(), cPoint.LocalNormal());
    delete pGeometry;
    delete pPlacement;
}

TEST(SurfacePoint, TextureCoordinateInterpolatesTheCorners)
{
    // Texture coordinate k of corner k is (k, 10 k).
    for (bool bQuad : {true, false})
    {
        SCOPED_TRACE(bQuad ? "quad" : "triangle");
        auto pMesh = SurfaceFace(bQuad);
        SurfacePoint cPoint;
        cPoint.Fill(pMesh.get(), 0, 0.25f, 0.5f);
        // Quad: a = (0.25, 2.5), b = (3 − 0.25, 30 − 2.5) → a + (b − a)·0.5 = (1.5, 15).
        // Triangle: (1, 10)·0.25 + (2, 20)·0.5 = (1.25, 12.5).
        const TC cExpected = bQuad ? TC(1.5f, 15.0f) : TC(1.25f, 12.5f);
        EXPECT_NEAR(cPoint.TextureCoordinate().u, cExpected.u, 1e-5f);
        EXPECT_NEAR(cPoint.TextureCoordinate().v, cExpected.v, 1e-5f);
    }
    auto pWithout = MakeXMesh({Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)}, {{0, 1, 2, 3}});
    SurfacePoint cPoint;
    cPoint.Fill(pWithout.get(), 0, 0.5f, 0.5f);
    EXPECT_EQ(cPoint.TextureCoordinate(), TC());
}

TEST(SurfacePoint, TangentBaseUsesTheStoredGeneratorElseTheMeshChild)
{
    ServiceFixture cServices;
    auto pMesh = SurfaceFace(true);
    SurfacePoint cPoint;
    cPoint.Fill(pMesh.get(), 0, 0.25f, 0.5f);

    // Corner k's frame has X = (k, 0, 0): a = 0.25, b = 3 − 0.25·1 = 2.75 → 0.25 + 2.5·0.5 = 1.5.
    RecordingTangentGenerator cStored;
    cPoint.SetTangentGenerator(&cStored);
    EXPECT_NEAR(cPoint.TangentBase().X.x, 1.5f, 1e-6f);
    EXPECT_EQ(cPoint.TangentBase().Z, Vector(0, 0, 1));
    EXPECT_GT(cStored.m_iCalls, 0);
    EXPECT_EQ(pMesh->ChildByClass(TangentGenerator::StaticClass(), 0u), nullptr);

    // None stored: the mesh gets a generator child, made once and not stored in the point.
    cPoint.SetTangentGenerator(nullptr);
    EXPECT_NEAR(cPoint.TangentBase().X.x, 1.5f, 1e-6f);
    auto *pChild = dynamic_cast<RecordingTangentGenerator *>(pMesh->ChildByClass(TangentGenerator::StaticClass(), 0u));
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(cPoint.m_pTangentGenerator, nullptr);
    cPoint.TangentBase();
    EXPECT_EQ(pMesh->ChildByClass(TangentGenerator::StaticClass(), 1u), nullptr);
    EXPECT_EQ(pChild->m_iCalls, 8);
}
