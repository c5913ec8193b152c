// The patch tessellator: counts, grid layout, normals and poles, the weights it records, its
// tables kept between runs, and its positions and tangents against textbook evaluators.
#include "geometryconversion/tessellation/KPqxPatchTessellator.h"
#include "system/KPqxIndexWeightTable.h"

#include "../../../CountingMemory.h"
#include "TessellationFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqx_tessellation_test;

namespace pqx_patch_tessellator_test {

/// A tessellator with its outputs, released at the end.
struct PatchRun
{
    // Owned by the struct: the constructor creates it and the destructor hands it back through
    // KPqxPatchTessellator::Destroy.
    KPqxPatchTessellator *mTessellator = nullptr;
    // The tessellator works on these buffers through raw pointers, so they must not be resized
    // between the moment Run hands them over and the end of Tessellate.
    std::vector<KPqxVector4> mPoints, mVertices, mNormals;
    int mNU = 0, mNV = 0;

    // Types are fixed at creation; the closed flags and steps follow through setters. The points
    // themselves are left for the test to fill, in rows of pNU with U running fastest, so the
    // point at column a of row b is mPoints[b * pNU + a].
    PatchRun(int pUType, int pVType, int pNU, int pNV, int pUStep, int pVStep, bool pUClosed = false,
             bool pVClosed = false)
        : mTessellator(KPqxPatchTessellator::CreateForTypes(pUType, pVType))
        , mNU(pNU)
        , mNV(pNV)
    {
        mTessellator->SetUClosed(pUClosed ? 1 : 0);
        mTessellator->SetVClosed(pVClosed ? 1 : 0);
        mTessellator->SetUStep(pUStep);
        mTessellator->SetVStep(pVStep);
        mPoints.resize(size_t(pNU * pNV));
    }
    ~PatchRun() { KPqxPatchTessellator::Destroy(mTessellator); }
    // A copy would share mTessellator, and both destructors would then destroy it.
    PatchRun(const PatchRun &) = delete;
    PatchRun &operator=(const PatchRun &) = delete;

    // The count depends on the number of control points as well as on type, step and closed flag,
    // so the tessellator must have been given its points before this is asked.
    int Columns() { return mTessellator->GetUVertexCount(); }
    int Rows() { return mTessellator->GetVVertexCount(); }
    void Run(KPqxIndexWeightTable *pTable = nullptr)
    {
        // The points go in first because the buffer sizes below come from Columns and Rows. When
        // the counts are 0 the output vectors are simply empty, and Tessellate is still called so
        // that its completion flag can be checked.
        mTessellator->SetControlPoints(mPoints.data(), mNU, mNV);
        // The 7 is a marker: the tests look for it in w to see that the tessellator writes x, y
        // and z and leaves the fourth component alone. The vector is filled before its address is
        // passed on, since assign may reallocate.
        mVertices.assign(size_t(Columns() * Rows()), KPqxVector4(0, 0, 0, 7));
        mNormals.assign(mVertices.size(), KPqxVector4(0, 0, 0, 7));
        mTessellator->SetVertexOutput(mVertices.data());
        mTessellator->SetNormalOutput(mNormals.data());
        mTessellator->Tessellate(pTable);
    }
};

// A fixed seed gives the same grid at each call within a build, which is all the tests need:
// expected values are computed from the same points and never stored as constants. Coordinates lie
// in [-2, 2) and w is 1.
std::vector<KPqxVector4> PatchRandomGrid(int pCount, unsigned pSeed)
{
    std::mt19937 lRandom(pSeed);
    std::uniform_real_distribution<double> lCoordinate(-2.0, 2.0);
    std::vector<KPqxVector4> lPoints;
    for (int i = 0; i < pCount; ++i)
        lPoints.emplace_back(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom), 1.0);
    return lPoints;
}

class PqxPatchTessellator : public test::CountingMemory
{
};

