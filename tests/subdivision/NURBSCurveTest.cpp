/*
 * Exercises the curve in memory: its construction, knots, evaluation, editing, arc length,
 * projection, placement, copying and destruction. Most tests build a curve by appending points,
 * which also sets up the knots, and then compare results with values worked out by hand or with a
 * table of reference samples. The knots tie the rest together, since the degree, the point count
 * and the closed state decide them, and they in turn give the parameter range that evaluation,
 * chords and projection work in. Tests that need a scene or dialogs create a service fixture
 * before the curve.
 */
#include "NURBSCurve.h"

#include "NURBSCurveGolden.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

std::vector<float> Knots(const NURBSCurve &cCurve)
{
    return {cCurve.m_aKnots.begin(), cCurve.m_aKnots.end()};
}

// Both ends are included, so Range(0, 7) gives eight values, the knots of a closed degree-2 curve
// made from 3 points.
std::vector<float> Range(int iFirst, int iLast)
{
    std::vector<float> aValues;
    for (int i = iFirst; i <= iLast; ++i)
        aValues.push_back(float(i));
    return aValues;
}

// A curve of the degree through the points, appended in order.
std::unique_ptr<NURBSCurve> CurveOf(int iDegree, const std::vector<Vector> &aPoints)
{
    // Built without a pressure curve, so a test sees only the effects of its own points. The index
    // -1 appends.
    auto pCurve = std::make_unique<NURBSCurve>(iDegree, false);
    for (const Vector &cPoint : aPoints)
        pCurve->AddCP(cPoint, -1);
    return pCurve;
}

// Points on a circle of radius 100 around (200, 200).
std::vector<Vector> CirclePoints(int iCount)
{
    std::vector<Vector> aPoints;
    for (int i = 0; i < iCount; ++i)
    {
        // Dividing by the count and not by count - 1 keeps the last point from repeating the
        // first; with 8 points the step is 45 degrees. Joining the ends is left to Close, which
        // appends its own copies.
        const float a = 2.0f * float(M_PI) * float(i) / float(iCount);
        aPoints.emplace_back(200.0f + 100.0f * std::cos(a), 200.0f + 100.0f * std::sin(a), 0.0f);
    }
    return aPoints;
}

void ExpectNear(const Vector &cActual, const float *pExpected, const char *pWhat)
{
    for (int c = 0; c < 3; ++c)
    {
        // Relative for large values and absolute below 1: an expected 250 allows 0.0025, while an
        // expected 0 still allows 1e-5 rather than nothing.
        const float fTolerance = 1e-5f * std::max(1.0f, std::fabs(pExpected[c]));
        EXPECT_NEAR(cActual[c], pExpected[c], fTolerance) << pWhat << " component " << c;
    }
}

} // namespace

TEST(NURBSCurve, RegistryMakesInitialisedDegreeTwoCurves)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("NURBSCurve"));
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass, NURBSCurve::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("NURBSCurve"));
    EXPECT_EQ(pClass->Parent(0), GroupNode::StaticClass());
    EXPECT_EQ(pClass->FileVersion(), 0);

    // A single instance can be deleted through the Node pointer that the registry returns.
    std::unique_ptr<Node> pOne(pClass->CreateInstances(1));
    auto *pCurve = dynamic_cast<NURBSCurve *>(pOne.get());
    ASSERT_NE(pCurve, nullptr);
    EXPECT_EQ(pCurve->GetDegree(), 2);
    EXPECT_EQ(pCurve->m_pPressureCurve, nullptr);
    EXPECT_EQ(pCurve->RuntimeClass(), NURBSCurve::StaticClass());

    // Several instances come as one array. It is cast to the real class before it is indexed or
    // freed, because stepping through an array or calling delete[] with a base-class pointer is
    // undefined behaviour.
    auto *pThree = dynamic_cast<NURBSCurve *>(pClass->CreateInstances(3));
    ASSERT_NE(pThree, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pThree[i].GetDegree(), 2);
        EXPECT_EQ(pThree[i].m_pPressureCurve, nullptr);
    }
    delete[] pThree;
}

