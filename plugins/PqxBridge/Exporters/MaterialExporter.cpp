/*
 * Finds the SDK material for the UV area of a face, or makes it. The area is looked up among the
 * tile records first; on a miss a Phong is created and recorded with the area of the whole tile,
 * so that later faces of that tile end at the lookup. The face's own area is kept in
 * m_cCurrentArea before the channels are connected, because ChannelExporter passes it on to the
 * texture exporter.
 */
#include "MaterialExporter.h"

#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "TextureChannelExporter.h"
#include "TileSuffix.h"

#include "Material.h"

#include "geometry/KPqxMaterials.h"

namespace kalvex {

TextureChannelExporterBase *MaterialExporter::ChannelExporter(Node *pChannel, PqxExportOptions *pContext)
{
    TextureChannelExporter *pExporter = pContext ? pContext->TextureChannelExporterFor(pChannel) : nullptr;
    if (pExporter)
        pExporter->SetArea(m_cCurrentArea);
    return pExporter;
}

pqxsdk_2012_0::KPqxObject *MaterialExporter::ExportMaterial(Node *pMaterial, PqxExportOptions *pContext,
                                                            const MaterialPlacement &cPlacement, unsigned *pTileIndex)
{
    const AxisAlignedBoundingBox &cFace = cPlacement.m_cArea;
    // Both corners must lie in the same record: a face from (1.2, 0.1) to (1.8, 0.9) is found in
    // the tile from 1 to 2 in u and 0 to 1 in v.
    for (uint32_t i = 0; i < m_aMaterials.ItemCount(); ++i)
        if (m_aMaterials[i].m_cArea.IsContaining(cFace.low) && m_aMaterials[i].m_cArea.IsContaining(cFace.high))
        {
            if (pTileIndex)
                *pTileIndex = i;
            return m_aMaterials[i].m_pMaterial;
        }
    MapInfo cRecord;
    cRecord.m_cArea = WholeTileArea(cFace);
    m_cCurrentArea = cFace;
    auto *pApplicationMaterial = dynamic_cast<Material *>(pMaterial);
    if (!pApplicationMaterial || !pContext)
        return nullptr;
    cRecord.m_pMaterial = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfaceMaterial>(
        CreateSurfaceMaterial(*pApplicationMaterial, *pContext));
    if (cRecord.m_pMaterial)
    {
        QString sName = pApplicationMaterial->Name();
        // The tiles of one material would otherwise all carry the same name.
        if (pApplicationMaterial->TextureTileCount() > 1)
            sName += TileSuffix(cFace.low.x, cFace.high.y);
        cRecord.m_pMaterial->SetName(sName.toUtf8().constData());
    }
    if (PqxExportPreferences::SendPaintLayers())
        ConnectChannels(pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(cRecord.m_pMaterial),
                        pApplicationMaterial, *pContext);
    const uint32_t iIndex = m_aMaterials.Add(cRecord);
    if (iIndex == ~uint32_t(0))
        return nullptr;
    if (pTileIndex)
        *pTileIndex = iIndex;
    return cRecord.m_pMaterial;
}

} // namespace kalvex
