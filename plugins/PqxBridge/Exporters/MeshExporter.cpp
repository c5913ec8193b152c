#include "MeshExporter.h"

#include "ExportedPolygons.h"
#include "MeshNumbering.h"
#include "MeshTileMaterials.h"
#include "PqxExportOptions.h"
#include "TransformExporter.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

namespace {

/// "Exporting Mesh..." of five steps, ended however the build ends.
class MeshProgressScope
{
public:
    MeshProgressScope() { Kernel()->ProgressStart(QCoreApplication::translate("MeshExporter", "Exporting Mesh..."), 5); }
    ~MeshProgressScope() { Kernel()->ProgressEnd(); }
    MeshProgressScope(const MeshProgressScope &) = delete;
    MeshProgressScope &operator=(const MeshProgressScope &) = delete;
    void Step() { Kernel()->ProgressAdd(); }
};

/// Destroys a half-built SDK mesh unless the build hands it on.
struct HalfBuiltMeshEnd
{
    void operator()(pqxsdk_2012_0::KPqxMesh *pMesh) const { pMesh->Destroy(false, false); }
};
using HalfBuiltMesh = std::unique_ptr<pqxsdk_2012_0::KPqxMesh, HalfBuiltMeshEnd>;

/// Clears the renumbering when the export ends, also by an exception.
struct RenumberingEnd
{
    Store<uint32_t> &m_aStore;
    ~RenumberingEnd() { m_aStore.SetItemCount(0); }
};

} // namespace

MeshExporter::~MeshExporter() = default;

Material *MeshExporter::MeshMaterial(const Mesh &cMesh)
{
    return cMesh.Material();
}

uint32_t MeshExporter::ExportedVertexIndex(unsigned iVertex) const
{
    if (m_aRenumbering.ItemCount() != 0)
        return iVertex < m_aRenumbering.ItemCount() ? m_aRenumbering[iVertex] : s_iNotExported;
    return m_bExternalOrder && m_pMesh ? m_pMesh->VertexExternalIndex(iVertex) : iVertex;
}

pqxsdk_2012_0::KPqxObject *MeshExporter::DoExport(Node *pNode, PqxExportOptions *pContext)
{
    auto *pMesh = dynamic_cast<Mesh *>(pNode);
    Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    if (!pGeometry || !pContext)
        return nullptr;
    kalvex::Transformation *pTransformation = pGeometry->Transformation();
    TransformExporter *pTransformExporter = pContext->TransformExporterFor(pTransformation);
    auto *pSdkNode = pTransformExporter ? pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxNode>(
                                              pTransformExporter->Export(pTransformation, pContext))
                                        : nullptr;
    if (!pSdkNode)
        return nullptr;
    RenumberingEnd cEnd{m_aRenumbering};
    PrepareSculptLayers(*pMesh, *pContext);
    pqxsdk_2012_0::KPqxMesh *pSdkMesh = nullptr;
    try
    {
        pSdkMesh = BuildMesh(*pMesh, *pContext, *pSdkNode);
    }
    catch (...)
    {
        RestoreSculptLayers();
        throw;
    }
    if (pSdkMesh)
        pSdkMesh->SetName(pGeometry->Name().toUtf8().constData());
    m_pObject = pSdkMesh;
    ExportSculptLayers(*pMesh, *pContext);
    RestoreSculptLayers();
    return pSdkMesh;
}

pqxsdk_2012_0::KPqxMesh *MeshExporter::BuildMesh(const Mesh &cMesh, PqxExportOptions &cContext,
                                                 pqxsdk_2012_0::KPqxNode &cNode)
{
    MeshProgressScope cProgress;
    m_pMesh = &cMesh;
    const ExportedPolygonCounts cCounts = CountExportedPolygons(cMesh);

    // Control points: numbered by first use when only part of the mesh is exported.
    const uint32_t iPoints = NumberFirstUse(cMesh, false, cMesh.VertexCount(), m_aRenumbering);
    if (iPoints == s_iNotExported)
        return nullptr;
    m_bExternalOrder = m_aRenumbering.ItemCount() == 0 && ExternalIndicesOrderAll(cMesh);

    HalfBuiltMesh pSdkMesh(cContext.m_pScene ? pqxsdk_2012_0::KPqxMesh::Create(cContext.m_pScene, "") : nullptr);
    if (!pSdkMesh)
        return nullptr;
    cProgress.Step();

    if (!WritePointsAndNormals(cMesh, *pSdkMesh, iPoints, *this))
        return nullptr;
    cProgress.Step();

    Store<uint32_t> aTCNumbers("unknown");
    if (cMesh.HasTC() && !WriteTextureCoordinates(cMesh, *pSdkMesh, cCounts.m_iPolygonVertices, aTCNumbers))
        return nullptr;
    cProgress.Step();

    MeshTileMaterials cMaterials(cMesh, cContext, MeshMaterial(cMesh));
    if (!cMaterials.MakeElement(*pSdkMesh, cCounts.m_iPolygons))
        return nullptr;
    cProgress.Step();

    if (!pSdkMesh->ReservePolygons(int(cCounts.m_iPolygons), int(cCounts.m_iPolygonVertices)))
        return nullptr;
    const bool bTC = cMesh.HasTC();
    bool bMaterialsFound = true;
    ForEachExportedPolygon(cMesh, [&](const ExportedPolygon &cPolygon) {
        if (!bMaterialsFound)
            return;
        int iMaterial = -1;
        if (cMaterials.PerTile() && !cMaterials.PolygonTile(cPolygon, iMaterial))
        {
            bMaterialsFound = false;
            return;
        }
        pSdkMesh->BeginPolygon(iMaterial, -1, -1, true);
        const unsigned iCorners = cPolygon.CornerCount(cMesh);
        for (unsigned k = 0; k < iCorners; ++k)
        {
            const unsigned t = bTC ? cPolygon.TCIndex(cMesh, k) : 0;
            const int iTC = !bTC ? -1 : aTCNumbers.ItemCount() != 0 ? int(aTCNumbers[t]) : int(t);
            pSdkMesh->AddPolygon(int(ExportedVertexIndex(cPolygon.Vertex(cMesh, k))), iTC);
        }
        pSdkMesh->EndPolygon();
    });
    if (!bMaterialsFound)
        return nullptr;

    cProgress.Step();
    if (!cMaterials.AssignToNode(cNode))
        return nullptr;
    cNode.SetNodeAttribute(pSdkMesh.get());
    return pSdkMesh.release();
}

} // namespace kalvex
