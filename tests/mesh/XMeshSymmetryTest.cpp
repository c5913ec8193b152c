/*
 * Checks how a mesh finds the mirror image of a face corner through its symmetry table, and the
 * corner frames and matrices built on that. An entry packs the mirror face times the corner count
 * (4 or 3) plus a corner offset, with the top bit as an extra mark and 0xFFFFFFFF for no mirror.
 * WithTable builds the blank table, a test then overwrites single entries and queries the mesh.
 * Queries that find no usable mirror answer 0xFFFFFFFF or the identity matrix and leave their
 * output arguments alone. Matrices are applied to row vectors, point times matrix.
 */
#include "Matrix.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The mesh with one symmetry entry per face, all ones (no mirror) until a test sets one.
std::unique_ptr<XMesh> WithTable(std::unique_ptr<XMesh> pMesh)
{
    pMesh->m_aSymmetry.SetItemCount(pMesh->FaceCount());
    // The sentinel has to be written into each entry, because 0 would be a valid entry naming face
    // 0.
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        pMesh->m_aSymmetry[f] = 0xFFFFFFFFu;
    return pMesh;
}

// Compares by component with a tolerance, for results that went through matrix products. A failure
// is reported at these lines and not at the caller's, so looping tests add a SCOPED_TRACE.
void ExpectNear(const Vector &cA, const Vector &cB)
{
    EXPECT_NEAR(cA.x, cB.x, 1e-5f);
    EXPECT_NEAR(cA.y, cB.y, 1e-5f);
    EXPECT_NEAR(cA.z, cB.z, 1e-5f);
}

// Recognises the answer given for a refused transform, which is the identity matrix and not an
// error.
bool IsIdentity(const Matrix &cM)
{
    Matrix cI;
    cI.SetIdentity();
    return cM == cI;
}

} // namespace

TEST(XMeshSymmetry, EmptyTableHasNoMirror)
{
    auto pMesh = MakeXMesh(Grid(4, 2));
    EXPECT_FALSE(pMesh->SupportsTangentMirror());
    EXPECT_EQ(pMesh->TangentMirroredFaceIndex(3), 0xFFFFFFFFu);
    // Both outputs start at 5 so that a write by the failing query would show.
    unsigned iFace = 5, iCorner = 5;
    EXPECT_EQ(pMesh->MirroredCornerVertex(3, 0, iFace, iCorner), 0xFFFFFFFFu);
    EXPECT_EQ(iFace, 5u);
    EXPECT_EQ(iCorner, 5u);
    EXPECT_TRUE(IsIdentity(pMesh->TangentMirrorMatrix(3, true)));
}

TEST(XMeshSymmetry, MirrorFaceAndCornerOfAnEntry)
{
    // The entry of face 0 and a corner of it, and the mirror face and corner expected.
    struct Case
    {
        const char *m_pName;
        bool m_bQuads;
        uint32_t m_iEntry;
        // The mirror runs the other way round the face, so the corners count down: (offset + 1 −
        // corner) mod 4 for quads, (offset − corner) mod 3 for triangles. Offset 2 and quad corner
        // 0 give 3; offset 1 and triangle corner 0 give 1.
        unsigned m_iCorner;
        unsigned m_iMirrorFace;
        unsigned m_iMirrorCorner;
    };
    const Case aCases[] = {
        {"quad corner 0", true, 7 * 4 + 2, 0, 7, 3},
        {"quad corner 1", true, 7 * 4 + 2, 1, 7, 2},
        {"quad corner 3", true, 7 * 4 + 2, 3, 7, 0},
        {"quad, entry on the marked half", true, 0x80000000u | (7 * 4 + 2), 0, 7, 3},
        {"triangle corner 0", false, 4 * 3 + 1, 0, 4, 1},
        {"triangle corner 1", false, 4 * 3 + 1, 1, 4, 0},
        // (1 − 2) mod 3 is 2 as a whole number; unsigned wrap-around would give 0.
        {"triangle corner 2", false, 4 * 3 + 1, 2, 4, 2},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        auto pMesh = WithTable(cCase.m_bQuads ? MakeXMesh(Grid(4, 2)) : MakeXMesh(TriangleFan(6, true)));
        pMesh->m_aSymmetry[0] = cCase.m_iEntry;
        EXPECT_TRUE(pMesh->SupportsTangentMirror());
        EXPECT_EQ(pMesh->TangentMirroredFaceIndex(0), cCase.m_iMirrorFace);
        unsigned iFace = 0, iCorner = 0;
        const unsigned iVertex = pMesh->MirroredCornerVertex(0, cCase.m_iCorner, iFace, iCorner);
        EXPECT_EQ(iFace, cCase.m_iMirrorFace);
        EXPECT_EQ(iCorner, cCase.m_iMirrorCorner);
        // The returned vertex must be the one the mesh itself stores at the mirror face and
        // corner.
        EXPECT_EQ(iVertex, cCase.m_bQuads ? pMesh->QuadIndex(iFace, iCorner) : pMesh->TriangleIndex(iFace, iCorner));
    }
}

