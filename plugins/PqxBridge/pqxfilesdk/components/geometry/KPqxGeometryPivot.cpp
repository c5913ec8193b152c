// A geometry's pivot and how it is baked into the control points, the target shapes and the
// normals.
#include "geometry/KPqxGeometries.h"

#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElement.h"
#include "system/KPqxParallelRanges.h"

namespace pqxsdk_2012_0 {

namespace {

/// p·M in row-vector form with the translation in row 3; w stays. Points are independent, so
/// they are moved on several threads.
void MovePointsByPivot(KPqxVector4 *pPoints, int pCount, const KPqxAffineMatrix &pPivot)
{
    if (!pPoints)
        return;
    KPqxForEachRange(pCount, [&](int pBegin, int pEnd) {
        for (int i = pBegin; i < pEnd; ++i) {
            KPqxVector4 &p = pPoints[i];
            const double x = p[0], y = p[1], z = p[2];
            for (int c = 0; c < 3; ++c)
                p[c] = x * pPivot.Get(0, c) + y * pPivot.Get(1, c) + z * pPivot.Get(2, c) + pPivot.Get(3, c);
        }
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
            KPqxForEachRange(lNormalCount, [&](int pBegin, int pEnd) {
                for (int i = pBegin; i < pEnd; ++i)
                    lBlock[i] = TurnNormalByPivot(lBlock[i], lRotation);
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
