/*
 * Builds an SDK mesh in one pass of stages: number the points, write points and normals, write
 * texture coordinates, make the material element, then gather and add the polygons. DoExport wraps
 * this: it gets the SDK node first, hides the sculpt layers, builds, exports the hidden layers as
 * blend shape channels and shows them again. The vertex numbering made at the start of BuildMesh
 * is shared state that ExportedVertexIndex reads, so it has to live until the sculpt layers are
 * exported; scope objects undo both the numbering and the hiding on every way out.
 */
#include "MeshExporter.h"

#include "ExportedPolygons.h"
#include "LayerMeshDataExporter.h"
#include "MeshNumbering.h"
#include "MeshTileMaterials.h"
#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "TransformExporter.h"

#include "Geometry.h"
#include "Kernel.h"
#include "LayerMeshData.h"
#include "Mesh.h"
#include "SubdivisionLevel.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <QtCore/QCoreApplication>

#include <memory>
#include <vector>

namespace kalvex {

namespace {

/// "Exporting Mesh..." of five steps, ended however the build ends.
class MeshProgressScope
{
public:
    // The total of five matches the five Step calls in BuildMesh; a stage added or removed there
    // changes this number too.
    MeshProgressScope() { Kernel()->ProgressStart(QCoreApplication::translate("MeshExporter", "Exporting Mesh..."), 5); }
    ~MeshProgressScope() { Kernel()->ProgressEnd(); }
    MeshProgressScope(const MeshProgressScope &) = delete;
    MeshProgressScope &operator=(const MeshProgressScope &) = delete;
    void Step() { Kernel()->ProgressAdd(); }
};

/// Destroys a half-built SDK mesh unless the build hands it on.
struct HalfBuiltMeshEnd
{
    // Needs no null test, since unique_ptr does not call its deleter for a null pointer.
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

// An empty renumbering store means that every vertex is exported, so it is tested first and the
// external order counts only without it. If the faces use vertices 5, 2 and 7 in that order,
// vertex 2 gives 1 and vertex 3 gives s_iNotExported.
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
    // Declared before the sculpt layer guard and therefore destroyed after it; the numbering is
    // still in place while ExportSculptLayers runs.
    RenumberingEnd cEnd{m_aRenumbering};
    // Gives the sculpt layers their visibility back when the export leaves by an exception;
    // the ordinary way out restores them below and leaves nothing to do here.
    struct SculptLayersEnd
    {
        MeshExporter &m_cExporter;
        ~SculptLayersEnd()
        {
            try
            {
                // A destructor that lets an exception out ends the program, above all while
                // another exception is already unwinding, so whatever is thrown here is dropped.
                m_cExporter.RestoreSculptLayers();
            }
            catch (...)
            {
            }
        }
    } cLayersEnd{*this};
    // The layers must be hidden before the build reads the vertex positions and stay hidden until
    // their channels are exported. RestoreSculptLayers also runs when the build gave no mesh.
    PrepareSculptLayers(*pMesh);
    pqxsdk_2012_0::KPqxMesh *pSdkMesh = BuildMesh(*pMesh, *pContext, *pSdkNode);
    if (pSdkMesh)
        pSdkMesh->SetName(pGeometry->Name().toUtf8().constData());
    m_pObject = pSdkMesh;
    if (pSdkMesh)
        ExportSculptLayers(*pMesh, *pContext, *pSdkMesh);
    RestoreSculptLayers();
    return pSdkMesh;
}

void MeshExporter::PrepareSculptLayers(const Mesh &cMesh)
{
    // Drops whatever an earlier export left, so that the list holds only layers of this mesh.
    m_aSculptLayers.clear();
    const Geometry *pGeometry = cMesh.Geometry();
    if (!pGeometry || !PqxExportPreferences::LayersAsBlendshapes())
        return;
    const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(&cMesh);
    for (unsigned i = 0; i < pGeometry->LayerCount(); ++i)
    {
        LayerMeshData *pData = pGeometry->LayerData(i, pLevel);
        if (!pData)
            continue;
        // Kept before hiding, so that a hide that throws half-way is still undone.
        m_aSculptLayers.push_back({pData, pData->Visible(), false});
        pData->SetVisible(false);
        // Read back rather than assumed, because a layer can refuse to be hidden;
        // ExportSculptLayers depends on the difference.
        m_aSculptLayers.back().m_bHidden = !pData->Visible();
    }
}

void MeshExporter::ExportSculptLayers(const Mesh &cMesh, PqxExportOptions &cContext, pqxsdk_2012_0::KPqxMesh &cSdkMesh)
{
    if (m_aSculptLayers.empty() || !cContext.m_pScene)
        return;
    const QString sBlendShape = cMesh.Geometry()->Name() + QStringLiteral("BlendShape");
    auto *pBlendShape = pqxsdk_2012_0::KPqxBlendShape::Create(cContext.m_pScene, sBlendShape.toUtf8().constData());
    if (pBlendShape)
        cSdkMesh.AddDeformer(pBlendShape);
    for (const SculptLayerState &cLayer : m_aSculptLayers)
    {
        pqxsdk_2012_0::KPqxBlendShapeChannel *pChannel = nullptr;
        // A layer that is still shown is already in the mesh; a channel would add it twice.
        if (pBlendShape && cLayer.m_bHidden)
        {
            LayerMeshDataExporter *pExporter = cContext.LayerMeshDataExporterFor(cLayer.m_pData);
            if (pExporter)
            {
                // The level has to be set before Export, which receives only the layer and the
                // context.
                pExporter->m_pLevel = &cMesh;
                pChannel = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxBlendShapeChannel>(
                    pExporter->Export(cLayer.m_pData, &cContext));
            }
        }
        // Only a channel that was made and accepted reaches the continue below. A missing blend
        // shape, a layer still shown, a missing exporter and a refused channel all fall through to
        // the log entry, and the loop goes on with the next layer.
        if (pChannel && pBlendShape->AddBlendShapeChannel(pChannel))
        {
            pqxsdk_2012_0::KPqxProperty cPercent = pChannel->FindProperty("DeformPercent", true);
            if (cPercent.IsValid())
            {
                // Uses the visibility kept from before the build, as the layer is hidden now. A
                // layer that was shown with a transparency of 0.75 gets 75 percent; one that was
                // already hidden is still exported, but at 0.
                const float fPercent = cLayer.m_bVisible ? cLayer.m_pData->Transparency() * 100.0f : 0.0f;
                cPercent.Set(&fPercent, pqxsdk_2012_0::ePqxFloat);
            }
            continue;
        }
        Kernel()->Log(
            QCoreApplication::translate("MeshExporter", "Error exporting sculpt layer: %1").arg(cLayer.m_pData->Name()));
        cContext.m_bProblems = true;
    }
}

void MeshExporter::RestoreSculptLayers()
{
    // The list is emptied before any layer is touched, so the second call, from the guard in
    // DoExport, finds nothing to do.
    std::vector<SculptLayerState> aLayers;
    aLayers.swap(m_aSculptLayers);
    for (const SculptLayerState &cLayer : aLayers)
        cLayer.m_pData->SetVisible(cLayer.m_bVisible);
}

pqxsdk_2012_0::KPqxMesh *MeshExporter::BuildMesh(const Mesh &cMesh, PqxExportOptions &cContext,
                                                 pqxsdk_2012_0::KPqxNode &cNode)
{
    MeshProgressScope cProgress;
    // Must be set before the points are written: WritePointsAndNormals asks this exporter for
    // ExportedVertexIndex, which reads m_pMesh for the external order.
    m_pMesh = &cMesh;
    const ExportedPolygonCounts cCounts = CountExportedPolygons(cMesh);

    // Control points: numbered by first use when only part of the mesh is exported.
    const uint32_t iPoints = NumberFirstUse(cMesh, false, cMesh.VertexCount(), m_aRenumbering);
    // NumberFirstUse reports a lack of memory with the same all-ones value that marks a vertex
    // left out.
    if (iPoints == s_iNotExported)
        return nullptr;
    // External indices are considered only when no renumbering is in force, and only if they form
    // a complete order; otherwise two vertices could be written to one control point.
    m_bExternalOrder = m_aRenumbering.ItemCount() == 0 && ExternalIndicesOrderAll(cMesh);

    // Owned here until the release at the end, so that each early return below destroys the
    // half-built mesh.
    HalfBuiltMesh pSdkMesh(cContext.m_pScene ? pqxsdk_2012_0::KPqxMesh::Create(cContext.m_pScene, "") : nullptr);
    if (!pSdkMesh)
        return nullptr;
    cProgress.Step();

    if (!WritePointsAndNormals(cMesh, *pSdkMesh, iPoints, *this))
        return nullptr;
    cProgress.Step();

    // Stays empty when the mesh has no texture coordinates or when all of them are used; indices
    // are then written unchanged.
    Store<uint32_t> aTCNumbers("unknown");
    if (cMesh.HasTC() && !WriteTextureCoordinates(cMesh, *pSdkMesh, cCounts.m_iPolygonVertices, aTCNumbers))
        return nullptr;
    cProgress.Step();

    MeshTileMaterials cMaterials(cMesh, cContext, MeshMaterial(cMesh));
    if (!cMaterials.MakeElement(*pSdkMesh, cCounts.m_iPolygons))
        return nullptr;
    cProgress.Step();

    // The polygons are gathered first and handed over in one call: built corner by corner, the
    // SDK mesh would redo its per-polygon bookkeeping for every corner.
    if (!pSdkMesh->ReservePolygons(int(cCounts.m_iPolygons), int(cCounts.m_iPolygonVertices)))
        return nullptr;
    const bool bTC = cMesh.HasTC();
    std::vector<int32_t> aCorners, aCornerTCs, aTiles;
    aCorners.reserve(cCounts.m_iPolygonVertices);
    if (bTC)
        aCornerTCs.reserve(cCounts.m_iPolygonVertices);
    if (cMaterials.PerTile())
        aTiles.reserve(cCounts.m_iPolygons);
    // Once a polygon has no tile material, this flag turns the remaining callbacks into no-ops,
    // and the build fails after the walk.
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
        if (cMaterials.PerTile())
            aTiles.push_back(iMaterial);
        const unsigned iCorners = cPolygon.CornerCount(cMesh);
        for (unsigned k = 0; k < iCorners; ++k)
        {
            // A triangle of points 4, 7 and 9 is stored as 4, 7, -10. The complement also works
            // for point 0, which becomes -1, where a plain minus sign would be lost.
            const int32_t iPoint = int32_t(ExportedVertexIndex(cPolygon.Vertex(cMesh, k)));
            // The last corner of a polygon is stored complemented: that ends the polygon.
            aCorners.push_back(k + 1 == iCorners ? ~iPoint : iPoint);
            if (!bTC)
                continue;
            const unsigned t = cPolygon.TCIndex(cMesh, k);
            aCornerTCs.push_back(aTCNumbers.ItemCount() != 0 ? int32_t(aTCNumbers[t]) : int32_t(t));
        }
    });
    if (!bMaterialsFound)
        return nullptr;
    pSdkMesh->AddPolygons(aCorners.data(), int(aCorners.size()));
    // The counts from the SDK are compared with those asked for, so that a partly added mesh is
    // not handed on.
    if (pSdkMesh->GetPolygonCount() != int(cCounts.m_iPolygons) ||
        pSdkMesh->GetPolygonVertexCount() != int(aCorners.size()))
        return nullptr;
    // WriteTextureCoordinates already made the UV element on layer 0 and sized its index array;
    // the indices themselves can only be filled now that the corners are known.
    pqxsdk_2012_0::KPqxLayer *pLayer = pSdkMesh->GetLayer(0);
    if (bTC)
    {
        pqxsdk_2012_0::KPqxLayerElementUV *pUVs =
            pLayer ? pLayer->GetUVs(pqxsdk_2012_0::KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
        if (!pUVs || !FillIndexArray(pUVs->GetIndexArray(), aCornerTCs))
            return nullptr;
    }
    if (cMaterials.PerTile())
    {
        pqxsdk_2012_0::KPqxLayerElementMaterial *pElement = pLayer ? pLayer->GetMaterials() : nullptr;
        if (!pElement || !FillIndexArray(pElement->GetIndexArray(), aTiles))
            return nullptr;
    }

    cProgress.Step();
    // The node is left untouched until here, after all the stages that can fail on the mesh
    // itself.
    if (!cMaterials.AssignToNode(cNode))
        return nullptr;
    cNode.SetNodeAttribute(pSdkMesh.get());
    // Ownership is given up only after the node holds the mesh; nothing between the two can return
    // early.
    return pSdkMesh.release();
}

} // namespace kalvex