TEST(NURBSCurve, ConstructorDefaultsAndThePressureProfile)
{
    const NURBSCurve cPlain(4, false);
    EXPECT_EQ(cPlain.GetDegree(), 4);
    EXPECT_EQ(cPlain.m_iCount, 0);
    EXPECT_EQ(cPlain.m_iSelected, -1);
    EXPECT_FALSE(cPlain.m_bEditing);
    EXPECT_TRUE(cPlain.m_bVisible);
    EXPECT_FALSE(cPlain.m_bClosed);
    EXPECT_FALSE(cPlain.m_bPrecalculate);
    EXPECT_EQ(cPlain.m_fTotalLength, 0.0f);
    EXPECT_EQ(cPlain.m_aPosition[0], 0.0f);
    EXPECT_EQ(cPlain.m_aPosition[1], 0.0f);
    EXPECT_EQ(cPlain.m_fRotation, 0.0f);
    EXPECT_EQ(cPlain.m_fScale, 1.0f);
    EXPECT_EQ(cPlain.m_sListName, QStringLiteral("Curve"));
    EXPECT_EQ(cPlain.Name(), QStringLiteral("Curve 01"));
    EXPECT_EQ(cPlain.m_pPressureCurve, nullptr);
    EXPECT_EQ(cPlain.m_aCPs.ItemCount(), 0u);
    EXPECT_EQ(cPlain.m_aKnots.ItemCount(), 0u);
    EXPECT_EQ(cPlain.m_aPrecalc.ItemCount(), 0u);
    EXPECT_EQ(cPlain.m_aChordLengths.ItemCount(), 0u);

    const NURBSCurve cWithPressure(2, true);
    // The profile is a cubic with 4 points and therefore 4 + 3 + 1 = 8 knots. It gets no pressure
    // curve of its own, which ends the nesting after one level.
    const NURBSCurve *pProfile = cWithPressure.m_pPressureCurve;
    ASSERT_NE(pProfile, nullptr);
    EXPECT_EQ(pProfile->GetDegree(), 3);
    EXPECT_EQ(pProfile->m_pPressureCurve, nullptr);
    EXPECT_TRUE(pProfile->m_bPrecalculate);
    EXPECT_EQ(Knots(*pProfile), (std::vector<float>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ((*pProfile)(0.0f), Vector(0, 0, 0));
    EXPECT_EQ((*pProfile)(1.0f), Vector(1, 0, 0));
    // (1 − t)³·0 + 3t(1 − t)²·1 + 3t²(1 − t)·1 + t³·0 at t = ½: 3/8 + 3/8.
    EXPECT_FLOAT_EQ((*pProfile)(0.5f).y, 0.75f);
    ASSERT_EQ(pProfile->m_aPrecalc.ItemCount(), 2000u);
    EXPECT_EQ(pProfile->m_aPrecalc[0], 0.0f);
    EXPECT_EQ(pProfile->m_aPrecalc[1999], 0.0f);
    // Entry i samples t = i / 1999.
    EXPECT_FLOAT_EQ(pProfile->m_aPrecalc[1000], (*pProfile)(1000.0f / 1999.0f).y);
}

TEST(NURBSCurve, ProfileTableCapsAtOneAndKeepsNegativeValues)
{
    // A profile that overshoots 1 in the middle and dips below 0 near the end.
    auto pCurve = CurveOf(2, {{0, 0.5f, 0}, {0.5f, 3.0f, 0}, {1, -2.0f, 0}});
    pCurve->m_bPrecalculate = true;
    pCurve->PrecalculateValues();
    ASSERT_EQ(pCurve->m_aPrecalc.ItemCount(), 2000u);
    // At t = 0.5 the height is 0.25 · 0.5 + 0.5 · 3 + 0.25 · (-2) = 1.125, and entry 1000 lies
    // just beside it, so the stored 1 comes from the cap.
    EXPECT_EQ(pCurve->m_aPrecalc[1000], 1.0f);
    // There is no lower bound: the last entry is the end point's height, unchanged.
    EXPECT_FLOAT_EQ(pCurve->m_aPrecalc[1999], -2.0f);
    EXPECT_FLOAT_EQ(pCurve->m_aPrecalc[0], 0.5f);

    // Without the flag nothing is filled.
    auto pPlain = CurveOf(2, {{0, 0.5f, 0}, {0.5f, 3.0f, 0}, {1, -2.0f, 0}});
    EXPECT_EQ(pPlain->m_aPrecalc.ItemCount(), 0u);
}

TEST(NURBSCurve, KnotRuleForOpenClosedAndShapelessCurves)
{
    struct Case
    {
        int m_iDegree;
        int m_iPoints;
        std::vector<float> m_aKnots;
    };
    // An open curve has n + p + 1 knots, with p + 1 equal ones at each end and steps of 1 between.
    // For p = 3 and n = 6 that is 10 knots ending at n - p = 3, which is also the largest
    // parameter.
    const Case aCases[] = {
        {3, 6, {0, 0, 0, 0, 1, 2, 3, 3, 3, 3}},
        {2, 5, {0, 0, 0, 1, 2, 3, 3, 3}},
        {1, 2, {0, 0, 1, 1}},
        // n ≤ p: the knots after the first p + 1 are 1.
        {3, 2, {0, 0, 0, 0, 1, 1}},
        {2, 1, {0, 0, 0, 1}},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << "p = " << cCase.m_iDegree << ", n = " << cCase.m_iPoints);
        NURBSCurve cCurve(cCase.m_iDegree, false);
        // The points (i, i²) are unevenly spaced, yet the expected knots step evenly: they depend
        // on the counts and not on the positions.
        for (int i = 0; i < cCase.m_iPoints; ++i)
            cCurve.AddCP(Vector(float(i), float(i * i), 0), -1);
        EXPECT_EQ(Knots(cCurve), cCase.m_aKnots);
        EXPECT_EQ(cCurve.GetMaxParam(), cCase.m_aKnots.back());
    }

    const NURBSCurve cNew(2, false);
    EXPECT_EQ(cNew.GetMaxParam(), 0.0f);
    EXPECT_EQ(cNew(0.0f), Vector());
    EXPECT_EQ(cNew(1.0f), Vector());
    // Both outputs start with recognisable values, because projecting onto a curve without points
    // has to leave them untouched instead of writing zeros.
    float fParam = 7.0f;
    Vector cPosition(1, 2, 3);
    cNew.ProjectPoint(Vector(1, 1, 0), 0.0f, fParam, cPosition, 0.001f, 0.0f, 100);
    EXPECT_EQ(fParam, 7.0f);
    EXPECT_EQ(cPosition, Vector(1, 2, 3));

    // A shapeless curve (n ≤ p) evaluates to zero as well.
    auto pShort = CurveOf(3, {{5, 5, 0}, {6, 6, 0}});
    EXPECT_EQ((*pShort)(0.5f), Vector());

    auto pClosed = CurveOf(2, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    pClosed->Close();
    // Closing gives 5 points and so 5 + 2 + 1 = 8 knots. They are evenly spaced with no repeats at
    // the ends, unlike those of an open curve.
    EXPECT_EQ(Knots(*pClosed), Range(0, 7));
}

TEST(NURBSCurve, FindSpanAtAndBeyondTheEnds)
{
    auto pCurve = CurveOf(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 1, 0}});
    // Knots 0 0 0 0 1 2 3 3 3 3; n = 6, p = 3.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Valid spans run from p = 3 to n - 1 = 5, and span i covers knot i up to but not including
    // knot i + 1, so u = 1 already belongs to span 4. At u = 3 that rule would run into the
    // repeated end knots, which enclose no interval, so the end and all that lies beyond it map to
    // span 5. Values below the range map to span 3.
    const struct
    {
        float m_fU;
        int m_iSpan;
    } aCases[] = {{-5.0f, 3}, {0.0f, 3}, {0.5f, 3}, {1.0f, 4}, {1.5f, 4}, {2.0f, 5}, {2.99f, 5}, {3.0f, 5}, {9.0f, 5}};
    for (const auto &cCase : aCases)
        EXPECT_EQ(pCurve->FindSpan(cCase.m_fU), cCase.m_iSpan) << cCase.m_fU;
    // A NaN parameter stays inside the valid spans.
    const int iSpan = pCurve->FindSpan(fNaN);
    EXPECT_GE(iSpan, 3);
    EXPECT_LE(iSpan, 5);
}

