// The NURBS tessellator: spans and windows from the knots, the rational evaluation, the weights
// it records, and the whole grid against SISL and the textbook Cox-de Boor recursion.
#include "geometryconversion/tessellation/KPqxNurbsTessellator.h"
#include "system/KPqxIndexWeightTable.h"

#include "../../../CountingMemory.h"
#include "TessellationFixtures.h"

#include <gtest/gtest.h>
#include <sisl.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqx_tessellation_test;

namespace pqx_nurbs_tessellator_test {

/// A NURBS tessellation with its arrays and outputs.
struct NurbsRun
{
    // Owned by the run: created in the constructor and given back through Destroy. That is why
    // copying is deleted.
    KPqxNurbsTessellator *mTessellator = nullptr;
    std::vector<KPqxVector4> mPoints, mVertices, mNormals;
    // The tessellator is handed raw pointers into these vectors. Resizing one after Configure can
    // leave it with a stale pointer.
    std::vector<double> mUKnots, mVKnots, mWeights, mWork;
    // Number of control points in each direction. U runs fastest, so point (i, j) is at j * mNU +
    // i.
    int mNU, mNV;

    NurbsRun(int pUOrder, int pVOrder, int pNU, int pNV, int pUStep, int pVStep, bool pUClosed = false,
             bool pVClosed = false)
        : mTessellator(KPqxNurbsTessellator::CreateForOrders(pUOrder, pVOrder))
        , mNU(pNU)
        , mNV(pNV)
    {
        mTessellator->SetUClosed(pUClosed ? 1 : 0);
        mTessellator->SetVClosed(pVClosed ? 1 : 0);
        mTessellator->SetUStep(pUStep);
        mTessellator->SetVStep(pVStep);
        // Points at the origin and weights of 1 are placeholders that a test replaces as needed.
        // The knots start out empty and have to be filled before Configure.
        mPoints.resize(size_t(pNU * pNV), KPqxVector4(0, 0, 0, 1));
        mWeights.assign(mPoints.size(), 1.0);
    }
    ~NurbsRun() { KPqxPatchTessellator::Destroy(mTessellator); }
    NurbsRun(const NurbsRun &) = delete;
    NurbsRun &operator=(const NurbsRun &) = delete;

