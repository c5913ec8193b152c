// The patch tessellator's tables, its evaluation over the grid, its pole handling and the weights
// it records.
#include "geometryconversion/tessellation/KPqxPatchTessellator.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxIndexWeightTable.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

/// Samples per span (stride × step) of a direction.
int KPqxSamplesPerSpan(int pStride, int pStep)
{
    // The step counts samples per control point interval, so a span that moves on three points at
    // step 4 gets 12. A table built for it holds one more sample, the one at t = 1.
    return pStride * pStep;
}

} // namespace

// ----- tables -----

namespace {

/// g + 1 samples at t = 0, 1/g, ... 1 (t advanced by adding 1/g): the four basis values and
/// the four derivatives at each. Nothing without a basis or for g below 1.
void KPqxBuildPatchSamples(int pPerSpan, bool pHasBasis, const double pBasis[4][4], const double pDerivative[4][3],
                           double *&outValues, double *&outDerivatives, int &outCount)
{
    // On this exit the caller's pointers and count stay as they were, so both callers clear the
    // direction first.
    if (pPerSpan < 1 || !pHasBasis)
        return;
    outValues = static_cast<double *>(KPqxMemAlloc(size_t(pPerSpan + 1) * 4 * sizeof(double)));
    outDerivatives = static_cast<double *>(KPqxMemAlloc(size_t(pPerSpan + 1) * 4 * sizeof(double)));
    // A block that was allocated is already stored in the direction's field, so it stays owned
    // there when the other allocation fails.
    if (!outValues || !outDerivatives)
        return;
    outCount = pPerSpan + 1;
    const double lDelta = 1.0 / pPerSpan;
    double t = 0.0;
    // With g = 4, t runs through 0, 0.25, 0.5, 0.75 and 1 exactly. With g = 12 the increment is
    // rounded, so the last t can miss 1 by a rounding error; only the final sample of an open
    // direction uses it, as inner span ends come from t = 0 of the next span.
    for (int s = 0; s <= pPerSpan; ++s, t += lDelta) {
        for (int i = 0; i < 4; ++i) {
            outValues[4 * s + i] = pBasis[i][0] * t * t * t + pBasis[i][1] * t * t + pBasis[i][2] * t + pBasis[i][3];
            outDerivatives[4 * s + i] = pDerivative[i][0] * t * t + pDerivative[i][1] * t + pDerivative[i][2];
        }
    }
}

} // namespace

void KPqxPatchTessellator::BuildUSamples()
{
    FreeSamples(mU);
    KPqxBuildPatchSamples(KPqxSamplesPerSpan(mU.mStride, mU.mStep), mU.mHasBasis, mU.mBasis, mU.mDerivative,
                          mU.mSamples, mU.mDerivatives, mU.mSampleCount);
}

void KPqxPatchTessellator::BuildVSamples()
{
    FreeSamples(mV);
    KPqxBuildPatchSamples(KPqxSamplesPerSpan(mV.mStride, mV.mStep), mV.mHasBasis, mV.mBasis, mV.mDerivative,
                          mV.mSamples, mV.mDerivatives, mV.mSampleCount);
}

namespace {

/// Record (su, sv) of a product table: entry 4b + a = U[a] · V[b] · scale.
double *KPqxBuildProductTable(const double *pU, int pUSamples, const double *pV, int pVSamples, double pScale)
{
    // The product is formed in size_t because it grows with both steps: two directions of 12
    // samples per span need 13 × 13 records, or 2704 doubles.
    const size_t lCount = size_t(pUSamples) * size_t(pVSamples) * 16;
    double *lTable = static_cast<double *>(KPqxMemAlloc(lCount * sizeof(double)));
    if (!lTable)
        return nullptr;
    double *lRecord = lTable;
    // U runs fastest, which gives record sv × pUSamples + su. KPqxWalkPatchGrid computes the same
    // number, so the two orders must change together.
    for (int sv = 0; sv < pVSamples; ++sv)
        for (int su = 0; su < pUSamples; ++su, lRecord += 16)
            for (int b = 0; b < 4; ++b)
                for (int a = 0; a < 4; ++a)
                    lRecord[4 * b + a] = pScale == 1.0 ? pU[4 * su + a] * pV[4 * sv + b]
                                                       : pU[4 * su + a] * pV[4 * sv + b] * pScale;
    return lTable;
}

} // namespace

