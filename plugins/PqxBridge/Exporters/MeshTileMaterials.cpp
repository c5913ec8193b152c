/*
 * Decides whether a mesh export uses one material for the whole mesh or one per UV tile, and fills
 * the SDK material element to match. The constructor scans the exported faces and settles the
 * mode, which MakeElement follows when it sizes the index array. In per-tile mode the array is
 * read as holding the material exporter's record numbers, the kind PolygonTile hands out, until
 * AssignToNode swaps them for node material indices. AssignToNode therefore comes last, and it
 * fails when no element was made.
 */
#include "MeshTileMaterials.h"

#include "ExportedPolygons.h"
#include "MaterialExporter.h"
#include "PqxExportOptions.h"
#include "PtexMaterialExporter.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "SubdivisionLevel.h"

#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <vector>

namespace kalvex {

namespace {

/// The box of a face's texture coordinates in the plane z = 0.
AxisAlignedBoundingBox FaceTCBox(const Mesh &cMesh, unsigned f, unsigned iCorners)
{
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    AxisAlignedBoundingBox cBox;
    for (unsigned k = 0; k < iCorners; ++k)
    {
        const TC &cTC = cMesh.VertexTC(bQuads ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k));
        cBox.Extend(Vector(cTC.u, cTC.v, 0.0f));
    }
    return cBox;
}

/// The node's index of the material, added when the node does not hold it yet; -1 when it
/// cannot be added.
int NodeMaterialIndex(pqxsdk_2012_0::KPqxNode &cNode, pqxsdk_2012_0::KPqxSurfaceMaterial *pMaterial)
{
    // A negative answer is not yet a failure: the node may already hold the material, so its slot
    // is looked up by pointer before giving up.
    const int iAdded = cNode.AddMaterial(pMaterial);
    if (iAdded >= 0)
        return iAdded;
    for (int i = 0; i < cNode.GetMaterialCount(); ++i)
        if (cNode.GetMaterial(i) == pMaterial)
            return i;
    return -1;
}

} // namespace

MeshTileMaterials::MeshTileMaterials(const Mesh &cMesh, PqxExportOptions &cContext, Material *pMaterial)
    : m_cMesh(cMesh), m_cContext(cContext), m_pMaterial(pMaterial)
{
    // Without texture coordinates the tile box stays as constructed and the mesh takes the
    // single-material path.
    if (!cMesh.HasTC())
        return;
    bool bFirst = true, bSeveralTiles = false;
    ForEachExportedFace(cMesh, [&](unsigned f, unsigned iCorners) {
        // This return ends just one face's visit. Without it, a later face lying inside the first
        // box would set the flag back to false.
        if (bSeveralTiles)
            return;
        const AxisAlignedBoundingBox cFace = FaceTCBox(cMesh, f, iCorners);
        if (bFirst)
        {
            // A first face with u from 1.2 to 1.8 and v from 0.1 to 0.9 gives the box 1 to 2 by 0
            // to 1. One with u from 0.5 to 1.5 gives 0 to 2, so faces in either of those tiles
            // count as one tile.
            m_cTileBox = AxisAlignedBoundingBox(Vector(std::floor(cFace.low.x), std::floor(cFace.low.y), 0.0f),
                                                Vector(std::ceil(cFace.high.x), std::ceil(cFace.high.y), 1.0f));
            bFirst = false;
            return;
        }
        bSeveralTiles = !m_cTileBox.IsContaining(cFace.low) || !m_cTileBox.IsContaining(cFace.high);
    });
    const Geometry *pGeometry = cMesh.Geometry();
    const SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
    // A missing geometry or lowest level does not rule out the per-tile mode; a missing material
    // does, as there would be nothing to export per tile.
    m_bPerTile = bSeveralTiles && pMaterial && (!pLowest || pLowest->PtexcanvasStatus() != 2);
}

bool MeshTileMaterials::MakeElement(pqxsdk_2012_0::KPqxMesh &cSdkMesh, unsigned iPolygons)
{
    pqxsdk_2012_0::KPqxLayer *pLayer = cSdkMesh.GetLayer(0);
    if (!pLayer)
    {
        cSdkMesh.CreateLayer();
        pLayer = cSdkMesh.GetLayer(0);
    }
    m_pElement = pLayer ? pqxsdk_2012_0::KPqxLayerElementMaterial::Create(&cSdkMesh, "Materials") : nullptr;
    if (!m_pElement)
        return false;
    pLayer->SetMaterials(m_pElement);
    m_pElement->SetReferenceMode(pqxsdk_2012_0::KPqxLayerElement::eINDEX_TO_DIRECT);
    pqxsdk_2012_0::KPqxLayerElementArrayTemplate<int> &aIndices = m_pElement->GetIndexArray();
    if (m_bPerTile)
    {
        // The entries get no values here; the count is read back because that is how a failed
        // allocation shows.
        m_pElement->SetMappingMode(pqxsdk_2012_0::KPqxLayerElement::eBY_POLYGON);
        aIndices.SetCount(int(iPolygons));
        return aIndices.GetCount() == int(iPolygons);
    }
    m_pElement->SetMappingMode(pqxsdk_2012_0::KPqxLayerElement::eALL_SAME);
    // Emptied first so that the added entry lands at position 0, the one AssignToNode later
    // overwrites with the node's index.
    aIndices.SetCount(0);
    return aIndices.Add(0) == 0;
}