// The smallest possible patch, with one linear span each way and a step of 1, so the 2 × 2
// vertices are the control points themselves. The values are exact in binary, which is why
// equality is tested without a tolerance.
TEST_F(PqxPatchTessellator, LinearQuadGivesItsCornersFlatNormalsAndOneWeightEach)
{
    PatchRun lRun(4, 4, 2, 2, 1, 1);
    lRun.mPoints = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    KPqxIndexWeightTable lTable(4, 4);
    lRun.Run(&lTable);
    ASSERT_EQ(lRun.Columns(), 2);
    ASSERT_EQ(lRun.Rows(), 2);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(lRun.mVertices[size_t(i)][c], lRun.mPoints[size_t(i)][c]);
        EXPECT_EQ(lRun.mVertices[size_t(i)][3], 7.0) << "w is the caller's";
        EXPECT_EQ(lRun.mNormals[size_t(i)][0], 0.0);
        EXPECT_EQ(lRun.mNormals[size_t(i)][1], 0.0);
        // Each tangent is scaled by 0.5 / g, with g = 1 vertex step per span here. That gives Tu =
        // (0.5, 0, 0) and Tv = (0, 0.5, 0), and Tv × Tu = (0, 0, -0.25). The normal is therefore
        // neither unit length nor turned towards +z.
        EXPECT_EQ(lRun.mNormals[size_t(i)][2], -0.25);
        // Points whose weight is zero at a vertex must not be recorded, so a corner lists just its
        // own point.
        ASSERT_EQ(lTable.GetPairCount(KPqxIndexWeightTable::eDestination, i), 1);
        EXPECT_EQ(lTable.GetPair(KPqxIndexWeightTable::eDestination, i, 0)->mIndex, i);
        EXPECT_EQ(lTable.GetPair(KPqxIndexWeightTable::eDestination, i, 0)->mWeight, 1.0);
    }
    EXPECT_TRUE(lRun.mTessellator->LastTessellationComplete());
}

// For an open direction the count is spans × vertices per span + 1, for a closed one there is no +
// 1. With step 2, type 0 advances three points per span and has 6 vertices in each: N = 4 to 6 is
// one span and 7 vertices, N = 7 to 9 is two spans and 13. Types 2 and 3 have N - 3 spans when
// open, type 4 has N - 1, and closed type 3 has N.
TEST_F(PqxPatchTessellator, VertexCountsFollowTypeCountAndClosedFlag)
{
    struct Case
    {
        int mType;
        bool mClosed;
        // Entry n of mExpected belongs to N = mFirstCount + n, so the first entry is for the
        // smallest N tried.
        int mFirstCount;
        std::vector<int> mExpected;
    };
    const std::vector<Case> lCases = {
        {0, false, 4, {7, 7, 7, 13, 13, 13}},   {3, false, 4, {3, 5, 7, 9, 11, 13}},
        {2, false, 4, {3, 5, 7, 9, 11, 13}},    {3, true, 4, {8, 10, 12, 14, 16, 18}},
        {4, false, 2, {3, 5, 7, 9, 11, 13}},
    };
    for (const Case &lCase : lCases)
        for (size_t n = 0; n < lCase.mExpected.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "type " << lCase.mType << " closed " << lCase.mClosed << " N "
                                            << lCase.mFirstCount + int(n));
            // V stays at one linear span, so the U count is the sole thing that varies.
            PatchRun lRun(lCase.mType, 4, lCase.mFirstCount + int(n), 2, 2, 1, lCase.mClosed);
            // Counts are available as soon as the points are set; no tessellation and no output
            // buffers are needed.
            lRun.mTessellator->SetControlPoints(lRun.mPoints.data(), lRun.mNU, lRun.mNV);
            EXPECT_EQ(lRun.Columns(), lCase.mExpected[n]);
        }
    // Too few points, a step of 0 or a type never given: nothing to tessellate.
    PatchRun lFew(3, 4, 3, 2, 2, 1);
    // Type 3 needs four points for its first span and gets three, so the count drops to 0 and the
    // run reports itself incomplete.
    lFew.Run();
    EXPECT_EQ(lFew.Columns(), 0);
    EXPECT_FALSE(lFew.mTessellator->LastTessellationComplete());
    PatchRun lStepZero(4, 4, 2, 2, 0, 1);
    lStepZero.Run();
    EXPECT_EQ(lStepZero.Columns(), 0);
    KPqxPatchTessellator *lNoBasis = KPqxPatchTessellator::Create();
    std::vector<KPqxVector4> lPoints(16);
    // 4 × 4 points would be enough for each cubic type, so the count of 0 below does not come from
    // a lack of points.
    lNoBasis->SetControlPoints(lPoints.data(), 4, 4);
    EXPECT_EQ(lNoBasis->GetUVertexCount(), 0);
    KPqxPatchTessellator::Destroy(lNoBasis);
}