// The sample tables must be built first. The old table is dropped before the check, so missing
// samples or a failed allocation leave null rather than products of earlier parameters.
void KPqxPatchTessellator::BuildProducts()
{
    KPqxMemFree(mProducts);
    mProducts = nullptr;
    if (mU.mSamples && mV.mSamples)
        mProducts = KPqxBuildProductTable(mU.mSamples, mU.mSampleCount, mV.mSamples, mV.mSampleCount, 1.0);
}

// Dividing the derivative by g turns it from a rate per span into a rate per sample, and the
// tangent is half of that: 12 samples per span give a factor of 1/24. The factor is positive, so
// it changes the tangent's length but not its direction.
void KPqxPatchTessellator::BuildUDerivativeProducts()
{
    KPqxMemFree(mUProducts);
    mUProducts = nullptr;
    if (mU.mDerivatives && mV.mSamples)
        mUProducts = KPqxBuildProductTable(mU.mDerivatives, mU.mSampleCount, mV.mSamples, mV.mSampleCount,
                                           0.5 / KPqxSamplesPerSpan(mU.mStride, mU.mStep));
}

void KPqxPatchTessellator::BuildVDerivativeProducts()
{
    KPqxMemFree(mVProducts);
    mVProducts = nullptr;
    if (mU.mSamples && mV.mDerivatives)
        mVProducts = KPqxBuildProductTable(mU.mSamples, mU.mSampleCount, mV.mDerivatives, mV.mSampleCount,
                                           0.5 / KPqxSamplesPerSpan(mV.mStride, mV.mStep));
}

// Nothing is prepared here, since BuildWeightTable passes no multipliers and records the position
// products themselves.
void KPqxPatchTessellator::BuildWeightFunction() {}

// ----- evaluation -----

namespace {

/// The grid walk shared by the evaluation and the weight recording: for every vertex, its index,
/// the index of its sample pair's record and the 16 window control points.
template <typename Visit>
void KPqxWalkPatchGrid(int pUSpans, int pUPerSpan, int pUStride, int pNU, bool pUClosed, int pVSpans, int pVPerSpan,
                       int pVStride, int pNV, bool pVClosed, int pUCount, Visit &&pVisit)
{
    int lWindow[16];
    int lVertex = 0;
    for (int iv = 0; iv < pVSpans; ++iv) {
        // The sample at t = 1 is visited only at the very end of an open direction. Elsewhere it
        // would repeat t = 0 of the next span, or of the first span when closed. Two spans of 12
        // samples give 25 rows when open and 24 when closed.
        const int lVSamples = pVPerSpan + (!pVClosed && iv == pVSpans - 1 ? 1 : 0);
        for (int sv = 0; sv < lVSamples; ++sv) {
            // The walk finishes a whole output row across all U spans before the next one, so the
            // index is set once per row and then simply counts up.
            lVertex = (iv * pVPerSpan + sv) * pUCount;
            for (int iu = 0; iu < pUSpans; ++iu) {
                // The modulo wraps a closed direction: with 6 points and stride 3, span 1 takes
                // points 3, 4, 5 and 0. It also keeps the fourth column in range for orders below
                // 4, where 3 points would otherwise be indexed with 3.
                for (int b = 0; b < 4; ++b)
                    for (int a = 0; a < 4; ++a)
                        lWindow[4 * b + a] = ((iv * pVStride + b) % pNV) * pNU + (iu * pUStride + a) % pNU;
                // The record index below still uses pUPerSpan + 1 as its row width, because the
                // tables hold the t = 1 sample even for spans that skip it.
                const int lUSamples = pUPerSpan + (!pUClosed && iu == pUSpans - 1 ? 1 : 0);
                for (int su = 0; su < lUSamples; ++su)
                    pVisit(lVertex++, sv * (pUPerSpan + 1) + su, lWindow);
            }
        }
    }
}

} // namespace