    void Configure()
    {
        // Three doubles of work space for each control point.
        mWork.assign(3 * mPoints.size(), 0.0);
        mTessellator->SetControlPoints(mPoints.data(), mNU, mNV);
        // The knots are handed over on each call because a test may assign new ones between runs,
        // which can move their storage.
        mTessellator->SetArray(1, mUKnots.data());
        mTessellator->SetArray(2, mVKnots.data());
        mTessellator->SetArray(0, mWeights.data());
        mTessellator->SetArray(5, mWork.data());
    }
    // The counts follow from the knots and steps, so they mean something only after Configure.
    int Columns() { return mTessellator->GetUVertexCount(); }
    int Rows() { return mTessellator->GetVVertexCount(); }
    void Run(KPqxIndexWeightTable *pTable = nullptr)
    {
        // Has to come first: the vertex counts that size the output arrays depend on the arrays it
        // sets.
        Configure();
        // The clamp keeps a negative count from turning into a huge size_t.
        mVertices.assign(size_t(std::max(0, Columns() * Rows())), KPqxVector4(0, 0, 0, 1));
        mNormals.assign(mVertices.size(), KPqxVector4(0, 0, 0, 1));
        mTessellator->SetVertexOutput(mVertices.data());
        mTessellator->SetNormalOutput(mNormals.data());
        mTessellator->Tessellate(pTable);
    }
};

class PqxNurbsTessellator : public test::CountingMemory
{
};

/// The control points of the entries of a vertex, with their weights.
std::vector<std::pair<int, double>> NurbsEntries(const KPqxIndexWeightTable &pTable, int pVertex)
{
    std::vector<std::pair<int, double>> lEntries;
    // The vertex is the destination side of the table, so the index in each pair is a control
    // point. Entries keep the order of the table, which some tests compare.
    for (int n = 0; n < pTable.GetPairCount(KPqxIndexWeightTable::eDestination, pVertex); ++n) {
        const auto *lPair = pTable.GetPair(KPqxIndexWeightTable::eDestination, pVertex, n);
        lEntries.emplace_back(lPair->mIndex, lPair->mWeight);
    }
    return lEntries;
}

TEST_F(PqxNurbsTessellator, BilinearQuadEndsJustInsideItsRange)
{
    NurbsRun lRun(2, 2, 2, 2, 1, 1);
    lRun.mPoints = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    // A direction needs as many knots as points plus order, 2 + 2 = 4. The only span is [0, 1],
    // and one step over it gives two columns.
    lRun.mUKnots = lRun.mVKnots = {0, 0, 1, 1};
    KPqxIndexWeightTable lTable(4, 4);
    lRun.Run(&lTable);
    ASSERT_EQ(lRun.Columns(), 2);
    ASSERT_EQ(lRun.Rows(), 2);
    // The last sample stops about 1e-8 short of u = 1. Knot spans are half open, so at exactly 1
    // each basis function would be zero.
    EXPECT_EQ(lRun.mVertices[1][0], 0.9999999900000002);
    EXPECT_EQ(lRun.mVertices[1][1], 0.0);
    EXPECT_EQ(lRun.mVertices[1][2], 0.0);
    for (const KPqxVector4 &lNormal : lRun.mNormals) {
        EXPECT_EQ(lNormal[0], 0.0);
        EXPECT_EQ(lNormal[1], 0.0);
        // The normal is the V derivative crossed with the U derivative: y cross x = -z.
        EXPECT_EQ(lNormal[2], -1.0);
    }
    // At the corner only point 0 has any influence. Entries of zero weight are not recorded, so
    // the list has one element and not four.
    EXPECT_EQ(NurbsEntries(lTable, 0), (std::vector<std::pair<int, double>>{{0, 1.0}}));
    const auto lSecond = NurbsEntries(lTable, 1);
    ASSERT_EQ(lSecond.size(), 2u);
    EXPECT_EQ(lSecond[0].first, 0);
    // Because the sample stops short of the end, point 0 keeps the missing 1e-8. The row is at v =
    // 0, so points 2 and 3 do not appear.
    EXPECT_NEAR(lSecond[0].second, 1e-8, 1e-15);
    EXPECT_EQ(lSecond[1], std::make_pair(1, 0.9999999900000002));

    // Weights all 2: the same surface, entries doubled.
    NurbsRun lHeavy(2, 2, 2, 2, 1, 1);
    lHeavy.mPoints = lRun.mPoints;
    lHeavy.mUKnots = lHeavy.mVKnots = {0, 0, 1, 1};
    lHeavy.mWeights.assign(4, 2.0);
    KPqxIndexWeightTable lHeavyTable(4, 4);
    lHeavy.Run(&lHeavyTable);
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(lHeavy.mVertices[size_t(i)][c], lRun.mVertices[size_t(i)][c]);
            EXPECT_DOUBLE_EQ(lHeavy.mNormals[size_t(i)][c], lRun.mNormals[size_t(i)][c]);
        }
        // Positions are divided by the sum of the weighted basis values, so a common factor
        // cancels there. The table keeps the undivided products, which therefore double.
        const auto lLight = NurbsEntries(lTable, i), lDoubled = NurbsEntries(lHeavyTable, i);
        ASSERT_EQ(lLight.size(), lDoubled.size());
        for (size_t n = 0; n < lLight.size(); ++n)
            EXPECT_DOUBLE_EQ(lDoubled[n].second, 2 * lLight[n].second);
    }
}

