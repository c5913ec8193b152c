// Joint weights carried by a detail transfer, with the posing plug-in linked: a cylinder bound
// to two joints onto a cylinder of another tessellation.
#include "PickingPlugin.h"
#include "plugins/Rovez/RovezScene.h"

#include "Bakeworks/AttributeTransfer.h"

#include "Kernel.h"
#include "TransformationPalette.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Joint 2's weight on the source at height y: its ring values clamp(y − 1.5, 0, 1), linear
/// between the rings.
float UpperWeight(float y)
{
    const float fLow = std::floor(y), t = y - fLow;
    auto Ring = [](float r) { return std::clamp(r - 1.5f, 0.0f, 1.0f); };
    return Ring(fLow) + (Ring(fLow + 1.0f) - Ring(fLow)) * t;
}

float WeightOf(const MeshBoneData::VertexData &r, uint16_t iJoint)
{
    for (int s = 0; s < 4; ++s)
        if (r.m_aBones[s] == iJoint)
            return r.m_aWeights[s];
    return 0.0f;
}

} // namespace

TEST(TransferWeights, TwoJointWeightsArriveInterpolatedWithANewBinding)
{
    LoadPickingPlugin();
    PosedCylinder cSource;
    ASSERT_NE(cSource.m_pSkeleton, nullptr);
    cSource.m_pSkeleton->AddGeometry(cSource.m_pGeometry);
    PlainMesh cFiner = Cylinder(12, 8);
    for (Vector &p : cFiner.m_aPositions)
        p.y *= 0.5f;
    XGeometry *pTarget = cSource.m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), cFiner);

    AttributeTransfer cNode;
    cNode.m_pTarget.SetValue(pTarget, Attribute::tfSilent);
    cNode.m_pSource.SetValue(cSource.m_pGeometry, Attribute::tfSilent);
    cNode.m_iMethod.SetValue(0, Attribute::tfSilent);
    cNode.m_fSearchDistance.SetValue(1.0f, Attribute::tfSilent);
    cNode.m_iChooseSamples.SetValue(2, Attribute::tfSilent);
    cNode.m_bTransferJointWeights.SetValue(true, Attribute::tfSilent);
    cNode.m_bTransferSculptLayers.SetValue(false, Attribute::tfSilent);
    cNode.Run();

    EXPECT_EQ(Kernel()->m_pActiveSkeleton.Value(), cSource.m_pSkeleton);
    auto *pBinding = dynamic_cast<TransformationPalette *>(pTarget->ChildByClass(TransformationPalette::StaticClass(), 0u));
    ASSERT_NE(pBinding, nullptr) << "the target is bound";
    ASSERT_NE(pBinding->AttributeByID(QStringLiteral("Skeleton")), nullptr);
    EXPECT_EQ(pBinding->AttributeByID(QStringLiteral("Skeleton"))->PointerValue(), cSource.m_pSkeleton);
    SubdivisionLevel *pLevel = pTarget->HighestLevel();
    auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u));
    ASSERT_NE(pData, nullptr);
    for (SubdivisionLevel *p = pTarget->LowestLevel(); p != pLevel; p = p->NextLevel())
        EXPECT_EQ(p->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr) << "weights on the highest level only";
    ASSERT_EQ(pData->VertexCount(), pLevel->VertexCount());
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
    {
        const MeshBoneData::VertexData &r = pData->m_aVertexData[v];
        float fSum = 0.0f;
        for (int s = 0; s < 4; ++s)
        {
            EXPECT_GE(r.m_aWeights[s], 0.0f) << v;
            fSum += r.m_aWeights[s];
        }
        EXPECT_NEAR(fSum, 1.0f, 1e-6f) << v;
        const float y = pLevel->VertexPosition(v).y;
        EXPECT_NEAR(WeightOf(r, 2), UpperWeight(y), 1e-4f) << "vertex " << v << " at height " << y;
        EXPECT_NEAR(WeightOf(r, 1), 1.0f - UpperWeight(y), 1e-4f) << "vertex " << v << " at height " << y;
    }
}
