// Joint weights carried by a detail transfer, with the posing plug-in linked: a cylinder bound
// to two joints onto a cylinder of another tessellation.
#include "PickingPlugin.h"
#include "plugins/Rovez/RovezScene.h"

#include "Bakeworks/AttributeTransfer.h"
#include "Bakeworks/AttributeTransferOperation.h"

#include "Kernel.h"
#include "TransformationPalette.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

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

TEST(TransferWeights, UndoGivesEveryLevelItsWeightsAndTheFormerBindingBack)
{
    LoadPickingPlugin();
    PosedCylinder cTarget; // bound to its skeleton, weights on level 0
    ASSERT_NE(cTarget.m_pSkeleton, nullptr);
    XGeometry *pTarget = cTarget.m_pGeometry;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(pTarget->GetHighestLevel()->MapNextLevel(true));
    std::vector<QVector<MeshBoneData::VertexData>> aBefore;
    for (SubdivisionLevel *p = pTarget->LowestLevel(); p; p = p->NextLevel())
    {
        auto *pData = dynamic_cast<MeshBoneData *>(p->ChildByClass(MeshBoneData::StaticClass(), true));
        ASSERT_NE(pData, nullptr);
        if (p != pTarget->LowestLevel())
            cTarget.Weigh(*pData);
        aBefore.push_back(pData->m_aVertexData);
    }
    ASSERT_TRUE(pTarget->ChangeActiveLevel(pTarget->HighestLevel()));

    // The source is bound to a skeleton of its own.
    XGeometry *pSource = cTarget.m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), Cylinder(12, 8));
    auto *pPlacement = dynamic_cast<Transformation *>(Kernel()->CreateClassInstance(Transformation::StaticClass()));
    auto *pOther = new Skeleton();
    pOther->SetName(QStringLiteral("Other Skeleton")); // undo records name nodes by name
    Kernel()->Scene()->AddChild(pPlacement);
    pPlacement->AddChild(pOther);
    auto *pSourceData = dynamic_cast<MeshBoneData *>(pSource->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pSourceData, nullptr);
    ASSERT_EQ(pSourceData->m_pSkeleton, pOther);
    cTarget.Weigh(*pSourceData);

    AttributeTransferOperation cOperation;
    cOperation.SetSourceGeometry(pSource);
    cOperation.SetTargetGeometry(pTarget);
    cOperation.SetSearchMethod(0);
    cOperation.SetSearchDistance(1.0f);
    cOperation.SetTransferSculptLayers(false);
    cOperation.SetTargetSubdivisionLevel(3); // onto level 2, the highest

    cOperation.Transfer()->m_iChooseSamples.SetValue(2, Attribute::tfSilent);
    auto Bound = [&] {
        TreeNode *pBinding = pTarget->ChildByClass(TransformationPalette::StaticClass(), 0u);
        Attribute *pLink = pBinding ? pBinding->AttributeByID(QStringLiteral("Skeleton")) : nullptr;
        return pLink ? pLink->PointerValue() : nullptr;
    };
    ASSERT_TRUE(Kernel()->DoOperation(&cOperation, false));
    ASSERT_EQ(Bound(), pOther) << "the transfer binds the target to the source's skeleton";

    detail::InterfaceServices &cHistory = cTarget.m_cScene.m_cServices.m_cInterface;
    detail::UndoBuffers cBuffers{cHistory.UndoBuffer(), cHistory.RedoBuffer()};
    detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);

    EXPECT_EQ(Bound(), cTarget.m_pSkeleton);
    ASSERT_EQ(pTarget->LevelCount(), aBefore.size());
    unsigned i = 0;
    for (SubdivisionLevel *p = pTarget->LowestLevel(); p; p = p->NextLevel(), ++i)
    {
        auto *pData = dynamic_cast<MeshBoneData *>(p->ChildByClass(MeshBoneData::StaticClass(), 0u));
        ASSERT_NE(pData, nullptr) << "level " << i;
        ASSERT_EQ(pData->m_aVertexData.size(), aBefore[i].size()) << "level " << i;
        EXPECT_EQ(std::memcmp(pData->m_aVertexData.constData(), aBefore[i].constData(),
                              size_t(aBefore[i].size()) * sizeof(MeshBoneData::VertexData)),
                  0)
            << "level " << i;
    }
}
