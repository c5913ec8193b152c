// Joint weights carried by a detail transfer, with the posing plug-in linked: a cylinder bound
// to two joints onto a cylinder of another tessellation, a source binding that lacks its
// skeleton, and the three samplers together on several threads.
#include "PickingPlugin.h"
#include "plugins/Rovez/RovezScene.h"

#include "Bakeworks/AttributeTransfer.h"
#include "Bakeworks/AttributeTransferOperation.h"

#include "Error.h"
#include "Kernel.h"
#include "LayerMeshData.h"
#include "TransformationPalette.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Joint 2's weight on the source at height y: its ring values clamp(y − 1.5, 0, 1), linear
/// between the rings.
float UpperWeight(float y)
{
    // The weight is rounded off by the rings, so clamping y itself would be wrong between them. At
    // y = 1.5 the rings at 1 and 2 hold 0 and 0.5, which gives 0.25, where the clamp alone would
    // give 0. At y = 2.25 the result is 0.5 + 0.5 × 0.25 = 0.625.
    const float fLow = std::floor(y), t = y - fLow;
    auto Ring = [](float r) { return std::clamp(r - 1.5f, 0.0f, 1.0f); };
    return Ring(fLow) + (Ring(fLow + 1.0f) - Ring(fLow)) * t;
}

// Searches the four slots of a vertex record, because the order of the joints in them is not fixed
// by these tests. A joint that is absent counts as weight 0, so a missing influence fails the
// comparison like a wrong one.
float WeightOf(const MeshBoneData::VertexData &r, uint16_t iJoint)
{
    for (int s = 0; s < 4; ++s)
        if (r.m_aBones[s] == iJoint)
            return r.m_aWeights[s];
    return 0.0f;
}

} // namespace

// The target starts without weights or a binding, and the run has to supply both. The expected
// weights come from UpperWeight at the height of each target vertex, so the check does not depend
// on how the two tessellations match.
TEST(TransferWeights, TwoJointWeightsArriveInterpolatedWithANewBinding)
{
    LoadPickingPlugin();
    PosedCylinder cSource;
    ASSERT_NE(cSource.m_pSkeleton, nullptr);
    cSource.m_pSkeleton->AddGeometry(cSource.m_pGeometry);
    PlainMesh cFiner = Cylinder(12, 8);
    // Halving the heights also halves the spacing of the rings, so weights can be asked for
    // between two source rings, where the blend matters.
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
    // Sculpt layers are left out, so the run carries only surface positions and joint weights.
    cNode.m_bTransferSculptLayers.SetValue(false, Attribute::tfSilent);
    cNode.Run();

    // The run also makes the source's skeleton the active one in the kernel.
    EXPECT_EQ(Kernel()->m_pActiveSkeleton.Value(), cSource.m_pSkeleton);
    auto *pBinding = dynamic_cast<TransformationPalette *>(pTarget->ChildByClass(TransformationPalette::StaticClass(), 0u));
    ASSERT_NE(pBinding, nullptr) << "the target is bound";
    ASSERT_NE(pBinding->AttributeByID(QStringLiteral("Skeleton")), nullptr);
    // The new palette must link to the very skeleton of the source, not to a copy of it.
    EXPECT_EQ(pBinding->AttributeByID(QStringLiteral("Skeleton"))->PointerValue(), cSource.m_pSkeleton);
    SubdivisionLevel *pLevel = pTarget->HighestLevel();
    auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u));
    ASSERT_NE(pData, nullptr);
    for (SubdivisionLevel *p = pTarget->LowestLevel(); p != pLevel; p = p->NextLevel())
        EXPECT_EQ(p->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr) << "weights on the highest level only";
    // Records are indexed by mesh vertex, so the loop below may read both with the same v only
    // when the counts agree.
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
        // The source has only joints 1 and 2, so joint 1 must hold the rest. Together with the sum
        // of 1 this leaves no noticeable weight for another joint.
        EXPECT_NEAR(WeightOf(r, 1), 1.0f - UpperWeight(y), 1e-4f) << "vertex " << v << " at height " << y;
    }
}

