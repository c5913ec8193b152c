/*
 * Drives GUI::TrackCursor with pixel positions and checks the cursor, pick, selection, curve snap
 * and redraws that follow. The fake environment supplies the view, the next hit and the curve, and
 * records the picks, projections and redraws asked of it. The tracking state is tied to plain
 * fields of the fixture, so a test sets those before a move and reads the outcome from them
 * afterwards. Moves within a test build on each other, because the cursor, the last hit and the
 * curve parameter carry over. Selections are read from the recording interface in the service
 * fixture.
 */
#include "NURBSCurve.h"
#include "PickerLS.h"
#include "interaction/CursorEnvironment.h"
#include "interaction/CursorTracking.h"
#include "mesh/XGeometry.h"
#include "mesh/XMesh.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;

namespace {

// A mesh that names its geometry.
class OwnedMesh : public XMesh
{
public:
    // The owner is a plain pointer that is not deleted here, so the geometry has to outlive its
    // use through the mesh.
    explicit OwnedMesh(kalvex::Geometry *pOwner) : m_pOwner(pOwner) {}
    kalvex::Geometry *Geometry() const override { return m_pOwner; }
    kalvex::Geometry *m_pOwner;
};

// An 800 × 600 view whose pick returns the hits the test queues for it; a curve along y = 100
// (identity placement) whose projection drops the point onto that line.
class FakeEnvironment : public GUI::CursorEnvironment
{
public:
    bool ViewRectangle(QRect &outRectangle) const override
    {
        // The rectangle is filled in even when there is no view, so a caller has to go by the
        // return value.
        outRectangle = m_cRectangle;
        return m_bHasView;
    }
    void PickInView(PickerLS &outHits, float fX, float fY) override
    {
        // Recorded before the hits are built, so a pick that finds nothing still counts. The
        // coordinates are those handed to the pick, after any snap to the curve.
        m_aPicks.emplace_back(fX, fY);
        outHits.Clear();
        if (m_pNextMesh)
        {
            // A new hit is made for each pick and its ownership moves into the picker. With no
            // mesh queued the picker is left cleared.
            auto pHit = std::make_unique<PickHit>();
            pHit->m_pMesh = m_pNextMesh;
            pHit->m_iFace = m_iNextFace;
            outHits.m_aHits.push_back(std::move(pHit));
            outHits.m_bHasHits = true;
        }
    }
    void RedrawView() override { ++m_iViewRedraws; }
    void RedrawActiveCamera() override { ++m_iCameraRedraws; }
    const NURBSCurve *SnapCurve() const override { return m_bCurve ? &m_cCurve : nullptr; }
    Matrix CurveMatrix(const NURBSCurve &) const override
    {
        Matrix m;
        m.SetIdentity();
        return m;
    }
    void ProjectOntoCurve(const NURBSCurve &, const Vector &cPoint, float fStart, float &outParam, Vector &outPosition,
                          float fTolerance, float fSecondTolerance, int iIterations) const override
    {
        m_aStarts.push_back(fStart);
        m_aArguments = {fTolerance, fSecondTolerance, float(iIterations)};
        // Adding 1 to the start makes the passing on of the parameter visible: a start of 0.5
        // gives 1.5, which should come back as the start of the next projection.
        outParam = fStart + 1.0f;
        // Keeping x and setting y to 100 makes the distance to the curve simply the difference in
        // y, so (50, 130) lies 30 pixels away.
        outPosition = Vector(cPoint.x, 100.0f, 0.0f);
    }
    bool HasSelectedFaces() const override { return m_bSelectedFaces; }
    bool SelectsPicked() const override { return m_bSelectPicked; }

    // QRect counts both corner points as inside, so 0 to 799 is a width of 800 and 0 to 599 a
    // height of 600.
    QRect m_cRectangle{QPoint(0, 0), QPoint(799, 599)};
    bool m_bHasView = true;
    XMesh *m_pNextMesh = nullptr;
    unsigned m_iNextFace = 0;
    std::vector<std::pair<float, float>> m_aPicks;
    int m_iViewRedraws = 0;
    int m_iCameraRedraws = 0;
    bool m_bCurve = false;
    NURBSCurve m_cCurve;
    // Mutable because the projection that records into them is a const method.
    mutable std::vector<float> m_aStarts;
    mutable std::vector<float> m_aArguments;
    bool m_bSelectedFaces = false;
    bool m_bSelectPicked = false;
};

struct Tracking : testing::Test
{
    void Move(float fX, float fY) { GUI::TrackCursor(m_cState, m_cEnvironment, m_cServices.m_cInterface, fX, fY); }
    // A failed ASSERT_LT leaves only this helper, which is enough to keep the index from running
    // past the recorded picks.
    void ExpectPick(size_t i, float fX, float fY) const
    {
        ASSERT_LT(i, m_cEnvironment.m_aPicks.size());
        EXPECT_NEAR(m_cEnvironment.m_aPicks[i].first, fX, 1e-4f) << i;
        EXPECT_NEAR(m_cEnvironment.m_aPicks[i].second, fY, 1e-4f) << i;
    }

