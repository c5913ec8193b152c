// Blend shapes applied to a copy of a mesh's points for export.
#include "obj/ExportDeformation.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr double cPercent = 0.01;

// The target the weight falls on, or -1.
int ChosenTarget(double pWeight, const double *pFullWeights, int pCount)
{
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
            for (int j = 0; j < lMoved; ++j)
                for (int k = 0; k < 4; ++k)
                    ioPoints[j][k] += (lTargetPoints[j][k] - lInitial[size_t(j)][k]) * lWeight * cPercent;
        }
    }
}

} // namespace pqxsdk_2012_0
