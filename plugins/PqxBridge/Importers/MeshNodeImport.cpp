// An imported node holding a mesh as a transformation with its geometry.
#include "MeshNodeImporter.h"

#include "MatrixFromPqx.h"
#include "PqxImportData.h"
#include "PqxImportPreferences.h"
#include "PqxBridge/Exporters/PqxExportPreferences.h"
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "Mesh.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "system/KTime.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

namespace {

using pqxsdk_2012_0::KPqxDeformer;
using pqxsdk_2012_0::KPqxMesh;
using pqxsdk_2012_0::KPqxNode;

template <class Kind>
std::unique_ptr<Node> NewFrameworkNode()
{
    return std::unique_ptr<Node>(Kernel()->CreateClassInstance(Kind::StaticClass()));
}

/// The parent's placement, Z-up flag and root flag on the geometry's exchange data.
void FillSendlinkData(Geometry &cGeometry, KPqxNode &cParent, PqxImportData &cData)
{
    auto *pSendlink = dynamic_cast<PqxSendlinkData *>(cGeometry.ChildByClass(PqxSendlinkData::StaticClass(), true));
    if (!pSendlink)
        return;
    const pqxsdk_2012_0::KPqxAffineMatrix cParentGlobal =
        cParent.EvaluateGlobalTransform(pqxsdk_2012_0::KTime(pqxsdk_2012_0::KTime::kInfinite));
    pSendlink->m_cParentMatrix = MatrixFromPqx(cParentGlobal);
    pSendlink->m_bZUp = cData.m_bSourceZUp;
    pSendlink->m_bRootParent = cData.m_pPqxScene && &cParent == cData.m_pPqxScene->GetRootNode();
}

/// Every channel of every blend shape of the mesh, as sculpt layers of its converted mesh.
void ImportBlendShapes(KPqxMesh &cMesh, PqxImportData &cData)
{
    for (int d = 0; d < cMesh.GetDeformerCount(KPqxDeformer::eBlendShape); ++d)
    {
        auto *pBlend = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxBlendShape>(
            cMesh.GetDeformer(d, KPqxDeformer::eBlendShape));
        if (!pBlend)
            continue;
        for (int c = 0; c < pBlend->GetBlendShapeChannelCount(); ++c)
        {
            pqxsdk_2012_0::KPqxBlendShapeChannel *pChannel = pBlend->GetBlendShapeChannel(c);
            if (ShapeImporter *pImporter = cData.Importer<ShapeImporter>(pChannel))
            {
                pImporter->SetGeometry(&cMesh);
                pImporter->Get(pChannel, cData);
            }
        }
    }
}

/// Every skin of the mesh, as joint weights of its converted mesh.
void ImportSkins(KPqxMesh &cMesh, PqxImportData &cData)
{
    for (int d = 0; d < cMesh.GetDeformerCount(KPqxDeformer::eSkin); ++d)
    {
        auto *pSkin = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSkin>(cMesh.GetDeformer(d, KPqxDeformer::eSkin));
        if (!pSkin)
            continue;
        if (SkinImporter *pImporter = cData.Importer<SkinImporter>(pSkin))
        {
            pImporter->SetGeometry(&cMesh);
            pImporter->Get(pSkin, cData);
        }
    }
}

/// Runs one of the parts that hang on the node; an error thrown there is reported as one line
/// and leaves the node's import standing.
template <class Step>
void RunAttachedStep(PqxImportData &cData, Step &&fStep)
{
    try
    {
        fStep();
    }
    catch (Error *pError)
    {
        cData.Report(pError->Message() + QLatin1Char('\n'));
        pError->Discard();
    }
}

} // namespace

Node *MeshNodeImporter::Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData)
{
    auto *pNode = pqxsdk_2012_0::KPqxCast<KPqxNode>(pSource);
    KPqxMesh *pPqxMesh = pNode ? pNode->GetMesh() : nullptr;
    if (!pPqxMesh)
        return nullptr;
    const QString sName = QString::fromUtf8(pNode->GetName());
    MeshImporter *pMeshImporter = cData.Importer<MeshImporter>(pPqxMesh);
    if (pMeshImporter->Result())
    {
        cData.Report(QCoreApplication::translate("PqxImporter",
                                                 "Mesh %1 is instanced multiple times. Kalvex does not support "
                                                 "instances. Only one instance of this mesh will be imported.")
                         .arg(sName));
        return nullptr;
    }
    std::unique_ptr<Node> pGeometryNode = NewFrameworkNode<Geometry>();
    std::unique_ptr<Node> pPlacementNode = NewFrameworkNode<Transformation>();
    auto *pGeometry = dynamic_cast<Geometry *>(pGeometryNode.get());
    auto *pPlacement = dynamic_cast<Transformation *>(pPlacementNode.get());
    if (!pGeometry || !pPlacement)
        return nullptr;
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pMeshImporter->Get(pPqxMesh, cData));
    if (!pLevel)
        return nullptr;
    // From here the transformation owns the geometry and the geometry the mesh.
    pGeometry->AddLevel(pLevel, false);
    pGeometry->SetName(sName);
    pLevel->SetName(sName);
    pGeometryNode.release();
    pPlacement->AddChild(pGeometry, false);
    PlaceFromPqx(*pPlacement, pNode->EvaluateGlobalTransform(pqxsdk_2012_0::KTime(pqxsdk_2012_0::KTime::kInfinite)));

    if (KPqxNode *pParent = pNode->GetParent(); pParent && PqxExportPreferences::ProcessSendlinkData())
        FillSendlinkData(*pGeometry, *pParent, cData);
    RunAttachedStep(cData, [&] { ImportBlendShapes(*pPqxMesh, cData); });
    if (cData.m_bImportJoints)
        RunAttachedStep(cData, [&] { ImportSkins(*pPqxMesh, cData); });
    if (PqxImportPreferences::ImportMaterials())
        RunAttachedStep(cData, [&] { ImportMaterial(*pNode, *pGeometry, cData); });
    return pPlacementNode.release();
}

void MeshNodeImporter::ImportMaterial(KPqxNode &cNode, Geometry &cGeometry, PqxImportData &cData)
{
    pqxsdk_2012_0::KPqxSurfaceMaterial *pSource = cNode.GetMaterial(0);
    MaterialImporter *pImporter = pSource ? cData.Importer<MaterialImporter>(pSource) : nullptr;
    auto *pMaterial = pImporter ? dynamic_cast<Material *>(pImporter->Get(pSource, cData)) : nullptr;
    if (!pMaterial)
        return;
    cGeometry.SetMaterial(pMaterial);
    // A material several nodes share converts once; it joins the scene once, too, with its
    // first user, so that later users do not move it among the scene's children again.
    if (cData.m_pScene && pMaterial->Parent() != cData.m_pScene)
        cData.m_pScene->AddChild(pMaterial, false);
}

} // namespace kalvex