TEST_F(PqxNurbsTessellator, RepeatedInnerKnotIsNoSpanAndMovesTheWindow)
{
    struct Case
    {
        std::vector<double> mKnots;
        // Spans that are not empty times the step of 2, plus the closing column: 3 * 2 + 1 = 7, or
        // 2 * 2 + 1 = 5 when the knot 1 is repeated.
        int mColumns;
        int mSecondSpanPoint; // the one U point of the vertex at the second span's start
    };
    // At u = 1 the single inner knot starts the window of points 1 and 2, and the first has all
    // the weight. The repeated knot skips an empty span, so the window starts at point 2.
    const std::vector<Case> lCases = {
        {{0, 0, 1, 2, 3, 3}, 7, 1},
        {{0, 0, 1, 1, 2, 2}, 5, 2},
    };
    for (const Case &lCase : lCases) {
        NurbsRun lRun(2, 2, 4, 2, 2, 1);
        for (int i = 0; i < 8; ++i)
            lRun.mPoints[size_t(i)] = KPqxVector4(i % 4, i / 4, (i % 4) * (i % 4), 1);
        lRun.mUKnots = lCase.mKnots;
        lRun.mVKnots = {0, 0, 1, 1};
        KPqxIndexWeightTable lTable(8, 2 * lCase.mColumns);
        lRun.Run(&lTable);
        ASSERT_EQ(lRun.Columns(), lCase.mColumns);
        // With two steps to a span, vertex 2 of the first row lies at the start of the second
        // span.
        EXPECT_EQ(NurbsEntries(lTable, 2), (std::vector<std::pair<int, double>>{{lCase.mSecondSpanPoint, 1.0}}));
    }
}

TEST_F(PqxNurbsTessellator, ClosedCubicDirectionWrapsItsLastWindows)
{
    // Order 4 over six points, closed in U. Six spans of two steps give 12 columns, without a
    // thirteenth repeating the first.
    NurbsRun lRun(4, 2, 6, 2, 2, 1, true, false);
    for (int i = 0; i < 12; ++i)
        lRun.mPoints[size_t(i)] = KPqxVector4(std::cos(i % 6), std::sin(i % 6), i / 6, 1);
    // 13 knots: six points, three more for the wrapped cubic windows, and the order of 4.
    for (int i = 0; i < 13; ++i)
        lRun.mUKnots.push_back(i);
    lRun.mVKnots = {0, 0, 1, 1};
    KPqxIndexWeightTable lTable(12, 24);
    lRun.Run(&lTable);
    ASSERT_EQ(lRun.Columns(), 12);
    ASSERT_EQ(lRun.Rows(), 2);
    // The middle sample of span s draws on points s to s + 3, wrapped.
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(s);
        // Inside a span all four cubic basis functions are positive, so the whole window shows up.
        // At a simple knot one of them is zero and would be absent.
        std::vector<int> lPoints;
        for (const auto &[lPoint, lWeight] : NurbsEntries(lTable, 2 * s + 1))
            lPoints.push_back(lPoint);
        // For s = 4 the window is 4, 5, 0, 1. The order matters too, as the lists are compared
        // element by element.
        std::vector<int> lExpected;
        for (int a = 0; a < 4; ++a)
            lExpected.push_back((s + a) % 6);
        EXPECT_EQ(lPoints, lExpected);
    }
}

