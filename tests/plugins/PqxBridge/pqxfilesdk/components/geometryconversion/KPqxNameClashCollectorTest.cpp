// The name-clash collector on small node trees: clashes among the nodes walked and with a
// comparison scene, the material, texture and clip checks and their switches, and the
// generic-node check.
#include "geometryconversion/KPqxNameClashCollector.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxVideo.h"

#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_name_clash_collector_test {

class PqxNameClashCollector : public ::testing::Test
{
protected:
    /// A node of the name below the parent (none: a root outside every scene).
    KPqxNode *ClashNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = KPqxNode::Create(mWorld.mManager, pName);
        if (pParent)
            pParent->AddChild(lNode);
        return lNode;
    }
    /// A node with a one-triangle mesh whose layer 0 holds a material element in the
    /// reference mode, the node holding the materials.
    KPqxNode *ClashMeshNode(const char *pName, KPqxNode *pParent, const std::vector<KPqxSurfaceMaterial *> &pMaterials,
                            int pReference = KPqxLayerElement::eINDEX_TO_DIRECT)
    {
        KPqxNode *lNode = ClashNode(pName, pParent);
        KPqxMesh *lMesh = PqxMeshFromPolygons(mWorld.mManager, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0)},
                                              {{0, 1, 2}});
        lNode->SetNodeAttribute(lMesh);
        KPqxLayerElementMaterial *lElement = PqxAddMaterialIndices(lMesh, 0, KPqxLayerElement::eALL_SAME, {0});
        lElement->SetReferenceMode(pReference);
        for (KPqxSurfaceMaterial *lMaterial : pMaterials)
            lNode->AddMaterial(lMaterial);
        return lNode;
    }
    /// A diffuse texture element in the reference mode on the node's mesh.
    void ClashTextures(KPqxNode *pNode, const std::vector<KPqxTexture *> &pTextures, int pReference)
    {
        KPqxMesh *lMesh = pNode->GetMesh();
        auto *lElement = KPqxLayerElementTexture::Create(lMesh, "");
        lElement->SetMappingMode(KPqxLayerElement::eALL_SAME);
        lElement->SetReferenceMode(pReference);
        for (KPqxTexture *lTexture : pTextures)
            lElement->GetDirectArray().Add(lTexture);
        PqxMeshLayer(lMesh, 0)->SetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES, lElement);
    }
    static std::vector<std::string> ClashNames(const KPqxArray<KPqxNode *> &pNodes)
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < pNodes.GetCount(); ++i)
            lNames.push_back(static_cast<KPqxObject *>(pNodes[i])->GetName());
        return lNames;
    }

    PqxTestManager mWorld;
};

TEST_F(PqxNameClashCollector, NodesClashWithNodesWalkedBeforeAndWithTheScene)
{
    KPqxNode *lRoot = ClashNode("A");
    ClashNode("B", lRoot);
    KPqxNode *lSecond = ClashNode("A", lRoot);
    {
        KPqxNameClashCollector lCollector(nullptr);
        const KPqxArray<KPqxNode *> &lCollected = lCollector.Run(lRoot);
        ASSERT_EQ(lCollected.GetCount(), 1);
        EXPECT_EQ(lCollected[0], lSecond);
        ASSERT_EQ(lCollector.GetNodesClashing().GetCount(), 1);
        EXPECT_EQ(lCollector.GetNodesClashing()[0], lSecond);
        EXPECT_EQ(ClashNames(lCollector.GetNodesSeen()), (std::vector<std::string>{"A", "B", "A"}));
        // A second walk over the same nodes finds them all seen: every one clashes now.
        lCollector.Run(lRoot);
        EXPECT_EQ(lCollector.GetNodesSeen().GetCount(), 3);
        EXPECT_EQ(lCollector.GetNodesClashing().GetCount(), 4);
        lCollector.Clear();
        EXPECT_EQ(lCollector.GetNodesSeen().GetCount(), 0);
        EXPECT_EQ(lCollector.GetNodes().GetCount(), 0);
    }
    {
        PqxSceneAddNode(*mWorld.mScene, nullptr, "A");
        KPqxNameClashCollector lCollector(mWorld.mScene);
        lCollector.Run(lRoot);
        EXPECT_EQ(ClashNames(lCollector.GetNodesClashing()), (std::vector<std::string>{"A", "A"}));
        EXPECT_EQ(lCollector.GetNodesClashing()[0], lRoot);
    }
    {
        // With the node switch off nodes are only seen.
        KPqxNameClashCollector lCollector(nullptr);
        lCollector.SetSwitch(KPqxNameClashCollector::eNodes, false);
        EXPECT_EQ(lCollector.Run(lRoot).GetCount(), 0);
        EXPECT_EQ(lCollector.GetNodesSeen().GetCount(), 3);
    }
    lRoot->Destroy(true);
}