// Points and the first two derivatives against SciPy's BSpline, for open and closed curves of
// degrees 1 to 4 (tests/tools/nurbs_golden.py).
TEST(NURBSCurve, PointsAndDerivativesMatchTheReference)
{
    for (const test::GoldenCurve &cGolden : test::s_aGoldenCurves)
    {
        SCOPED_TRACE(testing::Message() << "degree " << cGolden.m_iDegree << (cGolden.m_bClosed ? " closed" : " open"));
        NURBSCurve cCurve(cGolden.m_iDegree, false);
        // The closed reference lists already contain the repeated points, while Close appends them
        // itself. Only the first count - degree points are added here; a closed quadratic listed
        // with 5 points is built from 3.
        const int iBase = cGolden.m_bClosed ? cGolden.m_iPointCount - cGolden.m_iDegree : cGolden.m_iPointCount;
        for (int i = 0; i < iBase; ++i)
            cCurve.AddCP(Vector(cGolden.m_aPoints[i][0], cGolden.m_aPoints[i][1], cGolden.m_aPoints[i][2]), -1);
        if (cGolden.m_bClosed)
            cCurve.Close();
        // Close can refuse and leave the curve open, so the count and the flag are confirmed
        // before any sample is compared.
        ASSERT_EQ(cCurve.m_iCount, cGolden.m_iPointCount);
        ASSERT_EQ(cCurve.m_bClosed, cGolden.m_bClosed);

        // One store serves all samples, so DeriveAt also has to replace what the previous sample
        // left. Entry 0 is the point itself, which is why asking for 2 derivatives gives 3
        // entries.
        Store<Vector> aDerivatives;
        for (const test::GoldenSample &cSample : cGolden.m_aSamples)
        {
            SCOPED_TRACE(testing::Message() << "u = " << cSample.m_fU);
            ExpectNear(cCurve(cSample.m_fU), cSample.m_aValues[0], "point");
            cCurve.DeriveAt(cSample.m_fU, 2, aDerivatives);
            ASSERT_EQ(aDerivatives.ItemCount(), 3u);
            for (int k = 0; k < 3; ++k)
                ExpectNear(aDerivatives[uint32_t(k)], cSample.m_aValues[k], "derivative");
        }
    }
}

