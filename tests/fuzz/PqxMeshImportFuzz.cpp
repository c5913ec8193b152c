// libFuzzer target of the interchange plug-in's readers of outside data. An even first byte
// makes the rest one SDK mesh (points, raw polygon-vertex values, normal and UV elements of any
// mapping and reference mode with indices of any value) that the mesh importer converts, then
// one blend-shape channel whose target has any number of points and one skin of clusters with
// control-point indices and weights of any value (NaN and infinities among them), both
// converted onto the mesh placed in a geometry; an
// odd one reads the rest as the stored data of one Sendlink data node (after its tree node part)
// at the class version of the next byte's lowest bit. A crash, a sanitizer report, an exception other than an Error, or a mesh
// naming a vertex or texture coordinate it does not have is a finding.
#include "FuzzHarness.h"
#include "PqxMeshConvertBytes.h"
#include "PqxSendlinkByteStream.h"

#include "PqxBridge/Importers/MeshImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/ShapeImporter.h"
#include "PqxBridge/Importers/SkinImporter.h"
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "Mesh.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include "Rovez/Bone.h"
#include "Rovez/Skeleton.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

namespace {

/// The manager of one input: made for it and destroyed with everything in it afterwards, so
/// that no connection or cache of one input outlives it.
pqxsdk_2012_0::KPqxSdkManager *s_pMeshImportFuzzManager = nullptr;

pqxsdk_2012_0::KPqxSdkManager *MeshImportFuzzManager()
{
    return s_pMeshImportFuzzManager;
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

/// A weight of the byte: eighths, with the extreme bytes NaN and the infinities.
double FuzzWeight(int iSigned)
{
    if (iSigned == -128)
        return std::numeric_limits<double>::quiet_NaN();
    if (iSigned == 127)
        return std::numeric_limits<double>::infinity();
    if (iSigned == -127)
        return -std::numeric_limits<double>::infinity();
    return iSigned / 8.0;
}

/// A blend-shape channel of the mesh whose one target has the points the bytes give.
pqxsdk_2012_0::KPqxBlendShapeChannel *ReadFuzzChannel(pqxsdk_2012_0::KPqxMesh &cMesh,
                                                       pqxsdk_2012_0::fuzz::PqxMeshConvertReader &cIn)
{
    using namespace pqxsdk_2012_0;
    auto *pBlend = KPqxBlendShape::Create(MeshImportFuzzManager(), "blend");
    cMesh.AddDeformer(pBlend);
    auto *pChannel = KPqxBlendShapeChannel::Create(MeshImportFuzzManager(), "channel");
    pBlend->AddBlendShapeChannel(pChannel);
    pChannel->DeformPercent.Set(FuzzWeight(cIn.Signed()) * 16.0);
    auto *pTarget = KPqxShape::Create(MeshImportFuzzManager(), "target");
    const int iPoints = cIn.Byte();
    pTarget->InitControlPoints(iPoints);
    for (int i = 0; i < iPoints; ++i)
        pTarget->SetControlPointAt(KPqxVector4(cIn.Signed(), cIn.Signed(), FuzzWeight(cIn.Signed())), i);
    pChannel->AddTargetShape(pTarget);
    return pChannel;
}

/// A skin of the mesh whose clusters link the joint nodes given by the bytes (some outside the
/// skeleton) to control points of any index with weights of any value.
pqxsdk_2012_0::KPqxSkin *ReadFuzzSkin(pqxsdk_2012_0::KPqxMesh &cMesh, pqxsdk_2012_0::KPqxNode *const *pLinks,
                                      int iLinks, pqxsdk_2012_0::fuzz::PqxMeshConvertReader &cIn)
{
    using namespace pqxsdk_2012_0;
    auto *pSkin = KPqxSkin::Create(MeshImportFuzzManager(), "skin");
    cMesh.AddDeformer(pSkin);
    const int iClusters = cIn.Byte() % 8;
    for (int c = 0; c < iClusters; ++c)
    {
        auto *pCluster = KPqxCluster::Create(MeshImportFuzzManager(), "cluster");
        pCluster->SetLink(pLinks[cIn.Byte() % iLinks]);
        const int iPoints = cIn.Byte();
        for (int k = 0; k < iPoints; ++k)
        {
            const int iIndex = cIn.Byte() - 8;
            pCluster->AddControlPointIndex(iIndex, FuzzWeight(cIn.Signed()));
        }
        pSkin->AddCluster(pCluster);
    }
    return pSkin;
}

/// The channel and the skin converted onto the mesh, placed as the only level of a geometry;
/// the skin's joints are a skeleton with two joints and one joint left outside it.
void ImportFuzzDeformers(pqxsdk_2012_0::KPqxMesh &cPqxMesh, std::unique_ptr<kalvex::Mesh> pOwnedMesh,
                         kalvex::PqxImportData &cData, pqxsdk_2012_0::fuzz::PqxMeshConvertReader &cIn)
{
    using namespace pqxsdk_2012_0;
    auto *pLevel = dynamic_cast<::XSubdivisionLevel *>(pOwnedMesh.get());
    if (!pLevel)
        return;
    kalvex::Mesh *pMesh = pOwnedMesh.release();
    auto pGeometry = std::make_unique<kalvex::XGeometry>();
    pGeometry->AddLevel(pLevel, false);
    KPqxBlendShapeChannel *pChannel = ReadFuzzChannel(cPqxMesh, cIn);
    auto *pShapes = cData.Importer<kalvex::ShapeImporter>(pChannel);
    pShapes->SetGeometry(&cPqxMesh);
    pShapes->Get(pChannel, cData);

    KPqxNode *aLinks[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        aLinks[i] = KPqxNode::Create(MeshImportFuzzManager(), "joint");
        if (i < 3)
            aLinks[i]->SetNodeAttribute(KPqxSkeleton::Create(MeshImportFuzzManager(), "joint"));
    }
    auto pSkeleton = std::make_unique<kalvex::Skeleton>();
    for (int i = 0; i < 2; ++i)
        if (kalvex::Bone *pJoint = cData.JointBone(aLinks[i]->GetSkeleton()))
        {
            pSkeleton->AddChild(pJoint, false);
            pJoint->SetSkeleton(pSkeleton.get(), -1);
        }
    std::unique_ptr<kalvex::Node> pOutside(cData.JointBone(aLinks[2]->GetSkeleton()));
    KPqxSkin *pSkin = ReadFuzzSkin(cPqxMesh, aLinks, 4, cIn);
    auto *pSkins = cData.Importer<kalvex::SkinImporter>(pSkin);
    pSkins->SetGeometry(&cPqxMesh);
    pSkins->Get(pSkin, cData);
    kalvex::SkinImporter::ImportWeights(*pSkin, *pSkeleton, *pMesh, cData);
    pSkins->SetBindMatrices(*pSkin, *pMesh, cData);
    pGeometry.reset();
    pSkeleton.reset();
}

void ImportFuzzMesh(const uint8_t *pData, size_t iSize)
{
    s_pMeshImportFuzzManager = pqxsdk_2012_0::KPqxSdkManager::Create();
    pqxsdk_2012_0::fuzz::PqxMeshConvertReader cIn(pData, iSize);
    pqxsdk_2012_0::KPqxMesh *pPqxMesh = pqxsdk_2012_0::fuzz::PqxMeshConvertRead(MeshImportFuzzManager(), cIn);
    {
        kalvex::PqxImportData cData;
        kalvex::MeshImporter *pImporter = cData.Importer<kalvex::MeshImporter>(pPqxMesh);
        std::unique_ptr<kalvex::Mesh> pMesh(dynamic_cast<kalvex::Mesh *>(pImporter->Get(pPqxMesh, cData)));
        if (pMesh && (!fuzz::FacesNameOwnVertices(*pMesh) || !FacesNameOwnTCs(*pMesh) ||
                      pMesh->VertexCount() != unsigned(pPqxMesh->GetControlPointsCount())))
            std::abort();
        if (pMesh)
            ImportFuzzDeformers(*pPqxMesh, std::move(pMesh), cData, cIn);
    }
    s_pMeshImportFuzzManager->Destroy();
    s_pMeshImportFuzzManager = nullptr;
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