TEST_F(PqxNameClashCollector, AChainDeeperThanTheCallStackIsWalkedWhole)
{
    KPqxNode *lLast = PqxSceneAddDeepChain(*mWorld.mScene, 100000);
    KPqxNameClashCollector lCollector(nullptr);
    // Every "link" after the first clashes; the scene's root is walked too.
    EXPECT_EQ(lCollector.Run(mWorld.mScene->GetRootNode()).GetCount(), 99999);
    EXPECT_EQ(lCollector.GetNodes().GetLast(), lLast);
    EXPECT_EQ(lCollector.GetNodesSeen().GetCount(), 100001);
    PqxSceneDestroyDeepChain(lLast);
}

TEST_F(PqxNameClashCollector, SwitchesStartAsDocumentedAndIgnoreOtherIndices)
{
    KPqxNameClashCollector lCollector(nullptr);
    const bool lDefaults[] = {true, false, false, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lCollector.GetSwitch(i), lDefaults[i]) << i;
    for (int lIndex : {-1, 5, 100}) {
        lCollector.SetSwitch(lIndex, true);
        EXPECT_FALSE(lCollector.GetSwitch(lIndex));
    }
    lCollector.SetSwitch(1, true);
    EXPECT_TRUE(lCollector.GetSwitch(1));
}

TEST_F(PqxNameClashCollector, MaterialsTexturesAndClipsClashByTheirSwitches)
{
    KPqxSurfaceMaterial *lShared = KPqxSurfaceLambert::Create(mWorld.mManager, "shared");
    KPqxSurfaceMaterial *lTwin = KPqxSurfaceLambert::Create(mWorld.mManager, "shared");
    KPqxNode *lRoot = ClashNode("root");
    KPqxNode *lFirst = ClashMeshNode("first", lRoot, {lShared});
    KPqxNode *lSecond = ClashMeshNode("second", lRoot, {lShared});
    KPqxNode *lThird = ClashMeshNode("third", lRoot, {lTwin});
    KPqxNode *lIndexOnly = ClashMeshNode("index", lRoot, {lTwin}, KPqxLayerElement::eINDEX);
    {
        // Switch off: every material met is listed, the shared one twice; nothing clashes.
        KPqxNameClashCollector lCollector(nullptr);
        EXPECT_EQ(lCollector.Run(lRoot).GetCount(), 0);
        const KPqxArray<KPqxSurfaceMaterial *> &lSeen = lCollector.GetMaterialsSeen();
        ASSERT_EQ(lSeen.GetCount(), 3) << "the element of reference mode 1 adds nothing";
        EXPECT_EQ(lSeen[0], lShared);
        EXPECT_EQ(lSeen[1], lShared);
        EXPECT_EQ(lSeen[2], lTwin);
    }
    {
        // Switch on: a material named like one met before clashes, and so does its node.
        KPqxNameClashCollector lCollector(nullptr);
        lCollector.SetSwitch(KPqxNameClashCollector::eMaterials, true);
        const std::vector<std::string> lCollected = ClashNames(lCollector.Run(lRoot));
        EXPECT_EQ(lCollected, (std::vector<std::string>{"second", "third"}));
        EXPECT_EQ(lCollector.GetMaterialsSeen().GetCount(), 2);
        EXPECT_EQ(lCollector.GetMaterialsClashing().GetCount(), 2);
    }

    KPqxTexture *lWood = KPqxFileTexture::Create(mWorld.mManager, "wood");
    KPqxTexture *lWoodAgain = KPqxFileTexture::Create(mWorld.mManager, "wood");
    KPqxTexture *lStone = KPqxFileTexture::Create(mWorld.mManager, "stone");
    KPqxVideo *lClip = KPqxVideo::Create(mWorld.mManager, "clip");
    KPqxVideo *lClipAgain = KPqxVideo::Create(mWorld.mManager, "clip");
    ASSERT_TRUE(lWood->RootProperty.ConnectSrcObject(lClip));
    ASSERT_TRUE(lStone->RootProperty.ConnectSrcObject(lClipAgain));
    ClashTextures(lFirst, {lWood}, KPqxLayerElement::eINDEX_TO_DIRECT);
    ClashTextures(lSecond, {lWoodAgain}, KPqxLayerElement::eINDEX);
    ClashTextures(lThird, {lStone}, KPqxLayerElement::eDIRECT);
    ClashTextures(lIndexOnly, {lWoodAgain, nullptr}, KPqxLayerElement::eINDEX_TO_DIRECT);
    struct Case
    {
        int mSwitch;
        std::vector<std::string> mCollected;
        int mTexturesSeen, mVideosSeen;
    };
    // The element of reference mode 1 on "second" is never read; "index" is, for textures.
    const Case lCases[] = {{KPqxNameClashCollector::eTextures, {"index"}, 3, 2},
                           {KPqxNameClashCollector::eVideos, {"third"}, 3, 2}};
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mSwitch);
        KPqxNameClashCollector lCollector(nullptr);
        lCollector.SetSwitch(lCase.mSwitch, true);
        EXPECT_EQ(ClashNames(lCollector.Run(lRoot)), lCase.mCollected);
        EXPECT_EQ(lCollector.GetTexturesSeen().GetCount(), lCase.mTexturesSeen);
        EXPECT_EQ(lCollector.GetVideosSeen().GetCount(), lCase.mVideosSeen);
    }
    {
        // The scene's objects count as met before.
        KPqxFileTexture::Create(mWorld.mScene, "stone");
        KPqxNameClashCollector lCollector(mWorld.mScene);
        lCollector.SetSwitch(KPqxNameClashCollector::eTextures, true);
        EXPECT_EQ(ClashNames(lCollector.Run(lRoot)), (std::vector<std::string>{"third", "index"}));
    }
    lRoot->Destroy(true);
}

