#pragma once
// The common part of the exporters that turn an application material into SDK materials.

#include "NodeExporter.h"

#include "AxisAlignedBoundingBox.h"

namespace pqxsdk_2012_0 {
class KPqxSurfaceMaterial;
}

namespace kalvex {

class Material;
class Mesh;
class TextureChannelExporterBase;

/// Where a material is asked for: the UV area of a face (from its first corner's coordinate
/// as minimum to its second's as maximum, third coordinates 0 to 1), or the mesh it is for.
struct MaterialPlacement
{
    AxisAlignedBoundingBox m_cArea;
    const Mesh *m_pMesh = nullptr;
};

/// One application material as SDK surface materials; the concrete exporters decide how many
/// it becomes (one per UV tile, or one per mesh). The SDK materials belong to the export's
/// scene. Thread-safety: used inside one export on the GUI thread.
class MaterialExporterBase : public NodeExporter
{
public:
    /// The texture channel exporter that serves the channel at the current placement.
    virtual TextureChannelExporterBase *ChannelExporter(Node *pChannel, PqxExportOptions *pContext) = 0;
    /// The SDK material of the material node at the placement, or null; pTileIndex, when
    /// given, receives the index of the tile's material where the exporter keeps tiles.
    virtual pqxsdk_2012_0::KPqxObject *ExportMaterial(Node *pMaterial, PqxExportOptions *pContext,
                                                      const MaterialPlacement &cPlacement, unsigned *pTileIndex) = 0;

    /// A new Phong with an empty name in the export's scene holding the default material's
    /// grey values (diffuse 0.4 grey, no reflection), or null.
    static pqxsdk_2012_0::KPqxSurfaceMaterial *CreateSurfaceMaterial(const Material &cMaterial,
                                                                    PqxExportOptions &cContext);

protected:
    /// 2 for the standard material, 1 or less for the image-based-lighting one.
    int m_iKind = 2;
    /// Whether the image-based-lighting material's bump channel holds a normal map.
    bool m_bNormalMap = false;
};

} // namespace kalvex