TEST(NURBSCurve, DerivativesAboveTheDegreeAreNotWritten)
{
    auto pLine = CurveOf(1, {{0, 0, 0}, {4, 2, 0}});
    Store<Vector> aOut;
    // The store starts with one entry that holds a wrong value. Entry 0 must be overwritten, and
    // the store must grow to the 4 entries for orders 0 to 3.
    aOut.SetItemCount(1);
    aOut[0] = Vector(9, 9, 9);
    pLine->DeriveAt(0.5f, 3, aOut);
    ASSERT_EQ(aOut.ItemCount(), 4u);
    EXPECT_EQ(aOut[0], Vector(2, 1, 0));
    EXPECT_EQ(aOut[1], Vector(4, 2, 0));
    // Orders 2 and 3 exceed the degree: new entries stay zero.
    EXPECT_EQ(aOut[2], Vector());
    EXPECT_EQ(aOut[3], Vector());
}

TEST(NURBSCurve, AddRemoveAndMovePoints)
{
    const Vector A(1, 0, 0), B(2, 0, 0), P(9, 9, 0);
    auto pCurve = CurveOf(1, {A, B});
    pCurve->AddCP(P, 0);
    ASSERT_EQ(pCurve->m_iCount, 3);
    EXPECT_EQ(pCurve->m_aCPs[0], P);
    EXPECT_EQ(pCurve->m_aCPs[1], A);
    EXPECT_EQ(pCurve->m_aCPs[2], B);
    // Index 7 lies beyond the 3 points present, so the point is appended as number 3. No gap is
    // left and no error is raised.
    pCurve->AddCP(Vector(7, 7, 7), 7);
    EXPECT_EQ(pCurve->m_aCPs[3], Vector(7, 7, 7));
    EXPECT_EQ(pCurve->m_aKnots.ItemCount(), 4u + 1u + 1u);

    // Adding opens a closed curve.
    auto pClosed = CurveOf(2, {A, B, P});
    pClosed->Close();
    ASSERT_TRUE(pClosed->m_bClosed);
    pClosed->AddCP(Vector(3, 3, 0), -1);
    EXPECT_FALSE(pClosed->m_bClosed);

    // Indices at or beyond the count change nothing.
    pCurve->CalculateChordLengths();
    // The chords are filled so that the calls below would show up: an edit that takes effect
    // empties this table, while one that is refused leaves its length alone.
    const uint32_t iChords = pCurve->m_aChordLengths.ItemCount();
    ASSERT_GT(iChords, 0u);
    // Index 4 equals the count and is the first invalid one.
    pCurve->RemoveCP(4);
    pCurve->MoveCP(4, Vector(1, 1, 1));
    EXPECT_EQ(pCurve->m_iCount, 4);
    EXPECT_EQ(pCurve->m_aChordLengths.ItemCount(), iChords);

    // Moving keeps the knots and drops the chords.
    pCurve->MoveCP(1, Vector(5, 5, 5));
    EXPECT_EQ(pCurve->m_aCPs[1], Vector(5, 5, 5));
    EXPECT_EQ(pCurve->m_aChordLengths.ItemCount(), 0u);
    pCurve->RemoveCP(0);
    EXPECT_EQ(pCurve->m_iCount, 3);
    EXPECT_EQ(pCurve->m_aCPs[0], Vector(5, 5, 5));
    // The 3 points left, at degree 1, need 3 + 1 + 1 = 5 knots, so removing a point rebuilds them
    // for the smaller count.
    EXPECT_EQ(Knots(*pCurve), (std::vector<float>{0, 0, 1, 2, 2}));
}

