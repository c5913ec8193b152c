// The version-5 writer's preparation of a scene for its layout, and the renaming it ends with.
#include "WriterFixture.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsSurface.h"
#include "support/pqx/PqxSceneSnapshot.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KPqxRenamingStrategy.h"
#include "writers/KPqxWriterPqx5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_preprocess {

// Builds small scenes, runs the writer's PreprocessScene and PostprocessScene on them without
// writing a file, and inspects the scene in memory. The export version string decides the outcome:
// one version reworks names, pivots, channels and surfaces, the others must change nothing. The
// renaming strategy is also run alone, on rows of node names. Scenes are destroyed by hand at the
// end of a test or row, while writers go with their Owned handle.
class PqxWriter5Preprocess : public WriterFixture
{
protected:
    // The version is set before the writer is handed out, because PreprocessScene behaves
    // differently according to it.
    Owned<KPqxWriterPqx5> NewWriter5(const char *pVersion)
    {
        Owned<KPqxWriterPqx5> lWriter(KPqxNew<KPqxWriterPqx5>(*mManager, mExporter, 0));
        lWriter->SetFileExportVersion(pVersion);
        return lWriter;
    }
    /// Root, A with child B, a second A, and C holding a NURBS surface, in a scene with the
    /// stack "Take"; A has a rotation pivot.
    KPqxScene *PreprocessScene()
    {
        KPqxScene *lScene = NewScene();
        // The preparation puts its curve nodes into a layer, so the scene needs a stack for them
        // to go to.
        EXPECT_TRUE(lScene->CreateAnimStack("Take"));
        KPqxNode *lA = PqxSceneAddNode(*lScene, nullptr, "A");
        PqxSceneAddNode(*lScene, lA, "B");
        PqxSceneAddNode(*lScene, nullptr, "A");
        KPqxNode *lC = PqxSceneAddNode(*lScene, nullptr, "C");
        lC->SetNodeAttribute(KPqxNurbsSurface::Create(lScene, "sheet"));
        // The pivot together with the 45 degree rotation below gives the pivot reset something to
        // work on; the other nodes have neither.
        lA->SetRotationPivot(ePqxSourcePivot, KPqxVector4(1.0, 2.0, 3.0));
        lA->LclRotation.Set(pqxDouble3{{0.0, 45.0, 0.0}});
        return lScene;
    }
    static std::vector<KPqxNode *> NodesOf(const KPqxScene &pScene)
    {
        std::vector<KPqxNode *> lNodes;
        for (int i = 0; i < pScene.GetNodeCount(); ++i)
            lNodes.push_back(pScene.GetNode(i));
        return lNodes;
    }
};

TEST_F(PqxWriter5Preprocess, TheLayoutsVersionPreparesTheScene)
{
    KPqxScene *lScene = PreprocessScene();
    Owned<KPqxWriterPqx5> lWriter = NewWriter5("PQX53_KN55");
    // The result is false here as well as for the versions that do nothing, so it can't tell
    // whether the scene was prepared. The checks below look at the scene itself.
    EXPECT_FALSE(lWriter->PreprocessScene(*lScene));
    KPqxAnimStack *lStack = lScene->RootProperty.GetSrcObject<KPqxAnimStack>();
    ASSERT_NE(lStack, nullptr);
    auto *lLayer = KPqxCast<KPqxAnimLayer>(lStack->GetMember(0));
    ASSERT_NE(lLayer, nullptr);
    // A set drops duplicates, so its size equals the number of nodes only when no two names are
    // the same.
    std::set<std::string> lNames;
    for (KPqxNode *lNode : NodesOf(*lScene)) {
        SCOPED_TRACE(lNode->GetName());
        lNames.insert(lNode->GetName());
        // Translation, rotation and scaling need a curve node in the first layer even though the
        // test never animated them.
        for (const KPqxProperty *lChannel : {&lNode->LclTranslation, &lNode->LclRotation, &lNode->LclScaling})
            EXPECT_NE(lChannel->GetCurveNode(lLayer), nullptr) << lChannel->GetName().BufferConst();
        EXPECT_EQ(lNode->GetPivotState(ePqxSourcePivot), 0);
        EXPECT_EQ(lNode->GetPivotState(ePqxDestinationPivot), 0);
        const KPqxAffineMatrix &lGlobal = lNode->EvaluateGlobalTransform();
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(std::isfinite(lGlobal[r][c])) << "at rate 0 the transforms stay finite";
    }
    EXPECT_EQ(lNames.size(), NodesOf(*lScene).size()) << "the two nodes named A are told apart";
    KPqxNode *lC = lScene->FindNodeByName("C");
    ASSERT_NE(lC, nullptr);
    EXPECT_NE(KPqxCast<KPqxNurb>(lC->GetNodeAttribute()), nullptr) << "the NURBS surface became a NURBS";
    // True for this version and false for the others, unlike PreprocessScene, whose result is the
    // same for both.
    EXPECT_TRUE(lWriter->PostprocessScene(*lScene));
    lScene->Destroy();
}

