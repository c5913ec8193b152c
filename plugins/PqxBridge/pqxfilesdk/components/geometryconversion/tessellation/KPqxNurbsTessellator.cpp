// The NURBS tessellator: knot spans, Cox–de Boor basis tables and the rational evaluation.
#include "geometryconversion/tessellation/KPqxNurbsTessellator.h"

#include "core/memory/KPqxMemory.h"

#include <cstdint>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

/// One test for both the span count and the sample walk, so that the two always agree.
bool KPqxIsSpan(const double *t, int c)
{
    // The comparison is strict, so repeated knots, whose interval is zero, never count as a span.
    return t[c + 1] - t[c] > 1e-8;
}

} // namespace

KPqxNurbsTessellator *KPqxNurbsTessellator::CreateNurbs()
{
    // The block comes from the SDK allocator and the object is constructed in place, so it has to
    // be released through Destroy, which pairs the destructor with KPqxMemFree. A failed
    // allocation gives null.
    void *lBlock = KPqxMemAlloc(sizeof(KPqxNurbsTessellator));
    return lBlock ? new (lBlock) KPqxNurbsTessellator() : nullptr;
}

KPqxNurbsTessellator *KPqxNurbsTessellator::CreateForOrders(int pUOrder, int pVOrder)
{
    KPqxNurbsTessellator *lTessellator = CreateNurbs();
    if (lTessellator) {
        lTessellator->SetUOrder(pUOrder);
        lTessellator->SetVOrder(pVOrder);
    }
    return lTessellator;
}

// Drops the sample tables but leaves mKnots alone, because the knot vector is borrowed. The
// pointers and the sample count are reset together, so TablesReady sees the direction as not
// built.
void KPqxNurbsTessellator::FreeKnotSamples(Knots &pKnots)
{
    KPqxMemFree(pKnots.mStarts);
    KPqxMemFree(pKnots.mValues);
    KPqxMemFree(pKnots.mDerivatives);
    pKnots.mStarts = nullptr;
    pKnots.mValues = nullptr;
    pKnots.mDerivatives = nullptr;
    pKnots.mSamples = 0;
}

KPqxNurbsTessellator::~KPqxNurbsTessellator()
{
    FreeKnotSamples(mUKnots);
    FreeKnotSamples(mVKnots);
    // Only the sample tables and the weight function are owned here. Knots, weights and work
    // buffer belong to the caller and are merely forgotten; the base destructor then releases the
    // shared tables.
    KPqxMemFree(mWeightFunction);
    mWeightFunction = nullptr;
    mUKnots.mKnots = mVKnots.mKnots = nullptr;
    mWeights = nullptr;
    mWork = nullptr;
}

void KPqxNurbsTessellator::SetArray(int pKind, double *pArray)
{
    switch (pKind) {
    case 0:
        mWeights = pArray;
        break;
    case 1:
        mUKnots.mKnots = pArray;
        // Basis values are computed from the knots, and the comparison made in Tessellate covers
        // only counts and settings, so new knots need the explicit mark.
        mRebuild = true;
        break;
    case 2:
        mVKnots.mKnots = pArray;
        mRebuild = true;
        break;
    case 3:
    case 4:
        mUnused[pKind - 3] = pArray;
        break;
    case 5:
        mWork = pArray;
        break;
    default:
        return;
    }
    mU.mCachedCount = 0;
    mV.mCachedCount = 0;
}

// ----- counts -----

int KPqxNurbsTessellator::CountSpans(const double *pKnots, int pKnotCount, int pOrder)
{
    // Rejects a knot vector too short to hold a single candidate interval. For order 4 with knots
    // 0 0 0 0 1 1 1 1, the loop visits only c = 3, from 0 to 1, and returns 1.
    if (!pKnots || pOrder < 1 || pOrder - 1 >= pKnotCount - pOrder)
        return 0;
    int lSpans = 0;
    for (int c = pOrder - 1; c <= pKnotCount - pOrder - 1; ++c)
        if (KPqxIsSpan(pKnots, c))
            ++lSpans;
    return lSpans;
}

int KPqxNurbsTessellator::KnotCount(const Direction &d)
{
    // A closed direction has enough knots for one interval per control point: 4 points of order 4
    // need 11 knots, and c then runs from 3 to 6. The open form needs 8 and has one interval.
    return d.IsClosed() ? d.mPointCount + 2 * d.mOrder - 1 : d.mPointCount + d.mOrder;
}

