#include "CurvePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kalvex::CurvePoint;

TEST(CurvePoint, ResetClearsHeightAndCoefficientsOnly)
{
    CurvePoint cPoint(1.0f, 2.0f, 3.0f);
    cPoint.m_fQuadratic = 4.0f;
    cPoint.m_fCubic = 5.0f;
    cPoint.m_fQuartic = 6.0f;
    cPoint.m_iExtra = 7;
    cPoint.Reset();
    EXPECT_EQ(cPoint.m_fPosition, 1.0f);
    EXPECT_EQ(cPoint.m_fHeight, 0.0f);
    EXPECT_EQ(cPoint.m_fLinear, 0.0f);
    EXPECT_EQ(cPoint.m_fQuadratic, 0.0f);
    EXPECT_EQ(cPoint.m_fCubic, 0.0f);
    EXPECT_EQ(cPoint.m_fQuartic, 0.0f);
    EXPECT_EQ(cPoint.m_iExtra, 7);
}

TEST(CurvePoint, ConstructorsStartFromAResetPoint)
{
    const CurvePoint cDefault;
    const CurvePoint cGiven(0.25f, 0.5f, -1.0f);
    for (const CurvePoint *pPoint : {&cDefault, &cGiven})
    {
        EXPECT_EQ(pPoint->m_fQuadratic, 0.0f);
        EXPECT_EQ(pPoint->m_fCubic, 0.0f);
        EXPECT_EQ(pPoint->m_fQuartic, 0.0f);
    }
    EXPECT_EQ(cDefault.m_fPosition, 0.0f);
    EXPECT_EQ(cDefault.m_fHeight, 0.0f);
    EXPECT_EQ(cDefault.m_fLinear, 0.0f);
    EXPECT_EQ(cGiven.m_fPosition, 0.25f);
    EXPECT_EQ(cGiven.m_fHeight, 0.5f);
    EXPECT_EQ(cGiven.m_fLinear, -1.0f);
}

TEST(CurvePoint, CurveEvaluatesTheSegmentPolynomial)
{
    // Segment [0, 2): 1 + t + 2t² + 3t³ + 4t⁴; segment [2, 3]: 5 − t; the last point's own
    // coefficients are never used.
    CurvePoint aPoints[3] = {CurvePoint(0.0f, 1.0f, 1.0f), CurvePoint(2.0f, 5.0f, -1.0f), CurvePoint(3.0f, 9.0f, 9.0f)};
    aPoints[0].m_fQuadratic = 2.0f;
    aPoints[0].m_fCubic = 3.0f;
    aPoints[0].m_fQuartic = 4.0f;
    struct Case
    {
        int iCount;
        float fX;
        float fHeight;
    };
    const Case aCases[] = {
        {3, 0.0f, 1.0f},                         // the first point: t = 0
        {3, 1.0f, 1.0f + 0.5f + 0.5f + 0.375f + 0.25f}, // t = 0.5
        {3, 2.0f, 5.0f},                         // an inner point starts its own segment
        {3, 2.5f, 4.5f},
        {3, 3.0f, 4.0f},                         // the last point ends the last segment, t = 1
        {3, -0.001f, 0.0f},                      // before the first point
        {3, 3.001f, 0.0f},                       // after the last point
        {1, 0.0f, 0.0f},                         // fewer than two points
        {0, 0.0f, 0.0f},
        {2, 2.0f, 11.0f},                        // two points: t = 1 on the first segment
    };
    for (const Case &cCase : aCases)
        EXPECT_FLOAT_EQ(CurvePoint::Evaluate(aPoints, cCase.iCount, cCase.fX), cCase.fHeight)
            << cCase.iCount << " points at " << cCase.fX;
}

TEST(CurvePoint, ASegmentOfZeroLengthAnswersItsFirstHeight)
{
    // Points 1 and 2 share position 1: the segment between them has no length.
    const CurvePoint aPoints[3] = {CurvePoint(0.0f, 1.0f, 1.0f), CurvePoint(1.0f, 4.0f, 2.0f), CurvePoint(1.0f, 9.0f, 0.0f)};
    EXPECT_EQ(CurvePoint::Evaluate(aPoints, 3, 1.0f), 4.0f);
    const CurvePoint aSame[2] = {CurvePoint(2.0f, 3.0f, 5.0f), CurvePoint(2.0f, 7.0f, 0.0f)};
    EXPECT_EQ(CurvePoint::Evaluate(aSame, 2, 2.0f), 3.0f);
}