TEST_F(PqxNurbsTessellator, ArraysClearCountsAndEveryBlockIsGivenBack)
{
    // Taken before the inner scope opens. The run and its table are destroyed at the end of that
    // scope, so the final comparison sees only blocks that were not released.
    const long lLive = test::Counts().mLive;
    {
        NurbsRun lRun(3, 2, 4, 2, 3, 2);
        // Two spans of three steps give 3 + 3 + 1 = 7 columns; the one V span of two steps gives 3
        // rows.
        lRun.mUKnots = {0, 0, 0, 1, 2, 2, 2};
        lRun.mVKnots = {0, 0, 1, 1};
        KPqxIndexWeightTable lTable(8, 7 * 3);
        lRun.Run(&lTable);
        EXPECT_EQ(lRun.Columns(), 7);
        EXPECT_TRUE(lRun.mTessellator->LastTessellationComplete());
        EXPECT_EQ(lRun.mTessellator->GetWeight(1, 1), 1.0);
        // New knots with fewer spans: the counts and tables follow.
        lRun.mUKnots = {0, 0, 0, 1, 1, 1, 1};
        lRun.Run();
        // Only [0, 1] is left as a span, so 3 + 1 = 4 columns. Counts kept from the previous knots
        // would still say 7.
        EXPECT_EQ(lRun.Columns(), 4);
        EXPECT_TRUE(lRun.mTessellator->LastTessellationComplete());
        // No span at all: nothing is tessellated.
        lRun.mUKnots.assign(7, 0.5);
        lRun.Run();
        // With all knots equal there are no columns, so the outputs are empty and the run does not
        // report itself as complete.
        EXPECT_EQ(lRun.Columns(), 0);
        EXPECT_FALSE(lRun.mTessellator->LastTessellationComplete());
    }
    EXPECT_EQ(test::Counts().mLive, lLive);
}

// ----- against SISL and the textbook basis -----

struct RandomSurface
{
    // Orders, point counts and steps per span. The points below are stored unweighted, with the
    // weights kept apart, as the tessellator takes them.
    int mUOrder, mVOrder, mNU, mNV, mUStep, mVStep;
    std::vector<double> mUKnots, mVKnots;
    std::vector<KPqxVector4> mPoints;
    std::vector<double> mWeights;
};

std::vector<double> NurbsRandomKnots(std::mt19937 &pRandom, int pCount)
{
    // Knots never decrease. About one step in six is zero and repeats the knot; the others are at
    // least 0.2, so no span is tiny. The ends are not clamped, and repeats may leave no usable
    // span at all.
    std::uniform_real_distribution<double> lStep(0.2, 1.0);
    std::uniform_int_distribution<int> lRepeat(0, 5);
    std::vector<double> lKnots{0.0};
    while (int(lKnots.size()) < pCount)
        lKnots.push_back(lKnots.back() + (lRepeat(pRandom) == 0 ? 0.0 : lStep(pRandom)));
    return lKnots;
}

RandomSurface NurbsRandomSurface(unsigned pSeed)
{
    // The seed settles everything that follows. Adding or reordering draws changes the surface
    // behind each seed.
    std::mt19937 lRandom(pSeed);
    std::uniform_int_distribution<int> lOrder(2, 4), lExtra(0, 3), lStep(1, 4);
    std::uniform_real_distribution<double> lCoordinate(-3.0, 3.0), lWeight(0.5, 2.0);
    RandomSurface s;
    s.mUOrder = lOrder(lRandom);
    s.mVOrder = lOrder(lRandom);
    // There are never fewer points than the order, since one window needs that many.
    s.mNU = s.mUOrder + lExtra(lRandom);
    s.mNV = s.mVOrder + lExtra(lRandom);
    s.mUStep = lStep(lRandom);
    s.mVStep = lStep(lRandom);
    s.mUKnots = NurbsRandomKnots(lRandom, s.mNU + s.mUOrder);
    s.mVKnots = NurbsRandomKnots(lRandom, s.mNV + s.mVOrder);
    for (int i = 0; i < s.mNU * s.mNV; ++i) {
        s.mPoints.emplace_back(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom), 1.0);
        s.mWeights.push_back(lWeight(lRandom));
    }
    return s;
}