int KPqxNurbsTessellator::NurbsVertexCount(Direction &d, const Knots &pKnots)
{
    // Zero doubles as "not computed", so an invalid direction is examined again on each call. With
    // step 4, an open direction of one span gives 5 vertices and a closed one of four spans gives
    // 16. The product is formed in 64 bits, and a result beyond int becomes 0.
    if (d.mCachedCount == 0) {
        const int lMinimum = d.mOrder > 2 ? d.mOrder : 2;
        if (!pKnots.mKnots || d.mOrder < 1 || d.mOrder > 4 || d.mStep < 1 || d.mPointCount < lMinimum)
            return 0;
        const int64_t lSpans = CountSpans(pKnots.mKnots, KnotCount(d), d.mOrder);
        const int64_t lCount = lSpans * d.mStep + (d.IsClosed() ? 0 : 1);
        d.mCachedCount = lSpans < 1 || lCount > INT32_MAX ? 0 : int(lCount);
    }
    return d.mCachedCount;
}

int KPqxNurbsTessellator::GetUVertexCount() { return NurbsVertexCount(mU, mUKnots); }
int KPqxNurbsTessellator::GetVVertexCount() { return NurbsVertexCount(mV, mVKnots); }

// ----- basis -----

double KPqxNurbsTessellator::BasisValue(double x, int i, int k, const double *t)
{
    // The interval is half open, so a parameter on an inner knot belongs to one interval only. At
    // the very last knot every order 1 function is 0, which is why BuildSamples stops slightly
    // short of it.
    if (k <= 1)
        return t[i] <= x && x < t[i + 1] ? 1.0 : 0.0;
    double lLeft = 0.0, lRight = 0.0;
    // Repeated knots make this denominator zero. Leaving the term at 0 is the usual convention of
    // the recursion and avoids a division by zero.
    if (t[i + k - 1] - t[i] > 1e-8)
        lLeft = BasisValue(x, i, k - 1, t) * ((x - t[i]) / (t[i + k - 1] - t[i]));
    if (t[i + k] - t[i + 1] > 1e-8)
        lRight = BasisValue(x, i + 1, k - 1, t) * ((t[i + k] - x) / (t[i + k] - t[i + 1]));
    return lLeft + lRight;
}

// Differentiates the recursion of BasisValue term by term with the product rule: the linear factor
// contributes the lower-order value, positive on the left and negative on the right. Order 1
// functions are piecewise constant, so their derivative is 0.
double KPqxNurbsTessellator::BasisDerivative(double x, int i, int k, const double *t)
{
    if (k <= 1)
        return 0.0;
    double lLeft = 0.0, lRight = 0.0;
    if (t[i + k - 1] - t[i] > 1e-8)
        lLeft = (BasisDerivative(x, i, k - 1, t) * (x - t[i]) + BasisValue(x, i, k - 1, t)) / (t[i + k - 1] - t[i]);
    if (t[i + k] - t[i + 1] > 1e-8)
        lRight = (BasisDerivative(x, i + 1, k - 1, t) * (t[i + k] - x) - BasisValue(x, i + 1, k - 1, t)) /
                 (t[i + k] - t[i + 1]);
    return lLeft + lRight;
}

double KPqxNurbsTessellator::GetWeight(int pColumn, int pRow) const
{
    // Weights are stored row by row with U running fastest, the same layout that Window indexes.
    // With 5 points in U, column 2 of row 1 is entry 7.
    return mWeights[size_t(pRow) * size_t(mU.mPointCount) + size_t(pColumn)];
}

// ----- tables -----