    test::ServiceFixture m_cServices;
    FakeEnvironment m_cEnvironment;
    // These fields stand before m_cState because members are initialised in the order of
    // declaration and the state is built from them. The start position of 0.1 is what the first
    // move's delta is measured from.
    float m_fX = 0.1f, m_fY = 0.1f, m_fDX = 0, m_fDY = 0, m_fParameter = 0.5f;
    int m_iFace = -1;
    bool m_bSkipRedraw = false;
    PickerLS m_cPicker;
    AttributePointer<Mesh> m_pMesh{nullptr, QString()};
    GUI::CursorTrackingState m_cState{m_fX, m_fY, m_fDX, m_fDY, m_cPicker, m_pMesh, m_iFace, m_bSkipRedraw, m_fParameter};
    XGeometry m_cGeometry;
    OwnedMesh m_cMesh{&m_cGeometry};
    XGeometry m_cOtherGeometry;
    OwnedMesh m_cOtherMesh{&m_cOtherGeometry};
};

} // namespace

TEST_F(Tracking, NormalisesTheCursorAndPicksUnderIt)
{
    m_cEnvironment.m_pNextMesh = &m_cMesh;
    m_cEnvironment.m_iNextFace = 7;
    // 400 / 800 gives 0.5 and 150 / 600 gives 0.25. The deltas are the way from the start at 0.1,
    // so 0.4 and 0.15.
    Move(400, 150);
    EXPECT_FLOAT_EQ(m_fX, 0.5f);
    EXPECT_FLOAT_EQ(m_fY, 0.25f);
    EXPECT_FLOAT_EQ(m_fDX, 0.4f);
    EXPECT_FLOAT_EQ(m_fDY, 0.15f);
    EXPECT_EQ(m_pMesh.Value(), &m_cMesh);
    EXPECT_EQ(m_iFace, 7);
    EXPECT_EQ(m_cEnvironment.m_iViewRedraws, 1);
    // A pick without hits keeps the mesh and face under the cursor.
    m_cEnvironment.m_pNextMesh = nullptr;
    Move(200, 300);
    EXPECT_FALSE(m_cPicker.m_bHasHits);
    EXPECT_EQ(m_pMesh.Value(), &m_cMesh);
    EXPECT_EQ(m_iFace, 7);
}

TEST_F(Tracking, NothingWithoutAViewOrWithAViewWithoutArea)
{
    for (int i = 0; i < 2; ++i)
    {
        // The first pass has no view; the second has one, but with height -1 - 0 + 1 = 0, by which
        // the cursor could not be normalised. Both must leave the fields at their start values.
        m_cEnvironment.m_bHasView = i == 1;
        m_cEnvironment.m_cRectangle = QRect(QPoint(0, 0), QPoint(799, -1));
        Move(400, 150);
        EXPECT_EQ(m_fX, 0.1f);
        EXPECT_EQ(m_fDX, 0.0f);
        EXPECT_TRUE(m_cEnvironment.m_aPicks.empty());
        EXPECT_EQ(m_cEnvironment.m_iViewRedraws, 0);
    }
}

TEST_F(Tracking, ASizeDragKeepsThePickAndTheSelection)
{
    m_cEnvironment.m_pNextMesh = &m_cMesh;
    m_cEnvironment.m_bSelectPicked = true;
    Move(400, 150);
    // The first move already selects by hover, so the drag is measured against this count and not
    // against zero.
    const size_t iSelects = m_cServices.m_cInterface.m_aSelects.size();
    m_cState.m_bSizeDrag = true;
    // Another mesh is queued so that a pick made during the drag would change the hit, the mesh
    // and the selection checked below.
    m_cEnvironment.m_pNextMesh = &m_cOtherMesh;
    Move(500, 150);
    EXPECT_EQ(m_cEnvironment.m_aPicks.size(), 1u);
    EXPECT_EQ(m_cPicker.Hit(0)->m_pMesh, &m_cMesh);
    EXPECT_EQ(m_pMesh.Value(), &m_cMesh);
    EXPECT_EQ(m_cServices.m_cInterface.m_aSelects.size(), iSelects);
    EXPECT_FLOAT_EQ(m_fX, 0.625f) << "the cursor itself still follows";
}