/// SISL's rational surface of the same data: coefficients (w x, w y, w z, w).
SISLSurf *NurbsSislSurface(const RandomSurface &s)
{
    std::vector<double> lCoefficients;
    for (size_t i = 0; i < s.mPoints.size(); ++i)
        for (int c = 0; c < 4; ++c)
            lCoefficients.push_back(c < 3 ? s.mWeights[i] * s.mPoints[i][c] : s.mWeights[i]);
    // newSurf takes pointers to non-const doubles, so the knots of the const surface are copied
    // first.
    std::vector<double> lU = s.mUKnots, lV = s.mVKnots;
    // Kind 2 is a rational B-spline, in dimension 3. The final 1 makes SISL copy the arrays, which
    // is needed because these vectors end with this function. The caller releases the surface with
    // freeSurf.
    return newSurf(s.mNU, s.mNV, s.mUOrder, s.mVOrder, lU.data(), lV.data(), lCoefficients.data(), 2, 3, 1);
}

void NurbsExpectClose(double pGot, double pExpected, const char *pWhat)
{
    // Relative above 1 and absolute below: an expected 50 allows 5e-8, an expected 0.01 allows
    // 1e-9. A failed ASSERT leaves only this helper, so the caller goes on to its next check.
    ASSERT_LE(std::fabs(pGot - pExpected), 1e-9 * std::max(1.0, std::fabs(pExpected))) << pWhat;
}

TEST_F(PqxNurbsTessellator, RandomSurfacesAgreeWithSislAndTheCoxDeBoorWeights)
{
    int lChecked = 0;
    // Counts surfaces, not seeds: seeds without a usable span in either direction are passed over
    // until 200 have been compared.
    for (unsigned lSeed = 1; lChecked < 200; ++lSeed) {
        const RandomSurface s = NurbsRandomSurface(lSeed);
        const auto lUSamples = SampleParameters(s.mUKnots, s.mUOrder, s.mUStep, false);
        const auto lVSamples = SampleParameters(s.mVKnots, s.mVOrder, s.mVStep, false);
        if (lUSamples.empty() || lVSamples.empty())
            continue;
        ++lChecked;
        SCOPED_TRACE(testing::Message() << "seed " << lSeed);
        NurbsRun lRun(s.mUOrder, s.mVOrder, s.mNU, s.mNV, s.mUStep, s.mVStep);
        lRun.mPoints = s.mPoints;
        lRun.mWeights = s.mWeights;
        lRun.mUKnots = s.mUKnots;
        lRun.mVKnots = s.mVKnots;
        // The table needs the vertex count before the run, so the arrays are set here; Run sets
        // them once more.
        lRun.Configure();
        ASSERT_EQ(lRun.Columns(), int(lUSamples.size()));
        ASSERT_EQ(lRun.Rows(), int(lVSamples.size()));
        KPqxIndexWeightTable lTable(s.mNU * s.mNV, lRun.Columns() * lRun.Rows());
        lRun.Run(&lTable);
        ASSERT_TRUE(lRun.mTessellator->LastTessellationComplete());
        SISLSurf *lSurface = NurbsSislSurface(s);
        ASSERT_NE(lSurface, nullptr);
        // SISL keeps its last knot intervals in these two as a starting point for the next search,
        // so they live outside the loops.
        int lLeftU = 0, lLeftV = 0;
        for (size_t row = 0; row < lVSamples.size(); ++row)
            for (size_t col = 0; col < lUSamples.size(); ++col) {
                const size_t lVertex = row * lUSamples.size() + col;
                double lParameters[2] = {lUSamples[col].mX, lVSamples[row].mX};
                // Three doubles each for the position, the U derivative and the V derivative.
                double lDerivatives[9], lNormal[3];
                int lStatus = 0;
                s1421(lSurface, 1, lParameters, &lLeftU, &lLeftV, lDerivatives, lNormal, &lStatus);
                // A negative status from SISL is an error; positive ones are warnings and are
                // accepted.
                ASSERT_GE(lStatus, 0);
                for (int c = 0; c < 3; ++c)
                    NurbsExpectClose(lRun.mVertices[lVertex][c], lDerivatives[c], "position");
                const Point3 lPu{lDerivatives[3], lDerivatives[4], lDerivatives[5]};
                const Point3 lPv{lDerivatives[6], lDerivatives[7], lDerivatives[8]};
                const Point3 lExpected = Cross(lPv, lPu), lGot = FromVector(lRun.mNormals[lVertex]);
                const Point3 lAcross = Cross(lExpected, lGot);
                const double lScale = std::hypot(lExpected.x, lExpected.y, lExpected.z) *
                                      std::hypot(lGot.x, lGot.y, lGot.z);
                // Only directions are compared. The cross product over both lengths is the sine of
                // the angle, so this limits the angle to about 1e-8 whatever the lengths; the
                // floor covers very short normals.
                ASSERT_LE(std::hypot(lAcross.x, lAcross.y, lAcross.z), 1e-8 * std::max(lScale, 1e-12));
                // Parallel vectors may still be opposite, which the sine cannot tell. A zero
                // normal fails here as well.
                ASSERT_GT(lExpected.x * lGot.x + lExpected.y * lGot.y + lExpected.z * lGot.z, 0.0);
                // The entries are N_a(u) N_b(v) w of the textbook basis and sum to W.
                double lW = 0.0, lSum = 0.0;
                for (int b = 0; b < s.mVOrder; ++b)
                    for (int a = 0; a < s.mUOrder; ++a) {
                        // The window ends at the sample's knot interval: interval 3 with order 3
                        // uses points 1, 2 and 3.
                        const int i = lUSamples[col].mInterval - s.mUOrder + 1 + a;
                        const int j = lVSamples[row].mInterval - s.mVOrder + 1 + b;
                        const int lPoint = j * s.mNU + i;
                        const double lEntry = CoxDeBoor(s.mUKnots, i, s.mUOrder, lUSamples[col].mX) *
                                              CoxDeBoor(s.mVKnots, j, s.mVOrder, lVSamples[row].mX) *
                                              s.mWeights[size_t(lPoint)];
                        lW += lEntry;
                        // A point without an entry counts as 0, which matches a basis product of
                        // zero. Several entries for one point are added up.
                        double lRecorded = 0.0;
                        for (const auto &[lIndex, lWeight] : NurbsEntries(lTable, int(lVertex)))
                            if (lIndex == lPoint)
                                lRecorded += lWeight;
                        NurbsExpectClose(lRecorded, lEntry, "table entry");
                    }
                // The sum takes in all entries of the vertex, so an entry for a point outside the
                // window, which the loop above never looks up, shows here.
                for (const auto &[lIndex, lWeight] : NurbsEntries(lTable, int(lVertex)))
                    lSum += lWeight;
                NurbsExpectClose(lSum, lW, "entry sum");
            }
        freeSurf(lSurface);
    }
}