void KPqxNurbsTessellator::BuildSamples(Direction &d, Knots &pKnots)
{
    // The old tables go first, so any early return leaves the direction empty rather than holding
    // samples of earlier knots.
    FreeKnotSamples(pKnots);
    const int lCount = NurbsVertexCount(d, pKnots);
    if (lCount < 1)
        return;
    pKnots.mStarts = static_cast<int *>(KPqxMemAlloc(size_t(lCount) * sizeof(int)));
    pKnots.mValues = AllocateDoubles(size_t(lCount) * 4);
    pKnots.mDerivatives = AllocateDoubles(size_t(lCount) * 4);
    // A partial allocation is undone as a whole, so the tables exist either all together or not at
    // all.
    if (!pKnots.mStarts || !pKnots.mValues || !pKnots.mDerivatives)
        return FreeKnotSamples(pKnots);
    const double *t = pKnots.mKnots;
    const int k = d.mOrder, p = d.mStep, L = KnotCount(d);
    const int lSpans = CountSpans(t, L, k);
    int j = 0, n = 0;
    for (int s = 0; s < lSpans; ++s, ++j) {
        // Intervals too short to be spans move the window on.
        while (j <= L - 2 * k && !KPqxIsSpan(t, j + k - 1))
            ++j;
        const double x0 = t[j + k - 1];
        // The small addition to the divisor keeps the closing sample just below the span's end,
        // where the half-open basis is still nonzero. With p = 4 and a span of length 1, the fifth
        // sample lies about 2.5e-9 before the end.
        const double lDelta = (t[j + k] - x0) / (p + 1e-8);
        // Each span leaves its end to the next span's first sample. Only the last open span adds
        // its own end: two spans with step 4 give 4 + 5 = 9 samples.
        const int lSamples = p + (!d.IsClosed() && s == lSpans - 1 ? 1 : 0);
        double x = x0;
        for (int q = 0; q < lSamples && n < lCount; ++q, ++n, x += lDelta) {
            pKnots.mStarts[n] = j;
            // Four slots are filled for every order, with zeros past the order, so the 4 by 4
            // products need no special case.
            for (int a = 0; a < 4; ++a) {
                pKnots.mValues[4 * n + a] = a < k ? BasisValue(x, j + a, k, t) : 0.0;
                pKnots.mDerivatives[4 * n + a] = a < k ? BasisDerivative(x, j + a, k, t) : 0.0;
            }
        }
    }
    pKnots.mSamples = n;
}

void KPqxNurbsTessellator::BuildUSamples() { BuildSamples(mU, mUKnots); }
void KPqxNurbsTessellator::BuildVSamples() { BuildSamples(mV, mVKnots); }

// The per-vertex products are formed from the two sample tables as the evaluation reaches each
// vertex (the same single multiplications a stored table would hold), which keeps 48 doubles
// per vertex out of memory.
void KPqxNurbsTessellator::BuildProducts() {}
void KPqxNurbsTessellator::BuildUDerivativeProducts() {}
void KPqxNurbsTessellator::BuildVDerivativeProducts() {}

// Forms the tensor products for one vertex, with a running along U and b along V. Entry 4 * b + a
// pairs with the same entry of Window, so the two layouts must change together.
void KPqxNurbsTessellator::Products(int pColumn, int pRow, double r[16], double ru[16], double rv[16]) const
{
    const double *U = mUKnots.mValues + 4 * size_t(pColumn);
    const double *Ud = mUKnots.mDerivatives + 4 * size_t(pColumn);
    const double *V = mVKnots.mValues + 4 * size_t(pRow);
    const double *Vd = mVKnots.mDerivatives + 4 * size_t(pRow);
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) {
            r[4 * b + a] = U[a] * V[b];
            ru[4 * b + a] = Ud[a] * V[b];
            rv[4 * b + a] = U[a] * Vd[b];
        }
}

// Gives the control point index behind each product. The modulo closes the surface: with 5 points
// and a start of 3, the columns are 3, 4, 0, 1. Below order 4 the surplus entries may wrap too,
// but their basis values are 0.
void KPqxNurbsTessellator::Window(int pColumn, int pRow, int outWindow[16]) const
{
    const int lNU = mU.mPointCount, lNV = mV.mPointCount;
    const int ju = mUKnots.mStarts[pColumn], jv = mVKnots.mStarts[pRow];
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a)
            outWindow[4 * b + a] = ((jv + b) % lNV) * lNU + (ju + a) % lNU;
}

void KPqxNurbsTessellator::BuildWeightFunction()
{
    KPqxMemFree(mWeightFunction);
    mWeightFunction = nullptr;
    const int nu = mUKnots.mSamples, nv = mVKnots.mSamples;
    // Both sample tables must be built before this runs. Without weights or samples the pointer
    // stays null, which TablesReady reports as failure.
    if (!mWeights || nu < 1 || nv < 1)
        return;
    mWeightFunction = AllocateDoubles(size_t(nu) * size_t(nv) * 3);
    if (!mWeightFunction)
        return;
    double r[16], ru[16], rv[16];
    int lWindow[16];
    double *W = mWeightFunction;
    for (int row = 0; row < nv; ++row)
        for (int col = 0; col < nu; ++col, W += 3) {
            Products(col, row, r, ru, rv);
            Window(col, row, lWindow);
            W[0] = W[1] = W[2] = 0.0;
            for (int e = 0; e < 16; ++e) {
                const double w = mWeights[lWindow[e]];
                W[0] += r[e] * w;
                W[1] += ru[e] * w;
                W[2] += rv[e] * w;
            }
        }
}

