#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"

namespace pqxsdk_2012_0 {

KPqxLayerContainer::~KPqxLayerContainer()
{
    for (int i = 0; i < mLayers.GetCount(); ++i)
        KPqxDelete(mLayers[i]);
    mLayers.Clear();
}

int KPqxLayerContainer::CreateLayer()
{
    KPqxLayer *lLayer = KPqxNew<KPqxLayer>();
    if (!lLayer)
        return -1;
    const int lIndex = mLayers.Add(lLayer);
    if (lIndex < 0)
        KPqxDelete(lLayer);
    return lIndex;
}

KPqxLayer *KPqxLayerContainer::GetLayer(int pIndex) const
{
    return pIndex >= 0 && pIndex < mLayers.GetCount() ? mLayers[pIndex] : nullptr;
}

int KPqxLayerContainer::GetLayerCountOfType(int pType, bool pUVs) const
{
    int lCount = 0;
    for (int i = 0; !pUVs && i < mLayers.GetCount(); ++i)
        if (mLayers[i]->GetElement(pType))
            ++lCount;
    return lCount;
}

KPqxLayer *KPqxLayerContainer::GetLayerOfType(int pIndex, int pType, bool pUVs) const
{
    for (int i = 0, lSeen = 0; !pUVs && i < mLayers.GetCount(); ++i)
        if (mLayers[i]->GetElement(pType) && lSeen++ == pIndex)
            return mLayers[i];
    return nullptr;
}

void KPqxMesh::ComputeVertexNormals(bool pCounterClockwise)
{
    ++mNormalComputations;
    mLastCounterClockwise = pCounterClockwise;
}

} // namespace pqxsdk_2012_0