bool MeshTileMaterials::PolygonTile(const ExportedPolygon &cPolygon, int &iTile)
{
    const bool bQuads = m_cMesh.Type() == Topology::typeQuad;
    const unsigned f = cPolygon.m_iFace;
    const TC &c0 = m_cMesh.VertexTC(bQuads ? m_cMesh.QuadTCI(f, 0) : m_cMesh.TriangleTCI(f, 0));
    const TC &c1 = m_cMesh.VertexTC(bQuads ? m_cMesh.QuadTCI(f, 1) : m_cMesh.TriangleTCI(f, 1));
    // With c0.u at 0.25 the limit is 1.0, so a c1.u of 1.0 passes and 1.25 is logged. The polygon
    // goes on to be exported in both cases.
    if (c1.u > std::floor(c0.u) + 1.0f || c1.v > std::floor(c0.v) + 1.0f)
    {
        Kernel()->Log(QCoreApplication::translate("MeshExporter", "Warning: uv values cross tile boundary.\n"));
        if (bQuads)
            m_cContext.m_bProblems = true;
    }
    MaterialExporter *pExporter = m_cContext.MaterialExporterFor(m_pMaterial);
    if (!pExporter)
        return false;
    MaterialPlacement cPlacement;
    cPlacement.m_cArea = AxisAlignedBoundingBox(Vector(c0.u, c0.v, 0.0f), Vector(c1.u, c1.v, 1.0f));
    unsigned iIndex = 0;
    if (!pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfaceMaterial>(
            pExporter->ExportMaterial(m_pMaterial, &m_cContext, cPlacement, &iIndex)))
        return false;
    // Written on success only, so after a false return the caller's value is unchanged.
    // AssignToNode looks this number up in the exporter's records.
    iTile = int(iIndex);
    return true;
}

bool MeshTileMaterials::AssignToNode(pqxsdk_2012_0::KPqxNode &cNode)
{
    if (!m_pElement)
        return false;
    pqxsdk_2012_0::KPqxLayerElementArrayTemplate<int> &aIndices = m_pElement->GetIndexArray();
    if (m_bPerTile)
    {
        MaterialExporter *pExporter = m_cContext.MaterialExporterFor(m_pMaterial);
        if (!pExporter)
            return false;
        // Tiles that share one SDK material share its node index.
        const Store<MaterialExporter::MapInfo> &aRecords = pExporter->Records();
        std::vector<int> aNodeIndex(aRecords.ItemCount(), -1);
        for (uint32_t i = 0; i < aRecords.ItemCount(); ++i)
            if (aRecords[i].m_pMaterial)
                aNodeIndex[i] = NodeMaterialIndex(cNode, aRecords[i].m_pMaterial);
        for (int p = 0; p < aIndices.GetCount(); ++p)
        {
            const int iTile = aIndices.GetAt(p);
            // Replaced in place: if record 2 has node index 5, an entry of 2 becomes 5. A second
            // run would mistake node indices for record numbers. Numbers outside the records
            // become -1.
            aIndices.SetAt(p, iTile >= 0 && size_t(iTile) < aNodeIndex.size() ? aNodeIndex[size_t(iTile)] : -1);
        }
        return true;
    }
    pqxsdk_2012_0::KPqxObject *pAnswer = nullptr;
    if (!m_pMaterial)
        pAnswer = m_cContext.DefaultMaterial();
    else
    {
        const Geometry *pGeometry = m_cMesh.Geometry();
        const SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
        MaterialPlacement cPlacement;
        cPlacement.m_pMesh = &m_cMesh;
        // A mesh with status 2 whose faces span several tiles also arrives here, since the
        // constructor kept it out of the per-tile mode. This branch passes the mesh but sets no
        // tile area.
        if (pLowest && pLowest->PtexcanvasStatus() != 0)
        {
            if (PtexMaterialExporter *pPtex = m_cContext.PtexMaterialExporterFor(m_pMaterial))
                pAnswer = pPtex->ExportMaterial(m_pMaterial, &m_cContext, cPlacement, nullptr);
        }
        else if (MaterialExporter *pExporter = m_cContext.MaterialExporterFor(m_pMaterial))
        {
            cPlacement.m_cArea = m_cTileBox;
            pAnswer = pExporter->ExportMaterial(m_pMaterial, &m_cContext, cPlacement, nullptr);
        }
    }
    auto *pSurface = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfaceMaterial>(pAnswer);
    const int iIndex = pSurface ? NodeMaterialIndex(cNode, pSurface) : -1;
    // A negative index stops before the write, leaving the entry from MakeElement as it was.
    return iIndex >= 0 && aIndices.SetAt(0, iIndex);
}

} // namespace kalvex