// One Bezier span each way: 3 points per span × step 4 + 1 gives 13 columns and 13 rows, hence the
// table's 169 destinations.
TEST_F(PqxPatchTessellator, BezierPatchKeepsItsCornersAndSpanStartsTakeOnePoint)
{
    PatchRun lRun(0, 0, 4, 4, 4, 4);
    lRun.mPoints = PatchRandomGrid(16, 5);
    KPqxIndexWeightTable lTable(16, 169);
    lRun.Run(&lTable);
    ASSERT_EQ(lRun.Columns(), 13);
    ASSERT_EQ(lRun.Rows(), 13);
    // Pairs of vertex index and point index, both row by row. The last column is vertex 12 and
    // point 3; the last row starts at vertex 12 × 13 = 156 and point 12.
    const std::pair<int, int> lCorners[4] = {{0, 0}, {12, 3}, {156, 12}, {168, 15}};
    for (const auto &[lVertex, lPoint] : lCorners)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lRun.mVertices[size_t(lVertex)][c], lRun.mPoints[size_t(lPoint)][c], 1e-12);
    // At u = v = 0 the Bezier weights of all points but the first are zero, and zero weights are
    // not recorded.
    ASSERT_EQ(lTable.GetPairCount(KPqxIndexWeightTable::eDestination, 0), 1);
    EXPECT_EQ(lTable.GetPair(KPqxIndexWeightTable::eDestination, 0, 0)->mIndex, 0);
    EXPECT_EQ(lTable.GetPair(KPqxIndexWeightTable::eDestination, 0, 0)->mWeight, 1.0);
}

TEST_F(PqxPatchTessellator, ClosedDirectionHasNoSeamVertex)
{
    // Eight points on a unit circle, repeated one unit higher, make a tube closed in U. Eight
    // spans of 2 vertices give 16 columns.
    PatchRun lRun(3, 4, 8, 2, 2, 1, true, false);
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * M_PI * i / 8;
        lRun.mPoints[size_t(i)] = KPqxVector4(std::cos(a), std::sin(a), 0, 1);
        lRun.mPoints[size_t(8 + i)] = KPqxVector4(std::cos(a), std::sin(a), 1, 1);
    }
    lRun.Run();
    ASSERT_EQ(lRun.Columns(), 16);
    // An open direction ends with a vertex at the end of its last span. Here that vertex would
    // coincide with vertex 0, so each other vertex of the first row is checked to lie apart from
    // it.
    for (int i = 1; i < 16; ++i) {
        const double lGap = std::hypot(lRun.mVertices[size_t(i)][0] - lRun.mVertices[0][0],
                                       lRun.mVertices[size_t(i)][1] - lRun.mVertices[0][1]);
        EXPECT_GT(lGap, 1e-3) << "vertex " << i << " repeats vertex 0";
    }
    // Vertex 15 and vertex 0 are neighbours across the seam as vertex 0 and 1 are.
    const auto lDistance = [&](int a, int b) {
        return std::hypot(lRun.mVertices[size_t(a)][0] - lRun.mVertices[size_t(b)][0],
                          lRun.mVertices[size_t(a)][1] - lRun.mVertices[size_t(b)][1]);
    };
    // Vertex 0 weighs points 0, 1 and 2 with 1/6, 4/6 and 1/6, so it lies on the ray through point
    // 1. Mirroring the circle at that ray swaps vertices 15 and 1, and so the two distances agree.
    EXPECT_NEAR(lDistance(15, 0), lDistance(0, 1), 1e-12);
}

