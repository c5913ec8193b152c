#pragma once
// The material exporter of meshes painted through their UVs: one SDK material per UV tile.

#include "MaterialExporterBase.h"

#include "Store.h"

namespace kalvex {

/// Keeps one record per UV tile its material's faces met, in the order met; a face gets the
/// first record whose area holds both corners of its UV area. Records are never removed, and
/// a record without a material stays, so that its tile is not tried again.
class MaterialExporter : public MaterialExporterBase
{
public:
    /// One UV tile: its SDK material (null when none could be made) and its area, whole
    /// numbers in u and v, 0 to 1 in the third coordinate.
    struct MapInfo
    {
        pqxsdk_2012_0::KPqxSurfaceMaterial *m_pMaterial = nullptr;
        AxisAlignedBoundingBox m_cArea;
    };

    /// The channel's texture channel exporter of the export, set to the current UV area; null
    /// when the export keeps an exporter of another kind for the channel.
    TextureChannelExporterBase *ChannelExporter(Node *pChannel, PqxExportOptions *pContext) override;
    /// The SDK material of the tile that holds the face's UV area (made with a new record when
    /// no record holds it) and, through pTileIndex, the record's index. Null, without a new
    /// record, when the node is no material.
    pqxsdk_2012_0::KPqxObject *ExportMaterial(Node *pMaterial, PqxExportOptions *pContext,
                                              const MaterialPlacement &cPlacement, unsigned *pTileIndex) override;

    /// The records in the order their tiles were met.
    const Store<MapInfo> &Records() const { return m_aMaterials; }
    /// The area of the latest face that made a new record.
    const AxisAlignedBoundingBox &CurrentArea() const { return m_cCurrentArea; }

private:
    Store<MapInfo> m_aMaterials{"unknown"};
    AxisAlignedBoundingBox m_cCurrentArea;
};

} // namespace kalvex
