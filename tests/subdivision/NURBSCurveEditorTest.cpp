/*
 * Drives a curve editor with simulated mouse events and checks the curve, the selection and the
 * operations recorded for undo. The fixture turns pixels into cursor fractions and passes them to
 * the editor, which changes the curve's points directly. An added or deleted point is recorded at
 * once, a drag only on release. The editor, the curve's editing flag and selection, and the
 * scene's active curve have to stay in step, so the later tests also end editors and curves in
 * different orders.
 */
#include "NURBSCurveEditor.h"

#include "NURBSCurve.h"
#include "interaction/CurveCommands.h"
#include "support/CurveServices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The view is 1000 pixels wide and high: a cursor fraction f is pixel 1000 f, and with the
// curve's default placement the pixel is the plane point.
float Fraction(float fPixel)
{
    // Pixel 127 of the 1000 becomes the fraction 0.127.
    return fPixel / float(CurveServices::s_iViewSize);
}

// Positions that came from a cursor pass through the inverse placement: equal up to rounding.
void ExpectAt(const Vector &cActual, const Vector &cExpected)
{
    // The length of the difference covers all three coordinates in one check. Positions restored
    // by an undo are compared exactly elsewhere, because the old values come back without a new
    // conversion.
    EXPECT_NEAR((cActual - cExpected).Length(), 0.0f, 1e-3f) << cActual.x << ", " << cActual.y << ", " << cActual.z;
}

struct EditorTest : testing::Test
{
    CurveServices m_cServices;
    NURBSCurve m_cCurve{2, false};

    void Click(float x, float y) { m_pEditor->OnMouseClick(Fraction(x), Fraction(y)); }
    void Move(float x, float y) { m_pEditor->OnMouseMove(Fraction(x), Fraction(y)); }
    void Release(float x, float y) { m_pEditor->OnMouseRelease(Fraction(x), Fraction(y)); }
    // The number of operations recorded so far; an undo does not need to be run to see whether an
    // action was stored.
    size_t Stores() const { return m_cServices.m_cCurves.m_aStores.size(); }

    // Declared last, so the editor is made after the services and the curve it attaches to, and
    // destroyed before them.
    std::unique_ptr<NURBSCurveEditor> m_pEditor = std::make_unique<NURBSCurveEditor>(&m_cCurve);
};

} // namespace

TEST_F(EditorTest, AttachesToTheCurveAndLetsGo)
{
    EXPECT_TRUE(m_cCurve.m_bEditing);
    EXPECT_EQ(m_cServices.m_cScene.ActiveCurve(), &m_cCurve);
    m_cCurve.AddCP(Vector(1, 1, 0), -1);
    // Set by hand so that the check for -1 shows the editor's destructor clearing the selection.
    m_cCurve.m_iSelected = 0;
    m_pEditor.reset();
    EXPECT_FALSE(m_cCurve.m_bEditing);
    EXPECT_EQ(m_cCurve.m_iSelected, -1);
    EXPECT_EQ(m_cServices.m_cScene.ActiveCurve(), nullptr);
}

TEST_F(EditorTest, AClickInEmptySpaceAppendsAPointAndAClickOnItSelects)
{
    m_cCurve.AddCP(Vector(100, 100, 0), -1);
    Click(100, 127); // 27 units away: outside the pick radius of 20 + 6
    ASSERT_EQ(m_cCurve.m_iCount, 2);
    ExpectAt(m_cCurve.m_aCPs[1], Vector(100, 127, 0));
    // Moves the point on the curve itself, past the editor, so no second operation is recorded and
    // the selection stays.
    m_cCurve.MoveCP(1, Vector(100, 160, 0));
    EXPECT_EQ(m_cCurve.m_iSelected, 1);
    ASSERT_EQ(Stores(), 1u);
    const RecordingInterface::StoreCall &cCall = m_cServices.m_cCurves.m_aStores[0];
    EXPECT_TRUE(cCall.m_bClearOther);
    EXPECT_TRUE(cCall.m_bExecute);
    ASSERT_EQ(m_cServices.m_cCurves.m_aCurveOperations.size(), 1u);
    // Executed, the add became the removal of the new last point.
    EXPECT_EQ(m_cServices.m_cCurves.m_aCurveOperations[0]->m_iKind, Operations::CurveOperation::RemovePoint);
    EXPECT_EQ(m_cServices.m_cCurves.m_aCurveOperations[0]->m_iIndex, 1);

    m_cCurve.m_iSelected = -1;
    // About 2.8 units from point 1, now at (100, 160): the click selects it, adds no point and
    // records nothing.
    Click(102, 158);
    EXPECT_EQ(m_cCurve.m_iCount, 2);
    EXPECT_EQ(m_cCurve.m_iSelected, 1);
    EXPECT_EQ(Stores(), 1u);

    // Undoing the add removes the point again.
    EXPECT_TRUE(m_cServices.m_cCurves.Undo());
    EXPECT_EQ(m_cCurve.m_iCount, 1);
}