// The pole is found from the control points, not from the surface: with a B-spline, row v = 0 also
// blends in the second and third rows of points and is not itself a single point. The flag still
// replaces the normals of the whole row by one shared normal.
TEST_F(PqxPatchTessellator, RowOfOnePointGetsThePoleNormal)
{
    PatchRun lRun(3, 3, 4, 4, 2, 2);
    lRun.mPoints = PatchRandomGrid(16, 9);
    // Collapses the first row of control points (v start) to one position; the other three rows
    // stay random.
    for (int i = 0; i < 4; ++i)
        lRun.mPoints[size_t(i)] = KPqxVector4(0.5, -1.0, 2.0, 1.0);
    lRun.Run();
    EXPECT_TRUE(lRun.mTessellator->IsVStartPole());
    EXPECT_FALSE(lRun.mTessellator->IsVEndPole());
    EXPECT_FALSE(lRun.mTessellator->IsUStartPole());
    // Tv at vertex (0, 0) and Tu at vertex (0, 1), from the textbook B-spline, scaled 0.5 / g.
    const auto lTangents = [&](double u, double v) {
        Point3 lRows[4], lRowDerivatives[4];
        for (int b = 0; b < 4; ++b) {
            Point3 P[4];
            for (int a = 0; a < 4; ++a)
                P[a] = FromVector(lRun.mPoints[size_t(4 * b + a)]);
            const CurveValue lValue = UniformBSpline(P, u);
            lRows[b] = lValue.mPoint;
            lRowDerivatives[b] = lValue.mDerivative;
        }
        return std::make_pair(Times(UniformBSpline(lRowDerivatives, v).mPoint, 0.25),
                              Times(UniformBSpline(lRows, v).mDerivative, 0.25));
    };
    // Tu is taken one row further in, where v = 0.5 because the step is 2. Along a collapsed row
    // it could not be relied on to give a direction.
    const Point3 lTv00 = lTangents(0.0, 0.0).second, lTu01 = lTangents(0.0, 0.5).first;
    const Point3 lExpected = Cross(lTv00, lTu01);
    // Each vertex of row 0 must carry the same pole normal, not just the one at column 0.
    for (int u = 0; u < lRun.Columns(); ++u) {
        SCOPED_TRACE(u);
        EXPECT_NEAR(lRun.mNormals[size_t(u)][0], lExpected.x, 1e-12);
        EXPECT_NEAR(lRun.mNormals[size_t(u)][1], lExpected.y, 1e-12);
        EXPECT_NEAR(lRun.mNormals[size_t(u)][2], lExpected.z, 1e-12);
    }
}

TEST_F(PqxPatchTessellator, TablesAreKeptAndFollowAStepChange)
{
    PatchRun lRun(3, 0, 6, 4, 3, 2);
    lRun.mPoints = PatchRandomGrid(24, 3);
    lRun.Run();
    const std::vector<KPqxVector4> lFirst = lRun.mVertices, lFirstNormals = lRun.mNormals;
    // Nothing has changed since the first run, so tables kept from it have to give the same
    // vertices and normals again.
    lRun.Run();
    EXPECT_EQ(lRun.mVertices, lFirst);
    EXPECT_EQ(lRun.mNormals, lFirstNormals);

    // The same tessellator at another step gives what a fresh one at that step gives.
    lRun.mTessellator->SetUStep(5);
    lRun.Run();
    // The reference never ran at step 3, so a table left over from the old step in lRun would show
    // up as a difference. Step 5 on three spans gives 16 columns.
    PatchRun lFresh(3, 0, 6, 4, 5, 2);
    lFresh.mPoints = lRun.mPoints;
    lFresh.Run();
    EXPECT_EQ(lRun.Columns(), 5 * 3 + 1);
    EXPECT_EQ(lRun.mVertices, lFresh.mVertices);

    // A closed flag changed alone also rebuilds what the new counts need.
    lRun.mTessellator->SetUClosed(1);
    lRun.Run();
    EXPECT_EQ(lRun.Columns(), 5 * 6);
    EXPECT_TRUE(lRun.mTessellator->LastTessellationComplete());
}

