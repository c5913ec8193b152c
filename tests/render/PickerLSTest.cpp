/*
 * Checks how a PickerLS records hits on a mesh and which of them it reports. AddHit filters each
 * candidate by mesh, face and visibility, stamps it with the picker's current m_iPass and files it
 * by distance, so the picker's settings must be made before the call they should affect. PlacedRow
 * supplies a mesh of three faces under a moved and scaled transformation, which makes local and
 * world positions differ. Further tests cover the choice of the primary hit, mirrored hits and the
 * shared picker for the cursor.
 */
#include "PickerLS.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A geometry of one level (a row of three unit quads) under a transformation that moves it
/// by (10, 0, 0) and doubles it; the placement goes first, taking the rest with it.
struct PlacedRow
{
    // The members are already initialised when this body runs; it links them from the outside in,
    // placement, geometry, level. Positions on the level reach world space through that chain.
    PlacedRow()
    {
        m_pPlacement->AddChild(m_pGeometry);
        m_pGeometry->AddLevel(m_pLevel, false);
        m_pPlacement->SetScale(Vector(2, 2, 2));
        m_pPlacement->SetPosition(Vector(10, 0, 0));
    }
    // One delete is enough because the geometry and its level hang below the placement. Copies are
    // disabled, as a second owner would delete the same tree again.
    ~PlacedRow() { delete m_pPlacement; }
    PlacedRow(const PlacedRow &) = delete;
    PlacedRow &operator=(const PlacedRow &) = delete;

    XTransformation *m_pPlacement = new XTransformation();
    XGeometry *m_pGeometry = new XGeometry();
    // release() gives up the smart pointer's ownership, since the geometry takes over the level in
    // the constructor.
    XSubdivisionLevel *m_pLevel = MakeLevel(Grid(3, 1)).release();
};

// Lists the face of each hit in the picker's own order, so one comparison checks both content and
// sorting.
std::vector<unsigned> Faces(const PickerLS &cPicker)
{
    std::vector<unsigned> aFaces;
    for (unsigned i = 0; i < cPicker.HitCount(); ++i)
        aFaces.push_back(cPicker.Hit(i)->m_iFace);
    return aFaces;
}

} // namespace

TEST(PickerLS, HitsRunByDistanceAndANewHitGoesBeforeItsEquals)
{
    ServiceFixture cServices;
    PlacedRow cRow;
    PickerLS cPicker;
    EXPECT_FALSE(cPicker.m_bHasHits);
    EXPECT_TRUE(cPicker.m_bVisibleFacesOnly);
    cPicker.AddHit(cRow.m_pLevel, 0, Vector(), Vector(0, 0, 1), 0.7f, 0);
    cPicker.AddHit(cRow.m_pLevel, 1, Vector(), Vector(0, 0, 1), 0.2f, 0);
    // Ties with face 1 at 0.2 and goes in front of it, so the order becomes 2, 1, 0.
    cPicker.AddHit(cRow.m_pLevel, 2, Vector(), Vector(0, 0, 1), 0.2f, 1);
    EXPECT_EQ(Faces(cPicker), (std::vector<unsigned>{2, 1, 0}));
    EXPECT_TRUE(cPicker.m_bHasHits);
    EXPECT_EQ(cPicker.Hit(0)->m_iTrianglePart, 1);

    cPicker.Clear();
    EXPECT_EQ(cPicker.HitCount(), 0u);
    EXPECT_FALSE(cPicker.m_bHasHits);
    EXPECT_EQ(cPicker.PrimaryHit(), nullptr);
}

TEST(PickerLS, HiddenFacesMissingFacesAndNoMeshAreNeverRecorded)
{
    ServiceFixture cServices;
    PlacedRow cRow;
    cRow.m_pLevel->SetFaceVisible(1, false);
    PickerLS cPicker;
    cPicker.AddHit(nullptr, 0, Vector(), Vector(), 0.5f, 0);
    // The row has faces 0 to 2, so 3 is the first index out of range.
    cPicker.AddHit(cRow.m_pLevel, 3, Vector(), Vector(), 0.5f, 0);
    cPicker.AddHit(cRow.m_pLevel, 1, Vector(), Vector(), 0.5f, 0);
    EXPECT_EQ(cPicker.HitCount(), 0u);
    EXPECT_FALSE(cPicker.m_bHasHits);
    // Unless only visible faces are wanted.
    cPicker.m_bVisibleFacesOnly = false;
    cPicker.AddHit(cRow.m_pLevel, 1, Vector(), Vector(), 0.5f, 0);
    EXPECT_EQ(Faces(cPicker), (std::vector<unsigned>{1}));
}

