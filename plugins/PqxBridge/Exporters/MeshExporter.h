#pragma once
// The SDK polygon mesh of an application mesh, hung on the SDK node of its geometry's
// transformation.

#include "NodeExporter.h"

#include "Store.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {
class KPqxMesh;
class KPqxNode;
} // namespace pqxsdk_2012_0

namespace kalvex {

class LayerMeshData;
class Material;
class Mesh;

/// Writes the selected faces of a mesh (usually one subdivision level) as an SDK mesh: the
/// control points with their normals, one UV set, the polygons and the material assignment,
/// one material for the mesh or one per UV tile. Vertices and texture coordinates that no
/// exported face uses are left out and the rest numbered in order of first use.
/// Thread-safety: used inside one export on the GUI thread.
class MeshExporter : public NodeExporter
{
public:
    /// Marks a vertex that is not exported.
    static constexpr uint32_t s_iNotExported = ~uint32_t(0);

    ~MeshExporter() override;

    /// The SDK mesh of a `Mesh` whose geometry's transformation gives an SDK node, named
    /// after the geometry; null otherwise.
    pqxsdk_2012_0::KPqxObject *DoExport(Node *pNode, PqxExportOptions *pContext) override;
    /// The material the mesh is exported with; may be null.
    virtual Material *MeshMaterial(const Mesh &cMesh);

    /// Builds the SDK mesh in the export's scene and makes it the node's attribute. Null, with
    /// nothing of the mesh left in the scene, when a material cannot be had or memory runs out.
    pqxsdk_2012_0::KPqxMesh *BuildMesh(const Mesh &cMesh, PqxExportOptions &cContext, pqxsdk_2012_0::KPqxNode &cNode);
    /// The control point of the vertex in the mesh built last: its number of first use while
    /// only part of the mesh is exported (`s_iNotExported` for a vertex left out), else its
    /// external index when those order all vertices, else the vertex itself.
    uint32_t ExportedVertexIndex(unsigned iVertex) const;

protected:
    /// With "Export Layers as Blendshapes" on, the sculpt layers that have data on the mesh
    /// level are hidden for the build, their visibilities kept; nothing otherwise.
    void PrepareSculptLayers(const Mesh &cMesh);
    /// After a build: the blend shape "<geometry>BlendShape", attached to the SDK mesh once,
    /// with one channel per layer hidden for the build. A layer that gives no channel, or that
    /// refused to be hidden (it is still in the mesh), is logged and sets the problem flag.
    void ExportSculptLayers(const Mesh &cMesh, PqxExportOptions &cContext, pqxsdk_2012_0::KPqxMesh &cSdkMesh);
    /// Gives every layer hidden for the build its visibility back; nothing the second time.
    void RestoreSculptLayers();

private:
    /// A layer with data on the level being exported, as the build found it.
    struct SculptLayerState
    {
        LayerMeshData *m_pData;
        bool m_bVisible;
        /// Hidden for the build: false when the layer refused to be hidden.
        bool m_bHidden;
    };
    std::vector<SculptLayerState> m_aSculptLayers;

    /// The control point of each vertex while only part of the mesh is exported; else empty.
    Store<uint32_t> m_aRenumbering{"unknown"};
    const Mesh *m_pMesh = nullptr;
    /// The mesh's external indices order all its vertices.
    bool m_bExternalOrder = false;
};

} // namespace kalvex
