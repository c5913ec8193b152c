#include "geometry/KPqxGeometries.h"

namespace pqxsdk_2012_0 {

int KPqxGeometry::AddDeformer(KPqxDeformer *pDeformer)
{
    if (!pDeformer || !RootProperty.ConnectSrcObject(pDeformer))
        return -1;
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
        if (lDeformer->GetDeformerType() == pType && lOfType++ == pIndex)
            return lDeformer;
    }
    return nullptr;
}

} // namespace pqxsdk_2012_0