TEST_F(PqxNameClashCollector, GenericNamesClashWithTheSceneAndTheSeenList)
{
    KPqxGenericNode *lInScene = KPqxGenericNode::Create(mWorld.mScene, "gizmo");
    KPqxGenericNode *lLoose = KPqxGenericNode::Create(mWorld.mManager, "handle");
    KPqxNameClashCollector lCollector(mWorld.mScene);
    lCollector.GetGenericNodesSeen().Add(lLoose);
    EXPECT_TRUE(lCollector.CheckName("gizmo"));
    EXPECT_TRUE(lCollector.CheckName("handle"));
    EXPECT_FALSE(lCollector.CheckName("other"));
    EXPECT_FALSE(lCollector.CheckName(nullptr));
    ASSERT_EQ(lCollector.GetGenericNodesClashing().GetCount(), 2);
    EXPECT_EQ(lCollector.GetGenericNodesClashing()[0], lInScene);
    EXPECT_EQ(lCollector.GetGenericNodesClashing()[1], lLoose);
    lCollector.SetSwitch(KPqxNameClashCollector::eGenericNodes, false);
    EXPECT_FALSE(lCollector.CheckName("gizmo"));
}

/// What the collector answers for walks over a tree, worked out from the connections and a set
/// of the names seen.
struct ClashReference
{
    std::vector<KPqxNode *> mSeen;
    std::vector<KPqxNode *> mClashing;
    std::set<std::string> mNames;
    std::set<KPqxNode *> mNodes;

    void Walk(KPqxNode *pRoot)
    {
        std::vector<KPqxNode *> lPending{pRoot};
        while (!lPending.empty()) {
            KPqxNode *lNode = lPending.back();
            lPending.pop_back();
            if (!mNames.insert(static_cast<KPqxObject *>(lNode)->GetName()).second)
                mClashing.push_back(lNode);
            if (mNodes.insert(lNode).second)
                mSeen.push_back(lNode);
            // Straight from the connections, past any list of children the node keeps.
            for (int i = lNode->RootProperty.GetSrcObjectCount<KPqxNode>() - 1; i >= 0; --i)
                lPending.push_back(lNode->RootProperty.GetSrcObject<KPqxNode>(i));
        }
    }
};

std::vector<KPqxNode *> ClashListed(const KPqxArray<KPqxNode *> &pNodes)
{
    return std::vector<KPqxNode *>(pNodes.GetArray(), pNodes.GetArray() + pNodes.GetCount());
}

TEST_F(PqxNameClashCollector, RandomTreesGiveWhatAPlainWalkWithASetGives)
{
    // Names from a small pool (the empty one among them) repeat often; between walks subtrees
    // move, so that lists of children kept from a walk are stale at the next.
    std::mt19937 lRandom(133);
    const char *const lPool[] = {"", "a", "b", "ab", "node", "node1", "node10", "x y", "A"};
    std::vector<KPqxNode *> lNodes{ClashNode("root")};
    for (int i = 1; i < 3000; ++i)
        lNodes.push_back(ClashNode(lPool[lRandom() % std::size(lPool)], lNodes[lRandom() % lNodes.size()]));
    KPqxNameClashCollector lCollector(nullptr);
    ClashReference lReference;
    for (int lWalk = 0; lWalk < 3; ++lWalk) {
        lCollector.Run(lNodes[0]);
        lReference.Walk(lNodes[0]);
        EXPECT_EQ(ClashListed(lCollector.GetNodesSeen()), lReference.mSeen) << "walk " << lWalk;
        EXPECT_EQ(ClashListed(lCollector.GetNodesClashing()), lReference.mClashing) << "walk " << lWalk;
        EXPECT_EQ(ClashListed(lCollector.GetNodes()), lReference.mClashing) << "walk " << lWalk;
        for (int i = 0; i < 20; ++i)
            lNodes[lRandom() % lNodes.size()]->AddChild(lNodes[1 + lRandom() % (lNodes.size() - 1)]);
        lNodes.push_back(ClashNode("fresh", lNodes[lRandom() % lNodes.size()]));
    }
    lNodes[0]->Destroy(true);
}

} // namespace pqx_name_clash_collector_test