TEST(PickerLS, PrimaryHitIsTheFirstOfTheSmallestPassBelowTwo)
{
    ServiceFixture cServices;
    PlacedRow cRow;
    PickerLS cPicker;
    // The pass is a setting of the picker and applies to the hits added after it. A hit of pass 2
    // is recorded but is never primary, even when it is the nearest, as here at 0.1.
    cPicker.m_iPass = 2;
    cPicker.AddHit(cRow.m_pLevel, 0, Vector(), Vector(), 0.1f, 0);
    EXPECT_EQ(cPicker.PrimaryHit(), nullptr);
    cPicker.m_iPass = 1;
    cPicker.AddHit(cRow.m_pLevel, 1, Vector(), Vector(), 0.3f, 0);
    cPicker.m_iPass = 0;
    cPicker.AddHit(cRow.m_pLevel, 2, Vector(), Vector(), 0.4f, 0);
    // Same pass as the hit before but farther, 0.5 against 0.4, so face 2 stays primary. The pass
    // counts before the distance: the pass 1 hit at 0.3 is nearer than both and still loses.
    cPicker.AddHit(cRow.m_pLevel, 0, Vector(), Vector(), 0.5f, 0);
    ASSERT_NE(cPicker.PrimaryHit(), nullptr);
    EXPECT_EQ(cPicker.PrimaryHit()->m_iFace, 2u);
    EXPECT_EQ(cPicker.PrimaryHit()->m_iPass, 0);
    cPicker.m_iPass = -1;
    // A pass of -1 is smaller than 0, so this hit becomes primary although it is the farthest.
    cPicker.AddHit(cRow.m_pLevel, 1, Vector(), Vector(), 0.9f, 0);
    EXPECT_EQ(cPicker.PrimaryHit()->m_iPass, -1);
}

TEST(PickerLS, NearestPerLockStateKeepsOneUnlockedAndOneLockedHit)
{
    ServiceFixture cServices;
    PlacedRow cFree, cLocked;
    // The lock is set on the geometry, while hits are added with its level; the recorded m_bLocked
    // follows the geometry.
    cLocked.m_pGeometry->SetLocked(true);
    PickerLS cPicker;
    cPicker.m_bNearestPerLockState = true;
    cPicker.AddHit(cFree.m_pLevel, 0, Vector(), Vector(), 0.5f, 0);
    cPicker.AddHit(cFree.m_pLevel, 1, Vector(), Vector(), 0.6f, 0); // farther: dropped
    // Nearer than the unlocked hit at 0.5, yet both stay, because distances are compared only
    // between hits of the same lock state.
    cPicker.AddHit(cLocked.m_pLevel, 0, Vector(), Vector(), 0.4f, 0);
    cPicker.AddHit(cLocked.m_pLevel, 1, Vector(), Vector(), 0.45f, 0); // farther: dropped
    cPicker.AddHit(cFree.m_pLevel, 2, Vector(), Vector(), 0.3f, 0);  // nearer: replaces face 0
    cPicker.AddHit(cLocked.m_pLevel, 2, Vector(), Vector(), 0.1f, 0); // nearer: replaces face 0
    // What remains is the locked hit at 0.1 followed by the unlocked one at 0.3, still sorted by
    // distance.
    ASSERT_EQ(cPicker.HitCount(), 2u);
    EXPECT_EQ(cPicker.Hit(0)->m_pMesh, cLocked.m_pLevel);
    EXPECT_EQ(cPicker.Hit(0)->m_iFace, 2u);
    EXPECT_TRUE(cPicker.Hit(0)->m_bLocked);
    EXPECT_EQ(cPicker.Hit(1)->m_pMesh, cFree.m_pLevel);
    EXPECT_EQ(cPicker.Hit(1)->m_iFace, 2u);
    EXPECT_FALSE(cPicker.Hit(1)->m_bLocked);
}

