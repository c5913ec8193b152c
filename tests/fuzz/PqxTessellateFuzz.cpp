// Arbitrary bytes as one NURBS or patch (see PqxTessellateBytes.h) with a skin and a blend
// shape, tessellated into a mesh directly and through its node. A mesh that results must hold
// the counts it announces; nothing may crash, read outside an array or leak.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"

#include "PqxTessellateBytes.h"

#include <cstdint>
#include <cstdlib>

using namespace pqxsdk_2012_0;

namespace {

KPqxGeometry *PqxTessellateReadSurface(KPqxSdkManager *pManager, fuzz::PqxTessellateReader &pIn)
{
    const bool lPatch = pIn.Byte() % 2 == 1;
    int lOrders[2], lCounts[2], lForms[2], lSteps[2];
    for (int d = 0; d < 2; ++d) {
        lOrders[d] = pIn.Signed();
        lCounts[d] = pIn.Signed() % 20;
        lForms[d] = pIn.Byte();
        lSteps[d] = pIn.Byte() % 19 - 2;
    }
    KPqxGeometry *lSurface = nullptr;
    if (lPatch) {
        KPqxPatch *p = KPqxPatch::Create(pManager, "patch");
        p->InitControlPoints(lCounts[0], KPqxPatch::EPatchType(lOrders[0]), lCounts[1],
                             KPqxPatch::EPatchType(lOrders[1]));
        p->SetStep(lSteps[0], lSteps[1]);
        p->SetClosed(lForms[0] % 2 == 1, lForms[1] % 2 == 1);
        lSurface = p;
    } else {
        KPqxNurb *n = KPqxNurb::Create(pManager, "nurb");
        n->SetOrder(lOrders[0], lOrders[1]);
        n->InitControlPoints(lCounts[0], KPqxNurb::EForm(lForms[0] % 4), lCounts[1], KPqxNurb::EForm(lForms[1] % 4));
        n->SetStep(lSteps[0], lSteps[1]);
        double *lKnots[2] = {n->GetUKnotVector(), n->GetVKnotVector()};
        const int lHeld[2] = {n->GetUKnotCount(), n->GetVKnotCount()};
        for (int d = 0; d < 2; ++d) {
            const int lGiven = pIn.Byte();
            for (int k = 0; k < lGiven; ++k) {
                const double lKnot = pIn.Knot();
                if (lKnots[d] && k < lHeld[d])
                    lKnots[d][k] = lKnot;
            }
        }
        lSurface = n;
    }
    for (int i = 0; i < lSurface->GetControlPointsCount(); ++i) {
        const double x = pIn.Signed(), y = pIn.Signed(), z = pIn.Signed();
        lSurface->SetControlPointAt(KPqxVector4(x, y, z, pIn.Weight()), i);
    }
    const int lClusters = pIn.Byte() % 4;
    if (lClusters > 0) {
        KPqxSkin *lSkin = KPqxSkin::Create(pManager, "skin");
        for (int c = 0; c < lClusters; ++c) {
            KPqxCluster *lCluster = KPqxCluster::Create(pManager, "");
            lCluster->SetLinkMode(KPqxCluster::ELinkMode(pIn.Byte() % 3));
            const int lPairs = pIn.Byte();
            for (int n = 0; n < lPairs; ++n) {
                const int lIndex = pIn.Byte() - 16;
                lCluster->AddControlPointIndex(lIndex, pIn.Byte() / 16.0);
            }
            lSkin->AddCluster(lCluster);
        }
        lSurface->AddDeformer(lSkin);
    }
    const int lTargets = pIn.Byte() % 3;
    if (lTargets > 0) {
        KPqxBlendShape *lBlend = KPqxBlendShape::Create(pManager, "blend");
        lBlend->AddBlendShapeChannel(KPqxBlendShapeChannel::Create(pManager, "channel"));
        lSurface->AddDeformer(lBlend);
        for (int t = 0; t < lTargets; ++t) {
            KPqxShape *lShape = KPqxShape::Create(pManager, "target");
            lShape->InitControlPoints(pIn.Signed());
            for (int i = 0; i < lShape->GetControlPointsCount(); ++i) {
                const double x = pIn.Signed(), y = pIn.Signed(), z = pIn.Signed();
                lShape->SetControlPointAt(KPqxVector4(x, y, z, 1), i);
            }
            lSurface->AddShape(0, 0, lShape, 100.0);
        }
    }
    return lSurface;
}

/// Aborts unless the mesh holds triangles over its own points, normals for each point and a UV
/// index for each corner.
void PqxTessellateCheck(const KPqxMesh *pMesh)
{
    if (!pMesh)
        return;
    const int lPoints = pMesh->GetControlPointsCount();
    if (pMesh->GetPolygonVertexCount() != 3 * pMesh->GetPolygonCount())
        std::abort();
    for (int i = 0; i < pMesh->GetPolygonVertexCount(); ++i)
        if (pMesh->GetPolygonVertices()[i] < 0 || pMesh->GetPolygonVertices()[i] >= lPoints)
            std::abort();
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    if (!pMesh->GetNormals(&lNormals) || lNormals->GetCount() != lPoints)
        std::abort();
    for (int l = 0; l < pMesh->GetLayerCount(); ++l) {
        const KPqxLayerElementUV *lUVs = pMesh->GetLayer(l)->GetUVs();
        if (lUVs && lUVs->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT &&
            lUVs->GetIndexArray().GetCount() == pMesh->GetPolygonVertexCount()) {
            for (int i = 0; i < lUVs->GetIndexArray().GetCount(); ++i)
                if (lUVs->GetIndexArray().GetAt(i) >= lUVs->GetDirectArray().GetCount())
                    std::abort();
            return;
        }
    }
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    fuzz::PqxTessellateReader lIn(pData, pSize);
    KPqxGeometry *lSurface = PqxTessellateReadSurface(lManager, lIn);
    KPqxGeometryConverter lConverter(lManager);
    if (lSurface->GetAttributeType() == KPqxNodeAttribute::eNurb)
        PqxTessellateCheck(lConverter.TessellateNurbToMesh(*static_cast<KPqxNurb *>(lSurface)));
    else
        PqxTessellateCheck(lConverter.TessellatePatchToMesh(*static_cast<KPqxPatch *>(lSurface)));
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxNode *lNode = KPqxNode::Create(lScene, "node");
    lScene->GetRootNode()->AddChild(lNode);
    lNode->SetNodeAttribute(lSurface);
    if (lConverter.TriangulateNodeGeometry(lNode))
        PqxTessellateCheck(lNode->GetMesh());
    lManager->Destroy();
    return 0;
}