TEST_F(PqxWriter5Preprocess, OtherVersionsLeaveTheSceneAsItIs)
{
    // The version is matched exactly: "PQX53_KN5" is one character short of the matching text and
    // "pqx53_kn55" differs only in case.
    for (const char *lVersion : {"", "PQX201200", "PQX53_KN5", "pqx53_kn55"}) {
        SCOPED_TRACE(lVersion);
        KPqxScene *lScene = PreprocessScene();
        // Runs before the first snapshot, so that what the sync itself changes isn't counted as a
        // change made by the writer.
        SyncNodeProperties(*lScene);
        const PqxSceneSnapshot lBefore(*lScene);
        Owned<KPqxWriterPqx5> lWriter = NewWriter5(lVersion);
        EXPECT_FALSE(lWriter->PreprocessScene(*lScene));
        EXPECT_FALSE(lWriter->PostprocessScene(*lScene));
        const PqxSceneSnapshot lAfter(*lScene);
        EXPECT_EQ(lBefore, lAfter) << lBefore.Describe(lAfter);
        lScene->Destroy();
    }
}

TEST_F(PqxWriter5Preprocess, RepeatedNamesOfAKindBecomeUnique)
{
    struct Row
    {
        const char *mCase;
        std::vector<const char *> mNames;
        std::vector<const char *> mEncoded;
        bool mChanged;
    };
    // A number is appended to later holders of a name and skips names in use. For A, A, A1 the
    // first A stays, the second can't become A1 because the third node has it, so it becomes A2,
    // and A1 is left alone.
    const Row cRows[] = {
        {"unique names stay", {"A", "B"}, {"A", "B"}, false},
        {"a name repeated", {"A", "A", "A"}, {"A", "A1", "A2"}, true},
        {"a number taken already", {"A", "A", "A1"}, {"A", "A2", "A1"}, true},
        {"the name space stays", {"ns:B", "ns:B"}, {"ns:B", "ns:B1"}, true},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        KPqxScene *lScene = NewScene();
        std::vector<KPqxNode *> lNodes;
        for (const char *lName : lRow.mNames)
            lNodes.push_back(PqxSceneAddNode(*lScene, nullptr, lName));
        // A material of a node's name is of another kind and keeps it.
        KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(lScene, lRow.mNames[0]);
        // A new strategy for each row keeps the names of one scene from counting as taken in the
        // next.
        KPqxRenamingStrategyV5 lRenamer(':');
        // The result tells whether a name was changed, so the row with unique names gives false.
        EXPECT_EQ(lRenamer.EncodeScene(lScene), lRow.mChanged);
        for (size_t i = 0; i < lNodes.size(); ++i)
            EXPECT_STREQ(lNodes[i]->GetName(), lRow.mEncoded[i]);
        EXPECT_STREQ(lMaterial->GetName(), lRow.mNames[0]);
        lScene->Destroy();
    }
    KPqxRenamingStrategyV5 lRenamer(':');
    EXPECT_FALSE(lRenamer.EncodeScene(nullptr));
}

TEST_F(PqxWriter5Preprocess, DeepChainsArePreparedWithoutRecursion)
{
    KPqxScene *lScene = NewScene();
    // With one call per level, a chain of 100000 nodes could exhaust the call stack.
    KPqxNode *lLast = PqxSceneAddDeepChain(*lScene, 100000);
    Owned<KPqxWriterPqx5> lWriter = NewWriter5("PQX53_KN55");
    lWriter->PreprocessScene(*lScene);
    // The links are numbered from 0, so the last is 99999. Its name is unique and has to survive
    // the renaming.
    EXPECT_STREQ(lLast->GetName(), "link99999");
    // The chain is taken down from its last node before the scene goes, so lLast can't be used
    // after this.
    PqxSceneDestroyDeepChain(lLast);
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer5_preprocess
