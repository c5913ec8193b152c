/*
 * Checks how MirrorHit carries a pick hit from one face to its mirror face through the mesh's
 * m_aSymmetry table. TwoSquares supplies a mesh with a complete table, Hit a record full of
 * recognisable values, and ExpectEmpty the state expected when no mirror can be found. The tests
 * go there and back between the squares, then spoil the table or the picked face case by case.
 */
#include "PickHit.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Two unit squares, f = [0, 1] × [0, 1] and g = [−1, 0] × [0, 1]; corner 0 of f maps to
/// corner 1 of g (both at the origin) and back.
std::unique_ptr<XMesh> TwoSquares()
{
    // The squares share vertices 0 and 3 on the line x = 0, so the mapping amounts to changing the
    // sign of x.
    auto pMesh = MakeXMesh({Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(-1, 0, 0), Vector(-1, 1, 0)},
                          {{0, 1, 2, 3}, {4, 0, 3, 5}});
    pMesh->m_aSymmetry.SetItemCount(2);
    // An entry holds 4 × mirror face in its upper part, so 4 leads to face 1. The top bit of the
    // second entry is not part of the face number: that entry leads to face 0.
    pMesh->m_aSymmetry[0] = 1 * 4 + 0;
    pMesh->m_aSymmetry[1] = 0x80000000u | (0 * 4 + 0);
    return pMesh;
}

/// A hit with every field set to something the mirror must overwrite or copy.
PickHit Hit(XMesh *pMesh, unsigned iFace, const Vector &cPosition)
{
    PickHit cHit;
    cHit.m_iFace = iFace;
    cHit.m_cPosition = cPosition;
    cHit.m_cNormal = Vector(0.0f, 0.0f, 1.0f);
    cHit.m_aReserved[0] = Vector(1.0f, 2.0f, 3.0f);
    cHit.m_aReserved[1] = Vector(4.0f, 5.0f, 6.0f);
    cHit.m_fDistance = 0.75f;
    cHit.m_iReservedIndex = 12;
    cHit.m_iPass = 1;
    cHit.m_iTrianglePart = 1;
    cHit.m_iReservedLevel = 3;
    cHit.m_bLocked = true;
    cHit.m_pMesh = pMesh;
    cHit.m_aReservedValues[0] = 8;
    cHit.m_aReservedValues[1] = 9;
    return cHit;
}

// The empty hit is not all zeros: the face is 0xFFFFFFFF, the distance 1, and the reserved index
// and level are −1. A new record and a failed mirror have to agree on this.
void ExpectEmpty(const PickHit &cHit)
{
    EXPECT_EQ(cHit.m_iFace, 0xFFFFFFFFu);
    EXPECT_EQ(cHit.m_cPosition, Vector());
    EXPECT_EQ(cHit.m_cNormal, Vector());
    EXPECT_EQ(cHit.m_aReserved[0], Vector());
    EXPECT_EQ(cHit.m_aReserved[1], Vector());
    EXPECT_EQ(cHit.m_fDistance, 1.0f);
    EXPECT_EQ(cHit.m_iReservedIndex, -1);
    EXPECT_EQ(cHit.m_pMesh, nullptr);
    EXPECT_EQ(cHit.m_iTrianglePart, 0);
    EXPECT_EQ(cHit.m_iReservedLevel, -1);
    EXPECT_FALSE(cHit.m_bLocked);
    EXPECT_EQ(cHit.m_aReservedValues[0], 0u);
    EXPECT_EQ(cHit.m_aReservedValues[1], 0u);
}

} // namespace

TEST(XMeshPickMirror, RecordLayout)
{
    static_assert(sizeof(PickHit) == 96);
    // A new record is the empty hit.
    ExpectEmpty(PickHit());
}

TEST(XMeshPickMirror, CentreOfOneSquareMapsToTheCentreOfTheOther)
{
    auto pMesh = TwoSquares();
    // The output starts with a foreign face, position and no mesh, so the values checked below
    // must come from the call.
    PickHit cOut = Hit(nullptr, 7, Vector(9.0f, 9.0f, 9.0f));
    pMesh->MirrorHit(cOut, Hit(pMesh.get(), 0, Vector(0.5f, 0.5f, 0.0f)));
    EXPECT_EQ(cOut.m_iFace, 1u);
    EXPECT_NEAR(cOut.m_cPosition.x, -0.5f, 1e-6f);
    EXPECT_NEAR(cOut.m_cPosition.y, 0.5f, 1e-6f);
    EXPECT_NEAR(cOut.m_cPosition.z, 0.0f, 1e-6f);
    EXPECT_EQ(cOut.m_cNormal, Vector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(cOut.m_aReserved[0], Vector());
    EXPECT_EQ(cOut.m_aReserved[1], Vector());
    // Distance and reserved index keep the value both records came with, while pass, triangle
    // part, level and lock go back to their defaults.
    EXPECT_EQ(cOut.m_fDistance, 0.75f);
    EXPECT_EQ(cOut.m_iReservedIndex, 12);
    EXPECT_EQ(cOut.m_iPass, -1);
    EXPECT_EQ(cOut.m_iTrianglePart, 0);
    EXPECT_EQ(cOut.m_iReservedLevel, -1);
    EXPECT_FALSE(cOut.m_bLocked);
    EXPECT_EQ(cOut.m_pMesh, pMesh.get());
    EXPECT_EQ(cOut.m_aReservedValues[0], 0u);

    // And back, into the same record.
    cOut.m_cPosition = Vector(-0.25f, 0.75f, 0.0f);
    // Input and output are the same record here, so MirrorHit must not lose the picked face or
    // position by resetting the output too early.
    pMesh->MirrorHit(cOut, cOut);
    EXPECT_EQ(cOut.m_iFace, 0u);
    EXPECT_NEAR(cOut.m_cPosition.x, 0.25f, 1e-6f);
    EXPECT_NEAR(cOut.m_cPosition.y, 0.75f, 1e-6f);
}

TEST(XMeshPickMirror, NoUsableMirrorGivesTheEmptyHit)
{
    struct Case
    {
        const char *m_pName;
        unsigned m_iEntries;
        uint32_t m_iEntry;
        unsigned m_iFace;
    };
    // In the second case the entry of face 0 is itself valid; a table that does not cover both
    // faces is still refused as a whole. In the last, face 2 is the first index past the two
    // squares.
    const Case aCases[] = {
        {"no table", 0, 1 * 4, 0},
        {"table shorter than the faces", 1, 1 * 4, 0},
        {"face without mirror", 2, 0xFFFFFFFFu, 0},
        {"mirror face outside the mesh", 2, 5 * 4, 0},
        {"picked face outside the mesh", 2, 1 * 4, 2},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        auto pMesh = TwoSquares();
        // Written while the table still has its two entries, because the next line may shrink it
        // to none.
        pMesh->m_aSymmetry[0] = cCase.m_iEntry;
        pMesh->m_aSymmetry.SetItemCount(cCase.m_iEntries);
        // Filled beforehand, so a call that merely returned without clearing the output would
        // fail.
        PickHit cOut = Hit(pMesh.get(), 1, Vector(1.0f, 1.0f, 1.0f));
        pMesh->MirrorHit(cOut, Hit(pMesh.get(), cCase.m_iFace, Vector(0.5f, 0.5f, 0.0f)));
        ExpectEmpty(cOut);
    }
}
