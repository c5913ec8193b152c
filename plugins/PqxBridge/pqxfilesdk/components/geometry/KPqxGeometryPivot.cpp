// A geometry's pivot and how it is baked into the control points, the target shapes and the
// normals.
#include "geometry/KPqxGeometries.h"

#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "system/KPqxParallelRanges.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Whether the upper 3x3 of the matrix holds 1.0 on its diagonal and zeros (of either sign)
/// elsewhere, and, with the translation, row 3 holds zeros too.
template <typename Matrix>
bool HoldsUnitRows(const Matrix &pMatrix, bool pTranslation)
{
    for (int r = 0; r < (pTranslation ? 4 : 3); ++r)
        for (int c = 0; c < 3; ++c)
            if (pMatrix.Get(r, c) != (r == c ? 1.0 : 0.0))
                return false;
    return true;
}

/// Whether x·1 + y·0 + z·0 (+ 0) might not give x back bit for bit: x a negative zero (a sum
/// with a positive zero turns it positive), a subnormal (flushed where denormals are treated
/// as zero), an infinity or a NaN (one times zero is a NaN). Any other x comes back unchanged
/// whatever the signs of the zeros, +0.0 included, as long as y and z are none of these either.
inline bool MayChangeUnderUnitRows(double pValue)
{
    uint64_t lBits;
    std::memcpy(&lBits, &pValue, sizeof lBits);
    const uint64_t lExponent = (lBits >> 52) & 0x7FF;
    return lExponent == 0 ? lBits != 0 : lExponent == 0x7FF;
}

/// Whether one of the first three components of the items may change under unit rows.
inline bool AnyMayChange(const KPqxVector4 *pItems, int pBegin, int pEnd)
{
    bool lAny = false;
    for (int i = pBegin; i < pEnd; ++i)
        lAny |= MayChangeUnderUnitRows(pItems[i][0]) | MayChangeUnderUnitRows(pItems[i][1]) |
                MayChangeUnderUnitRows(pItems[i][2]);
    return lAny;
}

/// Items a thread looks at before it decides whether to move them.
constexpr int cUnitRowsChunk = 4096;

/// pStep over the items of the range, or, with unit rows, only over the chunks of it where an
/// item may change: elsewhere the step would write back the values it read.
template <typename Step>
void StepWhereValuesMayChange(const KPqxVector4 *pItems, int pBegin, int pEnd, bool pUnitRows, const Step &pStep)
{
    if (!pUnitRows) {
        pStep(pBegin, pEnd);
        return;
    }
    for (int lFrom = pBegin; lFrom < pEnd; lFrom += cUnitRowsChunk) {
        const int lTo = pEnd - lFrom > cUnitRowsChunk ? lFrom + cUnitRowsChunk : pEnd;
        if (AnyMayChange(pItems, lFrom, lTo))
            pStep(lFrom, lTo);
    }
}

/// p·M in row-vector form with the translation in row 3; w stays. Points are independent, so
/// they are moved on several threads.
void MovePointsByPivot(KPqxVector4 *pPoints, int pCount, const KPqxAffineMatrix &pPivot)
{
    if (!pPoints)
        return;
    const bool lUnitRows = HoldsUnitRows(pPivot, true);
    KPqxForEachRange(pCount, [&](int pRangeBegin, int pRangeEnd) {
        StepWhereValuesMayChange(pPoints, pRangeBegin, pRangeEnd, lUnitRows, [&](int pBegin, int pEnd) {
            for (int i = pBegin; i < pEnd; ++i) {
                KPqxVector4 &p = pPoints[i];
                const double x = p[0], y = p[1], z = p[2];
                for (int c = 0; c < 3; ++c)
                    p[c] = x * pPivot.Get(0, c) + y * pPivot.Get(1, c) + z * pPivot.Get(2, c) + pPivot.Get(3, c);
            }
        });
    });
}

/// The normal turned by the rotation; w stays.
KPqxVector4 TurnNormalByPivot(const KPqxVector4 &pNormal, const KPqxMatrix &pRotation)
{
    KPqxVector4 lTurned(0, 0, 0, pNormal[3]);
    for (int c = 0; c < 3; ++c)
        lTurned[c] = pNormal[0] * pRotation.Get(0, c) + pNormal[1] * pRotation.Get(1, c) + pNormal[2] * pRotation.Get(2, c);
    return lTurned;
}

} // namespace

KPqxAffineMatrix &KPqxGeometry::GetPivot(KPqxAffineMatrix &outPivot) const
{
    return outPivot = mPivot ? *mPivot : KPqxAffineMatrix();
}

bool KPqxGeometry::SetPivot(const KPqxAffineMatrix &pPivot)
{
    if (!mPivot)
        mPivot = KPqxNew<KPqxAffineMatrix>();
    if (!mPivot)
        return false;
    *mPivot = pPivot;
    return true;
}

void KPqxGeometry::CopyPivot(const KPqxGeometry &pOther)
{
    KPqxAffineMatrix lOther;
    pOther.GetPivot(lOther);
    if (mPivot || lOther != KPqxAffineMatrix())
        SetPivot(lOther);
}

void KPqxGeometry::ApplyPivot()
{
    if (!mPivot)
        return;
    const KPqxAffineMatrix &lPivot = *mPivot;
    const int lCount = GetControlPointsCount();
    MovePointsByPivot(GetControlPoints(), lCount, lPivot);
    for (int i = 0, n = GetShapeCount(); i < n; ++i)
        if (KPqxShape *lShape = FindShape(i); lShape && lShape->GetControlPointsCount() == lCount)
            MovePointsByPivot(lShape->GetControlPoints(), lCount, lPivot);

    KPqxLayerElement *lNormals = GetLayerCount() > 0 ? GetLayer(0)->GetNormals() : nullptr;
    KPqxLayerElementArray *lDirect = lNormals ? &lNormals->GetDirectArray() : nullptr;
    if (!lDirect || lDirect->GetCount() == 0)
        return;
    // The rotation alone: the Euler angles of the rows divided by their lengths, rebuilt.
    double lAngles[3];
    KPqxMatrix::GetEulerAnglesNormalized(lAngles, lPivot);
    KPqxMatrix lRotation;
    KPqxMatrix::SetEulerXYZ(lRotation, lAngles[0], lAngles[1], lAngles[2]);
    // Normals held as four doubles are turned in place under one lock, on several threads.
    const int lNormalCount = lDirect->GetCount();
    if (lDirect->GetValueType() == ePqxDouble4) {
        if (auto *lBlock = static_cast<KPqxVector4 *>(lDirect->GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE))) {
            const bool lUnitRows = HoldsUnitRows(lRotation, false);
            KPqxForEachRange(lNormalCount, [&](int pRangeBegin, int pRangeEnd) {
                StepWhereValuesMayChange(lBlock, pRangeBegin, pRangeEnd, lUnitRows, [&](int pBegin, int pEnd) {
                    for (int i = pBegin; i < pEnd; ++i)
                        lBlock[i] = TurnNormalByPivot(lBlock[i], lRotation);
                });
            });
            lDirect->Release(reinterpret_cast<void **>(&lBlock));
            return;
        }
    }
    for (int i = 0; i < lNormalCount; ++i) {
        KPqxVector4 lNormal;
        lDirect->GetAt(i, &lNormal, ePqxDouble4);
        const KPqxVector4 lTurned = TurnNormalByPivot(lNormal, lRotation);
        lDirect->SetAt(i, &lTurned, ePqxDouble4);
    }
}

} // namespace pqxsdk_2012_0