TEST(XMeshSymmetry, UnusableEntriesGiveNoMirror)
{
    struct Case
    {
        const char *m_pName;
        // The table is cut to this length after the entry is set. Grid(4, 2) has 8 faces, so 7
        // entries make the whole table unusable, although entry 0 is still present and names the
        // valid face 1.
        unsigned m_iEntries;
        // 8 * 4 + 1 decodes to face 8, one past the last face, 7.
        uint32_t m_iEntry;
    };
    const Case aCases[] = {
        {"no mirror face", 8, 0xFFFFFFFFu},
        {"mirror face outside the mesh", 8, 8 * 4 + 1},
        {"table shorter than the faces", 7, 1 * 4 + 1},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        auto pMesh = WithTable(MakeXMesh(Grid(4, 2)));
        pMesh->m_aSymmetry[0] = cCase.m_iEntry;
        pMesh->m_aSymmetry.SetItemCount(cCase.m_iEntries);
        EXPECT_EQ(pMesh->TangentMirroredFaceIndex(0), 0xFFFFFFFFu);
        unsigned iFace = 9, iCorner = 9;
        EXPECT_EQ(pMesh->MirroredCornerVertex(0, 0, iFace, iCorner), 0xFFFFFFFFu);
        EXPECT_EQ(iFace, 9u);
        EXPECT_TRUE(IsIdentity(pMesh->TangentMirrorMatrix(0, true)));
        EXPECT_TRUE(IsIdentity(pMesh->TangentMirrorMatrix(0, false)));
    }
}

