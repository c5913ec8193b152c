#include "LayerAdjuster.h"

#include "Geometry.h"
#include "LayerMeshData.h"
#include "SubdivisionLevel.h"

namespace kalvex {

namespace {

/// The layer's answer for a vertex without an entry.
constexpr unsigned s_iNoLayerEntry = 0xFFFFFFFFu;

} // namespace

LayerAdjuster::LayerAdjuster(SubdivisionLevel *pLevel)
{
    const Geometry *pGeometry = pLevel ? pLevel->Geometry() : nullptr;
    if (!pGeometry)
        return;
    for (unsigned i = 0; i < pGeometry->LayerCount(); ++i)
        if (LayerMeshData *pData = pGeometry->LayerData(i, pLevel))
            m_aLayers.append(pData);
}

void LayerAdjuster::TransformVertex(unsigned iVertex, const Matrix &cM) const
{
    for (LayerMeshData *pData : m_aLayers)
    {
        const unsigned k = pData->LayerVertexIndex(iVertex, false);
        if (k == s_iNoLayerEntry)
            continue;
        const Vector o = pData->VertexDelta(k);
        const Vector r = cM.TransformDirection(o);
        // Exact comparison: a NaN counts as a change.
        if (!(r.x == o.x && r.y == o.y && r.z == o.z))
            pData->SetVertexDelta(k, iVertex, r, true);
    }
}

} // namespace kalvex
