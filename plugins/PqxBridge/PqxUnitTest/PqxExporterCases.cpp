// The two cases without geometry: an export of no meshes, and the export options' cache of
// mesh exporters.
#include "PqxTestAssert.h"
#include "PqxTestCases.h"
#include "PqxTestHolders.h"

#include "Exporters/PqxExportOptions.h"
#include "Exporters/PqxExporter.h"

#include "Kernel.h"
#include "Mesh.h"

#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

namespace kalvex::pqxselftest {

using pqxsdk_2012_0::KPqxScene;
using pqxsdk_2012_0::KPqxSdkManager;

void ExporterCase()
{
    // Declared so that they end in the order options, scene, manager, exporter.
    PqxExporter cExporter;
    PqxHeldSdkManager pManager(KPqxSdkManager::Create());
    PqxHeldSdkObject<KPqxScene> pS(KPqxScene::Create(pManager.get(), ""));
    PqxExportOptions cOptions;
    cOptions.m_pScene = pS.get();

    cExporter.SetMeshCount(0);
    cExporter.ExportScene(cOptions);
    PQX_TEST_ASSERT(pS->GetRootNode()->GetChildCount(false) == 0, "pS->GetRootNode()->GetChildCount() == 0");
}

void ExporterOptsCase()
{
    PqxExportOptions cOptions;
    PqxHeldNode<Mesh> pMesh1(Kernel()->CreateMesh(Topology::typeTriangle));
    PqxHeldNode<Mesh> pMesh2(Kernel()->CreateMesh(Topology::typeTriangle));

    const MeshExporter *pM1 = cOptions.MeshExporterFor(pMesh1.get());
    const MeshExporter *pM2 = cOptions.MeshExporterFor(pMesh1.get());
    PQX_TEST_ASSERT(pM1 == pM2, "&cM1 == &cM2");
    PQX_TEST_ASSERT(pM1 != nullptr, "&cM1 != 0");
    const MeshExporter *pM3 = cOptions.MeshExporterFor(pMesh2.get());
    PQX_TEST_ASSERT(pM1 != pM3, "&cM1 != &cM3");
}

} // namespace kalvex::pqxselftest
