#pragma once
// The material assignment of one mesh export: one material for the whole mesh, or one per UV
// tile that the exported faces use.

#include "AxisAlignedBoundingBox.h"

namespace pqxsdk_2012_0 {
class KPqxLayerElementMaterial;
class KPqxMesh;
class KPqxNode;
} // namespace pqxsdk_2012_0

namespace kalvex {

class Material;
class Mesh;
class PqxExportOptions;
struct ExportedPolygon;

/// A mesh gets one material per UV tile when its exported faces span several tiles, it has
/// a material and its geometry is not painted per face throughout (per-face painting status
/// 2 of its lowest level). The polygons' material indices are those of the node's materials.
class MeshTileMaterials
{
public:
    MeshTileMaterials(const Mesh &cMesh, PqxExportOptions &cContext, Material *pMaterial);

    bool PerTile() const { return m_bPerTile; }
    /// The tile box of the first exported face: its texture coordinates' box widened to whole
    /// numbers, 0 to 1 in the third coordinate; empty without texture coordinates.
    const AxisAlignedBoundingBox &FirstTileBox() const { return m_cTileBox; }

    /// Layer 0's element "Materials", index to direct: by polygon with one index per polygon
    /// when per tile, else all same with the one index 0. False when it cannot be made.
    bool MakeElement(pqxsdk_2012_0::KPqxMesh &cSdkMesh, unsigned iPolygons);
    /// The tile material of the polygon from the UV area of its first two corners, warning
    /// when those lie in different tiles; false when the material exporter gives no surface
    /// material.
    bool PolygonTile(const ExportedPolygon &cPolygon, int &iTile);
    /// Adds the mesh's materials to the node and turns the element's indices into the node's
    /// indices of those materials (materials the node already holds keep their index). False
    /// when a material cannot be had.
    bool AssignToNode(pqxsdk_2012_0::KPqxNode &cNode);

private:
    const Mesh &m_cMesh;
    PqxExportOptions &m_cContext;
    Material *m_pMaterial;
    AxisAlignedBoundingBox m_cTileBox;
    bool m_bPerTile = false;
    pqxsdk_2012_0::KPqxLayerElementMaterial *m_pElement = nullptr;
};

} // namespace kalvex
