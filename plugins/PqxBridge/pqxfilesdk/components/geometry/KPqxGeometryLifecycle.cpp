// A geometry's error texts, copy, document and end.
#include "geometry/KPqxGeometries.h"

#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "geometry/KPqxBlendShape.h"

namespace pqxsdk_2012_0 {

namespace {

void FreeGeometryNameList(KPqxArray<KString *> &pList)
{
    for (int i = pList.GetCount() - 1; i >= 0; --i)
        KPqxDelete(pList[i]);
    pList.Clear();
}

/// Whether another object than the owner holds the part as a source of the owner's class.
bool HeldElsewhere(const KPqxObject &pPart, const KPqxClassId &pOwnerClass)
{
    return pPart.RootProperty.GetDstObjectCountOfClass(pOwnerClass) > 1;
}

} // namespace

const char *const *KPqxGeometry::ErrorTexts()
{
    static const char *const cTexts[] = {"Parameter out of range.",     "Parameter is NULL.",
                                         "Shape already added.",        "Shape name is invalid.",
                                         "Shape name is already used.", "No shape curve found.",
                                         "Unknown error."};
    return cTexts;
}

void KPqxGeometry::ClearLegacyShapeNames()
{
    FreeGeometryNameList(mSavedShapeNames);
    FreeGeometryNameList(mLegacyShapeNames);
    FreeGeometryNameList(mLegacyCurveNames);
}

KPqxGeometry::~KPqxGeometry()
{
    KPqxDelete(mPivot);
    ClearLegacyShapeNames();
}

void KPqxGeometry::Destruct(bool pRecursive, bool pDependents)
{
    KPqxDelete(mPivot);
    mPivot = nullptr;
    RemoveAllLayers();
    // A deformer that another geometry also holds stays with that one: it is let go here
    // instead of ending with this geometry.
    if (!KPqxIsBulkDestruction())
        for (int i = RootProperty.GetSrcObjectCount<KPqxDeformer>() - 1; i >= 0; --i) {
            KPqxDeformer *lDeformer = RootProperty.GetSrcObject<KPqxDeformer>(i);
            if (HeldElsewhere(*lDeformer, KPqxGeometry::ClassId))
                RootProperty.DisconnectSrcObject(lDeformer);
        }
    KPqxGeometryBase::Destruct(pRecursive, pDependents);
}

void KPqxGeometry::SetDocument(KPqxDocument *pDocument)
{
    KPqxDocument *lCurrent = GetDocument();
    if (pDocument == lCurrent || (pDocument && lCurrent))
        return;
    KPqxGeometryBase::SetDocument(pDocument);
}

void KPqxGeometry::DestroyOwnDeformers(KPqxDeformer::EDeformerType pType)
{
    for (int i = GetDeformerCount() - 1; i >= 0; --i) {
        KPqxDeformer *lDeformer = RootProperty.GetSrcObject<KPqxDeformer>(i);
        if (pType != KPqxDeformer::eUnknown && lDeformer->GetDeformerType() != pType)
            continue;
        const bool lShared = HeldElsewhere(*lDeformer, KPqxGeometry::ClassId);
        if (!RootProperty.DisconnectSrcObject(lDeformer) || lShared)
            continue;
        // A blend shape's channels and targets are its parts: they end with it.
        if (auto *lBlendShape = KPqxCast<KPqxBlendShape>(lDeformer))
            for (int c = lBlendShape->GetBlendShapeChannelCount() - 1; c >= 0; --c) {
                KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c);
                if (HeldElsewhere(*lChannel, KPqxBlendShape::ClassId))
                    continue;
                for (int t = lChannel->GetTargetShapeCount() - 1; t >= 0; --t) {
                    KPqxShape *lShape = lChannel->GetTargetShape(t);
                    const bool lShared = HeldElsewhere(*lShape, KPqxBlendShapeChannel::ClassId);
                    lChannel->RemoveTargetShape(lShape);
                    if (!lShared)
                        lShape->Destroy();
                }
                lChannel->Destroy();
            }
        lDeformer->Destroy();
    }
}

void KPqxGeometry::ConnectDeformerCopies(const KPqxGeometry &pOther, KPqxDeformer::EDeformerType pType)
{
    // A blend shape's clone copies its channels with new targets and their weights; a skin's
    // clone copies its clusters.
    for (int i = 0, n = pOther.GetDeformerCount(pType); i < n; ++i)
        if (KPqxObject *lClone = pOther.FindDeformer(i, pType)->Clone(0)) {
            if (!KPqxCast<KPqxDeformer>(lClone) || AddDeformer(static_cast<KPqxDeformer *>(lClone)) < 0)
                lClone->Destroy();
        }
}

void KPqxGeometry::CopyDeformers(const KPqxGeometry &pOther)
{
    if (&pOther == this)
        return;
    DestroyOwnDeformers(KPqxDeformer::eUnknown);
    ConnectDeformerCopies(pOther, KPqxDeformer::eUnknown);
}

void KPqxGeometry::CopyBlendShapes(const KPqxGeometry &pOther)
{
    if (&pOther == this)
        return;
    DestroyOwnDeformers(KPqxDeformer::eBlendShape);
    ConnectDeformerCopies(pOther, KPqxDeformer::eBlendShape);
}

KPqxObject &KPqxGeometry::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    const auto &lOther = static_cast<const KPqxGeometry &>(pOther);
    // The object's copy, the layers and the control points.
    KPqxGeometryBase::Copy(pOther);
    CopyDeformers(lOther);
    CopyPivot(lOther);
    return *this;
}

} // namespace pqxsdk_2012_0
