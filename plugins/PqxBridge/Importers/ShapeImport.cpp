// A blend-shape channel of an imported mesh as one of the mesh's sculpt layers.
#include "ShapeImporter.h"

#include "PqxImportData.h"

#include "LayerMeshData.h"
#include "Mesh.h"
#include "Vector.h"

#include "geometry/KPqxGeometries.h"

#include <cmath>

namespace kalvex {
namespace {

/// A target point that is not finite moves nothing: its offset would carry the vertex away.
bool PqxPointMoved(const pqxsdk_2012_0::KPqxVector4 &cShape, const pqxsdk_2012_0::KPqxVector4 &cBase)
{
    bool bMoved = false;
    for (int k = 0; k < 3; ++k)
    {
        const double fDistance = std::fabs(cShape[k] - cBase[k]);
        if (!std::isfinite(fDistance))
            return false;
        bMoved = bMoved || fDistance > ShapeImporter::s_fMoveTolerance;
    }
    return bMoved;
}

} // namespace

Node *ShapeImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    using namespace pqxsdk_2012_0;
    auto *pChannel = KPqxCast<KPqxBlendShapeChannel>(pSource);
    KPqxShape *pTarget = pChannel ? pChannel->GetTargetShape(0) : nullptr;
    if (!pTarget || !m_pGeometry)
        return nullptr;
    Mesh *pMesh = cData.ImportedMesh(m_pGeometry);
    if (!pMesh)
        return nullptr;
    LayerMeshData *pLayer = pMesh->AddLayer();
    if (!pLayer)
        return nullptr;
    const KPqxProperty cPercent = pChannel->FindProperty("DeformPercent");
    const float fStrength = cPercent.IsValid() ? float(cPercent.Get<double>(ePqxDouble)) / 100.0f : 0.0f;
    // A shown layer moves its vertices by the strength: a strength that is not a number would
    // leave them nowhere.
    pLayer->SetTransparency(std::isfinite(fStrength) ? fStrength : 0.0f);
    pLayer->SetName(QString::fromUtf8(pTarget->GetName()));

    const int iCount = pTarget->GetControlPointsCount();
    if (iCount < 0 || unsigned(iCount) != pMesh->VertexCount() || m_pGeometry->GetControlPointsCount() != iCount)
        return nullptr;
    const KPqxVector4 *pShape = pTarget->GetControlPoints();
    const KPqxVector4 *pBase = m_pGeometry->GetControlPoints();
    unsigned iMoved = 0;
    for (int k = 0; k < iCount; ++k)
        iMoved += PqxPointMoved(pShape[k], pBase[k]) ? 1u : 0u;
    pLayer->SetVertexCount(iMoved);
    unsigned iEntry = 0;
    for (int k = 0; k < iCount; ++k)
    {
        if (!PqxPointMoved(pShape[k], pBase[k]))
            continue;
        pLayer->SetVertexData(iEntry, unsigned(k), 1.0f);
        const Vector cDelta(float(pShape[k][0] - pBase[k][0]), float(pShape[k][1] - pBase[k][1]),
                            float(pShape[k][2] - pBase[k][2]));
        pLayer->SetVertexDelta(iEntry, unsigned(k), cDelta, true);
        ++iEntry;
    }
    return pLayer;
}

} // namespace kalvex
