#include "PtexMaterialExporter.h"

#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"

#include "Geometry.h"
#include "Material.h"
#include "Mesh.h"

#include "geometry/KPqxMaterials.h"

namespace kalvex {

TextureChannelExporterBase *PtexMaterialExporter::ChannelExporter(Node *, PqxExportOptions *)
{
    return nullptr;
}

pqxsdk_2012_0::KPqxObject *PtexMaterialExporter::ExportMaterial(Node *pMaterial, PqxExportOptions *pContext,
                                                                const MaterialPlacement &cPlacement, unsigned *)
{
    m_pCurrentMesh = cPlacement.m_pMesh;
    const auto it = m_aMaterials.find(m_pCurrentMesh);
    if (it != m_aMaterials.end())
        return it->second;
    auto *pApplicationMaterial = dynamic_cast<Material *>(pMaterial);
    if (!pApplicationMaterial || !pContext)
        return nullptr;
    pqxsdk_2012_0::KPqxSurfaceMaterial *pSdkMaterial = CreateSurfaceMaterial(*pApplicationMaterial, *pContext);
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
