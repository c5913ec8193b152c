/*
 * Runs curve edit records against a recording scene and interface, and checks that executing a
 * record turns it into its opposite, so one record serves both undo and redo. The first group
 * calls ExecuteAndInvert directly on a curve held by the fixture, while the buffer test uses a
 * heap curve because stored records take ownership of it. The later groups run a stroke along a
 * curve, which places dabs and has no opposite. They swap in a scripted or a real options dialog
 * and compare the picks, pressures, stroke ends and script lines that come out.
 */
#include "brush/Operations/CurveOperation.h"

#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "PickerLS.h"
#include "brush/Operations/OperationFactory.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/MemoryStream.h"
#include "objectmodel/OperationBuffer.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/DrawOnCurveOptions.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "objectmodel/DialogServices.h"
#include "support/CurveServices.h"

#include <QtCore/QTextStream>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;
using Operations::CurveOperation;

namespace {

// The curve is a member and not a heap object, so tests on this fixture execute their records
// directly and leave the undo buffers alone: a stored removal would delete the curve.
struct CurveOperationTest : testing::Test
{
    // Declared before the curve, so the services exist before it is built and are destroyed after
    // it.
    CurveServices m_cServices;
    NURBSCurve m_cCurve{2, false};

    CurveOperationTest()
    {
        for (const Vector &cPoint : {Vector(0, 0, 0), Vector(10, 0, 0), Vector(10, 10, 0)})
            m_cCurve.AddCP(cPoint, -1);
    }
};

} // namespace

TEST_F(CurveOperationTest, RemoveAndAddTheCurveAlternate)
{
    m_cServices.m_cScene.AddCurve(&m_cCurve, nullptr);
    CurveOperation cOperation(&m_cCurve, CurveOperation::RemoveCurve);
    // No second record is needed for the way back. After a run the kind is switched, and running
    // the same object again undoes the step.
    EXPECT_TRUE(cOperation.ExecuteAndInvert());
    EXPECT_EQ(m_cServices.m_cScene.CurveCount(), 0);
    EXPECT_EQ(cOperation.m_iKind, CurveOperation::AddCurve);

    EXPECT_TRUE(cOperation.ExecuteAndInvert());
    EXPECT_EQ(m_cServices.m_cScene.Curve(0), &m_cCurve);
    EXPECT_EQ(cOperation.m_iKind, CurveOperation::RemoveCurve);
    // Adding gives the curve a new current editor and shows its properties.
    ASSERT_NE(m_cServices.m_cCurves.CurveEditor(), nullptr);
    EXPECT_EQ(m_cServices.m_cCurves.CurveEditor()->Curve(), &m_cCurve);
    EXPECT_TRUE(m_cCurve.m_bEditing);
    EXPECT_EQ(m_cServices.m_cScene.ActiveCurve(), &m_cCurve);
    // One entry after two executions: adding the curve shows its properties, removing it does not.
    EXPECT_EQ(m_cServices.m_cCurves.m_aShownProperties, std::vector<Node *>{&m_cCurve});
    // Every execution redraws the view.
    EXPECT_EQ(m_cServices.m_cScene.m_aRedrawModes.size(), 2u);
}

