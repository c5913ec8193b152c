// Blend shapes and skins applied to a copy of a mesh's points for export.
#include "obj/ExportDeformation.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "obj/KPqxAffineMatrixArray.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

// Blend shape weights are percentages; this turns them into factors, 100 into 1.
constexpr double cPercent = 0.01;

// The target the weight falls on, or -1.
int ChosenTarget(double pWeight, const double *pFullWeights, int pCount)
{
    // Expects the full weights in rising order, as the first one not below the weight wins. With
    // full weights 50 and 100, a weight of 50 gives target 0, 70 gives target 1 and 120 gives -1.
    if (!pFullWeights || pWeight <= 0.0)
        return -1;
    for (int k = 0; k < pCount; ++k)
        if (pWeight <= pFullWeights[k])
            return k;
    return -1;
}

} // namespace

void ApplyBlendShapes(const KPqxMesh &pMesh, KPqxVector4 *ioPoints)
{
    const int lCount = pMesh.GetControlPointsCount();
    if (!ioPoints || lCount <= 0)
        return;
    // The points change while channels are added, so the deltas need this copy. With a point at 0
    // and two targets at 2 and 3, both at 100, the result is 5; against the running point the
    // second delta would be only 1 and the result 3.
    const std::vector<KPqxVector4> lInitial(ioPoints, ioPoints + lCount);
    for (int d = 0; d < pMesh.GetDeformerCount(KPqxDeformer::eBlendShape); ++d) {
        const auto *lBlend = static_cast<const KPqxBlendShape *>(pMesh.GetDeformer(d, KPqxDeformer::eBlendShape));
        for (int c = 0; lBlend && c < lBlend->GetBlendShapeChannelCount(); ++c) {
            const KPqxBlendShapeChannel *lChannel = lBlend->GetBlendShapeChannel(c);
            if (!lChannel)
                continue;
            const double lWeight = lChannel->DeformPercent.Get();
            const int lTarget =
                ChosenTarget(lWeight, lChannel->GetTargetShapeFullWeights(), lChannel->GetTargetShapeCount());
            const KPqxShape *lShape = lTarget >= 0 ? lChannel->GetTargetShape(lTarget) : nullptr;
            const KPqxVector4 *lTargetPoints = lShape ? lShape->GetControlPoints() : nullptr;
            if (!lTargetPoints)
                continue;
            const int lMoved = std::min(lCount, lShape->GetControlPointsCount());
            // For example, a point at 2 with its target at 6 and a weight of 25 moves by (6 - 2) *
            // 25 * 0.01 = 1.
            for (int j = 0; j < lMoved; ++j)
                for (int k = 0; k < 4; ++k)
                    ioPoints[j][k] += (lTargetPoints[j][k] - lInitial[size_t(j)][k]) * lWeight * cPercent;
        }
    }
}

