#include "geometry/KPqxGeometries.h"

#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxLayer.h"
#include "system/KPqxAffineMatrixCompose.h"

namespace pqxsdk_2012_0 {

// ----- control points -----

bool KPqxGeometryBase::ConstructProperties(bool pForceSet)
{
    KPqxLayerContainer::ConstructProperties(pForceSet);
    BBoxMin.DefineWithDefault(this, DTVector3D, "BBoxMin", pForceSet, pqxDouble3{{0, 0, 0}});
    BBoxMax.DefineWithDefault(this, DTVector3D, "BBoxMax", pForceSet, pqxDouble3{{0, 0, 0}});
    return true;
}

void KPqxGeometryBase::InitControlPoints(int pCount)
{
    mControlPoints.Clear();
    if (pCount > 0)
        mControlPoints.AddMultiple(pCount);
}

void KPqxGeometryBase::SetControlPointAt(const KPqxVector4 &pPoint, int pIndex)
{
    if (pIndex >= 0 && pIndex < mControlPoints.GetCount())
        mControlPoints[pIndex] = pPoint;
}

void KPqxGeometryBase::SetControlPointAt(const KPqxVector4 &pPoint, const KPqxVector4 &pNormal, int pIndex, bool)
{
    if (pIndex < 0 || pIndex >= mControlPoints.GetCount())
        return;
    mControlPoints[pIndex] = pPoint;
    if (GetLayerCount() == 0 && CreateLayer() < 0)
        return;
    KPqxLayer *lLayer = GetLayer(0);
    if (!lLayer->GetNormals()) {
        KPqxLayerElement *lNormals = KPqxLayerElementNormal::Create(this, "");
        if (!lNormals)
            return;
        lLayer->SetNormals(lNormals);
    }
    KPqxLayerElementArray &lDirect = lLayer->GetNormals()->GetDirectArray();
    const pqxDouble4 lZero;
    while (lDirect.GetCount() <= pIndex)
        if (lDirect.Add(&lZero, ePqxDouble4) < 0)
            return;
    lDirect.SetAt(pIndex, &pNormal, ePqxDouble4);
}

} // namespace pqxsdk_2012_0
