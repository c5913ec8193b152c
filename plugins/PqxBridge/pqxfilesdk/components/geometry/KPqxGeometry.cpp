/*
 * Manages what a geometry adds to its base: linked deformers and an optional pivot matrix.
 * Deformers are source objects connected to RootProperty, so adding, counting and finding them
 * walk those connections instead of a separate list. The pivot is a heap matrix owned through
 * mPivot and null until SetPivot makes it, so copying, destruction and ApplyPivot allow for that
 * null. ApplyPivot writes the pivot into the control points and the first layer's normals.
 */
#include "geometry/KPqxGeometries.h"

#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxLayer.h"
#include "system/KPqxAffineMatrixCompose.h"

namespace pqxsdk_2012_0 {

int KPqxGeometry::AddDeformer(KPqxDeformer *pDeformer)
{
    if (!pDeformer || !RootProperty.ConnectSrcObject(pDeformer))
        return -1;
    // The new deformer is already counted here, so the count less one is its index within its own
    // type: with types A and B connected, adding a second A counts 2 and returns 1.
    return GetDeformerCount(pDeformer->GetDeformerType()) - 1;
}

int KPqxGeometry::GetDeformerCount(KPqxDeformer::EDeformerType pType) const
{
    const int lDeformers = RootProperty.GetSrcObjectCount<KPqxDeformer>();
    int lCount = 0;
    for (int i = 0; i < lDeformers; ++i)
        if (RootProperty.GetSrcObject<KPqxDeformer>(i)->GetDeformerType() == pType)
            ++lCount;
    return lCount;
}

KPqxDeformer *KPqxGeometry::GetDeformer(int pIndex, KPqxDeformer::EDeformerType pType) const
{
    const int lDeformers = RootProperty.GetSrcObjectCount<KPqxDeformer>();
    for (int i = 0, lOfType = 0; i < lDeformers && pIndex >= 0; ++i) {
        KPqxDeformer *lDeformer = RootProperty.GetSrcObject<KPqxDeformer>(i);
        // lOfType advances only on a type match. With types A, B, A, index 1 of type A is found at
        // i = 2.
        if (lDeformer->GetDeformerType() == pType && lOfType++ == pIndex)
            return lDeformer;
    }
    return nullptr;
}

// ----- copy and errors -----

const char *const *KPqxGeometry::ErrorTexts()
{
    // The array is returned without its length, so a caller must keep its index within 0 to 6.
    static const char *const cTexts[] = {"Parameter out of range.",     "Parameter is NULL.",
                                         "Shape already added.",        "Shape name is invalid.",
                                         "Shape name is already used.", "No shape curve found.",
                                         "Unknown error."};
    return cTexts;
}

KPqxObject &KPqxGeometry::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const auto &lOther = static_cast<const KPqxGeometry &>(pOther);
    KPqxDelete(mPivot);
    mPivot = nullptr;
    if (lOther.mPivot)
        SetPivot(*lOther.mPivot);
    for (int i = 0; i < lOther.RootProperty.GetSrcObjectCount<KPqxDeformer>(); ++i) {
        KPqxDeformer *lDeformer = lOther.RootProperty.GetSrcObject<KPqxDeformer>(i);
        // Deformers are shared with the source, not cloned; one already linked here is skipped.
        if (!RootProperty.IsConnectedSrcObject(lDeformer))
            RootProperty.ConnectSrcObject(lDeformer);
    }
    // The object's copy, the layers and the control points.
    return KPqxGeometryBase::Copy(pOther);
}

// ----- pivot -----

KPqxGeometry::~KPqxGeometry()
{
    KPqxDelete(mPivot);
}

void KPqxGeometry::Destruct(bool pRecursive, bool pDependents)
{
    KPqxDelete(mPivot);
    // Cleared so that the destructor does not free the same matrix again.
    mPivot = nullptr;
    RemoveAllLayers();
    // A deformer that another geometry also holds (a copy links its source's deformers) stays
    // with that one: it is let go here instead of ending with this geometry.
    if (!KPqxIsBulkDestruction())
        for (int i = RootProperty.GetSrcObjectCount<KPqxDeformer>() - 1; i >= 0; --i) {
            // The loop runs from the end so that a disconnection does not shift the indices still
            // to be visited.
            KPqxDeformer *lDeformer = RootProperty.GetSrcObject<KPqxDeformer>(i);
            if (lDeformer->RootProperty.GetDstObjectCount<KPqxGeometry>() > 1)
                RootProperty.DisconnectSrcObject(lDeformer);
        }
    KPqxGeometryBase::Destruct(pRecursive, pDependents);
}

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

void KPqxGeometry::ApplyPivot()
{
    if (!mPivot)
        return;
    KPqxVector4 *lPoints = GetControlPoints();
    for (int i = 0; i < GetControlPointsCount(); ++i) {
        const KPqxVector4 lMoved = mPivot->MultT(lPoints[i]);
        // The point keeps its own fourth component; only x, y and z take the transformed values.
        lPoints[i] = KPqxVector4(lMoved[0], lMoved[1], lMoved[2], lPoints[i][3]);
    }
    KPqxLayerElement *lNormals = GetLayerCount() > 0 ? GetLayer(0)->GetNormals() : nullptr;
    KPqxLayerElementArray *lDirect = lNormals ? &lNormals->GetDirectArray() : nullptr;
    if (!lDirect || lDirect->GetCount() == 0)
        return;
    KPqxVector4 lTranslation, lScale;
    KPqxMatrix lRotation;
    KPqxAffineMatrixDecompose(*mPivot, lTranslation, lRotation, lScale);
    // Normals take the pivot's rotation alone, as row vectors, without its translation or scale.
    // Each direct entry is turned once, so an index array that shares entries needs no change.
    for (int i = 0; i < lDirect->GetCount(); ++i) {
        KPqxVector4 lNormal;
        lDirect->GetAt(i, &lNormal, ePqxDouble4);
        KPqxVector4 lTurned(0, 0, 0, lNormal[3]);
        for (int c = 0; c < 3; ++c)
            lTurned[c] = lNormal[0] * lRotation.Get(0, c) + lNormal[1] * lRotation.Get(1, c) +
                         lNormal[2] * lRotation.Get(2, c);
        lDirect->SetAt(i, &lTurned, ePqxDouble4);
    }
}

} // namespace pqxsdk_2012_0