// The target starts with a binding and weights on three levels. A transfer replaces them with
// those of another skeleton, and a single undo must restore the old link and the weights of each
// level byte for byte.
TEST(TransferWeights, UndoGivesEveryLevelItsWeightsAndTheFormerBindingBack)
{
    LoadPickingPlugin();
    PosedCylinder cTarget; // bound to its skeleton, weights on level 0
    ASSERT_NE(cTarget.m_pSkeleton, nullptr);
    XGeometry *pTarget = cTarget.m_pGeometry;
    // Two more levels are added above level 0, so the undo has lower levels to restore as well as
    // the one written to.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(pTarget->GetHighestLevel()->MapNextLevel(true));
    std::vector<QVector<MeshBoneData::VertexData>> aBefore;
    for (SubdivisionLevel *p = pTarget->LowestLevel(); p; p = p->NextLevel())
    {
        auto *pData = dynamic_cast<MeshBoneData *>(p->ChildByClass(MeshBoneData::StaticClass(), true));
        ASSERT_NE(pData, nullptr);
        // Level 0 got its weights from the fixture; the levels added above are filled here, so
        // that a lost level would show.
        if (p != pTarget->LowestLevel())
            cTarget.Weigh(*pData);
        // QVector shares its data until one side writes to it, so this copy keeps the old weights
        // when the transfer changes the node.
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
    // The weights node is made after the other skeleton has joined the scene, and must refer to
    // that one. If it took the target's skeleton, the transfer would not change the binding and
    // the undo would prove nothing.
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

    // The operation has no setter used here for the sample choice, so it is set on the transfer
    // node that the operation holds.
    cOperation.Transfer()->m_iChooseSamples.SetValue(2, Attribute::tfSilent);
    // Looks up the palette anew on each call, since the transfer and the undo may replace the
    // node. Returns null when the palette or its link is missing.
    auto Bound = [&] {
        TreeNode *pBinding = pTarget->ChildByClass(TransformationPalette::StaticClass(), 0u);
        Attribute *pLink = pBinding ? pBinding->AttributeByID(QStringLiteral("Skeleton")) : nullptr;
        return pLink ? pLink->PointerValue() : nullptr;
    };
    // Goes through the kernel and not through Run, because the undo steps replayed below are
    // needed.
    ASSERT_TRUE(Kernel()->DoOperation(&cOperation, false));
    ASSERT_EQ(Bound(), pOther) << "the transfer binds the target to the source's skeleton";

    detail::InterfaceServices &cHistory = cTarget.m_cScene.m_cServices.m_cInterface;
    detail::UndoBuffers cBuffers{cHistory.UndoBuffer(), cHistory.RedoBuffer()};
    // Plays back the undo buffer once; that one step must bring back both the link and the
    // weights.
    detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);

    EXPECT_EQ(Bound(), cTarget.m_pSkeleton);
    // The loop below indexes aBefore by level, so a changed number of levels has to stop the test
    // here.
    ASSERT_EQ(pTarget->LevelCount(), aBefore.size());
    unsigned i = 0;
    for (SubdivisionLevel *p = pTarget->LowestLevel(); p; p = p->NextLevel(), ++i)
    {
        auto *pData = dynamic_cast<MeshBoneData *>(p->ChildByClass(MeshBoneData::StaticClass(), 0u));
        ASSERT_NE(pData, nullptr) << "level " << i;
        ASSERT_EQ(pData->m_aVertexData.size(), aBefore[i].size()) << "level " << i;
        // The sizes were checked just before, so memcmp stays within both arrays. It demands
        // identical bytes, joints and weights alike, without tolerance.
        EXPECT_EQ(std::memcmp(pData->m_aVertexData.constData(), aBefore[i].constData(),
                              size_t(aBefore[i].size()) * sizeof(MeshBoneData::VertexData)),
                  0)
            << "level " << i;
    }
}