TEST_F(PqxNurbsTessellator, DerivativesMatchTheTextbookRecursion)
{
    // Triple knots at the ends and a double one at 1.1 create empty intervals, where the recursion
    // meets zero denominators.
    const std::vector<double> t = {0, 0, 0, 0.4, 1.1, 1.1, 2.0, 2.0, 2.0};
    // k is the order, so basis function i reaches up to knot i + k, and the inner loop stops while
    // that knot exists. The parameters include the knots 0.4 and 1.1, where the choice of the
    // half-open interval matters, and stop short of the end at 2.
    for (int k = 1; k <= 3; ++k)
        for (int i = 0; i + k < int(t.size()); ++i)
            for (double x : {0.0, 0.2, 0.4, 0.9, 1.1, 1.5, 1.99}) {
                SCOPED_TRACE(testing::Message() << "k " << k << " i " << i << " x " << x);
                EXPECT_NEAR(KPqxNurbsTessellator::BasisValue(x, i, k, t.data()), CoxDeBoor(t, i, k, x), 1e-14);
                EXPECT_NEAR(KPqxNurbsTessellator::BasisDerivative(x, i, k, t.data()),
                            CoxDeBoorDerivative(t, i, k, x), 1e-12);
            }
}

} // namespace pqx_nurbs_tessellator_test