TEST_F(CurveOperationTest, AddAndRemovePointAlternate)
{
    struct Case
    {
        // The index put into the record, and the index at which the point must end up.
        int m_iIndex;
        int m_iAddedAt;
    };
    // −1 appends; an index inside the curve inserts there.
    for (const Case &cCase : {Case{-1, 3}, Case{1, 1}})
    {
        SCOPED_TRACE(cCase.m_iIndex);
        // For −1 on three points the new point lands at 3, and the record then holds 3 in place of
        // −1. Without that resolved index the inverted record could not tell which point to
        // remove.
        CurveOperation cOperation(&m_cCurve, CurveOperation::AddPoint);
        cOperation.m_iIndex = cCase.m_iIndex;
        cOperation.m_cPosition = Vector(5, 5, 5);
        EXPECT_TRUE(cOperation.ExecuteAndInvert());
        ASSERT_EQ(m_cCurve.m_iCount, 4);
        EXPECT_EQ(m_cCurve.m_aCPs[uint32_t(cCase.m_iAddedAt)], Vector(5, 5, 5));
        EXPECT_EQ(m_cCurve.m_iSelected, 3);
        EXPECT_EQ(cOperation.m_iKind, CurveOperation::RemovePoint);
        EXPECT_EQ(cOperation.m_iIndex, cCase.m_iAddedAt);

        EXPECT_TRUE(cOperation.ExecuteAndInvert());
        ASSERT_EQ(m_cCurve.m_iCount, 3);
        // In the insert case the old point 1 had moved to 2, so this shows that removal closes the
        // gap.
        EXPECT_EQ(m_cCurve.m_aCPs[1], Vector(10, 0, 0));
        EXPECT_EQ(cOperation.m_iKind, CurveOperation::AddPoint);
        // Removal copies the point's position into the record, which is what lets the next run add
        // it again.
        EXPECT_EQ(cOperation.m_cPosition, Vector(5, 5, 5));
        // The point now at the index is selected, or the previous one after the last.
        EXPECT_EQ(m_cCurve.m_iSelected, cCase.m_iAddedAt < 3 ? cCase.m_iAddedAt : 2);
    }

    // Removing the only point leaves no selection; an index the curve lacks changes nothing.
    NURBSCurve cSingle(1, false);
    cSingle.AddCP(Vector(1, 1, 1), -1);
    CurveOperation cRemove(&cSingle, CurveOperation::RemovePoint);
    cRemove.m_iIndex = 0;
    EXPECT_TRUE(cRemove.ExecuteAndInvert());
    EXPECT_EQ(cSingle.m_iSelected, -1);
    // The curve is empty by now, so index 0 is out of range. False tells the caller that nothing
    // was done.
    CurveOperation cStale(&cSingle, CurveOperation::RemovePoint);
    cStale.m_iIndex = 0;
    EXPECT_FALSE(cStale.ExecuteAndInvert());
}

TEST_F(CurveOperationTest, MovingBackAndForthWithTheClosedCurveTwin)
{
    // Closing a curve of degree 2 repeats its first two points at the end, so three points become
    // five. Point i has its copy at i + 3, hence 1 and 4 below. Moving one without the other would
    // tear the loop open.
    m_cCurve.Close();
    ASSERT_EQ(m_cCurve.m_iCount, 5);
    CurveOperation cMove(&m_cCurve, CurveOperation::MovePoint);
    cMove.m_iIndex = 1;
    cMove.m_cPosition = Vector(20, 20, 0);
    EXPECT_TRUE(cMove.ExecuteAndInvert());
    EXPECT_EQ(m_cCurve.m_aCPs[1], Vector(20, 20, 0));
    EXPECT_EQ(m_cCurve.m_aCPs[4], Vector(20, 20, 0));
    // The record and the curve swap positions: the record now holds where the point was, so a
    // second run moves it back.
    EXPECT_EQ(cMove.m_cPosition, Vector(10, 0, 0));
    EXPECT_TRUE(cMove.ExecuteAndInvert());
    EXPECT_EQ(m_cCurve.m_aCPs[1], Vector(10, 0, 0));
    EXPECT_EQ(m_cCurve.m_aCPs[4], Vector(10, 0, 0));
    EXPECT_TRUE(m_cCurve.m_bClosed);

    // Past the five points of the closed curve, so the move is refused.
    cMove.m_iIndex = 7;
    EXPECT_FALSE(cMove.ExecuteAndInvert());
    CurveOperation cStroke(&m_cCurve, CurveOperation::StrokeAlongCurve);
    EXPECT_FALSE(cStroke.ExecuteAndInvert());
}