TEST_F(EditorTest, DraggingATwinOfAClosedCurveMovesBothAndUndoRestoresThem)
{
    for (const Vector &cPoint : {Vector(100, 100, 0), Vector(300, 100, 0), Vector(200, 300, 0)})
        m_cCurve.AddCP(cPoint, -1);
    // Closing takes the curve from three points to five, and point 3 coincides with point 0.
    // Moving just one of them would open the curve.
    m_cCurve.Close();
    ASSERT_EQ(m_cCurve.m_iCount, 5);

    // The cursor grabs the point at an offset of (1, -1), which is kept during the drag. Moving to
    // (151, 149) thus puts the point at (150, 150), and releasing at (161, 149) puts it at (160,
    // 150).
    Click(101, 99);
    EXPECT_EQ(m_cCurve.m_iSelected, 3); // n − 2: the later of the two coinciding points
    Move(151, 149);
    ExpectAt(m_cCurve.m_aCPs[0], Vector(150, 150, 0));
    ExpectAt(m_cCurve.m_aCPs[3], Vector(150, 150, 0));
    EXPECT_EQ(Stores(), 0u);

    Release(161, 149);
    ASSERT_EQ(Stores(), 1u);
    ExpectAt(m_cCurve.m_aCPs[0], Vector(160, 150, 0));
    ExpectAt(m_cCurve.m_aCPs[3], Vector(160, 150, 0));
    EXPECT_TRUE(m_cCurve.m_bClosed);

    EXPECT_TRUE(m_cServices.m_cCurves.Undo());
    EXPECT_EQ(m_cCurve.m_aCPs[0], Vector(100, 100, 0));
    EXPECT_EQ(m_cCurve.m_aCPs[3], Vector(100, 100, 0));
}

TEST_F(EditorTest, ReleasesWithoutMovementOrAfterAReleaseRecordNothing)
{
    m_cCurve.AddCP(Vector(100, 100, 0), -1);
    Click(100, 100);
    Release(100, 100);
    EXPECT_EQ(Stores(), 0u);

    // The release without movement recorded nothing, and the point is still selected, so this move
    // drags it and the next release records the move. A further release, even at another place,
    // adds no operation.
    Move(120, 100);
    Release(120, 100);
    EXPECT_EQ(Stores(), 1u);
    Release(140, 100);
    EXPECT_EQ(Stores(), 1u);
}

TEST_F(EditorTest, APointPickedAtThePlaneOriginStillRecordsItsMove)
{
    m_cCurve.AddCP(Vector(0, 0, 0), -1);
    // The point's start position is all zeros, which must not be mistaken for having no start. The
    // offset of (1, 1) makes the release at (41, 1) end at (40, 0).
    Click(1, 1);
    Move(40, 0);
    Release(41, 1);
    ASSERT_EQ(Stores(), 1u);
    ExpectAt(m_cCurve.m_aCPs[0], Vector(40, 0, 0));
    m_cServices.m_cCurves.Undo();
    EXPECT_EQ(m_cCurve.m_aCPs[0], Vector(0, 0, 0));
}

TEST_F(EditorTest, DeletingPoints)
{
    for (const Vector &cPoint : {Vector(100, 100, 0), Vector(300, 100, 0), Vector(500, 100, 0)})
        m_cCurve.AddCP(cPoint, -1);
    // Nothing is selected yet, so there is no point to delete and nothing to record.
    m_pEditor->OnDelete();
    EXPECT_EQ(Stores(), 0u);
    EXPECT_EQ(m_cCurve.m_iCount, 3);

    Click(500, 100);
    ASSERT_EQ(m_cCurve.m_iSelected, 2);
    m_pEditor->OnDelete();
    EXPECT_EQ(Stores(), 1u);
    EXPECT_EQ(m_cCurve.m_iCount, 2);
    // Deleting the last point, index 2, moves the selection to the new last point instead of
    // leaving it past the end.
    EXPECT_EQ(m_cCurve.m_iSelected, 1);

    // Undo puts the point back at its place.
    m_cServices.m_cCurves.Undo();
    EXPECT_EQ(m_cCurve.m_iCount, 3);
    EXPECT_EQ(m_cCurve.m_aCPs[2], Vector(500, 100, 0));
}

