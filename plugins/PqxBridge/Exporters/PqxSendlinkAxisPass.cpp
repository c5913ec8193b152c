/*
 * Converts the finished SDK scene to Z-up for Sendlink data while sparing the nodes whose geometry
 * is Z-up already. It works in three steps whose order matters: collect those nodes and detach
 * them from the root, convert what is left, then attach them again.
 */
#include "PqxSendlinkAxisPass.h"

#include "MeshExporter.h"
#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "Sendlink/PqxSendlinkData.h"

#include "Geometry.h"
#include "Mesh.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <QtCore/QtGlobal>

#include <vector>

namespace kalvex {

const pqxsdk_2012_0::KPqxAxisSystem &PqxZUpAxisSystem()
{
    // Built on the first call and shared afterwards. Negating the enumerator yields an integer,
    // hence the cast back to the enum.
    static const pqxsdk_2012_0::KPqxAxisSystem s_cZUp(
        pqxsdk_2012_0::KPqxAxisSystem::eZAxis,
        static_cast<pqxsdk_2012_0::KPqxAxisSystem::EFrontVector>(-pqxsdk_2012_0::KPqxAxisSystem::eParityOdd),
        pqxsdk_2012_0::KPqxAxisSystem::eRightHanded);
    return s_cZUp;
}

void RunSendlinkAxisPass(const Store<const Mesh *> &aMeshes, PqxExportOptions &cContext)
{
    if (!PqxExportPreferences::ProcessSendlinkData() || qEnvironmentVariableIsSet(s_pNoAutoAxisConversion))
        return;
    pqxsdk_2012_0::KPqxScene *pScene = cContext.m_pScene;
    if (!pScene)
        return;
    pqxsdk_2012_0::KPqxNode *pRoot = pScene->GetRootNode();
    std::vector<pqxsdk_2012_0::KPqxNode *> aKept;
    bool bFound = false;
    for (unsigned i = 0; i < aMeshes.ItemCount(); ++i)
    {
        Mesh *pMesh = const_cast<Mesh *>(aMeshes[i]);
        const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
        const auto *pData = pGeometry ? dynamic_cast<const PqxSendlinkData *>(
                                            pGeometry->ChildByClass(PqxSendlinkData::StaticClass(), false))
                                      : nullptr;
        // A mesh takes part only if its data is marked Z-up and not marked as having the root for
        // parent.
        if (!pData || pData->m_bRootParent || !pData->m_bZUp)
            continue;
        // Set before the node is looked up, so one matching mesh is enough to have the scene
        // converted, even if it yields no node.
        bFound = true;
        MeshExporter *pExporter = cContext.MeshExporterFor(pMesh);
        auto *pSdkMesh =
            pExporter ? pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxMesh>(pExporter->Export(pMesh, &cContext)) : nullptr;
        pqxsdk_2012_0::KPqxNode *pNode = pSdkMesh ? pSdkMesh->GetNode(0) : nullptr;
        if (!pNode)
            continue;
        aKept.push_back(pNode);
        if (pRoot && pNode->GetParent() == pRoot)
            pRoot->RemoveChild(pNode);
    }
    if (bFound)
        PqxZUpAxisSystem().ConvertScene(pScene);
    if (!pRoot)
        return;
    // Only after the conversion, or these nodes would be turned as well.
    for (pqxsdk_2012_0::KPqxNode *pNode : aKept)
        pRoot->AddChild(pNode);
}

} // namespace kalvex