TEST_F(CurveOperationTest, ARecordWithoutCurveDoesNothing)
{
    CurveOperation cEmpty(nullptr, CurveOperation::RemoveCurve);
    // True here does not mean that something changed: the kind is not inverted and the view is not
    // redrawn.
    EXPECT_TRUE(cEmpty.ExecuteAndInvert());
    EXPECT_EQ(cEmpty.m_iKind, CurveOperation::RemoveCurve);
    EXPECT_TRUE(m_cServices.m_cScene.m_aRedrawModes.empty());
}

// Covers the lowest index that has a copy; index 1, the highest one for degree 2, is covered by
// the earlier move test.
TEST_F(CurveOperationTest, MovingTheFirstPointOfAClosedCurveMovesItsWrappedCopy)
{
    m_cCurve.Close();
    ASSERT_EQ(m_cCurve.m_iCount, 5);
    CurveOperation cMove(&m_cCurve, CurveOperation::MovePoint);
    cMove.m_iIndex = 0;
    cMove.m_cPosition = Vector(-5, -5, 0);
    EXPECT_TRUE(cMove.ExecuteAndInvert());
    // Count 5 − degree 2: index 0 has its copy at 3.
    EXPECT_EQ(m_cCurve.m_aCPs[0], Vector(-5, -5, 0));
    EXPECT_EQ(m_cCurve.m_aCPs[3], Vector(-5, -5, 0));
}