TEST_F(EditorTest, ASelectionLeftBehindByAnUndoIsIgnored)
{
    m_cCurve.AddCP(Vector(100, 100, 0), -1);
    Click(600, 600);
    ASSERT_EQ(m_cCurve.m_iSelected, 1);
    // Undo of the add by other means than the operation: the selection points past the end.
    m_cCurve.RemoveCP(1);
    // Index 1 is still selected while one point is left. Deleting, moving and releasing each have
    // to compare the selection with the count, and the single store is the one from the add.
    m_pEditor->OnDelete();
    Move(700, 700);
    Release(710, 700);
    EXPECT_EQ(Stores(), 1u);
    EXPECT_EQ(m_cCurve.m_iCount, 1);
    EXPECT_EQ(m_cCurve.m_aCPs[0], Vector(100, 100, 0));
}

TEST_F(EditorTest, PickRadiusScalesWithTheCurvePlane)
{
    // At scale 2 about the view centre, 26 units of the plane are 52 pixels of the screen.
    m_cCurve.m_fScale = 2.0f;
    m_cCurve.AddCP(Vector(500, 500, 0), -1);
    // 51 pixels are 25.5 units at scale 2, just inside the radius of 26, so the point is selected.
    Click(551, 500);
    EXPECT_EQ(m_cCurve.m_iSelected, 0);
    EXPECT_EQ(m_cCurve.m_iCount, 1);
    m_cCurve.m_iSelected = -1;
    // 53 pixels are 26.5 units, just outside, so a point is added at 500 + 26.5 = 526.5.
    Click(553, 500);
    EXPECT_EQ(m_cCurve.m_iCount, 2);
    EXPECT_NEAR(m_cCurve.m_aCPs[1].x, 526.5f, 1e-3f);
}

TEST_F(EditorTest, AfterFinishingTheViewNoLongerForwardsClicks)
{
    // The fixture gives up its pointer, so the editor is not deleted a second time when the
    // fixture ends.
    m_cServices.m_cCurves.SetCurveEditor(m_pEditor.release());
    EXPECT_TRUE(detail::ForwardCurveMouse(detail::CurveMouseEvent::Press, Fraction(50), Fraction(50)));
    EXPECT_EQ(m_cCurve.m_iCount, 1);
    // Finishing clears the editing flag but keeps the editor object, which is why it can still be
    // called below.
    detail::FinishCurve();
    EXPECT_FALSE(m_cCurve.m_bEditing);
    EXPECT_FALSE(detail::ForwardCurveMouse(detail::CurveMouseEvent::Press, Fraction(300), Fraction(300)));
    EXPECT_EQ(m_cCurve.m_iCount, 1);
    // The editor itself does nothing while the flag is clear.
    m_cServices.m_cCurves.CurveEditor()->OnMouseClick(Fraction(300), Fraction(300));
    EXPECT_EQ(m_cCurve.m_iCount, 1);
}

TEST(NURBSCurveEditor, DestroyingTheCurveDetachesItsEditors)
{
    CurveServices cServices;
    auto pCurve = std::make_unique<NURBSCurve>(2, false);
    NURBSCurveEditor *pCurrent = NURBSCurveEditor::MakeCurrent(pCurve.get());
    NURBSCurveEditor cOwn(pCurve.get());
    // The copy is attached to the curve in its own right, so the curve has three editors to detach
    // when it is destroyed.
    NURBSCurveEditor cCopy(cOwn);
    pCurve.reset();
    EXPECT_EQ(pCurrent->Curve(), nullptr);
    EXPECT_EQ(cOwn.Curve(), nullptr);
    EXPECT_EQ(cCopy.Curve(), nullptr);
    EXPECT_EQ(cServices.m_cScene.ActiveCurve(), nullptr);
    // With no curve each call has to return without using the pointer. The release at 0.6 would
    // count as a movement if a drag could have started.
    cOwn.OnMouseClick(0.5f, 0.5f);
    cOwn.OnMouseMove(0.5f, 0.5f);
    cOwn.OnMouseRelease(0.6f, 0.5f);
    cOwn.OnDelete();
    cOwn.Refresh();
    EXPECT_TRUE(cServices.m_cCurves.m_aStores.empty());
}

TEST(NURBSCurveEditor, ReplacingTheEditorOfTheSameCurveKeepsItEdited)
{
    CurveServices cServices;
    NURBSCurve cCurve(2, false);
    NURBSCurveEditor::MakeCurrent(&cCurve);
    // The first editor is replaced while the second already edits the same curve, so its departure
    // must not clear the flag or the scene's active curve.
    NURBSCurveEditor::MakeCurrent(&cCurve);
    EXPECT_TRUE(cCurve.m_bEditing);
    EXPECT_EQ(cServices.m_cScene.ActiveCurve(), &cCurve);
    // A second editor of the curve going away leaves it to the current one.
    {
        NURBSCurveEditor cOther(&cCurve);
    }
    EXPECT_TRUE(cCurve.m_bEditing);
    // Now the current editor itself goes, and with it the editing state.
    cServices.m_cCurves.SetCurveEditor(nullptr);
    EXPECT_FALSE(cCurve.m_bEditing);
}