// Each case breaks the source's binding at another point: no palette at all, a palette without the
// link, or a link that points to nothing. The error must name the right one, and the target must
// end up with neither a palette nor weights.
TEST(TransferWeights, ASourceBindingWithoutItsSkeletonStopsTheTransferAndLeavesTheTarget)
{
    LoadPickingPlugin();
    // What the source's binding lacks. The skeleton's own binding is taken off the source but
    // kept alive meanwhile: deleting it would take the source's weights with it.
    const struct
    {
        const char *m_pText;
        bool m_bDetach;      // the binding off the source
        bool m_bBarePalette; // a palette without a skeleton link in its place
    } aCases[] = {
        {"No transform palette", true, false},
        {"No skeleton attribute", true, true},
        {"No skeleton", false, false},
    };
    for (const auto &c : aCases)
    {
        PosedCylinder cSource;
        ASSERT_NE(cSource.m_pSkeleton, nullptr);
        Geometry &cGeometry = *cSource.m_pGeometry;
        TreeNode *pBinding = cGeometry.ChildByClass(TransformationPalette::StaticClass(), 0u);
        ASSERT_NE(pBinding, nullptr);
        ASSERT_NE(pBinding->AttributeByID(QStringLiteral("Skeleton")), nullptr);
        // Detaching serves the first two cases. The third leaves the palette in place and only
        // empties its link.
        if (c.m_bDetach)
            cGeometry.RemoveChild(pBinding);
        else
            pBinding->AttributeByID(QStringLiteral("Skeleton"))->SetPointerValue(nullptr, false);
        // The test owns the bare palette, while the geometry merely has it as a child for the
        // length of the run.
        std::unique_ptr<TransformationPalette> pBare;
        if (c.m_bBarePalette)
        {
            pBare = std::make_unique<TransformationPalette>();
            cGeometry.AddChild(pBare.get(), false);
        }
        // The source still has its weights, so the failure comes from the binding and not from
        // having nothing to transfer.
        ASSERT_NE(cSource.m_pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr) << c.m_pText;
        XGeometry *pTarget = cSource.m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), Cylinder(12, 8));

        AttributeTransfer cNode;
        cNode.m_pTarget.SetValue(pTarget, Attribute::tfSilent);
        cNode.m_pSource.SetValue(cSource.m_pGeometry, Attribute::tfSilent);
        cNode.m_iMethod.SetValue(0, Attribute::tfSilent);
        cNode.m_fSearchDistance.SetValue(1.0f, Attribute::tfSilent);
        cNode.m_bTransferJointWeights.SetValue(true, Attribute::tfSilent);
        cNode.m_bTransferSculptLayers.SetValue(false, Attribute::tfSilent);
        // RaisedMessage would return only the message, but the function that raised the error is
        // checked too, hence the catch written out here. If nothing is raised, both strings stay
        // empty and the comparisons fail.
        std::string sRaised, sFunction;
        try
        {
            cNode.Run();
        }
        catch (Error *pError)
        {
            sRaised = pError->Message().toStdString();
            sFunction = pError->Function();
            // The error is caught by pointer, so its text is copied out before it is discarded.
            pError->Discard();
        }
        EXPECT_EQ(sRaised, c.m_pText);
        EXPECT_EQ(sFunction, "BoneSampler::Preprocess") << c.m_pText;
        EXPECT_EQ(pTarget->ChildByClass(TransformationPalette::StaticClass(), 0u), nullptr) << c.m_pText;
        for (SubdivisionLevel *p = pTarget->LowestLevel(); p; p = p->NextLevel())
            EXPECT_EQ(p->ChildByClass(MeshBoneData::StaticClass(), 0u), nullptr) << c.m_pText;

        // Must happen before pBare is destroyed at the end of the pass, or the geometry would be
        // left with a dangling child.
        if (pBare)
            cGeometry.RemoveChild(pBare.get());
        // The original binding goes back under the geometry, so it is again part of the source
        // when the fixture is taken down.
        if (c.m_bDetach)
            cGeometry.AddChild(pBinding, false);
    }
}

