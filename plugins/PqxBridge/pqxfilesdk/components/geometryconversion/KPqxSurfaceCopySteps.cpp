/*
 * Helpers for converting surfaces: they fit knot vectors to the target's size, reorder skin
 * indices and target-shape points when a grid's two directions swap, and copy the data that
 * geometries share. The reordering works in place on the geometry passed in.
 */
#include "geometryconversion/KPqxSurfaceCopySteps.h"

#include "geometry/KPqxDeformers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

void KPqxCopyKnotVector(double *pTo, int pToCount, const double *pFrom, int pFromCount)
{
    if (!pTo || pToCount <= 0)
        return;
    // The early return keeps the upper bound positive, and a negative source count becomes 0.
    // Knots 0, 1, 2 copied into five places give 0, 1, 2, 2, 2; with no source all become 0.
    const int lCopied = pFrom ? std::clamp(pFromCount, 0, pToCount) : 0;
    std::copy_n(pFrom ? pFrom : pTo, lCopied, pTo);
    std::fill(pTo + lCopied, pTo + pToCount, lCopied > 0 ? pTo[lCopied - 1] : 0.0);
}

void KPqxRemapSkinLinks(KPqxGeometry &pGeometry, int pUCount, int pVCount)
{
    if (pUCount <= 0 || pVCount <= 0 || pGeometry.GetDeformerCount(KPqxDeformer::eSkin) == 0)
        return;
    const int64_t lPoints = int64_t(pUCount) * pVCount;
    const auto *lSkin = static_cast<const KPqxSkin *>(pGeometry.GetDeformer(0, KPqxDeformer::eSkin));
    for (int c = 0; c < lSkin->GetClusterCount(); ++c) {
        const KPqxCluster *lCluster = lSkin->GetCluster(c);
        int *lIndices = lCluster ? lCluster->GetControlPointIndices() : nullptr;
        // Indices outside the grid stay as they are. With 3 by 2 points, index 4 becomes 4 / 3 + 2
        // * (4 % 3) = 3.
        for (int i = 0; lIndices && i < lCluster->GetControlPointIndicesCount(); ++i)
            if (lIndices[i] >= 0 && lIndices[i] < lPoints)
                lIndices[i] = lIndices[i] / pUCount + pVCount * (lIndices[i] % pUCount);
    }
}

void KPqxTransposeTargetShapes(KPqxGeometry &pGeometry, int pUCount, int pVCount)
{
    if (pUCount <= 0 || pVCount <= 0)
        return;
    const int64_t lPoints = int64_t(pUCount) * pVCount;
    std::vector<KPqxVector4> lOld;
    KPqxForEachTargetShape(pGeometry, [&](KPqxShape &pShape) {
        KPqxVector4 *lPoint = pShape.GetControlPoints();
        if (!lPoint || pShape.GetControlPointsCount() != lPoints)
            return;
        // Reads come from this copy because the loop overwrites the points; with counts 3 and 2,
        // point 1 takes old point 2.
        lOld.assign(lPoint, lPoint + lPoints);
        for (int i = 0; i < pVCount; ++i)
            for (int j = 0; j < pUCount; ++j)
                lPoint[i * pUCount + j] = lOld[size_t(j) * size_t(pVCount) + size_t(i)];
    });
}

void KPqxCopyGeometryData(KPqxGeometry &pTarget, const KPqxGeometry &pSource)
{
    pTarget.CopyDeformers(pSource);
    pTarget.CopyBlendShapes(pSource);
    pTarget.CopyLayers(pSource);
    pTarget.CopyPivot(pSource);
}

} // namespace pqxsdk_2012_0