TEST_F(CurveOperationTest, RecordsAreLaidOutByKind)
{
    // The record writes its curve as an index into the scene, so the curve has to be in the scene
    // before anything is serialized.
    m_cServices.m_cScene.AddCurve(&m_cCurve, nullptr);
    CurveOperation cMove(&m_cCurve, CurveOperation::MovePoint);
    cMove.m_iIndex = 2;
    cMove.m_cPosition = Vector(1.0f, 2.0f, 3.0f);
    detail::MemoryStream cMoveBytes;
    cMove.Serialize(cMoveBytes);
    // [kind 6][index 2][1.0f 2.0f 3.0f][curve 0]
    const char aMove[] = "\x06\0\0\0\x02\0\0\0\0\0\x80\x3f\0\0\0\x40\0\0\x40\x40\0\0\0\0";
    // The length is passed explicitly because the bytes contain zeros; less one drops the
    // literal's own terminator, leaving 4 + 4 + 12 + 4 = 24 bytes.
    EXPECT_EQ(cMoveBytes.Bytes(), QByteArray(aMove, sizeof(aMove) - 1));

    CurveOperation cStroke(&m_cCurve, CurveOperation::StrokeAlongCurve);
    detail::MemoryStream cStrokeBytes;
    cStroke.Serialize(cStrokeBytes);
    // A stroke record writes its kind and nothing else: no index, position or curve.
    EXPECT_EQ(cStrokeBytes.Bytes(), QByteArray("\x05\0\0\0", 4));

    // A point record read into a record without curve takes the scene's curve of the index.
    cMoveBytes.Reopen(false);
    // Starts with another kind on purpose, to show that the kind comes from the stream and decides
    // which fields follow.
    CurveOperation cRead(nullptr, CurveOperation::StrokeAlongCurve);
    cRead.Serialize(cMoveBytes);
    EXPECT_EQ(cRead.m_iKind, CurveOperation::MovePoint);
    EXPECT_EQ(cRead.m_iIndex, 2);
    EXPECT_EQ(cRead.m_cPosition, Vector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(cRead.m_pCurve, &m_cCurve);
    m_cServices.m_cScene.RemoveCurve(&m_cCurve);
}

TEST(CurveOperation, DeletedCurveComesBackThroughUndoAndGoesAgainOnRedo)
{
    CurveServices cServices;
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    // On the heap, because the stored record will own and delete it.
    auto *pCurve = new NURBSCurve(2, true);
    for (const Vector &cPoint : {Vector(0, 0, 0), Vector(10, 0, 0), Vector(10, 10, 0)})
        pCurve->AddCP(cPoint, -1);
    cServices.m_cScene.AddCurve(pCurve, nullptr);
    {
        // Deleting: the stored record owns the curve from now on and deletes it with itself.
        CurveOperation cDelete(pCurve, CurveOperation::RemoveCurve);
        // StoreOperation executes the record as well as storing it; nothing else here takes the
        // curve out of the scene.
        ASSERT_TRUE(cServices.m_cCurves.StoreOperation(&cDelete, true, false, true));
    }
    EXPECT_EQ(cServices.m_cScene.CurveCount(), 0);
    EXPECT_EQ(cServices.m_cCurves.CurveEditor(), nullptr);
    cServices.m_cCurves.m_aCurveOperations.clear();

    // Pop hands its record to the caller, so it goes straight into a unique_ptr. The cast gives
    // null for a record of another type, which the assertions after each call catch.
    const auto fPop = [](OperationBuffer &cBuffer) {
        bool bJoined = false;
        return std::unique_ptr<CurveOperation>(dynamic_cast<CurveOperation *>(cBuffer.Pop(bJoined)));
    };
    auto pUndo = fPop((*cServices.m_cCurves.UndoBuffer()));
    ASSERT_NE(pUndo, nullptr);
    ASSERT_NE(pUndo->m_pCurve, nullptr);
    // The record was inverted when it was stored, so the popped one adds the curve.
    EXPECT_TRUE(pUndo->ExecuteAndInvert());
    ASSERT_EQ(cServices.m_cScene.CurveCount(), 1);
    // Taken from the scene and not assumed to be pCurve; the checks that follow look at the
    // content that must survive the round trip.
    NURBSCurve *pBack = cServices.m_cScene.Curve(0);
    EXPECT_EQ(pBack->m_iCount, 3);
    EXPECT_EQ(pBack->m_aCPs[2], Vector(10, 10, 0));
    EXPECT_NE(pBack->m_pPressureCurve, nullptr);
    EXPECT_EQ(pBack->GetDegree(), 2);
    ASSERT_TRUE((*cServices.m_cCurves.RedoBuffer()).Store(pUndo.get(), false));
    // After the undo the scene has the curve and the record only refers to it, so destroying the
    // record must leave the curve alive.
    pUndo.reset();
    EXPECT_EQ(cServices.m_cScene.Curve(0), pBack);

    auto pRedo = fPop((*cServices.m_cCurves.RedoBuffer()));
    ASSERT_NE(pRedo, nullptr);
    EXPECT_EQ(pRedo->m_pCurve, pBack);
    EXPECT_TRUE(pRedo->ExecuteAndInvert());
    EXPECT_EQ(cServices.m_cScene.CurveCount(), 0);
    EXPECT_EQ(pRedo->m_iKind, CurveOperation::AddCurve);
    // Stored again, the record owns the curve once more.
    ASSERT_TRUE((*cServices.m_cCurves.UndoBuffer()).Store(pRedo.get(), false));
}

namespace {

/// Answers the stroke options as the test sets them.
class OptionsDialogs : public RecordingDialogs
{
public:
    // Notes the incoming count before overwriting it. The answers are written even when the dialog
    // is refused, so a cancelled run also shows whether the caller ignores them.
    bool DrawOnCurveOptions(int &ioCount, bool &ioChordSpacing) override
    {
        m_aAskedCounts.push_back(ioCount);
        ioCount = m_iCount;
        ioChordSpacing = m_bChordSpacing;
        return m_bAccept;
    }
    int m_iCount = 3;
    bool m_bChordSpacing = true;
    bool m_bAccept = true;
    std::vector<int> m_aAskedCounts;
};

/// Records the dabs of a stroke along a curve.
class DabInterface : public CurveInterface
{
public:
    void PickInView(double fX, double fY, PickerLS &) override { m_aPicks.emplace_back(float(fX), float(fY), 0.0f); }
    void SetPenPressure(float fPressure) override { m_aPressures.push_back(fPressure); }
    // A first dab sent with a modifier is stored as false, so a single true at the front checks
    // both the flag and the modifier.
    void StrokeInput(PickerLS &, bool bFirst, int iModifier) override { m_aFirstFlags.push_back(bFirst && iModifier == 0); }
    void EndStroke(bool bCancel) override { m_aEnds.push_back(bCancel); }

    std::vector<Vector> m_aPicks;
    std::vector<float> m_aPressures;
    std::vector<bool> m_aFirstFlags;
    std::vector<bool> m_aEnds;
};

// Redirects dialogs, interface and script recording for one test. Installing returns the previous
// object, which has to be put back because these settings outlive the fixture.
struct StrokeAlongCurveTest : CurveOperationTest
{
    StrokeAlongCurveTest()
    {
        m_pPreviousDialogs = detail::DialogServices::Install(&m_cDialogs);
        m_pPreviousInterface = detail::InterfaceServices::Install(&m_cDabs);
        // The stream buffers its output, so tests flush it before they read m_sScript.
        m_cScript.setString(&m_sScript);
        detail::SetScriptStream(&m_cScript);
        detail::SetCommandRecording(true);
        m_pCurve = std::make_unique<NURBSCurve>(2, true);
        // All points share one y, so the tests can hold y to a tight tolerance and leave the slack
        // to x.
        for (const Vector &cPoint : {Vector(100, 100, 0), Vector(300, 100, 0), Vector(500, 100, 0)})
            m_pCurve->AddCP(cPoint, -1);
    }
    ~StrokeAlongCurveTest() override
    {
        // Recording stops and the stream is detached before m_cScript is destroyed, so no later
        // command can write to a dead stream.
        detail::SetCommandRecording(false);
        detail::SetScriptStream(nullptr);
        detail::InterfaceServices::Install(m_pPreviousInterface);
        detail::DialogServices::Install(m_pPreviousDialogs);
    }

    OptionsDialogs m_cDialogs;
    DabInterface m_cDabs;
    QString m_sScript;
    QTextStream m_cScript;
    std::unique_ptr<NURBSCurve> m_pCurve;
    detail::DialogServices *m_pPreviousDialogs;
    detail::InterfaceServices *m_pPreviousInterface;
};

} // namespace

TEST_F(StrokeAlongCurveTest, PlacesTheDabsTheOptionsAskFor)
{
    struct Case
    {
        int m_iCount;
        size_t m_iDabs;
    };
    // Fewer than three dabs still give two intervals, both ends included.
    for (const Case &c : {Case{1, 3}, Case{2, 3}, Case{3, 3}, Case{5, 5}})
    {
        SCOPED_TRACE(c.m_iCount);
        // The recorders belong to the fixture and would otherwise carry dabs over from the
        // previous case.
        m_cDabs.m_aPicks.clear();
        m_cDabs.m_aPressures.clear();
        m_cDabs.m_aFirstFlags.clear();
        m_cDabs.m_aEnds.clear();
        m_sScript.clear();
        m_cDialogs.m_iCount = c.m_iCount;
        CurveOperation cStroke(m_pCurve.get(), CurveOperation::StrokeAlongCurve);
        EXPECT_TRUE(cStroke.ExecuteAndInvert());
        // A stroke has no inverse, so its kind stays as it is.
        EXPECT_EQ(cStroke.m_iKind, CurveOperation::StrokeAlongCurve);
        ASSERT_EQ(m_cDabs.m_aPicks.size(), c.m_iDabs);
        EXPECT_EQ(m_cDabs.m_aFirstFlags.front(), true);
        EXPECT_EQ(std::count(m_cDabs.m_aFirstFlags.begin(), m_cDabs.m_aFirstFlags.end(), true), 1);
        EXPECT_EQ(m_cDabs.m_aEnds, std::vector<bool>{false});
        // The ends of the curve under the curve's placement, and the pressure profile rising
        // from 0 at the ends to 1 in the middle.
        const Matrix cPlacement = m_pCurve->GetMatrix();
        const Vector cStart = cPlacement.Transform((*m_pCurve)(0.0f), 1.0f);
        const Vector cEnd = cPlacement.Transform((*m_pCurve)(m_pCurve->GetMaxParam()), 1.0f);
        // (Chord positions are those of the chord table, whose chords are under 2 units.)
        EXPECT_NEAR(m_cDabs.m_aPicks.front().x, cStart.x, 2.0f);
        EXPECT_NEAR(m_cDabs.m_aPicks.front().y, cStart.y, 0.01f);
        EXPECT_NEAR(m_cDabs.m_aPicks.back().x, cEnd.x, 2.0f);
        const NURBSCurve &cProfile = *m_pCurve->m_pPressureCurve;
        EXPECT_NEAR(m_cDabs.m_aPressures.front(), 0.0f, 0.02f);
        // The dab counts are odd, so half the count is the middle dab: 3 / 2 = 1 and 5 / 2 = 2.
        EXPECT_NEAR(m_cDabs.m_aPressures[c.m_iDabs / 2], cProfile(cProfile.GetMaxParam() / 2.0f).y, 0.02f);
        EXPECT_NEAR(m_cDabs.m_aPressures.back(), 0.0f, 0.02f);
        m_cScript.flush();
        // The script keeps the answer less one, before it is raised to two intervals: a count of 1
        // is written as 0, yet places three dabs. The final 1 is the chord spacing.
        EXPECT_EQ(m_sScript, QStringLiteral("drawoncurve %1 1\n").arg(c.m_iCount - 1));
    }
    // The dialog opens with the record's intervals as a dab count.
    EXPECT_EQ(m_cDialogs.m_aAskedCounts.front(), 13);
}

TEST_F(StrokeAlongCurveTest, CancelledOptionsAndBenchmarkRuns)
{
    m_cDialogs.m_bAccept = false;
    CurveOperation cStroke(m_pCurve.get(), CurveOperation::StrokeAlongCurve);
    EXPECT_FALSE(cStroke.ExecuteAndInvert());
    EXPECT_TRUE(m_cDabs.m_aPicks.empty());
    EXPECT_TRUE(m_cDabs.m_aEnds.empty());
    // Storing executes the record again; the dialog is cancelled again, so the store is refused.
    EXPECT_FALSE(m_cServices.m_cCurves.StoreOperation(&cStroke, true, false, true));
    m_cScript.flush();
    EXPECT_TRUE(m_sScript.isEmpty());

    // Benchmark runs ask nothing and take the record's 12 intervals as they are.
    m_cDialogs.m_aAskedCounts.clear();
    m_cServices.m_cApplication.SetModeOn(detail::RunMode::Benchmark, true);
    cStroke.m_bChordSpacing = true;
    EXPECT_TRUE(cStroke.ExecuteAndInvert());
    EXPECT_TRUE(m_cDialogs.m_aAskedCounts.empty());
    // Twelve intervals have 13 ends. The cancelled dialog had answered 3, so this also shows that
    // a refused answer never reaches the record.
    EXPECT_EQ(m_cDabs.m_aPicks.size(), 13u);
    m_cScript.flush();
    EXPECT_TRUE(m_sScript.isEmpty());
}

TEST_F(StrokeAlongCurveTest, ParameterSpacingStartsAtTheDegreeOnAClosedCurve)
{
    const std::vector<float> aOpen = CurveOperation::DabParameters(*m_pCurve, 4, false);
    ASSERT_EQ(aOpen.size(), 5u);
    EXPECT_EQ(aOpen.front(), 0.0f);
    EXPECT_EQ(aOpen.back(), m_pCurve->GetMaxParam());
    m_pCurve->Close();
    const std::vector<float> aClosed = CurveOperation::DabParameters(*m_pCurve, 4, false);
    // The number of values on a closed curve is not fixed here, only where they start and about
    // where they stop.
    ASSERT_FALSE(aClosed.empty());
    EXPECT_EQ(aClosed.front(), float(m_pCurve->GetDegree()));
    EXPECT_LT(aClosed.back(), m_pCurve->GetMaxParam() - float(m_pCurve->GetDegree()) + m_pCurve->GetMaxParam() / 8.0f);
}

namespace {

/// The stroke with the program's own options dialog, answered in place of a user.
struct DrawOnCurveOptions : StrokeAlongCurveTest
{
    DrawOnCurveOptions() : m_pPreviousRunner(GUI::SetModalDialogRunner({}))
    {
        GuiApplication();
        // Replaces the scripted dialogs the base constructor installed. The return value can be
        // dropped because the base already saved the earlier services and restores them.
        detail::DialogServices::Install(&m_cBuiltIn);
    }
    ~DrawOnCurveOptions() override { GUI::SetModalDialogRunner(m_pPreviousRunner); }

    detail::DialogServices m_cBuiltIn;
    GUI::ModalDialogRunner m_pPreviousRunner;
};

} // namespace

TEST_F(DrawOnCurveOptions, OkRecordsTheDialogsCountLessOneAndItsSpacing)
{
    // As it opens: 12 stamps, parameter spacing; then 5 stamps equally spaced; then cancelled.
    const struct
    {
        const char *m_pCount; ///< typed, when set
        bool m_bTick;
        bool m_bAccept;
        const char *m_pScript;
        size_t m_iDabs;
    } aCases[] = {{nullptr, false, true, "drawoncurve 11 0\n", 12}, {"5", true, true, "drawoncurve 4 1\n", 5},
                  {"7", false, false, "", 0}};
    // The script has the count less one and the dabs match the count: 12 gives 11 and 12 dabs, 5
    // gives 4 and 5 dabs.
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pScript);
        m_sScript.clear();
        m_cDabs.m_aPicks.clear();
        int iRuns = 0;
        // The runner stands in for showing the dialog. It refers to locals of this pass, so it is
        // replaced in the next one and by the destructor after the last.
        GUI::SetModalDialogRunner([&](QDialog &cDialog) {
            ++iRuns;
            auto *pOptions = qobject_cast<GUI::DrawOnCurveOptions *>(&cDialog);
            EXPECT_NE(pOptions, nullptr);
            // Returns before any field is touched, so the 7 of the cancelled case is never typed.
            if (!pOptions || !c.m_bAccept)
                return int(QDialog::Rejected);
            EXPECT_EQ(pOptions->findChild<QLineEdit *>("NumberOfStamps")->text(), "12");
            EXPECT_FALSE(pOptions->findChild<QCheckBox *>("EqualSpacing")->isChecked());
            if (c.m_pCount)
                pOptions->findChild<QLineEdit *>("NumberOfStamps")->setText(QString::fromLatin1(c.m_pCount));
            pOptions->findChild<QCheckBox *>("EqualSpacing")->setChecked(c.m_bTick);
            // Goes through the dialog's own OK handler, so the typed text is read as it would be
            // for a user, and result() reports what the handler decided.
            pOptions->OnOK();
            return pOptions->result();
        });
        CurveOperation cStroke(m_pCurve.get(), CurveOperation::StrokeAlongCurve);
        EXPECT_EQ(cStroke.ExecuteAndInvert(), c.m_bAccept);
        EXPECT_EQ(iRuns, 1);
        m_cScript.flush();
        EXPECT_EQ(m_sScript, QString::fromLatin1(c.m_pScript));
        EXPECT_EQ(m_cDabs.m_aPicks.size(), c.m_iDabs);
    }
}