TEST(PickerLS, RecordsHoldWorldPositionsAndTheirInitialValues)
{
    ServiceFixture cServices;
    PlacedRow cRow;
    PickerLS cPicker;
    cPicker.m_iPass = 1;
    const Vector cLocal(1.5f, 0.25f, 0.0f);
    cPicker.AddHit(cRow.m_pLevel, 1, cLocal, Vector(0, 0, 1), 0.25f, 1);
    ASSERT_EQ(cPicker.HitCount(), 1u);
    const PickHit &cHit = *cPicker.Hit(0);
    // Doubled, then moved by (10, 0, 0).
    EXPECT_EQ(cHit.m_cPosition, Vector(13.0f, 0.5f, 0.0f));
    // LocalPosition() undoes the placement: (13 - 10) / 2 gives 1.5 again, up to rounding.
    const Vector cBack = cHit.LocalPosition();
    EXPECT_NEAR(cBack.x, cLocal.x, 1e-5f);
    EXPECT_NEAR(cBack.y, cLocal.y, 1e-5f);
    EXPECT_NEAR(cBack.z, cLocal.z, 1e-5f);
    // The scale of 2 does not show in the normal, which keeps its unit length.
    EXPECT_EQ(cHit.m_cNormal, Vector(0, 0, 1));
    EXPECT_EQ(cHit.m_fDistance, 0.25f);
    EXPECT_EQ(cHit.m_iPass, 1);
    EXPECT_EQ(cHit.m_iTrianglePart, 1);
    EXPECT_EQ(cHit.m_iReservedIndex, -1);
    EXPECT_EQ(cHit.m_iReservedLevel, -1);
    EXPECT_EQ(cHit.m_aReserved[0], Vector());
    EXPECT_EQ(cHit.m_aReserved[1], Vector());
    EXPECT_EQ(cHit.m_aReservedValues[0], 0u);
    EXPECT_EQ(cHit.m_aReservedValues[1], 0u);
    EXPECT_FALSE(cHit.m_bLocked);

    const PickHit cDefault;
    EXPECT_EQ(cDefault.m_iFace, 0xFFFFFFFFu);
    EXPECT_EQ(cDefault.m_fDistance, 1.0f);
}

TEST(PickerLS, MirroredHitIsTheMeshsCounterpart)
{
    ServiceFixture cServices;
    PlacedRow cRow;
    // Faces 0 and 2 of the row mirror each other; face 1 has no counterpart.
    cRow.m_pLevel->m_aSymmetry.SetItemCount(3);
    // An entry holds the counterpart's face times 4, so 2 * 4 = 8 leads from face 0 to face 2.
    cRow.m_pLevel->m_aSymmetry[0] = 2 * 4 + 0;
    cRow.m_pLevel->m_aSymmetry[1] = 0xFFFFFFFFu;
    cRow.m_pLevel->m_aSymmetry[2] = 0x80000000u | (0 * 4 + 0);
    PickerLS cPicker;
    cPicker.AddHit(cRow.m_pLevel, 0, Vector(0.5f, 0.5f, 0), Vector(0, 0, 1), 0.5f, 0);
    cPicker.AddHit(cRow.m_pLevel, 1, Vector(1.5f, 0.5f, 0), Vector(0, 0, 1), 0.6f, 0);

    // The result is a separate record with the same distance and a pass of -1, so changing it
    // leaves the picker's list alone.
    const PickHit cMirrored = cPicker.Hit(0)->MirroredHit();
    EXPECT_EQ(cMirrored.m_pMesh, cRow.m_pLevel);
    EXPECT_EQ(cMirrored.m_iFace, 2u);
    EXPECT_EQ(cMirrored.m_iPass, -1);
    EXPECT_EQ(cMirrored.m_fDistance, 0.5f);
    EXPECT_EQ(cPicker.Hit(0)->m_iPass, 0) << "the hit itself is left as it was";
    // Without a counterpart the result has no mesh, so callers must test m_pMesh before using it.
    // A default hit, which has no mesh to ask, gives the same answer.
    EXPECT_EQ(cPicker.Hit(1)->MirroredHit().m_pMesh, nullptr);
    EXPECT_EQ(PickHit().MirroredHit().m_pMesh, nullptr);
}

TEST(PickerLS, CursorHitsAreEmptiedThroughTheInterfaceServices)
{
    ServiceFixture cServices;
    PlacedRow cRow;
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    cInterface.CursorHits().AddHit(cRow.m_pLevel, 0, Vector(), Vector(), 0.5f, 0);
    // Each call must return the same picker; otherwise the hit added above would be lost before it
    // could be read or cleared.
    EXPECT_EQ(&cInterface.CursorHits(), &cInterface.CursorHits());
    ASSERT_EQ(cInterface.CursorHits().HitCount(), 1u);
    cInterface.ClearCursorHits();
    EXPECT_EQ(cInterface.CursorHits().HitCount(), 0u);
    EXPECT_FALSE(cInterface.CursorHits().m_bHasHits);
}