KPqxSkinBlend::KPqxSkinBlend(const KPqxMesh &pMesh, const KPqxAffineMatrix &pMeshGlobal,
                             const KPqxGlobalTransformOf &pGlobalOf)
{
    const int lCount = pMesh.GetControlPointsCount();
    const auto *lSkin = pMesh.GetDeformerCount(KPqxDeformer::eSkin) > 0
                            ? static_cast<const KPqxSkin *>(pMesh.GetDeformer(0, KPqxDeformer::eSkin))
                            : nullptr;
    // Leaving here keeps mCount at 0, which makes Apply hand back each point as it came.
    if (lCount <= 0 || !lSkin || lSkin->GetClusterCount() == 0 || !lSkin->GetCluster(0))
        return;
    mMode = lSkin->GetCluster(0)->GetLinkMode();
    const bool lAdditive = mMode == KPqxCluster::eAdditive;
    // Additive blends chain onto the identity; the other modes sum from zero.
    mMatrices = KPqxNewAffineMatrixArray(lCount);
    if (!mMatrices)
        return;
    // Set only once the matrices exist, so Apply cannot index a null array after a failed
    // allocation.
    mCount = lCount;
    for (int i = 0; !lAdditive && i < lCount; ++i)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                mMatrices[i][r][c] = 0.0;
    mWeights.assign(size_t(lCount), 0.0);

    for (int k = 0; k < lSkin->GetClusterCount(); ++k) {
        const KPqxCluster *lCluster = lSkin->GetCluster(k);
        KPqxNode *lLink = lCluster ? lCluster->GetLink() : nullptr;
        if (!lLink)
            continue;
        KPqxAffineMatrix lA, lB, lC;
        if (lAdditive && lCluster->GetAssociateModel()) {
            lCluster->GetTransformAssociateModelMatrix(lA);
            lB = pGlobalOf(lCluster->GetAssociateModel());
        } else {
            lCluster->GetTransformMatrix(lA);
            lB = pMeshGlobal;
        }
        lCluster->GetTransformLinkMatrix(lC);
        const KPqxAffineMatrix lD = pGlobalOf(lLink);
        // lE takes a mesh point into the link's space as it was at binding, lF does the same for
        // the current pose. Going through lE and back through the inverse of lF gives the point's
        // move in mesh space. If neither mesh nor link has moved since binding, the two are equal
        // and lG is the identity.
        const KPqxAffineMatrix lE = lC.Inverse() * lA;
        const KPqxAffineMatrix lF = lD.Inverse() * lB;
        const KPqxAffineMatrix lG = lF.Inverse() * lE;
        const int *lIndices = lCluster->GetControlPointIndices();
        const double *lClusterWeights = lCluster->GetControlPointWeights();
        for (int j = 0; lIndices && lClusterWeights && j < lCluster->GetControlPointIndicesCount(); ++j) {
            const int i = lIndices[j];
            const double w = lClusterWeights[j];
            // Indices come from the cluster and may lie outside the mesh's points; they are
            // skipped before they reach the arrays.
            if (i < 0 || i >= lCount || w == 0.0)
                continue;
            KPqxAffineMatrix lW = lG;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    lW[r][c] *= w;
            if (lAdditive) {
                // Makes w * lG + (1 - w) * identity, so a weight of 0.25 goes a quarter of the
                // way. The product below puts later clusters on the left, so the order of the
                // clusters matters. The weight of 1 only marks the point as moved for Apply.
                for (int d = 0; d < 4; ++d)
                    lW[d][d] += 1.0 - w;
                mMatrices[i] = lW * mMatrices[i];
                mWeights[size_t(i)] = 1.0;
            } else {
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        mMatrices[i][r][c] += lW[r][c];
                mWeights[size_t(i)] += w;
            }
        }
    }
}

KPqxSkinBlend::~KPqxSkinBlend()
{
    // The matrices belong to this object alone, which is why copying is deleted in the class.
    KPqxDeleteAffineMatrixArray(mMatrices);
}

KPqxVector4 KPqxSkinBlend::Apply(int pControlPoint, const KPqxVector4 &pPoint) const
{
    if (pControlPoint < 0 || pControlPoint >= mCount)
        return pPoint;
    const double s = mWeights[size_t(pControlPoint)];
    // Outside additive mode a point without weight still has an all-zero matrix, which would pull
    // it to the origin, and normalising would divide by zero.
    if (s == 0.0)
        return pPoint;
    KPqxVector4 lPoint = mMatrices[pControlPoint].MultT(pPoint);
    for (int k = 0; k < 4; ++k) {
        // With a weight sum of 0.5, normalise turns a blended 2 into 4. Total one turns a blended
        // 3 for a point at 4 into 3 + 4 * 0.5 = 5. Additive results are already complete and stay
        // as they are.
        if (mMode == KPqxCluster::eNormal)
            lPoint[k] /= s;
        else if (mMode == KPqxCluster::eTotal1)
            lPoint[k] += pPoint[k] * (1.0 - s);
    }
    return lPoint;
}

void ApplySkin(const KPqxMesh &pMesh, const KPqxAffineMatrix &pMeshGlobal, const KPqxGlobalTransformOf &pGlobalOf,
               KPqxVector4 *ioPoints)
{
    if (!ioPoints)
        return;
    // The blend is built once for the whole mesh, as its constructor walks all the clusters.
    const KPqxSkinBlend lBlend(pMesh, pMeshGlobal, pGlobalOf);
    for (int i = 0; i < pMesh.GetControlPointsCount(); ++i)
        ioPoints[i] = lBlend.Apply(i, ioPoints[i]);
}

} // namespace pqxsdk_2012_0
