/*
 * Makes one SDK material per mesh and links the per-face channel exporters to that mesh.
 * ExportMaterial records the mesh first, because ChannelExporter passes the recorded one on to the
 * channel exporter it hands out.
 */
#include "PtexMaterialExporter.h"

#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "PtexTextureChannelExporter.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "Mesh.h"

#include "geometry/KPqxMaterials.h"

namespace kalvex {

TextureChannelExporterBase *PtexMaterialExporter::ChannelExporter(Node *pChannel, PqxExportOptions *pContext)
{
    if (!pContext)
        return nullptr;
    PtexTextureChannelExporter *pExporter = nullptr;
    try
    {
        pExporter = pContext->PtexTextureChannelExporterFor(pChannel);
    }
    catch (Error *pError)
    {
        // Without a per-face writer the channel gives no texture; the mesh and its material
        // are still exported.
        Kernel()->Log(pError->Message() + QLatin1Char('\n'));
        pError->Discard();
        pContext->m_bProblems = true;
        return nullptr;
    }
    // Set at every request, since the channel exporter keeps its textures by mesh and would
    // otherwise file them under the previous one.
    if (pExporter)
        pExporter->SetCurrentMesh(m_pCurrentMesh);
    return pExporter;
}

pqxsdk_2012_0::KPqxObject *PtexMaterialExporter::ExportMaterial(Node *pMaterial, PqxExportOptions *pContext,
                                                                const MaterialPlacement &cPlacement, unsigned *)
{
    m_pCurrentMesh = cPlacement.m_pMesh;
    // The mesh alone is the key: a second call for the same mesh returns the first material,
    // whichever node is passed, and does not connect the channels again.
    const auto it = m_aMaterials.find(m_pCurrentMesh);
    if (it != m_aMaterials.end())
        return it->second;
    auto *pApplicationMaterial = dynamic_cast<Material *>(pMaterial);
    if (!pApplicationMaterial || !pContext)
        return nullptr;
    pqxsdk_2012_0::KPqxSurfaceMaterial *pSdkMaterial = CreateSurfaceMaterial(*pApplicationMaterial, *pContext);
    // Geometry "Head" and material "Skin" give "Head_Skin". A material that could not be made is
    // not stored, so the next call tries again.
    if (pSdkMaterial)
    {
        const Geometry *pGeometry = m_pCurrentMesh ? m_pCurrentMesh->Geometry() : nullptr;
        const QString sName =
            QStringLiteral("%1_%2").arg(pGeometry ? pGeometry->Name() : QString(), pApplicationMaterial->Name());
        pSdkMaterial->SetName(sName.toUtf8().constData());
        m_aMaterials.emplace(m_pCurrentMesh, pSdkMaterial);
    }
    if (PqxExportPreferences::SendPaintLayers())
        ConnectChannels(pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(pSdkMaterial), pApplicationMaterial,
                        *pContext);
    return pSdkMaterial;
}

} // namespace kalvex
