#pragma once
// The common part of the exporters that turn an application material into SDK materials.

#include "NodeExporter.h"

#include "AxisAlignedBoundingBox.h"

namespace pqxsdk_2012_0 {
class KPqxSurfaceMaterial;
class KPqxSurfacePhong;
} // namespace pqxsdk_2012_0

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

    /// A new Phong with an empty name in the export's scene, filled from the attributes of a
    /// "KVStandardMaterial" or an "IBLMaterial" (which sets the kind to 1 for good, and the
    /// normal-map flag from its "normalmap"). A material of another class, or one that lacks
    /// an attribute its class needs or holds it in another type, is logged, sets the problem
    /// flag and gives the export's default grey material; a half-filled Phong is destroyed.
    /// Null only when the export has no scene.
    pqxsdk_2012_0::KPqxSurfaceMaterial *CreateSurfaceMaterial(const Material &cMaterial, PqxExportOptions &cContext);
    /// Connects the primary texture of each channel the material shows (render mode 1) to
    /// the Phong property its name stands for; a channel of a name without property is logged
    /// and skipped. Normal maps are always flattened, other channels as the preference "Flatten
    /// Paint Layers On Export" says. Nothing happens for a null Phong or material.
    void ConnectChannels(pqxsdk_2012_0::KPqxSurfacePhong *pPhong, const Material *pMaterial,
                         PqxExportOptions &cContext);

    int Kind() const { return m_iKind; }
    bool NormalMapFlag() const { return m_bNormalMap; }

protected:
    /// 2 for the standard material, 1 or less for the image-based-lighting one.
    int m_iKind = 2;
    /// Whether the image-based-lighting material's bump channel holds a normal map.
    bool m_bNormalMap = false;
};

} // namespace kalvex