TEST_F(PqxPatchTessellator, TypeSetterIgnoresUnknownTypes)
{
    PatchRun lRun(4, 4, 3, 2, 3, 1);
    lRun.mPoints = PatchRandomGrid(6, 4);
    lRun.Run();
    const std::vector<KPqxVector4> lBefore = lRun.mVertices;
    // Types run from 0 to 4, so 5 and -1 lie just outside at either end. A refused type must leave
    // the step alone too: two linear spans at step 3 still give 7 columns.
    lRun.mTessellator->SetUPatchType(5);
    lRun.mTessellator->SetUPatchType(-1);
    lRun.Run();
    EXPECT_EQ(lRun.mTessellator->GetUStep(), 3);
    EXPECT_EQ(lRun.Columns(), 7);
    EXPECT_EQ(lRun.mVertices, lBefore);
}

TEST_F(PqxPatchTessellator, EveryBlockIsGivenBack)
{
    // Taken before the inner scope, whose end destroys the tessellator and the table; the two
    // counts can be compared only after that.
    const long lLive = test::Counts().mLive;
    {
        PatchRun lRun(0, 3, 7, 5, 3, 2, false, true);
        lRun.mPoints = PatchRandomGrid(35, 8);
        KPqxIndexWeightTable lTable(35, lRun.Columns() * lRun.Rows());
        lRun.Run(&lTable);
        // A new step between runs makes the tessellator replace its V tables, so the ones it drops
        // are covered by the count as well.
        lRun.mTessellator->SetVStep(4);
        lRun.Run();
    }
    EXPECT_EQ(test::Counts().mLive, lLive);
    // Without memory the creator answers null.
    test::Counts().mFail = true;
    // A non-fatal check, so that the next line still runs and switches allocation back on even
    // when this one fails.
    EXPECT_EQ(KPqxPatchTessellator::CreateForTypes(0, 0), nullptr);
    test::Counts().mFail = false;
}

TEST_F(PqxPatchTessellator, NormalizeWritesRepeatedPairsToTheirOwnMirrors)
{
    // A closed linear direction of two points meets each point twice in one window.
    KPqxIndexWeightTable lTable(2, 1);
    ASSERT_TRUE(lTable.Add(0, 0, 1.0));
    ASSERT_TRUE(lTable.Add(1, 0, 1.0));
    ASSERT_TRUE(lTable.Add(0, 0, 2.0));
    // The weights into destination 0 add up to 4, so they become 0.25, 0.25 and 0.5. Source 0
    // holds two pairs for that same destination; looking up the mirror by index alone would find
    // the first one twice and leave the second at 2.0.
    lTable.Normalize(KPqxIndexWeightTable::eDestination);
    EXPECT_DOUBLE_EQ(lTable.GetPair(KPqxIndexWeightTable::eSource, 0, 0)->mWeight, 0.25);
    EXPECT_DOUBLE_EQ(lTable.GetPair(KPqxIndexWeightTable::eSource, 0, 1)->mWeight, 0.5);
    EXPECT_DOUBLE_EQ(lTable.GetPair(KPqxIndexWeightTable::eSource, 1, 0)->mWeight, 0.25);
}

// ----- against textbook evaluators -----

