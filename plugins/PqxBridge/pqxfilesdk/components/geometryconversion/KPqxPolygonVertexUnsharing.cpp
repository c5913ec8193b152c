// Every polygon vertex of a mesh given a control point of its own, so that normals stored per
// polygon vertex become normals per control point: the points, the elements mapped by control
// point, the target shapes and the first skin's clusters all follow the polygon vertices.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxDeformerTransfer.h"
#include "system/KPqxIndexWeightTable.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The normals of the first layer that holds them, when it holds exactly one per polygon vertex.
KPqxLayerElementNormal *UnshareNormalsOf(const KPqxGeometryBase &pGeometry, int pPolygonVertices)
{
    const KPqxLayer *lLayer = pGeometry.GetLayerOfType(0, KPqxLayerElement::eNORMAL);
    KPqxLayerElementNormal *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
    return lNormals && lNormals->GetDirectArray().GetCount() == pPolygonVertices ? lNormals : nullptr;
}

/// Item i of the array becomes the old item of the polygon vertex i's control point.
void UnshareArray(KPqxLayerElementArray &pArray, const int *pVertices, int pCount)
{
    const EPqxType lType = pArray.GetValueType();
    const size_t lSize = KPqxLayerElementItemSize(lType);
    const int lOld = pArray.GetCount();
    if (lSize == 0 || lOld < 0)
        return;
    std::vector<unsigned char> lItems(lSize * size_t(lOld));
    for (int i = 0; i < lOld; ++i)
        pArray.GetAt(i, lItems.data() + lSize * size_t(i), lType);
    pArray.Resize(pCount);
    const std::vector<unsigned char> lZero(lSize);
    for (int i = 0; i < pCount; ++i) {
        const int lFrom = pVertices[i];
        pArray.SetAt(i, lFrom < lOld ? lItems.data() + lSize * size_t(lFrom) : lZero.data(), lType);
    }
}

/// The points and every element mapped by control point (its mapped array; the columns of
/// user data) rebuilt through the polygon vertices; the normals become mapped by control point.
void UnshareGeometry(KPqxGeometryBase &pGeometry, KPqxLayerElementNormal &pNormals, const int *pVertices, int pCount)
{
    for (int e = 0; e < pGeometry.GetElementCount(); ++e) {
        KPqxLayerElement *lElement = pGeometry.GetElement(e);
        // The normals keep their values: they are one per polygon vertex already.
        if (!lElement || lElement == &pNormals || lElement->GetMappingMode() != KPqxLayerElement::eBY_VERTICE)
            continue;
        if (lElement->GetReferenceMode() != KPqxLayerElement::eDIRECT) {
            UnshareArray(lElement->GetIndexArray(), pVertices, pCount);
        } else if (auto *lUserData = dynamic_cast<KPqxLayerElementUserData *>(lElement)) {
            for (int c = 0; c < lUserData->GetDirectArrayCount(); ++c)
                if (KPqxLayerElementArray *lColumn = lUserData->GetDirectArrayVoid(c))
                    UnshareArray(*lColumn, pVertices, pCount);
        } else {
            UnshareArray(lElement->GetDirectArray(), pVertices, pCount);
        }
    }
    pNormals.SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    const int lOld = pGeometry.GetControlPointsCount();
    const KPqxVector4 *lPoints = pGeometry.GetControlPoints();
    std::vector<KPqxVector4> lOldPoints(lPoints, lPoints + (lPoints ? lOld : 0));
    pGeometry.SetControlPointCount(pCount);
    KPqxVector4 *lNew = pGeometry.GetControlPoints();
    for (int i = 0; lNew && i < pCount; ++i)
        lNew[i] = lOldPoints[size_t(pVertices[i])];
}

} // namespace

bool KPqxGeometryConverter::UnsharePolygonVertices(KPqxMesh &pMesh)
{
    const int lCount = pMesh.GetPolygonVertexCount();
    const int lPoints = pMesh.GetControlPointsCount();
    int *lVertices = pMesh.GetPolygonVertices();
    KPqxLayerElementNormal *lNormals = UnshareNormalsOf(pMesh, lCount);
    if (!lNormals)
        return false;
    for (int i = 0; i < lCount; ++i)
        if (lVertices[i] < 0 || lVertices[i] >= lPoints)
            return false;
    struct Target
    {
        KPqxShape *mShape;
        KPqxLayerElementNormal *mNormals;
    };
    std::vector<Target> lTargets;
    for (int b = 0; b < pMesh.GetDeformerCount(KPqxDeformer::eBlendShape); ++b) {
        const auto *lBlend = static_cast<const KPqxBlendShape *>(pMesh.GetDeformer(b, KPqxDeformer::eBlendShape));
        for (int c = 0; lBlend && c < lBlend->GetBlendShapeChannelCount(); ++c) {
            const KPqxBlendShapeChannel *lChannel = lBlend->GetBlendShapeChannel(c);
            for (int t = 0; lChannel && t < lChannel->GetTargetShapeCount(); ++t) {
                KPqxShape *lShape = lChannel->GetTargetShape(t);
                if (!lShape)
                    continue;
                KPqxLayerElementNormal *lShapeNormals = UnshareNormalsOf(*lShape, lCount);
                if (lShape->GetControlPointsCount() != lPoints || !lShapeNormals)
                    return false;
                lTargets.push_back({lShape, lShapeNormals});
            }
        }
    }
    // The new clusters are made before anything changes, so that running out of memory
    // leaves the mesh as it was.
    auto *lSkin = static_cast<KPqxSkin *>(pMesh.GetDeformer(0, KPqxDeformer::eSkin));
    std::vector<KPqxCluster *> lNewClusters;
    if (lSkin && lSkin->GetClusterCount() > 0) {
        KPqxIndexWeightTable lTable(lPoints, lCount);
        for (int i = 0; i < lCount; ++i)
            if (!lTable.Add(lVertices[i], i, 1.0))
                return false;
        if (!KPqxClustersThroughTable(mManager, *lSkin, lTable, lNewClusters))
            return false;
    }

    UnshareGeometry(pMesh, *lNormals, lVertices, lCount);
    for (const Target &lTarget : lTargets)
        UnshareGeometry(*lTarget.mShape, *lTarget.mNormals, lVertices, lCount);
    std::vector<KPqxCluster *> lOldClusters;
    if (!lNewClusters.empty()) {
        while (KPqxCluster *lOld = lSkin->GetCluster(0)) {
            lSkin->RemoveCluster(lOld);
            lOldClusters.push_back(lOld);
        }
        for (KPqxCluster *lNew : lNewClusters)
            lSkin->AddCluster(lNew);
    }
    for (int i = 0; i < lCount; ++i)
        lVertices[i] = i;
    for (KPqxCluster *lOld : lOldClusters)
        lOld->Destroy();
    return true;
}

} // namespace pqxsdk_2012_0
