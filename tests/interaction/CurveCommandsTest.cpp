/*
 * Checks the curve commands in detail against recording doubles of the scene and the interface.
 * Creating or duplicating a curve puts it in the scene, makes it active and gives it to the curve
 * editor, through which mouse events then reach it. Finishing ends the editing and cuts off those
 * events. The curves made stay in the scene double's list, from which the fixture deletes them at
 * the end.
 */
#include "interaction/CurveCommands.h"

#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "support/CurveServices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

struct CurveCommandsTest : testing::Test
{
    ~CurveCommandsTest() override
    {
        // The scene double does not own its curves; the test deletes what the commands made.
        m_cServices.m_cCurves.SetCurveEditor(nullptr);
        // The editor is released before this loop, since it still refers to one of the curves
        // deleted here.
        for (NURBSCurve *pCurve : m_cServices.m_cScene.m_aCurves)
            delete pCurve;
    }

    CurveServices m_cServices;
};

} // namespace

TEST_F(CurveCommandsTest, CreateMakesAnEditedDegreeTwoCurveWithPressure)
{
    NURBSCurve *pCurve = detail::CreateNURBSCurve();
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetDegree(), 2);
    EXPECT_NE(pCurve->m_pPressureCurve, nullptr);
    EXPECT_EQ(m_cServices.m_cScene.m_aCurves, std::vector<NURBSCurve *>{pCurve});
    EXPECT_EQ(m_cServices.m_cScene.ActiveCurve(), pCurve);
    ASSERT_NE(m_cServices.m_cCurves.CurveEditor(), nullptr);
    EXPECT_EQ(m_cServices.m_cCurves.CurveEditor()->Curve(), pCurve);
    ASSERT_EQ(m_cServices.m_cCurves.m_aStores.size(), 1u);
    EXPECT_TRUE(m_cServices.m_cCurves.m_aStores[0].m_bExecute);

    // Clicks reach the editor while the curve is edited, and no longer once it is finished.
    EXPECT_TRUE(detail::ForwardCurveMouse(detail::CurveMouseEvent::Press, 0.1f, 0.1f));
    // The press adds one control point to the new curve, which starts with none.
    EXPECT_EQ(pCurve->m_iCount, 1);
    detail::FinishCurve();
    EXPECT_FALSE(pCurve->m_bEditing);
    EXPECT_FALSE(detail::ForwardCurveMouse(detail::CurveMouseEvent::Press, 0.5f, 0.5f));
    EXPECT_FALSE(detail::ForwardCurveMouse(detail::CurveMouseEvent::Release, 0.5f, 0.5f));
    // The count proves that the refused events also left the curve untouched, not just that they
    // returned false.
    EXPECT_EQ(pCurve->m_iCount, 1);
}

TEST_F(CurveCommandsTest, CloseAndDuplicateTheActiveCurve)
{
    NURBSCurve *pCurve = detail::CreateNURBSCurve();
    for (const Vector &cPoint : {Vector(0, 0, 0), Vector(50, 0, 0), Vector(50, 50, 0)})
        pCurve->AddCP(cPoint, -1);
    // Only x is set, so the copy's offset of 10 shows on both axes: 5 becomes 15 and 0 becomes 10.
    pCurve->m_aPosition[0] = 5.0f;
    // Moving a pressure point away from its initial place tells a copied pressure curve from a
    // newly made one.
    pCurve->m_pPressureCurve->MoveCP(1, Vector(0.33f, 0.5f, 0));
    detail::CloseCurve();
    EXPECT_TRUE(pCurve->m_bClosed);
    // Closing adds two points to the three placed above.
    EXPECT_EQ(pCurve->m_iCount, 5);

    NURBSCurve *pCopy = detail::DuplicateCurve();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, pCurve);
    EXPECT_EQ(m_cServices.m_cScene.CurveCount(), 2);
    EXPECT_EQ(pCopy->m_iCount, 5);
    EXPECT_TRUE(pCopy->m_bClosed);
    EXPECT_EQ(pCopy->m_aPosition[0], 15.0f);
    EXPECT_EQ(pCopy->m_aPosition[1], 10.0f);
    ASSERT_NE(pCopy->m_pPressureCurve, nullptr);
    // A different pointer with an equal point means the pressure curve was duplicated and is not
    // shared with the original.
    EXPECT_NE(pCopy->m_pPressureCurve, pCurve->m_pPressureCurve);
    EXPECT_EQ(pCopy->m_pPressureCurve->m_aCPs[1], Vector(0.33f, 0.5f, 0));
    // The copy is the one being edited now; the original is left alone.
    EXPECT_EQ(m_cServices.m_cCurves.CurveEditor()->Curve(), pCopy);
    EXPECT_EQ(m_cServices.m_cScene.ActiveCurve(), pCopy);
    EXPECT_TRUE(pCopy->m_bEditing);
    EXPECT_FALSE(pCurve->m_bEditing);
    EXPECT_EQ(pCurve->m_aPosition[0], 5.0f);
}

// No curve is created first, so each command has to cope with a missing active curve: the
// duplicate is null, the mouse event is refused and the scene stays empty.
TEST_F(CurveCommandsTest, CommandsWithoutAnActiveCurveDoNothing)
{
    detail::FinishCurve();
    detail::CloseCurve();
    EXPECT_EQ(detail::DuplicateCurve(), nullptr);
    EXPECT_FALSE(detail::ForwardCurveMouse(detail::CurveMouseEvent::Move, 0.5f, 0.5f));
    EXPECT_EQ(m_cServices.m_cScene.CurveCount(), 0);
}