// The three product tables, the control points and the outputs are read without a check, so they
// must be in place and match the current counts, steps and strides. A direction with no spans
// makes the walk visit nothing.
void KPqxPatchTessellator::Evaluate()
{
    const int lNU = mU.mPointCount;
    const KPqxVector4 *lPoints = mControlPoints;
    KPqxWalkPatchGrid(PatchSpanCount(mU), KPqxSamplesPerSpan(mU.mStride, mU.mStep), mU.mStride, lNU, mU.IsClosed(),
                      PatchSpanCount(mV), KPqxSamplesPerSpan(mV.mStride, mV.mStep), mV.mStride, mV.mPointCount,
                      mV.IsClosed(), GetUVertexCount(), [&](int pVertex, int pRecord, const int *pWindow) {
                          const double *r = mProducts + 16 * size_t(pRecord);
                          const double *ru = mUProducts + 16 * size_t(pRecord);
                          const double *rv = mVProducts + 16 * size_t(pRecord);
                          double P[3] = {}, Tu[3] = {}, Tv[3] = {};
                          // One pass over the window sums position and both tangents. Only x, y
                          // and z of a control point take part; its fourth component has no
                          // influence on a patch.
                          for (int e = 0; e < 16; ++e) {
                              const KPqxVector4 &C = lPoints[pWindow[e]];
                              for (int c = 0; c < 3; ++c) {
                                  P[c] += r[e] * C[c];
                                  Tu[c] += ru[e] * C[c];
                                  Tv[c] += rv[e] * C[c];
                              }
                          }
                          WriteVertex(pVertex, P, Tu, Tv);
                      });
    // This has to follow the complete walk, because it reads tangents of neighbouring rows and
    // columns and overwrites normals already written.
    FixPoleNormals();
}

// ----- poles -----

namespace {

/// Whether the n points from the first, each the step apart, are one point.
bool KPqxLineIsOnePoint(const KPqxVector4 *pPoints, int pFirst, int pStep, int pCount)
{
    // The distances between neighbours are added up per axis, so the tolerance limits the travel
    // along the whole line and small steps cannot add up to a drift. A NaN coordinate fails the
    // comparison and gives no pole.
    double lSums[3] = {};
    for (int i = 1; i < pCount; ++i) {
        const KPqxVector4 &A = pPoints[pFirst + (i - 1) * pStep];
        const KPqxVector4 &B = pPoints[pFirst + i * pStep];
        for (int c = 0; c < 3; ++c)
            lSums[c] += std::fabs(B[c] - A[c]);
    }
    return lSums[0] < 1e-8 && lSums[1] < 1e-8 && lSums[2] < 1e-8;
}

} // namespace

// Entries 0 and 1 stand for the start and end of U, 2 and 3 for those of V. The outermost line or
// the one next to it is enough: in a 4 × 4 grid, entry 3 tests the rows starting at points 8 and
// 12, entry 1 the columns 2 and 3.
void KPqxPatchTessellator::DetectPoles()
{
    const int lNU = mU.mPointCount, lNV = mV.mPointCount;
    for (bool &lPole : mPoles)
        lPole = false;
    // Two points per direction are needed for the second and the last but one line to exist.
    if (mControlPoints && lNU >= 2 && lNV >= 2) {
        const KPqxVector4 *P = mControlPoints;
        mPoles[2] = KPqxLineIsOnePoint(P, 0, 1, lNU) || KPqxLineIsOnePoint(P, lNU, 1, lNU);
        mPoles[3] = KPqxLineIsOnePoint(P, (lNV - 2) * lNU, 1, lNU) || KPqxLineIsOnePoint(P, (lNV - 1) * lNU, 1, lNU);
        mPoles[0] = KPqxLineIsOnePoint(P, 0, lNU, lNV) || KPqxLineIsOnePoint(P, 1, lNU, lNV);
        mPoles[1] = KPqxLineIsOnePoint(P, lNU - 2, lNU, lNV) || KPqxLineIsOnePoint(P, lNU - 1, lNU, lNV);
    }
    mChanged = false;
}

