/*
 * Builds a blend shape channel whose one target shape is the level with this layer alone applied.
 * The level's mesh is exported first, since the shape needs the SDK mesh's control point count and
 * the mesh exporter's mapping from level vertices to those points. The finished channel is
 * returned and not attached to a blend shape here.
 */
#include "LayerMeshDataExporter.h"

#include "MeshExporter.h"
#include "PqxExportOptions.h"

#include "LayerMeshData.h"
#include "Mesh.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"

namespace kalvex {

namespace {

/// A channel or shape that is not handed on leaves the scene, so the file holds no loose one.
void DropUnused(pqxsdk_2012_0::KPqxObject *pObject)
{
    if (pObject)
        pObject->Destroy(false, false);
}

} // namespace

pqxsdk_2012_0::KPqxObject *LayerMeshDataExporter::DoExport(Node *pNode, PqxExportOptions *pContext)
{
    auto *pLayer = dynamic_cast<LayerMeshData *>(pNode);
    if (!pLayer || !m_pLevel || !pContext || !pContext->m_pScene)
        return nullptr;
    Mesh *pLevel = const_cast<Mesh *>(m_pLevel);
    MeshExporter *pMeshExporter = pContext->MeshExporterFor(pLevel);
    auto *pSdkMesh = pMeshExporter
                         ? pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxMesh>(pMeshExporter->Export(pLevel, pContext))
                         : nullptr;
    if (!pSdkMesh)
        return nullptr;

    const QString sName = pLayer->Name();
    auto *pChannel = pqxsdk_2012_0::KPqxBlendShapeChannel::Create(
        pContext->m_pScene, (sName + QStringLiteral("Channel")).toUtf8().constData());
    auto *pShape = pqxsdk_2012_0::KPqxShape::Create(pContext->m_pScene, (sName + QStringLiteral("Shape")).toUtf8().constData());
    // One may exist without the other, so both go through DropUnused, which accepts null.
    if (!pChannel || !pShape)
    {
        DropUnused(pChannel);
        DropUnused(pShape);
        return nullptr;
    }

    const int iPoints = pSdkMesh->GetControlPointsCount();
    pShape->InitControlPoints(iPoints);
    for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
    {
        const uint32_t iTarget = pMeshExporter->ExportedVertexIndex(v);
        // Vertices without a control point in the SDK mesh are passed over, and the range test
        // keeps the index below the count set up above.
        if (iTarget == MeshExporter::s_iNotExported || iTarget >= uint32_t(iPoints))
            continue;
        const Vector &vBase = m_pLevel->VertexPosition(v);
        double aPoint[3] = {double(vBase.x), double(vBase.y), double(vBase.z)};
        const unsigned iEntry = pLayer->LayerVertexIndex(v, false);
        // ~0u means that the layer has no entry for the vertex, which then keeps its base
        // position. Otherwise a base x of 2, an offset of 0.5 and a mask of 0.5 give 2.25; the
        // shape stores this full position, not the offset.
        if (iEntry != ~0u)
        {
            const Vector vDelta = pLayer->VertexDelta(iEntry);
            const double dMask = double(pLayer->VertexMask(iEntry));
            aPoint[0] += dMask * double(vDelta.x);
            aPoint[1] += dMask * double(vDelta.y);
            aPoint[2] += dMask * double(vDelta.z);
        }
        pShape->SetControlPointAt(pqxsdk_2012_0::KPqxVector4(aPoint[0], aPoint[1], aPoint[2], 1.0), int(iTarget));
    }
    if (!pChannel->AddTargetShape(pShape, pqxsdk_2012_0::KPqxBlendShapeChannel::cFullWeight))
    {
        DropUnused(pChannel);
        DropUnused(pShape);
        return nullptr;
    }
    return pChannel;
}

} // namespace kalvex
