// A geometry's deformers by type and its geometry weighted maps.
#include "geometry/KPqxGeometries.h"

#include "scene/KPqxGeometryWeightedMap.h"

namespace pqxsdk_2012_0 {

int KPqxGeometry::AddDeformer(KPqxDeformer *pDeformer)
{
    if (!pDeformer)
        return -1;
    // Taken before connecting, so the count is the position the new deformer will have.
    const int lCount = GetDeformerCount();
    return RootProperty.ConnectSrcObject(pDeformer) ? lCount : -1;
}

int KPqxGeometry::GetDeformerCount(KPqxDeformer::EDeformerType pType) const
{
    const int lDeformers = RootProperty.GetSrcObjectCount<KPqxDeformer>();
    // eUnknown stands for deformers of all types, so no filtering is needed.
    if (pType == KPqxDeformer::eUnknown)
        return lDeformers;
    int lCount = 0;
    for (int i = 0; i < lDeformers; ++i)
        if (RootProperty.GetSrcObject<KPqxDeformer>(i)->GetDeformerType() == pType)
            ++lCount;
    return lCount;
}

// Looks a deformer up without recording an error, which GetDeformer adds on top. With eUnknown the
// index runs over all deformers, otherwise over those of the type: for types A, B, A, index 1 is
// the B with eUnknown but the second A with type A.
KPqxDeformer *KPqxGeometry::FindDeformer(int pIndex, KPqxDeformer::EDeformerType pType) const
{
    if (pIndex < 0)
        return nullptr;
    if (pType == KPqxDeformer::eUnknown)
        return RootProperty.GetSrcObject<KPqxDeformer>(pIndex);
    const int lDeformers = RootProperty.GetSrcObjectCount<KPqxDeformer>();
    for (int i = 0, lOfType = 0; i < lDeformers; ++i) {
        KPqxDeformer *lDeformer = RootProperty.GetSrcObject<KPqxDeformer>(i);
        if (lDeformer->GetDeformerType() == pType && lOfType++ == pIndex)
            return lDeformer;
    }
    return nullptr;
}

KPqxDeformer *KPqxGeometry::GetDeformer(int pIndex, KPqxDeformer::EDeformerType pType) const
{
    KPqxDeformer *lDeformer = FindDeformer(pIndex, pType);
    // A negative index, one past the end and a type with no deformers all report the same error.
    if (!lDeformer)
        SetLastErrorID(eParameterOutOfRange);
    return lDeformer;
}

KPqxDeformer *KPqxGeometry::RemoveDeformer(int pIndex)
{
    KPqxDeformer *lDeformer = GetDeformer(pIndex);
    // The deformer is only disconnected, not destroyed, and is handed back to the caller. A bad
    // index returns null with the error GetDeformer set.
    if (lDeformer)
        RootProperty.DisconnectSrcObject(lDeformer);
    return lDeformer;
}

KPqxGeometryWeightedMap *KPqxGeometry::GetSourceGeometryWeightedMap() const
{
    // Maps are told apart by the side of the connection: this one is a source of the geometry,
    // while the destination methods below list maps that the geometry itself feeds.
    return RootProperty.GetSrcObject<KPqxGeometryWeightedMap>();
}

int KPqxGeometry::GetDestinationGeometryWeightedMapCount() const
{
    return RootProperty.GetDstObjectCount<KPqxGeometryWeightedMap>();
}

KPqxGeometryWeightedMap *KPqxGeometry::GetDestinationGeometryWeightedMap(int pIndex) const
{
    return RootProperty.GetDstObject<KPqxGeometryWeightedMap>(pIndex);
}

} // namespace pqxsdk_2012_0
