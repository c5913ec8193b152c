#pragma once
// The material exporter of meshes painted per face: one SDK material per mesh.

#include "MaterialExporterBase.h"

#include <map>

namespace kalvex {

/// Keeps the SDK material made for each mesh, named "<geometry>_<material>".
class PtexMaterialExporter : public MaterialExporterBase
{
public:
    /// The channel's per-face channel exporter, its current mesh set to this exporter's; null,
    /// logged and with the problem flag set when no per-face writer is registered.
    TextureChannelExporterBase *ChannelExporter(Node *pChannel, PqxExportOptions *pContext) override;
    /// The SDK material of the placement's mesh, made on the first call for that mesh; null
    /// when the node is no material. The tile index is not touched.
    pqxsdk_2012_0::KPqxObject *ExportMaterial(Node *pMaterial, PqxExportOptions *pContext,
                                              const MaterialPlacement &cPlacement, unsigned *pTileIndex) override;

    /// The mesh of the latest `ExportMaterial`.
    const Mesh *CurrentMesh() const { return m_pCurrentMesh; }

private:
    std::map<const Mesh *, pqxsdk_2012_0::KPqxSurfaceMaterial *> m_aMaterials;
    const Mesh *m_pCurrentMesh = nullptr;
};

} // namespace kalvex