TEST(NURBSCurve, RemovingPointsOfAClosedCurve)
{
    // Point 0 of a closed degree-2 curve is one of its first degree-many: the curve opens.
    auto pSmall = CurveOf(2, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    pSmall->Close();
    pSmall->RemoveCP(0);
    EXPECT_FALSE(pSmall->m_bClosed);

    // A middle point of a long closed curve keeps it closed.
    auto pLong = CurveOf(2, CirclePoints(8));
    pLong->Close();
    ASSERT_EQ(pLong->m_iCount, 10);
    // Closing appended 2 copies at indices 8 and 9. Index 4 is neither one of these nor one of
    // their originals, 0 and 1, so the ends still match after the removal.
    pLong->RemoveCP(4);
    EXPECT_TRUE(pLong->m_bClosed);
    EXPECT_EQ(pLong->m_iCount, 9);
}

TEST(NURBSCurve, SetDegreeAndClose)
{
    auto pCurve = CurveOf(2, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    pCurve->Close();
    ASSERT_TRUE(pCurve->m_bClosed);
    // Setting the degree it already has, or a negative one, changes nothing, so neither call opens
    // the curve.
    pCurve->SetDegree(2);
    EXPECT_TRUE(pCurve->m_bClosed);
    pCurve->SetDegree(-1);
    EXPECT_EQ(pCurve->GetDegree(), 2);
    EXPECT_TRUE(pCurve->m_bClosed);
    pCurve->SetDegree(3);
    EXPECT_FALSE(pCurve->m_bClosed);
    // Opening does not remove the copies that Close appended: 3 points became 5 and stay 5. The
    // knots are rebuilt as for any open curve, 5 + 3 + 1 = 9 of them, ending at 5 - 3 = 2.
    EXPECT_EQ(pCurve->m_iCount, 5);
    EXPECT_EQ(Knots(*pCurve), (std::vector<float>{0, 0, 0, 0, 1, 2, 2, 2, 2}));

    // A degree-3 curve needs 5 points to close.
    auto pCubic = CurveOf(3, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    pCubic->Close();
    EXPECT_FALSE(pCubic->m_bClosed);
    EXPECT_EQ(pCubic->m_iCount, 4);

    // Degree 2 with 3 points: copies of points 0 and 1 are appended, knots 0 … 7, and the
    // chords cover the parameters 2 to 5.
    auto pQuad = CurveOf(2, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    pQuad->Close();
    ASSERT_EQ(pQuad->m_iCount, 5);
    EXPECT_EQ(pQuad->m_aCPs[3], Vector(0, 0, 0));
    EXPECT_EQ(pQuad->m_aCPs[4], Vector(100, 0, 0));
    EXPECT_EQ(Knots(*pQuad), Range(0, 7));
    pQuad->CalculateChordLengths();
    ASSERT_GT(pQuad->m_aChordLengths.ItemCount(), 2u);
    // A chord stores the parameter at its end and not at its start, so even the first one lies
    // beyond the start parameter 2.
    EXPECT_GT(pQuad->m_aChordLengths[0].m_fParam, 2.0f);
    EXPECT_EQ(pQuad->m_aChordLengths[pQuad->m_aChordLengths.ItemCount() - 1].m_fParam, 5.0f);
    // The loop is closed: the curve ends where it starts.
    EXPECT_NEAR(((*pQuad)(2.0f) - (*pQuad)(5.0f)).Length(), 0.0f, 1e-4f);
}

TEST(NURBSCurve, ChordsAreShortOrderedAndSumToTheTotal)
{
    auto pCurve = CurveOf(3, {{0, 0, 0}, {300, 400, 0}, {600, -200, 0}, {900, 100, 0}, {1200, 0, 0}});
    EXPECT_EQ(pCurve->GetChordPos(5.0f), 0.0f); // no chords yet
    pCurve->CalculateChordLengths();
    const Store<NURBSCurve::ChordLength> &aChords = pCurve->m_aChordLengths;
    // With each chord under 2 units, a curve of more than 1200 units needs over 600 of them.
    ASSERT_GT(aChords.ItemCount(), 600u); // the curve is longer than 1200 units
    double dSum = 0.0;
    float fPrevious = 0.0f;
    for (const NURBSCurve::ChordLength &cChord : aChords)
    {
        EXPECT_LT(cChord.m_fLength, 2.0f);
        EXPECT_GT(cChord.m_fParam, fPrevious);
        fPrevious = cChord.m_fParam;
        dSum += cChord.m_fLength;
    }
    // The total is a float summed over hundreds of chords, hence a relative tolerance of a
    // thousandth against the sum in double.
    EXPECT_NEAR(dSum, pCurve->m_fTotalLength, 1e-3 * dSum);
    EXPECT_EQ(aChords[aChords.ItemCount() - 1].m_fParam, pCurve->GetMaxParam());

    // At distance 0 the first chord already qualifies, since the sum before it is 0, and the
    // answer is its end parameter rather than the start of the curve.
    EXPECT_EQ(pCurve->GetChordPos(0.0f), aChords[0].m_fParam);
    EXPECT_EQ(pCurve->GetChordPos(pCurve->m_fTotalLength + 10.0f), pCurve->GetMaxParam());
    // No interpolation: the end of the first chord whose predecessors reach the distance.
    const float fTwoChords = aChords[0].m_fLength + aChords[1].m_fLength;
    // Before chord 1 the sum is one length, which is too little. Before chord 2 it is exactly both
    // lengths, so chord 2 is the answer.
    EXPECT_EQ(pCurve->GetChordPos(fTwoChords), aChords[2].m_fParam);

    // A filled table is kept as it is.
    const uint32_t iCount = aChords.ItemCount();
    pCurve->CalculateChordLengths();
    EXPECT_EQ(pCurve->m_aChordLengths.ItemCount(), iCount);
}

TEST(NURBSCurve, ChordsOfHugeAndNonFiniteCurvesEnd)
{
    // Far beyond what halving the parameter can bring below 2 units: the chords stop at the
    // depth limit instead of running forever.
    auto pHuge = CurveOf(1, {{0, 0, 0}, {1e30f, 0, 0}});
    // It would take 99 halvings to bring 1e30 below 2, so the length test alone cannot end the
    // splitting in reasonable time or memory. The bound checked below is 524288 entries.
    pHuge->CalculateChordLengths();
    EXPECT_GT(pHuge->m_aChordLengths.ItemCount(), 0u);
    EXPECT_LE(pHuge->m_aChordLengths.ItemCount(), 2u << 18);

    const float fInf = std::numeric_limits<float>::infinity();
    auto pInfinite = CurveOf(1, {{0, 0, 0}, {fInf, 0, 0}});
    pInfinite->CalculateChordLengths();
    // A curve with an infinite or NaN coordinate gets no chords at all instead of chords with
    // unusable lengths.
    EXPECT_EQ(pInfinite->m_aChordLengths.ItemCount(), 0u);
    auto pNaN = CurveOf(2, {{0, 0, 0}, {std::nanf(""), 0, 0}, {5, 5, 0}});
    pNaN->CalculateChordLengths();
    EXPECT_EQ(pNaN->m_aChordLengths.ItemCount(), 0u);
}

TEST(NURBSCurve, ProjectPointConvergesOnAClosedCurve)
{
    auto pCircle = CurveOf(3, CirclePoints(8));
    // The 8 points become 11 with knots 0 to 14, and the curve covers the parameters 3 to 11. The
    // start value 4 used below lies inside that range.
    pCircle->Close();
    ASSERT_TRUE(pCircle->m_bClosed);
    // A point outside the loop: the closest curve point lies on the ray from the centre.
    const Vector cOutside(400, 200, 0);
    float fParam = 0.0f;
    Vector cPosition;
    pCircle->ProjectPoint(cOutside, 4.0f, fParam, cPosition, 0.001f, 0.0f, 100);
    EXPECT_EQ(cPosition, (*pCircle)(fParam));
    // At the closest point the tangent is perpendicular to the offset.
    Store<Vector> aD;
    pCircle->DeriveAt(fParam, 1, aD);
    const Vector cOffset = cPosition - cOutside;
    // The operator | is the dot product here, so the quotient is the cosine of the angle between
    // tangent and offset. A value under 0.01 means within about 0.6 degrees of a right angle.
    EXPECT_LT(std::fabs((aD[1] | cOffset)) / (aD[1].Length() * cOffset.Length()), 1e-2f);
    EXPECT_NEAR(cPosition.y, 200.0f, 1.0f);
    // The curve runs inside its control points: at a knot its radius is 100 · (4 + 2 · cos 45°) /
    // 6, about 90.2, which puts the nearest point near x = 290. The bound rules out the far side
    // of the loop, near x = 110.
    EXPECT_GT(cPosition.x, 280.0f);

    // Limit 0: the position stays zero and the parameter is the clamped start, or its mirror
    // when that lies closer.
    auto pOpen = CurveOf(2, {{0, 0, 0}, {50, 100, 0}, {100, 0, 0}, {150, 100, 0}});
    const float fLast = pOpen->GetMaxParam();
    // The start -3 is clamped to 0, and its mirror 2 is the far end of the curve, so 0 stays. The
    // position still holds the previous result, so the zero checked below is written by this call.
    pOpen->ProjectPoint(Vector(0, 0, 0), -3.0f, fParam, cPosition, 0.001f, 0.0f, 0);
    EXPECT_EQ(fParam, 0.0f);
    EXPECT_EQ(cPosition, Vector());
    // The mirror of 0.5 is 2 - 0.5 = 1.5, which lies nearer to the target at the end of the curve.
    pOpen->ProjectPoint(Vector(150, 100, 0), 0.5f, fParam, cPosition, 0.001f, 0.0f, 0);
    EXPECT_EQ(fParam, fLast - 0.5f);
    EXPECT_EQ(cPosition, Vector());
}

TEST(NURBSCurve, ProjectPointStopsAtAZeroNewtonDenominator)
{
    // All points equal: C′ and C″ are zero, so the Newton step has no denominator.
    auto pPoint = CurveOf(2, {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}});
    // The value -1 lies outside the range, so finding 0.5 afterwards shows that the call wrote its
    // start parameter back before it stopped.
    float fParam = -1.0f;
    Vector cPosition;
    pPoint->ProjectPoint(Vector(0, 0, 0), 0.5f, fParam, cPosition, 0.001f, 0.0f, 100);
    EXPECT_EQ(fParam, 0.5f);
    EXPECT_EQ(cPosition, Vector(5, 5, 0));
}

TEST(NURBSCurve, PlacementMatrixAndItsInverse)
{
    test::ServiceFixture cServices;
    // The placement turns and scales about the middle of the active view, here (400, 300), so
    // GetMatrix depends on this size.
    cServices.m_cScene.m_cActiveViewSize = QSize(800, 600);
    NURBSCurve cCurve(2, false);
    cCurve.m_aPosition[0] = 30.0f;
    cCurve.m_aPosition[1] = -12.0f;
    cCurve.m_fRotation = 0.7f;
    cCurve.m_fScale = 1.5f;

    Matrix cToCentre, cRotation, cScale, cOffset, cBack;
    cToCentre.SetIdentity();
    cToCentre(3, 0) = -400.0f;
    cToCentre(3, 1) = -300.0f;
    cRotation.SetIdentity();
    cRotation(0, 0) = std::cos(0.7f);
    cRotation(0, 1) = -std::sin(0.7f);
    cRotation(1, 0) = std::sin(0.7f);
    cRotation(1, 1) = std::cos(0.7f);
    cScale.SetIdentity();
    cScale(0, 0) = cScale(1, 1) = 1.5f;
    cOffset.SetIdentity();
    cOffset(3, 0) = 30.0f;
    cOffset(3, 1) = -12.0f;
    cBack.SetIdentity();
    cBack(3, 0) = 400.0f;
    cBack(3, 1) = 300.0f;
    // Points are row vectors, with the translation in row 3, so the product applies from left to
    // right: move the view centre to the origin, rotate, scale, add the curve's offset, move back.
    // Another order would scale or rotate the offset too.
    const Matrix cExpected = cToCentre * cRotation * cScale * cOffset * cBack;
    const Matrix cActual = cCurve.GetMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(cActual(r, c), cExpected(r, c), 1e-3f) << r << ", " << c;

    // The view centre only moves by the offset; every point comes back through the inverse.
    EXPECT_NEAR((cCurve.TransformToWorld(Vector(400, 300, 0)) - Vector(430, 288, 0)).Length(), 0.0f, 1e-3f);
    for (const Vector &cPoint : {Vector(0, 0, 0), Vector(123, 456, 0), Vector(-50, 20, 3)})
        EXPECT_NEAR((cCurve.TransformToLocal(cCurve.TransformToWorld(cPoint)) - cPoint).Length(), 0.0f, 1e-3f);
}

TEST(NURBSCurve, CopiesCarryADeepPressureCurve)
{
    NURBSCurve cSource(2, true);
    cSource.AddCP(Vector(1, 2, 3), -1);
    cSource.AddCP(Vector(4, 5, 6), -1);
    cSource.AddCP(Vector(7, 8, 9), -1);
    cSource.m_sListName = QStringLiteral("Stroke");
    cSource.m_aPosition[0] = 5.0f;
    cSource.m_fScale = 2.0f;
    cSource.m_iSelected = 1;
    cSource.SetName(QStringLiteral("Source curve"));

    const NURBSCurve cCopy(cSource);
    EXPECT_EQ(cCopy.m_iCount, 3);
    EXPECT_EQ(cCopy.m_aCPs[2], Vector(7, 8, 9));
    EXPECT_EQ(Knots(cCopy), Knots(cSource));
    EXPECT_EQ(cCopy.m_sListName, QStringLiteral("Stroke"));
    EXPECT_EQ(cCopy.m_aPosition[0], 5.0f);
    EXPECT_EQ(cCopy.m_fScale, 2.0f);
    EXPECT_EQ(cCopy.m_iSelected, 1);
    EXPECT_EQ(cCopy.Name(), QStringLiteral("Source curve"));
    EXPECT_NE(cCopy.ID(), cSource.ID());
    ASSERT_NE(cCopy.m_pPressureCurve, nullptr);
    // Each curve needs a pressure curve of its own; with a shared pointer, an edit to one would
    // change the other.
    EXPECT_NE(cCopy.m_pPressureCurve, cSource.m_pPressureCurve);
    EXPECT_EQ(cCopy.m_pPressureCurve->m_aPrecalc.ItemCount(), 2000u);
    // The source is left as it was (stores are copied, not taken over).
    EXPECT_EQ(cSource.m_aCPs.ItemCount(), 3u);
    EXPECT_EQ(cSource.m_pPressureCurve->m_aPrecalc.ItemCount(), 2000u);

    // Assignment keeps the target's node name and, from a source without one, its own
    // pressure curve.
    NURBSCurve cTarget(3, true);
    cTarget.SetName(QStringLiteral("Target"));
    // Kept to show that assignment never swaps the object, whether or not the source has a
    // pressure curve, so pointers to it held elsewhere stay valid.
    NURBSCurve *pOwnPressure = cTarget.m_pPressureCurve;
    cTarget = cSource;
    EXPECT_EQ(cTarget.Name(), QStringLiteral("Target"));
    EXPECT_EQ(cTarget.GetDegree(), 2);
    EXPECT_EQ(cTarget.m_pPressureCurve, pOwnPressure);
    NURBSCurve cPlain(1, false);
    cTarget = cPlain;
    EXPECT_EQ(cTarget.m_pPressureCurve, pOwnPressure);
    EXPECT_EQ(cTarget.m_iCount, 0);

    // Even a curve compared with itself counts as different, so a search by value cannot find one;
    // compare addresses or IDs instead.
    EXPECT_FALSE(cSource == cSource);
    EXPECT_TRUE(cSource != cSource);
}

TEST(NURBSCurve, DestructionDetachesPropertiesDialogs)
{
    test::ServiceFixture cServices;
    // Declared outside the inner block, whose end runs the curve's destructor before the checks.
    // Afterwards the address is only compared and not followed.
    Node *pAddress = nullptr;
    {
        NURBSCurve cCurve(2, true);
        pAddress = &cCurve;
        // Makes the curve the active one, so that its destruction also has to clear the scene's
        // pointer.
        cServices.m_cScene.SetActiveCurve(&cCurve);
    }
    ASSERT_EQ(cServices.m_cDialogs.m_aRemovedTargets.size(), 2u); // the curve and its pressure curve
    EXPECT_EQ(cServices.m_cDialogs.m_aRemovedTargets[0], pAddress);
    EXPECT_EQ(cServices.m_cScene.ActiveCurve(), nullptr);
}

TEST(NURBSCurve, VisibilityIsTheCurvesOwnFlag)
{
    NURBSCurve cCurve(2, false);
    EXPECT_TRUE(cCurve.Visible());
    cCurve.SetVisible(false);
    EXPECT_FALSE(cCurve.Visible());
    EXPECT_FALSE(cCurve.m_bVisible);
}
