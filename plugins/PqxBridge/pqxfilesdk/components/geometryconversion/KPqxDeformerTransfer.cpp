/*
 * Carries skin clusters and blend shapes from one geometry to another through a table that pairs
 * source points with destination vertices and weights. KPqxSkinThroughTable replaces the
 * destination's skin and gets its clusters from KPqxClustersThroughTable, which combines cluster
 * weights with table weights. KPqxBlendShapesThroughTable works on its own and rebuilds each
 * target shape's points as weighted sums. Both report failure with false, and changes already made
 * to the destination by then are not undone.
 */
#include "geometryconversion/KPqxDeformerTransfer.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "system/KPqxIndexWeightTable.h"

#include <cmath>
#include <vector>

namespace pqxsdk_2012_0 {

// Links two tables: cluster to point, built here, and point to vertex, passed in. On success the
// caller has to place or destroy the new clusters; on failure the list is empty.
bool KPqxClustersThroughTable(KPqxSdkManager *pManager, const KPqxSkin &pSkin, KPqxIndexWeightTable &pTable,
                              std::vector<KPqxCluster *> &outClusters)
{
    outClusters.clear();
    const int lClusterCount = pSkin.GetClusterCount();
    if (lClusterCount <= 0)
        return true;
    // Works on the caller's own table, so its effect remains after the call.
    pTable.Normalize(KPqxIndexWeightTable::eDestination, true);
    const int lPoints = pTable.GetElementCount(KPqxIndexWeightTable::eSource);
    // Clusters are the sources and points the destinations, which allows normalizing across the
    // clusters that share a point.
    KPqxIndexWeightTable lClusters(lClusterCount, lPoints);
    for (int c = 0; c < lClusterCount; ++c) {
        const KPqxCluster *lCluster = pSkin.GetCluster(c);
        const int *lIndices = lCluster->GetControlPointIndices();
        const double *lWeights = lCluster->GetControlPointWeights();
        for (int n = 0; n < lCluster->GetControlPointIndicesCount(); ++n)
            // Indices outside the source's points move nothing.
            if (lIndices[n] >= 0 && lIndices[n] < lPoints && !lClusters.Add(c, lIndices[n], lWeights[n]))
                return false;
    }
    // The first cluster's link mode decides for the whole skin, both here and when the new
    // clusters get their mode.
    const KPqxCluster::ELinkMode lFirstMode = pSkin.GetCluster(0)->GetLinkMode();
    if (lFirstMode == KPqxCluster::eNormal)
        lClusters.Normalize(KPqxIndexWeightTable::eDestination, true);
    const int lVertices = pTable.GetElementCount(KPqxIndexWeightTable::eDestination);
    std::vector<double> lSums(size_t(lVertices > 0 ? lVertices : 0));
    for (int c = 0; c < lClusterCount; ++c) {
        const KPqxCluster *lOld = pSkin.GetCluster(c);
        KPqxCluster *lNew = KPqxCluster::Create(pManager, "");
        if (!lNew) {
            for (KPqxCluster *lMade : outClusters)
                lMade->Destroy();
            outClusters.clear();
            return false;
        }
        outClusters.push_back(lNew);
        lNew->SetLink(lOld->GetLink());
        lNew->SetAssociateModel(lOld->GetAssociateModel());
        lNew->SetUserData(lOld->GetUserDataID(), lOld->GetUserData());
        KPqxAffineMatrix lMatrix;
        lNew->SetTransformMatrix(lOld->GetTransformMatrix(lMatrix));
        lNew->SetTransformLinkMatrix(lOld->GetTransformLinkMatrix(lMatrix));
        lNew->SetTransformAssociateModelMatrix(lOld->GetTransformAssociateModelMatrix(lMatrix));
        // Weights of an eNormal skin were already normalized above, so the new clusters take
        // eTotal1.
        lNew->SetLinkMode(lFirstMode == KPqxCluster::eNormal ? KPqxCluster::eTotal1 : lOld->GetLinkMode());
        // One buffer with an entry per vertex serves each cluster in turn, so it must be cleared
        // or the previous cluster's weights would leak in.
        std::fill(lSums.begin(), lSums.end(), 0.0);
        for (int n = 0; n < lClusters.GetPairCount(KPqxIndexWeightTable::eSource, c); ++n) {
            const KPqxIndexWeightTable::Pair *lPoint = lClusters.GetPair(KPqxIndexWeightTable::eSource, c, n);
            for (int m = 0; m < pTable.GetPairCount(KPqxIndexWeightTable::eSource, lPoint->mIndex); ++m) {
                const KPqxIndexWeightTable::Pair *lVertex = pTable.GetPair(KPqxIndexWeightTable::eSource, lPoint->mIndex, m);
                // If a vertex takes 0.25 of a point weighted 0.5 and 0.5 of a point weighted 1, it
                // gets 0.125 + 0.5 = 0.625. Absolute values keep contributions of opposite sign
                // from cancelling out.
                lSums[size_t(lVertex->mIndex)] += std::fabs(lPoint->mWeight * lVertex->mWeight);
            }
        }
        // Vertices the cluster does not reach stay out of it, so its index list holds non-zero
        // weights only.
        for (int m = 0; m < lVertices; ++m)
            if (lSums[size_t(m)] != 0.0)
                lNew->AddControlPointIndex(m, lSums[size_t(m)]);
    }
    return true;
}

bool KPqxSkinThroughTable(KPqxSdkManager *pManager, const KPqxGeometry &pSurface, KPqxGeometry &pMesh,
                          KPqxIndexWeightTable &pTable)
{
    // Runs before the source is looked at, so the mesh loses its old skins even when the surface
    // has none or a later step fails. Index 0 is asked for again until no skin is left.
    while (KPqxDeformer *lOld = pMesh.GetDeformer(0, KPqxDeformer::eSkin))
        lOld->Destroy();
    // Only the first skin of the surface is carried over.
    const auto *lSkin = static_cast<const KPqxSkin *>(pSurface.GetDeformer(0, KPqxDeformer::eSkin));
    if (!lSkin)
        return true;
    std::vector<KPqxCluster *> lNewClusters;
    if (!KPqxClustersThroughTable(pManager, *lSkin, pTable, lNewClusters))
        return false;
    auto *lClone = static_cast<KPqxSkin *>(lSkin->Clone());
    if (!lClone) {
        // No skin holds the new clusters yet, so they have to be destroyed here.
        for (KPqxCluster *lMade : lNewClusters)
            lMade->Destroy();
        return false;
    }
    // The clone's own clusters must go before the new ones are added, or the skin would have both
    // sets.
    while (KPqxCluster *lCopied = lClone->GetCluster(0)) {
        lClone->RemoveCluster(lCopied);
        lCopied->Destroy();
    }
    for (KPqxCluster *lNew : lNewClusters)
        lClone->AddCluster(lNew);
    return pMesh.AddDeformer(lClone) >= 0;
}

bool KPqxBlendShapesThroughTable(KPqxSdkManager *pManager, const KPqxGeometry &pSource, KPqxGeometry &pDestination,
                                 const KPqxIndexWeightTable &pTable)
{
    const int lPoints = pDestination.GetControlPointsCount();
    for (int i = 0; i < pSource.GetDeformerCount(KPqxDeformer::eBlendShape); ++i) {
        const auto *lFrom = static_cast<const KPqxBlendShape *>(pSource.GetDeformer(i, KPqxDeformer::eBlendShape));
        // Blend shapes are matched by position: an existing one at index i is filled further, and
        // a new one is made only when the destination has too few. Channels below follow the same
        // rule.
        if (pDestination.GetDeformerCount(KPqxDeformer::eBlendShape) <= i) {
            KPqxBlendShape *lMade = KPqxBlendShape::Create(pManager, lFrom->GetName());
            if (!lMade || pDestination.AddDeformer(lMade) < 0)
                return false;
        }
        auto *lTo = static_cast<KPqxBlendShape *>(pDestination.GetDeformer(i, KPqxDeformer::eBlendShape));
        for (int j = 0; j < lFrom->GetBlendShapeChannelCount(); ++j) {
            const KPqxBlendShapeChannel *lChannel = lFrom->GetBlendShapeChannel(j);
            if (lTo->GetBlendShapeChannelCount() <= j) {
                KPqxBlendShapeChannel *lMade = KPqxBlendShapeChannel::Create(pManager, lChannel->GetName());
                if (!lMade || !lTo->AddBlendShapeChannel(lMade))
                    return false;
            }
            for (int k = 0; k < lChannel->GetTargetShapeCount(); ++k) {
                const KPqxShape *lTarget = lChannel->GetTargetShape(k);
                auto *lShape = lTarget ? KPqxCast<KPqxShape>(lTarget->Clone(0)) : nullptr;
                if (!lShape)
                    return false;
                // The clone joins the source's channel; it belongs to the destination's.
                while (KPqxBlendShapeChannel *lJoined = lShape->GetBlendShapeChannel())
                    lJoined->RemoveTargetShape(lShape);
                // The clone still has the source's layout, so points and normals are set up again
                // for the destination's point count.
                lShape->InitControlPoints(lPoints);
                lShape->InitNormals(lPoints);
                KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
                if (lShape->GetNormals(&lNormals))
                    for (int n = 0; n < lNormals->GetCount(); ++n)
                        lNormals->SetAt(n, KPqxVector4(0, 0, 0, 1.0));
                const KPqxVector4 *lFromPoints = lTarget->GetControlPoints();
                const int lFromCount = lTarget->GetControlPointsCount();
                for (int d = 0; d < lPoints; ++d) {
                    // A vertex without usable pairs keeps this value, so it ends up at the origin.
                    KPqxVector4 lPoint(0, 0, 0, 1.0);
                    for (int r = 0; r < pTable.GetPairCount(KPqxIndexWeightTable::eDestination, d); ++r) {
                        const KPqxIndexWeightTable::Pair *lPair = pTable.GetPair(KPqxIndexWeightTable::eDestination, d, r);
                        if (lPair->mIndex < 0 || lPair->mIndex >= lFromCount)
                            continue;
                        for (int c = 0; c < 3; ++c)
                            lPoint[c] += lPair->mWeight * lFromPoints[lPair->mIndex][c];
                    }
                    lShape->GetControlPoints()[d] = lPoint;
                }
                const double *lWeights = lChannel->GetTargetShapeFullWeights();
                // Targets beyond the channel's list of full weights take the default.
                const double lFull = lWeights && k < lChannel->GetFullWeightsCount() ? lWeights[k] : KPqxBlendShapeChannel::cFullWeight;
                if (!pDestination.AddShape(i, j, lShape, lFull)) {
                    // The shape was not taken over, so it is destroyed here; shapes added in
                    // earlier passes stay.
                    lShape->Destroy();
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