TEST_F(Tracking, HoverSelectsTheGeometryUnderTheCursor)
{
    struct Case
    {
        bool bPreference;
        bool bSelectedFaces;
        bool bSelects;
    };
    // Hover selects only with the preference on and no faces selected; the other two cases each
    // break one of these conditions.
    for (const Case &c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}})
    {
        SCOPED_TRACE(testing::Message() << c.bPreference << c.bSelectedFaces);
        Tracking::m_cServices.m_cInterface.m_aSelects.clear();
        m_cServices.m_cInterface.m_aSelectedGeometries.clear();
        m_cEnvironment.m_iCameraRedraws = 0;
        m_cEnvironment.m_bSelectPicked = c.bPreference;
        m_cEnvironment.m_bSelectedFaces = c.bSelectedFaces;
        // The hit of the case before would otherwise stay in the picker, and the move onto the
        // same mesh would not count as a change.
        m_cPicker.Clear();
        // From empty space onto another geometry's mesh: that geometry alone, made active.
        m_cEnvironment.m_pNextMesh = &m_cOtherMesh;
        Move(400, 150);
        // A reference to the live list, so its size grows with the later moves: 2 after entering,
        // still 2 on the same mesh, 3 after leaving.
        const auto &aSelects = m_cServices.m_cInterface.m_aSelects;
        if (!c.bSelects)
        {
            EXPECT_TRUE(aSelects.empty());
            EXPECT_EQ(m_cEnvironment.m_iCameraRedraws, 0);
            continue;
        }
        // The order matters: a deselect with a null geometry clears everything first, then the new
        // geometry is selected and made active.
        ASSERT_EQ(aSelects.size(), 2u);
        EXPECT_EQ(aSelects[0].m_pGeometry, nullptr);
        EXPECT_FALSE(aSelects[0].m_bSelect);
        EXPECT_EQ(aSelects[1].m_pGeometry, &m_cOtherGeometry);
        EXPECT_TRUE(aSelects[1].m_bSelect);
        EXPECT_TRUE(aSelects[1].m_bMakeActive);
        EXPECT_EQ(m_cEnvironment.m_iCameraRedraws, 1);
        // The same mesh again changes nothing.
        Move(410, 150);
        EXPECT_EQ(aSelects.size(), 2u);
        // Back into empty space: the selection is emptied.
        m_cServices.m_cInterface.m_aSelectedGeometries = {&m_cOtherGeometry};
        // The geometry entered by hand in the selected list gives this move something to deselect.
        m_cEnvironment.m_pNextMesh = nullptr;
        Move(10, 10);
        ASSERT_EQ(aSelects.size(), 3u);
        EXPECT_EQ(aSelects[2].m_pGeometry, nullptr);
        EXPECT_FALSE(aSelects[2].m_bSelect);
        EXPECT_EQ(m_cEnvironment.m_iCameraRedraws, 2);
    }
}

TEST_F(Tracking, SnapsThePickToTheCurveWithinTheDistance)
{
    m_cEnvironment.m_bCurve = true;
    EXPECT_TRUE(GUI::IsSnappingToCurve(true, m_cEnvironment));
    EXPECT_FALSE(GUI::IsSnappingToCurve(false, m_cEnvironment));
    // The cursor is 30 pixels from the line at y = 100, within the distance of 60, so the pick
    // moves to y = 100 while the cursor keeps 130.
    Move(50, 130);
    ASSERT_EQ(m_cEnvironment.m_aPicks.size(), 1u);
    ExpectPick(0, 50.0f, 100.0f);
    EXPECT_FLOAT_EQ(m_fY, 130.0f / 600.0f) << "the cursor follows the real position";
    EXPECT_EQ(m_cEnvironment.m_aArguments, (std::vector<float>{0.001f, 0.001f, 100.0f}));
    // 70 pixels away is beyond the distance of 60; the parameter carries over.
    Move(50, 170);
    // The projection runs here too, as it yields the distance, and so the parameter advances from
    // 1.5 to 2.5 although the pick is not snapped.
    ExpectPick(1, 50.0f, 170.0f);
    EXPECT_EQ(m_cEnvironment.m_aStarts, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(m_fParameter, 2.5f);
    // The snap flag off, or no curve to snap to (edited, hidden, curves not shown): no snap.
    m_cState.m_bSnapToCurve = false;
    Move(50, 130);
    m_cState.m_bSnapToCurve = true;
    m_cEnvironment.m_bCurve = false;
    Move(50, 130);
    ExpectPick(2, 50.0f, 130.0f);
    ExpectPick(3, 50.0f, 130.0f);
    // The count stays at 2 because neither of the last two moves projects at all.
    EXPECT_EQ(m_cEnvironment.m_aStarts.size(), 2u);
}

TEST_F(Tracking, SkipRedrawSuppressesExactlyOneRedraw)
{
    m_bSkipRedraw = true;
    Move(1, 1);
    EXPECT_EQ(m_cEnvironment.m_iViewRedraws, 0);
    // The move itself clears the flag, which is why the next one redraws again without help from
    // the test.
    EXPECT_FALSE(m_bSkipRedraw);
    Move(2, 2);
    EXPECT_EQ(m_cEnvironment.m_iViewRedraws, 1);
}