// Runs positions, sculpt layers and joint weights together, once for each thread count, and
// compares the later runs with the single-threaded one. Results are copied out of the scene,
// because each pass builds and destroys its own.
TEST(TransferWeights, AllThreeSamplersGiveTheSameResultOnOneTwoAndEightThreads)
{
    LoadPickingPlugin();
    struct Result
    {
        std::vector<Vector> m_aPositions;
        std::vector<std::pair<unsigned, Vector>> m_aOffsets; // mesh vertex, offset
        std::vector<MeshBoneData::VertexData> m_aWeights;
    };
    std::vector<Result> aResults;
    for (const int iThreads : {1, 2, 8})
    {
        omp_set_num_threads(iThreads);
        PosedCylinder cSource;
        ASSERT_NE(cSource.m_pSkeleton, nullptr);
        SubdivisionLevel &S = *cSource.m_pLevel;
        LayerMeshData *pSourceLayer = S.AddLayer();
        ASSERT_NE(pSourceLayer, nullptr);
        for (unsigned v = 0; v < S.VertexCount(); ++v)
        {
            const unsigned iRecord = pSourceLayer->LayerVertexIndex(v, true);
            // The values vary from vertex to vertex, so a mix-up between threads would show.
            // Vertex 7 gets 0.5 + 0.05 × 7 = 0.85 and an offset of 0.01 × 2 = 0.02 in y; the
            // offsets repeat after five vertices, the values after ten.
            pSourceLayer->SetVertexData(iRecord, v, 0.5f + 0.05f * float(v % 10));
            pSourceLayer->SetVertexDelta(iRecord, v, Vector(0.0f, 0.01f * float(v % 5), 0.0f), false);
        }
        // The layer must be finished successfully before the run reads it.
        ASSERT_TRUE(pSourceLayer->FinishChanges());
        PlainMesh cFiner = Cylinder(12, 8);
        for (Vector &p : cFiner.m_aPositions)
            p.y *= 0.5f;
        XGeometry *pTarget = cSource.m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), cFiner);

        AttributeTransfer cNode;
        cNode.m_pTarget.SetValue(pTarget, Attribute::tfSilent);
        cNode.m_pSource.SetValue(cSource.m_pGeometry, Attribute::tfSilent);
        cNode.m_iMethod.SetValue(0, Attribute::tfSilent);
        cNode.m_fSearchDistance.SetValue(1.0f, Attribute::tfSilent);
        cNode.m_bTransferJointWeights.SetValue(true, Attribute::tfSilent);
        cNode.m_bTransferSculptLayers.SetValue(true, Attribute::tfSilent);
        cNode.Run();

        Result r;
        const SubdivisionLevel &T = *pTarget->HighestLevel();
        for (unsigned v = 0; v < T.VertexCount(); ++v)
            r.m_aPositions.push_back(T.VertexPosition(v));
        // The transferred layer is found on the target by the name of the source layer.
        LayerMeshData *pLayer = pTarget->LayerData(pSourceLayer->Name());
        ASSERT_NE(pLayer, nullptr) << "the layer arrived, " << iThreads << " threads";
        for (unsigned i = 0; i < pLayer->VertexCount(); ++i)
            r.m_aOffsets.emplace_back(pLayer->MeshVertexIndex(i), pLayer->VertexDelta(i));
        auto *pData = dynamic_cast<MeshBoneData *>(T.ChildByClass(MeshBoneData::StaticClass(), 0u));
        ASSERT_NE(pData, nullptr) << iThreads << " threads";
        r.m_aWeights.assign(pData->m_aVertexData.begin(), pData->m_aVertexData.end());
        // Empty lists would compare equal on all runs, so at least one offset must have arrived.
        EXPECT_FALSE(r.m_aOffsets.empty());
        aResults.push_back(std::move(r));
    }
    omp_set_num_threads(omp_get_num_procs());
    for (size_t i = 1; i < aResults.size(); ++i)
    {
        EXPECT_EQ(aResults[i].m_aPositions, aResults[0].m_aPositions) << "run " << i;
        EXPECT_EQ(aResults[i].m_aOffsets, aResults[0].m_aOffsets) << "run " << i;
        ASSERT_EQ(aResults[i].m_aWeights.size(), aResults[0].m_aWeights.size()) << "run " << i;
        // The bytes of the records must agree, so even a different order of the joints within a
        // vertex counts as a difference.
        EXPECT_EQ(std::memcmp(aResults[i].m_aWeights.data(), aResults[0].m_aWeights.data(),
                              aResults[0].m_aWeights.size() * sizeof(MeshBoneData::VertexData)),
                  0)
            << "run " << i;
    }
}