TEST(XMeshSymmetry, CornerFrameOfTheUnitSquare)
{
    auto pMesh = MakeXMesh(Grid(1, 1));
    Vector cNormal, cPrevious, cNext;
    pMesh->CornerFrame(0, 0, cNormal, cPrevious, cNext, false);
    // Next and previous are the edges from the corner to its neighbours, and the normal is next ×
    // previous: (1, 0, 0) × (0, 1, 0) = (0, 0, 1).
    EXPECT_EQ(cNext, Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(cPrevious, Vector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(cNormal, Vector(0.0f, 0.0f, 1.0f));

    // Unnormalised on a stretched square, normalised on request; nothing for a face outside.
    pMesh->SetVertexPosition(1, Vector(2.0f, 0.0f, 0.0f));
    pMesh->CornerFrame(0, 0, cNormal, cPrevious, cNext, false);
    EXPECT_EQ(cNext, Vector(2.0f, 0.0f, 0.0f));
    // The raw normal grows with the edge lengths: (2, 0, 0) × (0, 1, 0) = (0, 0, 2).
    EXPECT_EQ(cNormal, Vector(0.0f, 0.0f, 2.0f));
    pMesh->CornerFrame(0, 0, cNormal, cPrevious, cNext, true);
    EXPECT_EQ(cNext, Vector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(cNormal, Vector(0.0f, 0.0f, 1.0f));
    Vector cUntouched(7.0f, 7.0f, 7.0f);
    // The mesh has face 0 only. One vector stands in for the three outputs, so a write to
    // whichever of them would be noticed.
    pMesh->CornerFrame(1, 0, cUntouched, cUntouched, cUntouched, true);
    EXPECT_EQ(cUntouched, Vector(7.0f, 7.0f, 7.0f));
}

TEST(XMeshSymmetry, CornerTransformOntoItselfMirrorsAcrossTheDiagonal)
{
    auto pMesh = MakeXMesh(Grid(1, 1));
    const Matrix cRigid = pMesh->CornerTransformRigid(0, 0, 0, 0);
    // Mapping a corner onto itself is not the identity: the two edges trade places, which swaps x
    // and y here, while the height z above the face is kept.
    ExpectNear(Vector(0.25f, 0.75f, 0.5f) * cRigid, Vector(0.75f, 0.25f, 0.5f));
    ExpectNear(Vector(0.0f, 0.0f, 0.0f) * cRigid, Vector(0.0f, 0.0f, 0.0f));
    ExpectNear(Vector(1.0f, 0.0f, 0.0f) * cRigid, Vector(0.0f, 1.0f, 0.0f));
    // The affine form agrees on a unit square.
    const Matrix cAffine = pMesh->CornerTransformAffine(0, 0, 0, 0);
    ExpectNear(Vector(0.25f, 0.75f, 0.5f) * cAffine, Vector(0.75f, 0.25f, 0.5f));
    // Corner 4 of a quad and face 1 of a one-face mesh are out of range, and both forms then give
    // the identity.
    EXPECT_TRUE(IsIdentity(pMesh->CornerTransformRigid(0, 4, 0, 0)));
    EXPECT_TRUE(IsIdentity(pMesh->CornerTransformAffine(0, 0, 1, 0)));
}

TEST(XMeshSymmetry, TangentMirrorMatrixMapsAcrossTheAxis)
{
    // Two unit squares side by side, f = [0, 1] × [0, 1] and g = [−1, 0] × [0, 1]; corner 0 of
    // f, at (0, 0), corresponds to corner 1 of g, also at (0, 0): entry g × 4 + 0.
    auto pMesh = MakeXMesh({Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(-1, 1, 0)},
                          {{0, 1, 2, 3}, {4, 0, 3, 5}});
    pMesh->m_aSymmetry.SetItemCount(2);
    pMesh->m_aSymmetry[0] = 1 * 4 + 0;
    // The way back carries the top bit; offset 0 again pairs corner 0 with corner 1, here (−1, 0)
    // with (1, 0).
    pMesh->m_aSymmetry[1] = 0x80000000u | (0 * 4 + 0);
    // The mirror across x = 0, in both forms: the rigid frames are orthonormal, the affine
    // ones scale the edges' proportions (equal here).
    for (bool bRigid : {true, false})
    {
        SCOPED_TRACE(bRigid ? "rigid" : "affine");
        const Matrix cM = pMesh->TangentMirrorMatrix(0, bRigid);
        ExpectNear(Vector(0.5f, 0.5f, 0.0f) * cM, Vector(-0.5f, 0.5f, 0.0f));
        // A point off the plane keeps its z, so the matrix mirrors x alone and does not turn the
        // faces over.
        ExpectNear(Vector(1.0f, 0.25f, 0.3f) * cM, Vector(-1.0f, 0.25f, 0.3f));
    }
}

TEST(XMeshSymmetry, CornerSpaceRoundTrip)
{
    // The quad is 2 long and tilted in z, so neither equal edge lengths nor an axis-aligned normal
    // can hide a mistake.
    auto pMesh = MakeXMesh({Vector(0, 0, 0), Vector(2, 0, 0), Vector(2, 1, 0.5f), Vector(0, 1, 0.5f)}, {{0, 1, 2, 3}});
    const Vector cPoint(0.3f, -0.7f, 1.1f);
    for (unsigned k = 0; k < 4; ++k)
        for (bool bSwap : {true, false})
        {
            // Swapping the edges on one side only exchanges the last two coordinates.
            const Vector cInCorner = pMesh->ToCornerSpace(cPoint, 0, k, bSwap);
            ExpectNear(pMesh->FromCornerSpace(Vector(cInCorner.x, cInCorner.z, cInCorner.y), 0, k, bSwap), cPoint);
        }
}
