// The patch tessellator's creation, setters, vertex counts and driver.
#include "geometryconversion/tessellation/KPqxPatchTessellator.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxIndexWeightTable.h"

#include <cstdint>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

// One built-in curve type: how many control points a span uses, how far the window moves between
// spans, and the polynomial coefficients.
struct KPqxPatchTypeEntry
{
    int mOrder;
    // Stride 3 with order 4 lets neighbouring spans share an end point; stride 1 slides the window
    // by a single point.
    int mStride;
    // Read in rows of four by SetBasis. The first cubic Bernstein row, -1 3 -3 1, is (1 - t)³,
    // which is 1 at t = 0 and 0 at t = 1. Lower orders leave the rows past their order at zero.
    double mBasis[16];
};

// Cubic Bernstein, quadratic Bernstein, Catmull-Rom, uniform cubic B-spline and linear bases;
// row i holds the t³, t², t and 1 coefficients of basis function i.
const KPqxPatchTypeEntry cPatchTypes[5] = {
    {4, 3, {-1, 3, -3, 1, 3, -6, 3, 0, -3, 3, 0, 0, 1, 0, 0, 0}},
    {3, 2, {0, 1, -2, 1, 0, -2, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
    {4, 1, {-0.5, 1, -0.5, 0, 1.5, -2.5, 0, 1, -1.5, 2, 0.5, 0, 0.5, -0.5, 0, 0}},
    {4, 1, {-1.0 / 6.0, 0.5, -0.5, 1.0 / 6.0, 0.5, -1, 0, 2.0 / 3.0, -0.5, 0.5, 0.5, 1.0 / 6.0, 1.0 / 6.0, 0, 0, 0}},
    {2, 1, {0, 0, -1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

} // namespace

KPqxPatchTessellator *KPqxPatchTessellator::Create()
{
    void *lBlock = KPqxMemAlloc(sizeof(KPqxPatchTessellator));
    return lBlock ? new (lBlock) KPqxPatchTessellator() : nullptr;
}

// A type outside 0 to 4 is ignored by the setters, so the object is still returned, with that
// direction as it was constructed.
KPqxPatchTessellator *KPqxPatchTessellator::CreateForTypes(int pUType, int pVType)
{
    KPqxPatchTessellator *lTessellator = Create();
    if (lTessellator) {
        lTessellator->SetUPatchType(pUType);
        lTessellator->SetVPatchType(pVType);
    }
    return lTessellator;
}

void KPqxPatchTessellator::Destroy(KPqxPatchTessellator *pTessellator)
{
    if (!pTessellator)
        return;
    // The destructor is virtual, so a NURBS tessellator passed as its base also frees its own
    // tables. The memory is then returned to the allocator the Create functions used; a plain
    // delete would not match it.
    pTessellator->~KPqxPatchTessellator();
    KPqxMemFree(pTessellator);
}

void KPqxPatchTessellator::FreeBlock(void *pBlock)
{
    if (pBlock)
        KPqxMemFree(pBlock);
}

int *KPqxPatchTessellator::AllocateIntegers(int pCount)
{
    // A negative count would turn into a huge size in the cast below.
    if (pCount < 0)
        return nullptr;
    return static_cast<int *>(KPqxMemAlloc(size_t(pCount) * sizeof(int32_t)));
}

double *KPqxPatchTessellator::AllocateDoubles(size_t pCount)
{
    // The division test stops the byte size from wrapping around. A zero count also gives null, so
    // a grid without vertices shows up as a failed table.
    if (pCount == 0 || pCount > SIZE_MAX / sizeof(double))
        return nullptr;
    return static_cast<double *>(KPqxMemAlloc(pCount * sizeof(double)));
}

KPqxPatchTessellator::~KPqxPatchTessellator()
{
    ReleaseTables();
    // Control points and outputs are borrowed, so their pointers are cleared without freeing.
    mControlPoints = nullptr;
    mVertices = nullptr;
    mNormals = nullptr;
}

void KPqxPatchTessellator::FreeSamples(Direction &pDirection)
{
    KPqxMemFree(pDirection.mSamples);
    KPqxMemFree(pDirection.mDerivatives);
    pDirection.mSamples = nullptr;
    pDirection.mDerivatives = nullptr;
    pDirection.mSampleCount = 0;
}

void KPqxPatchTessellator::ReleaseTables()
{
    FreeSamples(mU);
    FreeSamples(mV);
    for (double **lTable : {&mProducts, &mUProducts, &mVProducts, &mUTangents, &mVTangents}) {
        // Each pointer is cleared after its block is freed, since TablesReady takes a non-null
        // pointer for a built table.
        KPqxMemFree(*lTable);
        *lTable = nullptr;
    }
}

// ----- setters -----

namespace {

// What each setter marks: the direction's cached count, and the rebuild mark for what the
// tables are made of.
void KPqxSetDirectionValue(int &pValue, int pNew, int &pCachedCount, bool *pRebuild)
{
    pValue = pNew;
    // The vertex count depends on every value set this way, so it is always dropped. A null
    // pRebuild is for the order and the closed flag, which Tessellate compares itself through
    // CurrentParameters. The stride is not recorded there, so its setters must pass the mark.
    pCachedCount = 0;
    if (pRebuild)
        *pRebuild = true;
}

} // namespace

void KPqxPatchTessellator::SetUClosed(int pClosed) { KPqxSetDirectionValue(mU.mClosed, pClosed, mU.mCachedCount, nullptr); }
void KPqxPatchTessellator::SetVClosed(int pClosed) { KPqxSetDirectionValue(mV.mClosed, pClosed, mV.mCachedCount, nullptr); }
void KPqxPatchTessellator::SetUStep(int pStep) { KPqxSetDirectionValue(mU.mStep, pStep, mU.mCachedCount, &mRebuild); }
void KPqxPatchTessellator::SetVStep(int pStep) { KPqxSetDirectionValue(mV.mStep, pStep, mV.mCachedCount, &mRebuild); }
void KPqxPatchTessellator::SetUOrder(int pOrder) { KPqxSetDirectionValue(mU.mOrder, pOrder, mU.mCachedCount, nullptr); }
void KPqxPatchTessellator::SetVOrder(int pOrder) { KPqxSetDirectionValue(mV.mOrder, pOrder, mV.mCachedCount, nullptr); }
void KPqxPatchTessellator::SetUStride(int pStride)
{
    KPqxSetDirectionValue(mU.mStride, pStride, mU.mCachedCount, &mRebuild);
}
void KPqxPatchTessellator::SetVStride(int pStride)
{
    KPqxSetDirectionValue(mV.mStride, pStride, mV.mCachedCount, &mRebuild);
}

void KPqxPatchTessellator::SetBasis(Direction &pDirection, const double pMatrix[16])
{
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 4; ++c)
            pDirection.mBasis[i][c] = pMatrix[4 * i + c];
        // Differentiates at³ + bt² + ct + d into 3a, 2b and c, so the row -1 3 -3 1 gives -3 6 -3.
        // The constant term drops out, which is why three columns are enough.
        pDirection.mDerivative[i][0] = 3.0 * pDirection.mBasis[i][0];
        pDirection.mDerivative[i][1] = 2.0 * pDirection.mBasis[i][1];
        pDirection.mDerivative[i][2] = pDirection.mBasis[i][2];
    }
    // Until this is set, PatchSpanCount returns 0 and nothing can be tessellated.
    pDirection.mHasBasis = true;
}

void KPqxPatchTessellator::SetUBasis(const double pMatrix[16])
{
    SetBasis(mU, pMatrix);
    mRebuild = true;
}

void KPqxPatchTessellator::SetVBasis(const double pMatrix[16])
{
    SetBasis(mV, pMatrix);
    mRebuild = true;
}

void KPqxPatchTessellator::CardinalBasis(double s, double outMatrix[16])
{
    // Tension 1 reproduces the Catmull-Rom entry of cPatchTypes. For any tension the columns sum
    // to 0, 0, 0 and 1, so the four basis functions add up to 1 at every t.
    const double lRows[16] = {-s / 2, s,          -s / 2, 0, 2 - s / 2, s / 2 - 3, 0, 1,
                              s / 2 - 2, 3 - s, s / 2,  0, s / 2,     -s / 2,    0, 0};
    for (int i = 0; i < 16; ++i)
        outMatrix[i] = lRows[i];
}

void KPqxPatchTessellator::SetUCardinalTension(double pTension)
{
    double lMatrix[16];
    CardinalBasis(pTension, lMatrix);
    mU.mTension = pTension;
    SetUBasis(lMatrix);
    // The matrix describes spans of four points that advance by one, so order and stride are set
    // with it, replacing whatever was chosen before.
    SetUOrder(4);
    SetUStride(1);
}

void KPqxPatchTessellator::SetVCardinalTension(double pTension)
{
    double lMatrix[16];
    CardinalBasis(pTension, lMatrix);
    mV.mTension = pTension;
    SetVBasis(lMatrix);
    SetVOrder(4);
    SetVStride(1);
}

bool KPqxPatchTessellator::SetPatchType(Direction &pDirection, int pType)
{
    // A bad type is refused before anything changes. The rebuild mark is left to the callers,
    // which set it only on success.
    if (pType < 0 || pType > 4)
        return false;
    SetBasis(pDirection, cPatchTypes[pType].mBasis);
    pDirection.mOrder = cPatchTypes[pType].mOrder;
    pDirection.mStride = cPatchTypes[pType].mStride;
    pDirection.mCachedCount = 0;
    return true;
}

// Basis, order and stride of the type, then the (virtual) step setter with 4.
void KPqxPatchTessellator::SetUPatchType(int pType)
{
    if (SetPatchType(mU, pType)) {
        mRebuild = true;
        // This replaces an earlier step, so a caller wanting another one must call SetUStep after
        // choosing the type.
        SetUStep(4);
    }
}

void KPqxPatchTessellator::SetVPatchType(int pType)
{
    if (SetPatchType(mV, pType)) {
        mRebuild = true;
        SetVStep(4);
    }
}

void KPqxPatchTessellator::SetControlPoints(const KPqxVector4 *pPoints, int pUCount, int pVCount)
{
    // The array is borrowed and must stay alive until tessellation is done. mRebuild is not set
    // because the tables depend on the number of points, not their positions, and Tessellate
    // notices a changed number. Points edited in place need another call here, or the poles are
    // not marked for detection again.
    mControlPoints = pPoints;
    mU.mPointCount = pUCount;
    mV.mPointCount = pVCount;
    mU.mCachedCount = 0;
    mV.mCachedCount = 0;
    mChanged = true;
}

void KPqxPatchTessellator::SetArray(int, double *) {}
void KPqxPatchTessellator::SetVertexOutput(KPqxVector4 *pVertices) { mVertices = pVertices; }
void KPqxPatchTessellator::SetNormalOutput(KPqxVector4 *pNormals) { mNormals = pNormals; }

// ----- counts -----

int KPqxPatchTessellator::PatchSpanCount(const Direction &d)
{
    // At least two points are required even for order 1.
    const int lMinimum = d.mOrder > 2 ? d.mOrder : 2;
    if (!d.mHasBasis || d.mOrder < 1 || d.mOrder > 4 || d.mStride < 1 || d.mStep < 1 || d.mPointCount < lMinimum)
        return 0;
    // The integer division ignores trailing points that do not complete a span: 8 points with
    // order 4 and stride 3 give 1 + 1 = 2 spans, using 7 points. When closed with stride 1, 6
    // points of order 4 give 4 + 2 = 6 spans, one per point.
    const int lWhole = (d.mPointCount - d.mOrder) / d.mStride;
    return d.IsClosed() ? d.mOrder + lWhole : lWhole + 1;
}

namespace {

/// g × spans (+ 1 when open), 0 beyond the int range.
int KPqxGridCount(int64_t pSamplesPerSpan, int64_t pSpans, bool pClosed)
{
    if (pSpans <= 0 || pSamplesPerSpan <= 0)
        return 0;
    // The extra vertex closes an open direction, while a closed one ends where it began. Cubic
    // Bernstein with 7 points and step 4 has 12 samples per span and 2 spans, so 25 vertices.
    const int64_t lCount = pSamplesPerSpan * pSpans + (pClosed ? 0 : 1);
    return lCount > INT32_MAX ? 0 : int(lCount);
}

} // namespace

int KPqxPatchTessellator::GetUVertexCount()
{
    // Zero means not yet known, so each setter that affects the count resets it and the next call
    // computes it again.
    if (mU.mCachedCount == 0)
        mU.mCachedCount = KPqxGridCount(int64_t(mU.mStride) * mU.mStep, PatchSpanCount(mU), mU.IsClosed());
    return mU.mCachedCount;
}

int KPqxPatchTessellator::GetVVertexCount()
{
    if (mV.mCachedCount == 0)
        mV.mCachedCount = KPqxGridCount(int64_t(mV.mStride) * mV.mStep, PatchSpanCount(mV), mV.IsClosed());
    return mV.mCachedCount;
}

// ----- poles -----

bool KPqxPatchTessellator::IsUStartPole()
{
    // Poles are found on demand, so this query works before any tessellation. The four results are
    // kept in the order U start, U end, V start, V end.
    if (mChanged)
        DetectPoles();
    return mPoles[0];
}

bool KPqxPatchTessellator::IsUEndPole()
{
    if (mChanged)
        DetectPoles();
    return mPoles[1];
}

bool KPqxPatchTessellator::IsVStartPole()
{
    if (mChanged)
        DetectPoles();
    return mPoles[2];
}

bool KPqxPatchTessellator::IsVEndPole()
{
    if (mChanged)
        DetectPoles();
    return mPoles[3];
}

// ----- driver -----

KPqxPatchTessellator::BuiltFor KPqxPatchTessellator::CurrentParameters()
{
    BuiltFor lNow;
    const Direction *lDirections[2] = {&mU, &mV};
    for (int d = 0; d < 2; ++d) {
        lNow.mPoints[d] = lDirections[d]->mPointCount;
        lNow.mOrders[d] = lDirections[d]->mOrder;
        lNow.mSteps[d] = lDirections[d]->mStep;
        lNow.mClosed[d] = lDirections[d]->mClosed;
    }
    // The counts come from the virtual getters, so a NURBS surface is compared by its own span
    // count. A change of knots that alters the count is therefore noticed here as well.
    lNow.mCounts[0] = GetUVertexCount();
    lNow.mCounts[1] = GetVVertexCount();
    return lNow;
}

bool KPqxPatchTessellator::TablesReady() const
{
    // The build steps return nothing, so a failed allocation is recognised only by the null
    // pointer it leaves. The NURBS class replaces this test because it keeps different tables.
    return mU.mSamples && mU.mDerivatives && mV.mSamples && mV.mDerivatives && mProducts && mUProducts && mVProducts;
}

bool KPqxPatchTessellator::RebuildTables()
{
    // The order matters: the NURBS weight function reads the sample tables of both directions, so
    // it has to come after them.
    BuildUSamples();
    BuildVSamples();
    BuildProducts();
    BuildUDerivativeProducts();
    BuildVDerivativeProducts();
    BuildWeightFunction();
    for (double **lTangents : {&mUTangents, &mVTangents}) {
        // The tangents hold 3 doubles per vertex and are sized by the counts, so they are replaced
        // with every rebuild. WriteVertex stores into them without a check of its own.
        KPqxMemFree(*lTangents);
        *lTangents = AllocateDoubles(size_t(GetUVertexCount()) * size_t(GetVVertexCount()) * 3);
    }
    return TablesReady() && mUTangents && mVTangents;
}

bool KPqxPatchTessellator::OutputsReady()
{
    return mControlPoints && mVertices && mNormals && GetUVertexCount() > 0 && GetVVertexCount() > 0;
}

void KPqxPatchTessellator::Tessellate(KPqxWeightTable *pTable)
{
    // Cleared first, so each early return below leaves the result marked as incomplete.
    mComplete = false;
    if (!OutputsReady())
        return;
    // The tables also follow the counts, steps and closed flags they were built for, so that a
    // change of those alone never lets the evaluation run past them.
    const BuiltFor lNow = CurrentParameters();
    if (mRebuild || !(lNow == mBuilt)) {
        // The record is emptied before the rebuild and filled only after success. After a failure,
        // both the empty record and the mark make the next call try again instead of using
        // half-built tables.
        mBuilt = BuiltFor();
        if (!RebuildTables()) {
            mRebuild = true;
            return;
        }
        mBuilt = lNow;
        mRebuild = false;
    }
    // Pole detection comes before Evaluate, which in the NURBS class ends by calling
    // FixPoleNormals.
    if (mChanged)
        DetectPoles();
    Evaluate();
    mComplete = true;
    // The weight table is optional; without it the vertices and normals alone make a complete
    // result.
    if (!pTable)
        return;
    // The vertices come in order: their pairs fill the table's destination side in place and
    // the source side is laid out once at the end.
    const bool lBulk = pTable->BeginBulkAdd();
    BuildWeightTable(pTable);
    // EndBulkAdd is called only for a bulk add that really began. If it fails, the vertices stay
    // written but the run counts as incomplete.
    if (lBulk && !pTable->EndBulkAdd())
        mComplete = false;
}

void KPqxPatchTessellator::WriteVertex(int pVertex, const double pPosition[3], const double pTu[3], const double pTv[3])
{
    double *lTu = mUTangents + 3 * size_t(pVertex);
    double *lTv = mVTangents + 3 * size_t(pVertex);
    for (int c = 0; c < 3; ++c) {
        // Only the first three components are written; the fourth component of vertices and
        // normals keeps what the caller's array held.
        mVertices[pVertex][c] = pPosition[c];
        lTu[c] = pTu[c];
        lTv[c] = pTv[c];
    }
    KPqxVector4 &lNormal = mNormals[pVertex];
    // The normal is Tv × Tu and is not scaled to unit length here. With Tu = (1, 0, 0) and Tv =
    // (0, 1, 0) it is (0, 0, -1), so swapping the factors would turn every normal around. Parallel
    // or zero tangents give a zero normal.
    lNormal[0] = pTv[1] * pTu[2] - pTv[2] * pTu[1];
    lNormal[1] = pTv[2] * pTu[0] - pTv[0] * pTu[2];
    lNormal[2] = pTv[0] * pTu[1] - pTv[1] * pTu[0];
}

} // namespace pqxsdk_2012_0