struct PqxOracleCase
{
    int mUType, mVType;
    int mNU, mNV;
    int mUStep, mVStep;
    bool mUClosed, mVClosed;
    double mTension; // 0: the type's own basis
};

class PqxPatchOracle : public PqxPatchTessellator, public testing::WithParamInterface<PqxOracleCase>
{
};

// Recomputes each vertex directly from the control points and compares position, normal and
// recorded weights. The tangents are not output by themselves; they are checked through their
// cross product.
TEST_P(PqxPatchOracle, PositionsTangentsAndWeightsMatchTheTextbookBasis)
{
    const PqxOracleCase &c = GetParam();
    PatchRun lRun(c.mUType, c.mVType, c.mNU, c.mNV, c.mUStep, c.mVStep, c.mUClosed, c.mVClosed);
    if (c.mTension != 0.0) {
        lRun.mTessellator->SetUCardinalTension(c.mTension);
        lRun.mTessellator->SetVCardinalTension(c.mTension);
        // The steps are set once more after the tensions, so the run uses the case's steps even if
        // a tension setter changes them.
        lRun.mTessellator->SetUStep(c.mUStep);
        lRun.mTessellator->SetVStep(c.mVStep);
    }
    lRun.mPoints = PatchRandomGrid(c.mNU * c.mNV, unsigned(c.mNU * 31 + c.mNV));
    KPqxIndexWeightTable lTable(c.mNU * c.mNV, 1);
    // The weight table needs one destination per vertex, and the vertex count is known only once
    // the points are set. Run sets the same points again.
    lRun.mTessellator->SetControlPoints(lRun.mPoints.data(), c.mNU, c.mNV);
    KPqxIndexWeightTable lSized(c.mNU * c.mNV, lRun.Columns() * lRun.Rows());
    lRun.Run(&lSized);
    ASSERT_TRUE(lRun.mTessellator->LastTessellationComplete());
    // Vertices per span: points advanced per span times the step. For type 0 at step 3 this is 3 ×
    // 3 = 9, so 7 points make two spans and 19 columns.
    const int gu = PatchStride(c.mUType) * c.mUStep, gv = PatchStride(c.mVType) * c.mVStep;
    const int lColumns = lRun.Columns();
    // A case without a tension compares against tension 1 in the textbook evaluator, so type 2 on
    // its own basis is expected to equal a cardinal spline of tension 1.
    const double lTension = c.mTension != 0.0 ? c.mTension : 1.0;
    for (int row = 0; row < lRun.Rows(); ++row)
        for (int col = 0; col < lColumns; ++col) {
            // The span and the local parameter; the last vertex of an open direction is t = 1
            // of the last span.
            int iu = col / gu, su = col % gu, iv = row / gv, sv = row % gv;
            // With 19 columns and gu = 9, column 18 divides to span 2, which does not exist; it
            // becomes span 1 with su = 9, so u = 1. A closed direction has no such end vertex and
            // needs no correction.
            if (!c.mUClosed && col == lColumns - 1 && col > 0)
                iu -= 1, su = gu;
            if (!c.mVClosed && row == lRun.Rows() - 1 && row > 0)
                iv -= 1, sv = gv;
            const double u = double(su) / gu, v = double(sv) / gv;
            Point3 lRows[4], lRowDerivatives[4];
            for (int b = 0; b < 4; ++b) {
                Point3 P[4];
                // The modulo wraps the window of a closed direction: with 6 points of type 3, span
                // 5 reads points 5, 0, 1 and 2. It also keeps the read inside the grid for an open
                // linear direction, where four points are loaded although the span has two.
                for (int a = 0; a < 4; ++a)
                    P[a] = FromVector(lRun.mPoints[size_t(((iv * PatchStride(c.mVType) + b) % c.mNV) * c.mNU +
                                                          (iu * PatchStride(c.mUType) + a) % c.mNU)]);
                const CurveValue lValue = PatchSegment(c.mUType, P, u, lTension);
                lRows[b] = lValue.mPoint;
                lRowDerivatives[b] = lValue.mDerivative;
            }
            const Point3 lPoint = PatchSegment(c.mVType, lRows, v, lTension).mPoint;
            // The derivative is taken over the local parameter of one span. Dividing by gu makes
            // it the change per vertex step, and the tessellator's convention is half of that.
            const Point3 lTu = Times(PatchSegment(c.mVType, lRowDerivatives, v, lTension).mPoint, 0.5 / gu);
            const Point3 lTv = Times(PatchSegment(c.mVType, lRows, v, lTension).mDerivative, 0.5 / gv);
            const int lVertex = row * lColumns + col;
            const Point3 lGot = FromVector(lRun.mVertices[size_t(lVertex)]);
            ASSERT_NEAR(lGot.x, lPoint.x, 1e-12) << col << ", " << row;
            ASSERT_NEAR(lGot.y, lPoint.y, 1e-12) << col << ", " << row;
            ASSERT_NEAR(lGot.z, lPoint.z, 1e-12) << col << ", " << row;
            // Tv × Tu, in this order; the other way round would flip the sign. Normals are
            // products of two tangents, so their tolerance is ten times wider than that of the
            // positions.
            const Point3 lNormal = Cross(lTv, lTu);
            ASSERT_NEAR(lRun.mNormals[size_t(lVertex)][0], lNormal.x, 1e-11) << col << ", " << row;
            ASSERT_NEAR(lRun.mNormals[size_t(lVertex)][1], lNormal.y, 1e-11) << col << ", " << row;
            ASSERT_NEAR(lRun.mNormals[size_t(lVertex)][2], lNormal.z, 1e-11) << col << ", " << row;
            // The recorded weights rebuild the position and sum to 1.
            double lSum = 0.0;
            Point3 lWeighted;
            // Seen from the destination side, mIndex is the index of the control point that
            // contributes to this vertex.
            for (int n = 0; n < lSized.GetPairCount(KPqxIndexWeightTable::eDestination, lVertex); ++n) {
                const auto *lPair = lSized.GetPair(KPqxIndexWeightTable::eDestination, lVertex, n);
                lSum += lPair->mWeight;
                lWeighted = Plus(lWeighted, Times(FromVector(lRun.mPoints[size_t(lPair->mIndex)]), lPair->mWeight));
            }
            ASSERT_NEAR(lSum, 1.0, 1e-12);
            ASSERT_NEAR(lWeighted.x, lPoint.x, 1e-12);
            ASSERT_NEAR(lWeighted.z, lPoint.z, 1e-12);
        }
}