bool KPqxNurbsTessellator::TablesReady() const
{
    // Evaluate walks the sample counts, while the tangent arrays are sized by the vertex counts,
    // so the two have to agree before evaluation may start.
    return mUKnots.mStarts && mVKnots.mStarts && mWeightFunction && mWork &&
           mUKnots.mSamples == mU.mCachedCount && mVKnots.mSamples == mV.mCachedCount;
}

// ----- evaluation -----

void KPqxNurbsTessellator::Evaluate()
{
    const int lPoints = mU.mPointCount * mV.mPointCount;
    // Control points are multiplied by their weights up front, so the sums below are plain linear
    // combinations and the division by W comes once per vertex.
    for (int i = 0; i < lPoints; ++i)
        for (int c = 0; c < 3; ++c)
            mWork[3 * i + c] = mWeights[i] * mControlPoints[i][c];
    const int nu = mUKnots.mSamples, nv = mVKnots.mSamples;
    double r[16], ru[16], rv[16];
    int lWindow[16];
    int lVertex = 0;
    for (int row = 0; row < nv; ++row)
        for (int col = 0; col < nu; ++col, ++lVertex) {
            Products(col, row, r, ru, rv);
            Window(col, row, lWindow);
            double A[3] = {}, Au[3] = {}, Av[3] = {};
            for (int e = 0; e < 16; ++e) {
                const double *Pw = mWork + 3 * size_t(lWindow[e]);
                for (int c = 0; c < 3; ++c) {
                    A[c] += r[e] * Pw[c];
                    Au[c] += ru[e] * Pw[c];
                    Av[c] += rv[e] * Pw[c];
                }
            }
            const double *W = mWeightFunction + 3 * size_t(lVertex);
            double P[3], Pu[3], Pv[3];
            for (int c = 0; c < 3; ++c) {
                // P is the quotient A / W and its derivatives follow from the quotient rule. With
                // A = 6, W = 2, Au = 5 and Wu = 1, P is 3 and Pu is (5 - 3) / 2 = 1. Positive
                // weights keep W[0] from being zero.
                P[c] = A[c] / W[0];
                Pu[c] = (Au[c] - P[c] * W[1]) / W[0];
                Pv[c] = (Av[c] - P[c] * W[2]) / W[0];
            }
            WriteVertex(lVertex, P, Pu, Pv);
        }
    FixPoleNormals();
}

void KPqxNurbsTessellator::BuildWeightTable(KPqxWeightTable *pTable)
{
    const int lPoints = mU.mPointCount * mV.mPointCount;
    // Reuses the work buffer, which destroys the weighted points left by Evaluate. That is fine
    // after evaluation, since the next Evaluate fills the buffer again.
    for (int i = 0; i < lPoints; ++i)
        mWork[3 * i] = mWork[3 * i + 1] = mWork[3 * i + 2] = mWeights[i];
    const int nu = mUKnots.mSamples, nv = mVKnots.mSamples;
    double r[16], ru[16], rv[16], lMultipliers[16], lWeights[16];
    int lWindow[16], lIndices[16];
    const double *lPositions[16];
    int lVertex = 0;
    for (int row = 0; row < nv; ++row)
        for (int col = 0; col < nu; ++col, ++lVertex) {
            Products(col, row, r, ru, rv);
            Window(col, row, lWindow);
            for (int e = 0; e < 16; ++e) {
                // Each pointer lies 3 doubles per control point into mWork, matching the stride of
                // 3 passed to CollectWeights. Vertices are numbered in the same row order as in
                // Evaluate, so table entries refer to the vertices written there.
                lPositions[e] = mWork + 3 * size_t(lWindow[e]);
                lMultipliers[e] = mWeights[lWindow[e]];
            }
            CollectWeights(mWork, lPositions, 3, r, lMultipliers, lIndices, lWeights);
            AddWeights(pTable, lWeights, lIndices, lVertex);
        }
}

} // namespace pqxsdk_2012_0
