// Arbitrary bytes as one NURBS, NURBS surface or patch (see PqxTessellateBytes.h) with a skin
// and a blend shape; its copies with U and V exchanged and its changes into the other kinds,
// then everything tessellated into meshes, directly and through a node after a kind change,
// weight tables between the surface and its meshes (UV indices damaged by the bytes) and a
// tessellated alternate with its weighted map on the node. A
// copy or conversion must hold the grid it announces and a mesh the counts it announces;
// nothing may crash, read outside an array or leak.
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
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "system/KPqxIndexWeightTable.h"

#include "PqxTessellateBytes.h"

#include <cstdint>
#include <cstdlib>

using namespace pqxsdk_2012_0;

namespace {

/// The orders, counts, forms, steps and knots of a NURBS or NURBS surface from the bytes.
template <typename Surface>
Surface *PqxTessellateReadGrid(KPqxSdkManager *pManager, const char *pName, const int *pOrders, const int *pCounts,
                               const int *pForms, const int *pSteps, fuzz::PqxTessellateReader &pIn)
{
    Surface *n = Surface::Create(pManager, pName);
    n->SetOrder(pOrders[0], pOrders[1]);
    n->InitControlPoints(pCounts[0], typename Surface::EForm(pForms[0] % 4), pCounts[1],
                         typename Surface::EForm(pForms[1] % 4));
    n->SetStep(pSteps[0], pSteps[1]);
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
    return n;
}

KPqxGeometry *PqxTessellateReadSurface(KPqxSdkManager *pManager, int pKind, fuzz::PqxTessellateReader &pIn)
{
    int lOrders[2], lCounts[2], lForms[2], lSteps[2];
    for (int d = 0; d < 2; ++d) {
        lOrders[d] = pIn.Signed();
        lCounts[d] = pIn.Signed() % 20;
        lForms[d] = pIn.Byte();
        lSteps[d] = pIn.Byte() % 19 - 2;
    }
    KPqxGeometry *lSurface = nullptr;
    if (pKind & 1) {
        KPqxPatch *p = KPqxPatch::Create(pManager, "patch");
        p->InitControlPoints(lCounts[0], KPqxPatch::EPatchType(lOrders[0]), lCounts[1],
                             KPqxPatch::EPatchType(lOrders[1]));
        p->SetStep(lSteps[0], lSteps[1]);
        p->SetClosed(lForms[0] % 2 == 1, lForms[1] % 2 == 1);
        lSurface = p;
    } else if (pKind & 2) {
        KPqxNurbsSurface *s =
            PqxTessellateReadGrid<KPqxNurbsSurface>(pManager, "surface", lOrders, lCounts, lForms, lSteps, pIn);
        s->SetFlipNormals((pKind & 4) != 0);
        lSurface = s;
    } else {
        lSurface = PqxTessellateReadGrid<KPqxNurb>(pManager, "nurb", lOrders, lCounts, lForms, lSteps, pIn);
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
    if (auto *lOnSurface = KPqxCast<KPqxNurbsSurface>(lSurface)) {
        KPqxNurbsCurve *lCurve = KPqxNurbsCurve::Create(pManager, "curve");
        lCurve->SetDimension(pIn.Byte() % 2 + 2);
        lCurve->InitControlPoints(pIn.Byte() % 8);
        for (int i = 0; i < lCurve->GetControlPointsCount(); ++i) {
            const double x = pIn.Signed(), y = pIn.Signed();
            lCurve->SetControlPointAt(KPqxVector4(x, y, 0, 1), i);
        }
        KPqxNode *lCurveNode = KPqxNode::Create(pManager, "curveNode");
        lCurveNode->SetNodeAttribute(lCurve);
        lOnSurface->AddCurveNode(lCurveNode);
    }
    return lSurface;
}

/// Aborts unless a NURBS or surface made by a copy or a conversion holds the grid of its counts.
template <typename Surface>
void PqxTessellateCheckGrid(const Surface *pSurface)
{
    if (pSurface && pSurface->GetControlPointsCount() != pSurface->GetUCount() * pSurface->GetVCount())
        std::abort();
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

/// Tessellates the NURBS (checked) and destroys it; nothing for null.
void PqxTessellateNurbAndDrop(KPqxGeometryConverter &pConverter, KPqxNurb *pNurb)
{
    if (!pNurb)
        return;
    PqxTessellateCheckGrid(pNurb);
    PqxTessellateCheck(pConverter.TessellateNurbToMesh(*pNurb));
    pNurb->Destroy();
}

/// The flipped copies and kind changes of the surface, each tessellated where it is a NURBS.
void PqxTessellateConversions(KPqxGeometryConverter &pConverter, KPqxGeometry &pSurface, int pKind)
{
    const bool lFlipUV = (pKind & 8) != 0, lFlipLinks = (pKind & 16) != 0;
    if (auto *lNurb = KPqxCast<KPqxNurb>(&pSurface)) {
        PqxTessellateCheck(pConverter.TessellateNurbToMesh(*lNurb));
        PqxTessellateNurbAndDrop(pConverter, pConverter.CopyNurbFlipped(*lNurb, lFlipUV, lFlipLinks));
        KPqxNurbsSurface *lSurface = pConverter.NurbToNurbsSurface(*lNurb);
        PqxTessellateCheckGrid(lSurface);
        if (lSurface) {
            PqxTessellateNurbAndDrop(pConverter, pConverter.NurbsSurfaceToNurb(*lSurface));
            lSurface->Destroy();
        }
    } else if (auto *lSurface = KPqxCast<KPqxNurbsSurface>(&pSurface)) {
        KPqxNurbsSurface *lCopy = pConverter.CopyNurbsSurfaceFlipped(*lSurface, lFlipUV, lFlipLinks);
        PqxTessellateCheckGrid(lCopy);
        if (lCopy)
            lCopy->Destroy();
        PqxTessellateNurbAndDrop(pConverter, pConverter.NurbsSurfaceToNurb(*lSurface));
    } else if (auto *lPatch = KPqxCast<KPqxPatch>(&pSurface)) {
        PqxTessellateCheck(pConverter.TessellatePatchToMesh(*lPatch));
        PqxTessellateNurbAndDrop(pConverter, pConverter.PatchToNurb(*lPatch));
        KPqxNurbsSurface *lFromPatch = pConverter.PatchToNurbsSurface(*lPatch);
        PqxTessellateCheckGrid(lFromPatch);
        if (lFromPatch)
            lFromPatch->Destroy();
    }
}

/// A mesh tessellated from the surface with UV indices damaged by the bytes, mapped by its UVs
/// onto the surface and projected onto a second tessellation, into tables of slightly wrong
/// sizes now and then.
void PqxTessellateWeightTables(KPqxGeometryConverter &pConverter, KPqxGeometry &pSurface, int pKind,
                               fuzz::PqxTessellateReader &pIn)
{
    KPqxMesh *lMesh = nullptr;
    if (auto *lNurb = KPqxCast<KPqxNurb>(&pSurface))
        lMesh = pConverter.TessellateNurbToMesh(*lNurb);
    else if (auto *lPatch = KPqxCast<KPqxPatch>(&pSurface))
        lMesh = pConverter.TessellatePatchToMesh(*lPatch);
    else if (auto *lSurface = KPqxCast<KPqxNurbsSurface>(&pSurface))
        if (KPqxNurb *lFromSurface = pConverter.NurbsSurfaceToNurb(*lSurface)) {
            lMesh = pConverter.TessellateNurbToMesh(*lFromSurface);
            lFromSurface->Destroy();
        }
    if (!lMesh || lMesh->GetPolygonCount() == 0)
        return;
    for (int e = 0, n = pIn.Byte() % 8; e < n; ++e) {
        const int lPolygon = pIn.Byte() % lMesh->GetPolygonCount();
        const int lPosition = pIn.Byte() % 3;
        lMesh->SetTextureUVIndex(lPolygon, lPosition, pIn.Signed() * 37);
    }
    const int lSources = pSurface.GetControlPointsCount() + pIn.Signed() % 3;
    const int lDestinations = lMesh->GetControlPointsCount() + pIn.Byte() % 2;
    KPqxIndexWeightTable lTable(lSources, lDestinations);
    pConverter.ComputeWeightTable(&pSurface, lMesh, &lTable, (pKind & 32) != 0);
    KPqxMesh *lOther = nullptr;
    if (auto *lNurb = KPqxCast<KPqxNurb>(&pSurface))
        lOther = pConverter.TessellateNurbToMesh(*lNurb);
    else if (auto *lPatch = KPqxCast<KPqxPatch>(&pSurface))
        lOther = pConverter.TessellatePatchToMesh(*lPatch);
    if (lOther) {
        KPqxIndexWeightTable lProjection(lMesh->GetControlPointsCount(), lOther->GetControlPointsCount());
        pConverter.ComputeWeightTable(lMesh, lOther, &lProjection, false);
        lOther->Destroy();
    }
    lMesh->Destroy();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    fuzz::PqxTessellateReader lIn(pData, pSize);
    const int lKind = lIn.Byte();
    KPqxGeometry *lSurface = PqxTessellateReadSurface(lManager, lKind, lIn);
    KPqxGeometryConverter lConverter(lManager);
    PqxTessellateConversions(lConverter, *lSurface, lKind);
    PqxTessellateWeightTables(lConverter, *lSurface, lKind, lIn);
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxNode *lNode = KPqxNode::Create(lScene, "node");
    lScene->GetRootNode()->AddChild(lNode);
    lNode->SetNodeAttribute(lSurface);
    // A kind change on the node first (the patch becomes a NURBS or a surface by the flip-UV
    // bit), then the triangulation of whatever the node holds.
    if (lSurface->GetAttributeType() == KPqxNodeAttribute::eNurb)
        lConverter.NurbToNurbsSurfaceOnNode(lNode);
    else if (lSurface->GetAttributeType() == KPqxNodeAttribute::ePatch && (lKind & 8) != 0)
        lConverter.PatchToNurbsSurfaceOnNode(lNode);
    else if (lSurface->GetAttributeType() == KPqxNodeAttribute::ePatch)
        lConverter.PatchToNurbOnNode(lNode);
    lConverter.AddTessellatedAlternate(lNode, 1 + lIn.Byte() % 3);
    if (lConverter.TriangulateNodeGeometry(lNode))
        PqxTessellateCheck(lNode->GetMesh());
    lManager->Destroy();
    return 0;
}
