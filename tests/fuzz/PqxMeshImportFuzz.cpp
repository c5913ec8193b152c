// libFuzzer target of the interchange plug-in's readers of outside data. An even first byte
// makes the rest one SDK mesh (points, raw polygon-vertex values, normal and UV elements of any
// mapping and reference mode with indices of any value) that the mesh importer converts; an
// odd one reads the rest as the stored data of one Sendlink data node (after its tree node part)
// at the class version of the next byte's lowest bit. A crash, a sanitizer report, an exception other than an Error, or a mesh
// naming a vertex or texture coordinate it does not have is a finding.
#include "FuzzHarness.h"
#include "PqxMeshConvertBytes.h"
#include "PqxSendlinkByteStream.h"

#include "PqxBridge/Importers/MeshImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "Mesh.h"

#include "core/manager/KPqxSdkManager.h"

#include <cstdlib>
#include <memory>

namespace {

pqxsdk_2012_0::KPqxSdkManager *MeshImportFuzzManager()
{
    static pqxsdk_2012_0::KPqxSdkManager *s_pManager = pqxsdk_2012_0::KPqxSdkManager::Create();
    return s_pManager;
}

/// Every texture-coordinate index of a face names a coordinate the mesh has.
bool FacesNameOwnTCs(const kalvex::Mesh &cMesh)
{
    if (!cMesh.HasTC())
        return true;
    const unsigned iSides = cMesh.SideCount();
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        for (unsigned k = 0; k < iSides; ++k)
            if ((iSides == 4 ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k)) >= cMesh.TCCount())
                return false;
    return true;
}

void ImportFuzzMesh(const uint8_t *pData, size_t iSize)
{
    pqxsdk_2012_0::fuzz::PqxMeshConvertReader cIn(pData, iSize);
    pqxsdk_2012_0::KPqxMesh *pPqxMesh = pqxsdk_2012_0::fuzz::PqxMeshConvertRead(MeshImportFuzzManager(), cIn);
    {
        kalvex::PqxImportData cData;
        kalvex::MeshImporter *pImporter = cData.Importer<kalvex::MeshImporter>(pPqxMesh);
        std::unique_ptr<kalvex::Mesh> pMesh(dynamic_cast<kalvex::Mesh *>(pImporter->Get(pPqxMesh, cData)));
        if (pMesh && (!fuzz::FacesNameOwnVertices(*pMesh) || !FacesNameOwnTCs(*pMesh) ||
                      pMesh->VertexCount() != unsigned(pPqxMesh->GetControlPointsCount())))
            std::abort();
    }
    pPqxMesh->Destroy();
}

void ReadFuzzSendlinkData(const uint8_t *pData, size_t iSize)
{
    if (iSize == 0)
        return;
    const int iVersion = pData[0] & 1;
    fuzz::PqxSendlinkByteStream cStream(iVersion, false,
                                        fuzz::PqxSendlinkTreeNodePart(iVersion) +
                                            QByteArray(reinterpret_cast<const char *>(pData + 1), qsizetype(iSize - 1)));
    kalvex::PqxSendlinkData cNode;
    try
    {
        cNode.Serialize(cStream);
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-pqx-mesh-import-%2"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (iSize == 0)
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    if (pData[0] & 1)
        ReadFuzzSendlinkData(pData + 1, iSize - 1);
    else
        ImportFuzzMesh(pData + 1, iSize - 1);
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