// Types 0 to 4 each occur, with open and closed directions, mixed types, and type 2 at tensions
// 0.5 and 2. The two directions mostly differ in point count and step, so a mix-up of U and V
// shows. The first case gives 19 × 7 vertices.
INSTANTIATE_TEST_SUITE_P(PqxPatchTessellator, PqxPatchOracle,
                         testing::Values(PqxOracleCase{0, 0, 7, 4, 3, 2, false, false, 0.0},
                                         PqxOracleCase{1, 1, 5, 7, 2, 3, false, false, 0.0},
                                         PqxOracleCase{2, 2, 6, 5, 3, 4, false, false, 0.0},
                                         PqxOracleCase{2, 2, 5, 6, 2, 3, false, true, 0.5},
                                         PqxOracleCase{2, 2, 6, 4, 3, 2, false, false, 2.0},
                                         PqxOracleCase{3, 3, 6, 5, 4, 3, true, false, 0.0},
                                         PqxOracleCase{4, 4, 4, 3, 3, 5, false, true, 0.0},
                                         PqxOracleCase{0, 4, 4, 2, 5, 1, true, false, 0.0},
                                         PqxOracleCase{3, 1, 5, 5, 2, 2, false, false, 0.0}));

} // namespace pqx_patch_tessellator_test