// Where an edge collapses to one point, the tangent along it vanishes and so does the cross
// product. The tangent along the edge is therefore taken one row or column further in and crossed
// with the edge's own other tangent.
void KPqxPatchTessellator::FixPoleNormals()
{
    const int nu = GetUVertexCount(), nv = GetVVertexCount();
    if (nu < 2 || nv < 2 || !mUTangents || !mVTangents)
        return;
    auto lTu = [&](int u, int v) { return mUTangents + 3 * (size_t(v) * size_t(nu) + size_t(u)); };
    auto lTv = [&](int u, int v) { return mVTangents + 3 * (size_t(v) * size_t(nu) + size_t(u)); };
    // The operands go in as Tv, then Tu, to keep the orientation of the other normals: Tv = (0, 1,
    // 0) and Tu = (1, 0, 0) give (0, 0, −1). The result is stored without normalizing.
    auto lCross = [](const double *a, const double *b, KPqxVector4 &out) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    // Both operands are independent of v, so the whole collapsed column shares one normal.
    if (mPoles[0])
        for (int v = 0; v < nv; ++v)
            lCross(lTv(1, 0), lTu(0, 0), mNormals[size_t(v) * size_t(nu)]);
    if (mPoles[1])
        for (int v = 0; v < nv; ++v)
            lCross(lTv(nu - 2, 0), lTu(nu - 1, 0), mNormals[size_t(v) * size_t(nu) + size_t(nu - 1)]);
    // The V poles come after the U poles, so a corner vertex lying on both keeps the normal of the
    // V pole.
    if (mPoles[2])
        for (int u = 0; u < nu; ++u)
            lCross(lTv(0, 0), lTu(0, 1), mNormals[u]);
    if (mPoles[3])
        for (int u = 0; u < nu; ++u)
            lCross(lTv(0, nv - 1), lTu(0, nv - 2), mNormals[size_t(nv - 1) * size_t(nu) + size_t(u)]);
}

// ----- weights -----

void KPqxPatchTessellator::CollectWeights(const double *pBase, const double *const pPositions[16], int pStride,
                                          const double pProducts[16], const double *pMultipliers,
                                          int outIndices[16], double outWeights[16])
{
    for (int e = 0; e < 16; ++e) {
        // The pointer difference counts doubles: control point 5 lies 20 doubles after the base,
        // and stride 4 turns that back into 5.
        outIndices[e] = int((pPositions[e] - pBase) / pStride);
        outWeights[e] = pMultipliers ? pProducts[e] * pMultipliers[e] : pProducts[e];
    }
}

void KPqxPatchTessellator::AddWeights(KPqxWeightTable *pTable, const double pWeights[16], const int pIndices[16],
                                      int pVertex)
{
    // The test is exact, so tiny weights left by rounding are still recorded. A failed Add clears
    // mComplete but does not stop the remaining entries.
    for (int e = 0; e < 16; ++e)
        if (pWeights[e] != 0.0 && !pTable->Add(pIndices[e], pVertex, pWeights[e]))
            mComplete = false;
}

// Using the same walk as Evaluate makes the vertex numbers in the table match the output grid. The
// control points and mProducts must exist.
void KPqxPatchTessellator::BuildWeightTable(KPqxWeightTable *pTable)
{
    const double *lBase = mControlPoints[0].mData;
    KPqxWalkPatchGrid(PatchSpanCount(mU), KPqxSamplesPerSpan(mU.mStride, mU.mStep), mU.mStride, mU.mPointCount,
                      mU.IsClosed(), PatchSpanCount(mV), KPqxSamplesPerSpan(mV.mStride, mV.mStep), mV.mStride,
                      mV.mPointCount, mV.IsClosed(), GetUVertexCount(),
                      [&](int pVertex, int pRecord, const int *pWindow) {
                          const double *lPositions[16];
                          for (int e = 0; e < 16; ++e)
                              lPositions[e] = mControlPoints[pWindow[e]].mData;
                          int lIndices[16];
                          double lWeights[16];
                          CollectWeights(lBase, lPositions, 4, mProducts + 16 * size_t(pRecord), nullptr, lIndices,
                                         lWeights);
                          AddWeights(pTable, lWeights, lIndices, pVertex);
                      });
}

} // namespace pqxsdk_2012_0
