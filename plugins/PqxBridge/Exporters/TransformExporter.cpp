/*
 * Writes an application transformation into the SDK scene as a node with local values and a
 * parent. DoExport creates the node, takes its matrix from ExportedPlacement and has
 * SetLocalValues split that into translation, rotation and scale. It then asks the parent's own
 * exporter for the parent node, so the work can climb the tree, and falls back on the scene's
 * root.
 */
#include "TransformExporter.h"

#include "PqxExportOptions.h"
#include "PqxExportPreferences.h"
#include "Sendlink/PqxSendlinkData.h"

#include "ClassDesc.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Transformation.h"

#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

#include <memory>

namespace kalvex {

namespace {

pqxsdk_2012_0::pqxDouble3 PqxTriple(const Vector &cVector)
{
    return pqxsdk_2012_0::pqxDouble3{{double(cVector.x), double(cVector.y), double(cVector.z)}};
}

/// The placement written for the transformation: its own, or relative to the parent that the
/// sending program recorded under its geometry.
Matrix ExportedPlacement(const Transformation &cTransformation)
{
    Matrix cPlacement = cTransformation.LocalToWorldMatrix();
    if (!PqxExportPreferences::ProcessSendlinkData())
        return cPlacement;
    const TreeNode *pGeometry = cTransformation.ChildByClass(Geometry::StaticClass(), false);
    const auto *pSendlink =
        pGeometry ? dynamic_cast<const PqxSendlinkData *>(pGeometry->ChildByClass(PqxSendlinkData::StaticClass(), false))
                  : nullptr;
    if (!pSendlink)
        return cPlacement;
    // Invert works in place, so it runs on a copy and the recorded matrix stays as it was. A
    // placement equal to the recorded parent matrix comes out as the identity.
    Matrix cInverse = pSendlink->m_cParentMatrix;
    cInverse.Invert();
    return cPlacement * cInverse;
}

} // namespace

void TransformExporter::SetLocalValues(pqxsdk_2012_0::KPqxNode &cNode, const Matrix &cPlacement)
{
    // A scratch transformation does the splitting of the matrix and is freed on return; if it
    // can't be made, the node keeps the values it had.
    std::unique_ptr<Node> pFree(Kernel()->CreateClassInstance(Transformation::StaticClass()));
    auto *pTransformation = dynamic_cast<Transformation *>(pFree.get());
    if (!pTransformation)
        return;
    pTransformation->SetLocalToWorldMatrix(cPlacement);
    const Vector cRotation = pTransformation->Rotation();
    cNode.LclTranslation.Set(PqxTriple(pTransformation->Position()));
    // Angles of (30, 0, -45) are written as (-30, 0, 45).
    cNode.LclRotation.Set(PqxTriple(Vector(-cRotation.x, -cRotation.y, -cRotation.z)));
    cNode.LclScaling.Set(PqxTriple(pTransformation->Scale()));
}

pqxsdk_2012_0::KPqxObject *TransformExporter::DoExport(Node *pNode, PqxExportOptions *pContext)
{
    auto *pTransformation = dynamic_cast<Transformation *>(pNode);
    if (!pTransformation || !pContext || !pContext->m_pScene)
        return nullptr;
    // The UTF-8 bytes are a temporary that lives only to the end of this statement.
    pqxsdk_2012_0::KPqxNode *pSdkNode =
        pqxsdk_2012_0::KPqxNode::Create(pContext->m_pScene, pTransformation->Name().toUtf8().constData());
    if (!pSdkNode)
        return nullptr;
    SetLocalValues(*pSdkNode, ExportedPlacement(*pTransformation));

    pqxsdk_2012_0::KPqxNode *pParent = nullptr;
    // The scene, or a parent that is no transformation or gives no SDK node: under the root, so
    // that the node is written and placed.
    if (auto *pParentTransformation = dynamic_cast<Transformation *>(pTransformation->Parent()))
        if (TransformExporter *pParentExporter = pContext->TransformExporterFor(pParentTransformation))
            pParent = dynamic_cast<pqxsdk_2012_0::KPqxNode *>(pParentExporter->Export(pParentTransformation, pContext));
    if (!pParent)
        pParent = pContext->m_pScene->GetRootNode();
    pParent->AddChild(pSdkNode);
    return pSdkNode;
}

} // namespace kalvex
