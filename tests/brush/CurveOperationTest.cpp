#include "brush/Operations/CurveOperation.h"

#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "support/CurveServices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;
using Operations::CurveOperation;

namespace {

struct CurveOperationTest : testing::Test
{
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
    EXPECT_EQ(m_cServices.m_cCurves.m_aShownProperties, std::vector<Node *>{&m_cCurve});
    // Every execution redraws the view.
    EXPECT_EQ(m_cServices.m_cScene.m_aRedrawModes.size(), 2u);
}

TEST_F(CurveOperationTest, AddAndRemovePointAlternate)
{
    struct Case
    {
        int m_iIndex;
        int m_iAddedAt;
    };
    // −1 appends; an index inside the curve inserts there.
    for (const Case &cCase : {Case{-1, 3}, Case{1, 1}})
    {
        SCOPED_TRACE(cCase.m_iIndex);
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
        EXPECT_EQ(m_cCurve.m_aCPs[1], Vector(10, 0, 0));
        EXPECT_EQ(cOperation.m_iKind, CurveOperation::AddPoint);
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
    CurveOperation cStale(&cSingle, CurveOperation::RemovePoint);
    cStale.m_iIndex = 0;
    EXPECT_FALSE(cStale.ExecuteAndInvert());
}

TEST_F(CurveOperationTest, MovingBackAndForthWithTheClosedCurveTwin)
{
    m_cCurve.Close();
    ASSERT_EQ(m_cCurve.m_iCount, 5);
    CurveOperation cMove(&m_cCurve, CurveOperation::MovePoint);
    cMove.m_iIndex = 1;
    cMove.m_cPosition = Vector(20, 20, 0);
    EXPECT_TRUE(cMove.ExecuteAndInvert());
    EXPECT_EQ(m_cCurve.m_aCPs[1], Vector(20, 20, 0));
    EXPECT_EQ(m_cCurve.m_aCPs[4], Vector(20, 20, 0));
    EXPECT_EQ(cMove.m_cPosition, Vector(10, 0, 0));
    EXPECT_TRUE(cMove.ExecuteAndInvert());
    EXPECT_EQ(m_cCurve.m_aCPs[1], Vector(10, 0, 0));
    EXPECT_EQ(m_cCurve.m_aCPs[4], Vector(10, 0, 0));
    EXPECT_TRUE(m_cCurve.m_bClosed);

    cMove.m_iIndex = 7;
    EXPECT_FALSE(cMove.ExecuteAndInvert());
    CurveOperation cStroke(&m_cCurve, CurveOperation::StrokeAlongCurve);
    EXPECT_FALSE(cStroke.ExecuteAndInvert());
}
