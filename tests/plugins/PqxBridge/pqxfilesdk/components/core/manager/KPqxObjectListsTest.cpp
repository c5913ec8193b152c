// The manager's object lists: registration by class, batch removal by address, mass
// destruction with kept classes and persistent objects, the dependents rule and references.
#include "core/manager/KPqxSdkManager.h"

#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxIO.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_object_lists_test {

class KPqxObjectLists : public ManagedObjects
{
protected:
    std::vector<KPqxNode *> Nodes() const
    {
        std::vector<KPqxNode *> lNodes;
        for (int i = 0; i < mManager->GetNodeCount(); ++i)
            lNodes.push_back(mManager->GetNode(i));
        return lNodes;
    }
};

TEST_F(KPqxObjectLists, ObjectsAreListedByTheirClasses)
{
    const int lObjects = mManager->GetObjectCount();
    // The manager's library roots are documents.
    const int lDocuments = mManager->GetDocumentCount();
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    EXPECT_EQ(mManager->GetObjectCount(), lObjects + 4) << "with its information, root node and global settings";
    EXPECT_EQ(mManager->GetDocumentCount(), lDocuments + 1);
    EXPECT_EQ(mManager->GetSceneCount(), 1);
    EXPECT_EQ(KPqxGetScene(mManager, 0), lScene);
    KPqxCluster::Create(mManager, "cluster");
    KPqxFileTexture::Create(mManager, "texture");
    KPqxSurfacePhong::Create(mManager, "phong");
    EXPECT_EQ(mManager->GetClusterCount(), 1);
    EXPECT_EQ(mManager->GetTextureCount(), 1);
    EXPECT_EQ(mManager->GetSurfaceMaterialCount(), 1) << "a derived material is a material";
    lScene->Destroy();
    EXPECT_EQ(mManager->GetDocumentCount(), lDocuments);
    EXPECT_EQ(mManager->GetSceneCount(), 0);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects + 5) << "the scene's two members stay";

    KPqxObject *lSource = mManager->CreateObject(mManager->FindClass("KPqxUIWidgetAngle"), "angle");
    KPqxObject *lClone = lSource->Clone(1);
    ASSERT_NE(lClone, nullptr);
    EXPECT_EQ(lClone->GetRuntimeClassId(), lSource->GetRuntimeClassId()) << "a clone takes its source's run-time class";

    EXPECT_EQ(KPqxGetNodeCount(nullptr), 0);
    EXPECT_EQ(KPqxGetNode(nullptr, 0), nullptr);
    EXPECT_EQ(KPqxGetSceneCount(nullptr), 0);
    EXPECT_EQ(KPqxGetScene(nullptr, 0), nullptr);
    EXPECT_EQ(KPqxGetDocumentCount(nullptr), 0);
    EXPECT_EQ(KPqxGetDocument(nullptr, 0), nullptr);
}

TEST_F(KPqxObjectLists, ABatchRemovesByAddressWhenItEnds)
{
    std::vector<KPqxNode *> lMade;
    for (int i = 0; i < 6; ++i)
        lMade.push_back(KPqxNode::Create(mManager, "node"));
    mManager->BeginObjectBatchRemoval();
    lMade[1]->Destroy();
    lMade[4]->Destroy();
    EXPECT_EQ(mManager->GetNodeCount(), 6) << "destroyed nodes stay listed in a batch";
    mManager->EndObjectBatchRemoval();
    std::vector<KPqxNode *> lLeft = {lMade[0], lMade[2], lMade[3], lMade[5]};
    std::sort(lLeft.begin(), lLeft.end(), std::less<KPqxNode *>());
    EXPECT_EQ(Nodes(), lLeft) << "the others, in ascending address order";
    mManager->EndObjectBatchRemoval();
    EXPECT_EQ(Nodes(), lLeft) << "an end without a batch changes nothing";
}

TEST_F(KPqxObjectLists, RemovalsAtEitherEndKeepTheOrderOfTheRest)
{
    // Long lists emptied from the front, from the back and in between, refilled on the way, with
    // a node listed twice: the first listing is the one that goes.
    std::vector<KPqxNode *> lModel;
    for (int i = 0; i < 300; ++i)
        lModel.push_back(KPqxNode::Create(mManager, "node"));
    std::mt19937 lRandom(7);
    const auto lRemove = [&](size_t pAt) {
        KPqxNode *lNode = lModel[pAt];
        lModel.erase(lModel.begin() + std::ptrdiff_t(pAt));
        lNode->Destroy();
    };
    KPqxNode *lTwice = lModel[140];
    mManager->RegisterObject(lTwice);
    lModel.push_back(lTwice);
    for (int i = 0; i < 10; ++i)
        lRemove(0);
    mManager->UnregisterObject(lTwice);
    lModel.erase(std::find(lModel.begin(), lModel.end(), lTwice));
    ASSERT_EQ(Nodes(), lModel) << "the first listing of a node listed twice goes";
    for (int lRound = 0; lRound < 12 && !lModel.empty(); ++lRound) {
        for (int i = 0; i < 40 && !lModel.empty(); ++i)
            lRemove(0);
        for (int i = 0; i < 10 && !lModel.empty(); ++i)
            lRemove(lModel.size() - 1);
        for (int i = 0; i < 5 && !lModel.empty(); ++i)
            lRemove(lRandom() % lModel.size());
        ASSERT_EQ(Nodes(), lModel) << "round " << lRound;
        for (int i = 0; i < 20; ++i)
            lModel.push_back(KPqxNode::Create(mManager, "node"));
        ASSERT_EQ(Nodes(), lModel) << "round " << lRound << ", refilled";
    }
    while (!lModel.empty())
        lRemove(0);
    EXPECT_EQ(mManager->GetNodeCount(), 0);
    lModel.push_back(KPqxNode::Create(mManager, "node"));
    EXPECT_EQ(Nodes(), lModel) << "an emptied list fills from its start";
}

TEST_F(KPqxObjectLists, ListsEmptiedFromTheBackOrInAnyOrderKeepFirstListingsAndOrder)
{
    // Each order removes from long lists and refills them; on the way a node in the middle and
    // one near the end are listed again at the end, and unregistering each takes its first
    // listing, not the one nearer the end. The list
    // of all objects holds the manager's own objects first, then the nodes.
    enum EOrder
    {
        eNewestFirst,
        eShuffled,
        eBothEnds
    };
    for (EOrder lOrder : {eNewestFirst, eShuffled, eBothEnds}) {
        SCOPED_TRACE(lOrder);
        std::vector<KPqxObject *> lOwn;
        for (int i = 0; i < mManager->GetObjectCount(); ++i)
            lOwn.push_back(mManager->GetObject(i));
        std::vector<KPqxNode *> lModel;
        const auto lFill = [&](int pCount) {
            for (int i = 0; i < pCount; ++i)
                lModel.push_back(KPqxNode::Create(mManager, "node"));
        };
        const auto lObjects = [&] {
            std::vector<KPqxObject *> lAll;
            for (int i = 0; i < mManager->GetObjectCount(); ++i)
                lAll.push_back(mManager->GetObject(i));
            return lAll;
        };
        const auto lExpected = [&] {
            std::vector<KPqxObject *> lAll = lOwn;
            lAll.insert(lAll.end(), lModel.begin(), lModel.end());
            return lAll;
        };
        std::mt19937 lRandom(11);
        int lStep = 0;
        const auto lRemoveOne = [&] {
            size_t lAt = lModel.size() - 1;
            if (lOrder == eShuffled)
                lAt = lRandom() % lModel.size();
            else if (lOrder == eBothEnds && ++lStep % 2 == 0)
                lAt = 0;
            KPqxNode *lNode = lModel[lAt];
            lModel.erase(lModel.begin() + std::ptrdiff_t(lAt));
            lNode->Destroy();
        };
        const auto lUnregisterFirst = [&](KPqxNode *pNode) {
            mManager->UnregisterObject(pNode);
            lModel.erase(std::find(lModel.begin(), lModel.end(), pNode));
        };
        lFill(150);
        for (int i = 0; i < 40; ++i)
            lRemoveOne();
        ASSERT_EQ(Nodes(), lModel);
        ASSERT_EQ(lObjects(), lExpected());
        KPqxNode *lMiddle = lModel[30], *lNearLast = lModel[lModel.size() - 5];
        for (KPqxNode *lTwice : {lNearLast, lMiddle}) {
            mManager->RegisterObject(lTwice);
            lModel.push_back(lTwice);
        }
        lUnregisterFirst(lNearLast);
        lUnregisterFirst(lMiddle);
        ASSERT_EQ(Nodes(), lModel) << "the first listing of a node listed twice goes";
        ASSERT_EQ(lObjects(), lExpected());
        for (int lRound = 0; !lModel.empty(); ++lRound) {
            for (int i = 0; i < 25 && !lModel.empty(); ++i)
                lRemoveOne();
            ASSERT_EQ(Nodes(), lModel) << "round " << lRound;
            ASSERT_EQ(lObjects(), lExpected()) << "round " << lRound;
            if (lRound == 2)
                lFill(60);
        }
        EXPECT_EQ(mManager->GetNodeCount(), 0);
        EXPECT_EQ(lObjects(), lOwn);
    }
}

TEST_F(KPqxObjectLists, ABatchOfMixedClassesLeavesEachListAndGivesItsMemoryBack)
{
    const int lObjects = mManager->GetObjectCount(), lDocuments = mManager->GetDocumentCount();
    KPqxNode *lKept = KPqxNode::Create(mManager, "kept");
    long lLive = 0;
    // The second round finds the lists' blocks grown by the first, and must end with no more.
    for (int lRound = 0; lRound < 2; ++lRound) {
        std::vector<KPqxObject *> lMade;
        for (int i = 0; i < 3 * KPqxRecordPool::kRecordsPerChunk; ++i) {
            lMade.push_back(KPqxNode::Create(mManager, "node"));
            if (i % 16 == 0) {
                lMade.push_back(KPqxFileTexture::Create(mManager, "texture"));
                lMade.push_back(KPqxSurfacePhong::Create(mManager, "phong"));
                lMade.push_back(KPqxCluster::Create(mManager, "cluster"));
                lMade.push_back(KPqxDocument::Create(mManager, "document"));
            }
        }
        mManager->BeginObjectBatchRemoval();
        // Classes in turn, so that removals meet another class than the one before.
        for (KPqxObject *lObject : lMade)
            lObject->Destroy();
        EXPECT_EQ(mManager->GetNodeCount(), 3 * KPqxRecordPool::kRecordsPerChunk + 1) << "listed until the end";
        mManager->EndObjectBatchRemoval();
        ASSERT_EQ(mManager->GetNodeCount(), 1);
        EXPECT_EQ(mManager->GetNode(0), lKept);
        EXPECT_EQ(mManager->GetTextureCount(), 0);
        EXPECT_EQ(mManager->GetSurfaceMaterialCount(), 0);
        EXPECT_EQ(mManager->GetClusterCount(), 0);
        EXPECT_EQ(mManager->GetDocumentCount(), lDocuments);
        EXPECT_EQ(mManager->GetObjectCount(), lObjects + 1);
        if (lRound == 0)
            lLive = Counts().mLive;
    }
    EXPECT_EQ(Counts().mLive, lLive) << "the chunks the batch emptied went back at its end";
}

// A batch gives the records of the objects it ends back by chunk, in address order, at its end
// or before the next record is made: nodes with children, own properties, a shared material and
// user data, ended in a shuffled order, leave the same survivors at every step as the same
// removals one by one, an object made inside the batch works, and the memory comes back.
TEST_F(KPqxObjectLists, AShuffledBatchEndsLinkedNodesAsRemovalsOneByOneDo)
{
    constexpr int kNodes = 320;
    struct Seen
    {
        std::vector<int> mParents, mChildCounts;
        int mMaterialUsers = 0, mNodeCount = 0, mObjectCount = 0;
        bool operator==(const Seen &) const = default;
    };
    std::mt19937 lRandom(2050);
    std::vector<int> lDoomed;
    for (int i = 0; i < kNodes; ++i)
        if (i % 3 != 2)
            lDoomed.push_back(i);
    std::shuffle(lDoomed.begin(), lDoomed.end(), lRandom);
    static int s_iUserData = 0;

    const auto lRound = [&](bool pBatch, std::vector<Seen> &pSeen) {
        KPqxObject *lMaterial = KPqxSurfacePhong::Create(mManager, "material");
        std::vector<KPqxNode *> lNodes;
        for (int i = 0; i < kNodes; ++i) {
            KPqxNode *lNode = KPqxNode::Create(mManager, "node");
            if (i % 8 != 0)
                lNodes[size_t(i / 8 * 8)]->AddChild(lNode);
            if (i % 3 == 0) {
                const double lValue = i;
                KPqxProperty::CreateOnObject(lNode, DTNumber, "Extra").Set(&lValue, ePqxDouble);
            }
            if (i % 4 == 1)
                lNode->RootProperty.ConnectSrcObject(lMaterial);
            if (i % 5 == 0)
                lNode->SetUserDataPtr(uint64_t(i), &s_iUserData);
            lNodes.push_back(lNode);
        }
        std::vector<bool> lGone(kNodes, false);
        const auto lLook = [&] {
            Seen lSeen;
            for (int i = 0; i < kNodes; ++i) {
                if (lGone[size_t(i)])
                    continue;
                const KPqxNode *lParent = lNodes[size_t(i)]->GetParent();
                lSeen.mParents.push_back(
                    lParent ? int(std::find(lNodes.begin(), lNodes.end(), lParent) - lNodes.begin()) : -1);
                lSeen.mChildCounts.push_back(lNodes[size_t(i)]->GetChildCount());
                const KPqxProperty lExtra = lNodes[size_t(i)]->FindProperty("Extra");
                if (lExtra.IsValid()) {
                    EXPECT_EQ(lExtra.Get<double>(ePqxDouble), double(i));
                }
            }
            lSeen.mMaterialUsers = lMaterial->RootProperty.GetDstObjectCount();
            pSeen.push_back(lSeen);
        };
        if (pBatch)
            mManager->BeginObjectBatchRemoval();
        for (size_t k = 0; k < lDoomed.size(); ++k) {
            lNodes[size_t(lDoomed[k])]->Destroy();
            lGone[size_t(lDoomed[k])] = true;
            if (k % 50 == 0)
                lLook();
            if (k == lDoomed.size() / 2) {
                // Made where a record just ended may lie; it ends with the rest.
                KPqxNode *lNew = KPqxNode::Create(mManager, "new");
                ASSERT_TRUE(lNew);
                lNodes.front()->AddChild(lNew);
                EXPECT_EQ(lNew->GetParent(), lNodes.front());
                lNew->Destroy();
            }
        }
        if (pBatch)
            mManager->EndObjectBatchRemoval();
        lLook();
        pSeen.back().mNodeCount = mManager->GetNodeCount();
        pSeen.back().mObjectCount = mManager->GetObjectCount();
        for (int i = 0; i < kNodes; ++i)
            if (!lGone[size_t(i)])
                lNodes[size_t(i)]->Destroy();
        lMaterial->Destroy();
    };
    // The first batch leaves the pending lists' blocks for the later ones.
    std::vector<Seen> lFirst, lOneByOne, lBatch;
    lRound(true, lFirst);
    const long lLive = Counts().mLive;
    lRound(false, lOneByOne);
    EXPECT_EQ(Counts().mLive, lLive);
    lRound(true, lBatch);
    EXPECT_EQ(Counts().mLive, lLive) << "every record of the batch went back";
    EXPECT_TRUE(lBatch == lOneByOne);
    EXPECT_TRUE(lFirst == lOneByOne);
    ASSERT_FALSE(lBatch.empty());
    EXPECT_EQ(lBatch.back().mNodeCount, kNodes - int(lDoomed.size()));
}

// The blocks of nodes ended in a batch are ended with its flush: nodes of a scene whose
// evaluated states lie in their blocks, ended in a shuffled order, leave the others evaluating
// as before at every step, also after a node is made inside the batch; a batch that ends a
// scene and its nodes, and one left open when the manager goes, give every block back.
TEST_F(KPqxObjectLists, NodesEndedInABatchLeaveTheOthersEvaluatingAndTheirMemoryBack)
{
    constexpr int kNodes = 60;
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < kNodes; ++i) {
        KPqxNode *lNode = KPqxNode::Create(lScene, "node");
        (i % 4 == 0 || lNodes.empty() ? lScene->GetRootNode() : lNodes[size_t(i / 4 * 4)])->AddChild(lNode);
        lNode->LclTranslation.Set(pqxDouble3{{double(i), 0.0, 0.0}});
        lNodes.push_back(lNode);
    }
    // The x of each node's global translation: its own plus its parent's.
    const auto lExpectedX = [](int i) { return i % 4 == 0 ? double(i) : double(i) + double(i / 4 * 4); };
    std::vector<bool> lGone(kNodes, false);
    const auto lEvaluateAll = [&](const char *pWhen) {
        for (int i = 0; i < kNodes; ++i) {
            if (!lGone[size_t(i)]) {
                ASSERT_DOUBLE_EQ(lNodes[size_t(i)]->EvaluateGlobalTransform().GetT()[0], lExpectedX(i))
                    << pWhen << ", node " << i;
            }
        }
    };
    lEvaluateAll("before");
    // Leaves first, so that no parent goes before its children do.
    std::vector<int> lDoomed;
    for (int i = 0; i < kNodes; ++i)
        if (i % 4 == 3 || i % 8 == 1)
            lDoomed.push_back(i);
    std::shuffle(lDoomed.begin(), lDoomed.end(), std::mt19937(7));
    mManager->BeginObjectBatchRemoval();
    for (size_t k = 0; k < lDoomed.size(); ++k) {
        lNodes[size_t(lDoomed[k])]->Destroy();
        lGone[size_t(lDoomed[k])] = true;
        lEvaluateAll("inside the batch");
        if (k == lDoomed.size() / 2) {
            KPqxNode *lNew = KPqxNode::Create(lScene, "new");
            ASSERT_TRUE(lNew);
            lNodes.front()->AddChild(lNew);
            lNew->LclTranslation.Set(pqxDouble3{{0.5, 0.0, 0.0}});
            EXPECT_DOUBLE_EQ(lNew->EvaluateGlobalTransform().GetT()[0], 0.5);
            lNew->Destroy();
        }
    }
    EXPECT_EQ(mManager->GetNodeCount(), kNodes + 2) << "the root node, and the ended nodes until the end";
    mManager->EndObjectBatchRemoval();
    EXPECT_EQ(mManager->GetNodeCount(), kNodes + 1 - int(lDoomed.size()));
    lEvaluateAll("after the batch");

    mManager->BeginObjectBatchRemoval();
    lScene->Destroy(true);
    mManager->EndObjectBatchRemoval();
    EXPECT_EQ(mManager->GetNodeCount(), 0);
    EXPECT_EQ(mManager->GetSceneCount(), 0);

    // Enough ended at once for the pending list to be sorted by address digits.
    constexpr int kMany = 1100;
    std::vector<KPqxNode *> lMany, lLeft;
    for (int i = 0; i < kMany; ++i) {
        lMany.push_back(KPqxNode::Create(mManager, "many"));
        lMany.back()->SetUserDataPtr(uint64_t(i), &lGone);
    }
    std::shuffle(lMany.begin(), lMany.end(), std::mt19937(8));
    lLeft.assign(lMany.begin() + 600, lMany.end());
    std::sort(lLeft.begin(), lLeft.end(), std::less<KPqxNode *>());
    mManager->BeginObjectBatchRemoval();
    mManager->BeginObjectBatchRemoval();
    for (int i = 0; i < 600; ++i)
        lMany[size_t(i)]->Destroy();
    mManager->EndObjectBatchRemoval();
    EXPECT_EQ(Nodes(), lLeft) << "an inner end flushes";
    for (KPqxNode *lNode : lLeft)
        lNode->Destroy();
    mManager->Destroy();
    mManager = nullptr;
    EXPECT_EQ(Counts().mLive, 0) << "the blocks of a batch left open ended with the manager";
}

// Free nodes ended in a shuffled batch may end only with its flush: whatever looks at them
// meanwhile sees them gone as it would one by one. The class's instance count drops with each,
// an object connected to one of a node's properties loses it at once, a node made inside the
// batch counts and stays listed, and the class root goes with the last node once the batch ends.
TEST_F(KPqxObjectLists, NodesEndedInAShuffledBatchAreGoneAtOnceForWhatLooksAtThem)
{
    const int lBase = KPqxNode::ClassId.GetInstanceCount();
    KPqxObject *lWatcher = KPqxObject::Create(mManager, "watcher");
    std::vector<KPqxNode *> lNodes;
    int lConnected = 0;
    for (int i = 0; i < 400; ++i) {
        lNodes.push_back(KPqxNode::Create(mManager, "node"));
        if (i % 10 == 3) {
            lNodes.back()->LclTranslation.ConnectSrcObject(lWatcher);
            ++lConnected;
        }
    }
    ASSERT_EQ(lWatcher->RootProperty.GetDstPropertyCount(), lConnected);
    std::shuffle(lNodes.begin(), lNodes.end(), std::mt19937(39));
    mManager->BeginObjectBatchRemoval();
    for (size_t k = 0; k < lNodes.size(); ++k) {
        if (lNodes[k]->LclTranslation.GetSrcObjectCount() > 0)
            --lConnected;
        lNodes[k]->Destroy();
        ASSERT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase + int(lNodes.size() - k - 1)) << k;
        ASSERT_EQ(lWatcher->RootProperty.GetDstPropertyCount(), lConnected) << k;
        if (k == lNodes.size() / 2) {
            KPqxNode *lNew = KPqxNode::Create(mManager, "new");
            ASSERT_TRUE(lNew);
            EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase + int(lNodes.size() - k));
            lNodes.push_back(lNew);
        }
    }
    EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase);
    mManager->EndObjectBatchRemoval();
    EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase);
    EXPECT_EQ(mManager->GetNodeCount(), 0);
    if (lBase == 0) {
        EXPECT_FALSE(KPqxNode::ClassId.GetClassRootProperty()->IsValid()) << "ended with the last node";
    }
    lWatcher->Destroy();
}

// A node that something linked after it was made ends at once inside a batch, even once the link
// went again: a pose that still holds one loses its entry with the node's end, and a node a
// pose or a connection held before ends as plainly as the others.
TEST_F(KPqxObjectLists, NodesLinkedAfterTheyWereMadeEndAtOnceInABatch)
{
    const int lBase = KPqxNode::ClassId.GetInstanceCount();
    KPqxPose *lPose = KPqxPose::Create(mManager, "pose");
    KPqxObject *lWatcher = KPqxObject::Create(mManager, "watcher");
    ASSERT_TRUE(lPose && lWatcher);
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < 200; ++i)
        lNodes.push_back(KPqxNode::Create(mManager, "node"));
    for (int i = 0; i < 200; i += 5)
        ASSERT_GE(lPose->Add(lNodes[i], KPqxMatrix(), false, true), 0);
    for (int i = 1; i < 200; i += 10)
        ASSERT_TRUE(lNodes[i]->LclTranslation.ConnectSrcObject(lWatcher));
    // Half the pose's entries and every connection go again before the batch.
    for (int lAt = lPose->GetCount() - 1; lAt >= 0; lAt -= 2)
        lPose->Remove(lAt);
    for (int i = 1; i < 200; i += 10)
        ASSERT_TRUE(lNodes[i]->LclTranslation.DisconnectSrcObject(lWatcher));
    std::shuffle(lNodes.begin(), lNodes.end(), std::mt19937(41));
    int lHeld = lPose->GetCount();
    mManager->BeginObjectBatchRemoval();
    for (size_t k = 0; k < lNodes.size(); ++k) {
        bool lInPose = false;
        for (int e = 0; e < lPose->GetCount(); ++e)
            lInPose = lInPose || lPose->GetNode(e) == lNodes[k];
        lNodes[k]->Destroy();
        lHeld -= lInPose ? 1 : 0;
        ASSERT_EQ(lPose->GetCount(), lHeld) << k;
        ASSERT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase + int(lNodes.size() - k - 1)) << k;
    }
    mManager->EndObjectBatchRemoval();
    EXPECT_EQ(lPose->GetCount(), 0);
    EXPECT_EQ(mManager->GetNodeCount(), 0);
    EXPECT_EQ(lWatcher->RootProperty.GetDstPropertyCount(), 0);
    lPose->Destroy();
    lWatcher->Destroy();
}

// What ends objects wholesale inside a batch ends first the nodes whose end waits for its
// flush: unregistering a class, destroying all objects, the manager's end.
TEST_F(KPqxObjectLists, EndsThatWaitForTheFlushEndBeforeClassesOrAllObjectsGo)
{
    enum EWay
    {
        eUnregisterClass,
        eDestroyAll,
        eManagerEnd
    };
    for (EWay lWay : {eUnregisterClass, eDestroyAll, eManagerEnd}) {
        SCOPED_TRACE(lWay);
        const int lBase = KPqxNode::ClassId.GetInstanceCount();
        const KPqxClassId lRuntime = mManager->RegisterClass("TestLaterNode", KPqxNode::ClassId, &KPqxNode::Allocate);
        std::vector<KPqxNode *> lNodes;
        for (int i = 0; i < 300; ++i)
            lNodes.push_back(KPqxNode::Create(mManager, "node"));
        KPqxObject *lOfRuntime = mManager->CreateObject(lRuntime, "runtime");
        ASSERT_TRUE(lOfRuntime);
        std::shuffle(lNodes.begin(), lNodes.end(), std::mt19937(40));
        mManager->BeginObjectBatchRemoval();
        for (size_t k = 0; k < 200; ++k)
            lNodes[k]->Destroy();
        ASSERT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase + 101);
        if (lWay == eUnregisterClass) {
            ASSERT_TRUE(mManager->UnregisterClass(lRuntime));
            EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase + 100);
            for (size_t k = 200; k < lNodes.size(); ++k)
                lNodes[k]->Destroy();
            mManager->EndObjectBatchRemoval();
            EXPECT_EQ(mManager->GetNodeCount(), 0);
            EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase);
        } else if (lWay == eDestroyAll) {
            mManager->DestroyAllObjects(nullptr, false);
            EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase);
            if (lBase == 0) {
                EXPECT_FALSE(KPqxNode::ClassId.GetClassRootProperty()->IsValid()) << "ended with the last node";
            }
            mManager->EndObjectBatchRemoval();
            EXPECT_EQ(mManager->GetNodeCount(), 0);
            ASSERT_TRUE(mManager->UnregisterClass(lRuntime));
        } else {
            // The last manager: the classes go with it.
            mManager->Destroy();
            mManager = nullptr;
            EXPECT_EQ(Counts().mLive, 0) << "every block of the batch went back";
        }
    }
}

TEST_F(KPqxObjectLists, BatchesOfTwoManagersOpenAtOnceEachEndTheirOwnNodes)
{
    for (bool lOtherFirst : {false, true}) {
        SCOPED_TRACE(lOtherFirst ? "the other manager's batch begun first" : "this manager's batch begun first");
        KPqxSdkManager *lOther = KPqxSdkManager::Create();
        ASSERT_TRUE(lOther);
        const int lBase = KPqxNode::ClassId.GetInstanceCount();
        std::vector<KPqxNode *> lOurs, lTheirs;
        for (int i = 0; i < 150; ++i) {
            lOurs.push_back(KPqxNode::Create(mManager, "ours"));
            lTheirs.push_back(KPqxNode::Create(lOther, "theirs"));
        }
        std::vector<KPqxNode *> lAll = lOurs;
        lAll.insert(lAll.end(), lTheirs.begin(), lTheirs.end() - 50);
        std::shuffle(lAll.begin(), lAll.end(), std::mt19937(41));
        (lOtherFirst ? lOther : mManager)->BeginObjectBatchRemoval();
        (lOtherFirst ? mManager : lOther)->BeginObjectBatchRemoval();
        for (KPqxNode *lNode : lAll)
            lNode->Destroy();
        EXPECT_EQ(mManager->GetNodeCount(), 150) << "listed until the flush";
        mManager->EndObjectBatchRemoval();
        EXPECT_EQ(mManager->GetNodeCount(), 0);
        EXPECT_EQ(lOther->GetNodeCount(), 150);
        EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase + 50);
        // The other batch goes on alone.
        for (auto it = lTheirs.end() - 50; it != lTheirs.end(); ++it)
            (*it)->Destroy();
        lOther->EndObjectBatchRemoval();
        EXPECT_EQ(lOther->GetNodeCount(), 0);
        EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lBase);
        lOther->Destroy();
    }
}

// A batch begun on one thread and ended on another: the records the first thread ended go back
// when that thread ends.
TEST_F(KPqxObjectLists, ABatchEndedOnAnotherThreadGivesEveryRecordBack)
{
    KPqxNode *lWarm = KPqxNode::Create(mManager, "warm");
    mManager->BeginObjectBatchRemoval();
    lWarm->Destroy();
    mManager->EndObjectBatchRemoval();
    const long lLive = Counts().mLive;
    std::vector<KPqxNode *> lNodes;
    for (int i = 0; i < 200; ++i)
        lNodes.push_back(KPqxNode::Create(mManager, "node"));
    std::thread lBegin([&] {
        mManager->BeginObjectBatchRemoval();
        for (KPqxNode *lNode : lNodes)
            lNode->Destroy();
    });
    lBegin.join();
    mManager->EndObjectBatchRemoval();
    EXPECT_EQ(mManager->GetNodeCount(), 0);
    EXPECT_EQ(Counts().mLive, lLive);
}

// Handlers that keep one freed block back and hand it out again, so that an object can be made
// where a destroyed one lay.
void *g_pWatched = nullptr;
void *g_pParked = nullptr;
size_t g_iParkedSize = 0;
void *ReusingAlloc(size_t pSize)
{
    if (g_pParked && pSize == g_iParkedSize) {
        void *lBlock = g_pParked;
        g_pParked = nullptr;
        return lBlock;
    }
    return std::malloc(pSize);
}
void ReusingFree(void *pBlock)
{
    if (pBlock && pBlock == g_pWatched) {
        g_pParked = pBlock;
        g_pWatched = nullptr;
        return;
    }
    std::free(pBlock);
}

TEST_F(KPqxObjectLists, AnObjectMadeInABatchWhereADestroyedOneLayStaysListed)
{
    KPqxNode *lKept = KPqxNode::Create(mManager, "kept");
    KPqxMemoryHandlers lHandlers = CountingHandlers();
    lHandlers.mAllocHandler = &ReusingAlloc;
    lHandlers.mFreeHandler = &ReusingFree;
    KPqxSetMemoryHandlers(&lHandlers);
    KPqxNode *lOld = KPqxNode::Create(mManager, "old");
    g_pWatched = lOld;
    g_iParkedSize = sizeof(KPqxNode);
    mManager->BeginObjectBatchRemoval();
    lOld->Destroy();
    KPqxNode *lNew = KPqxNode::Create(mManager, "new");
    ASSERT_EQ(static_cast<void *>(lNew), static_cast<void *>(lOld)) << "the test handlers reuse the block";
    mManager->EndObjectBatchRemoval();
    const std::vector<KPqxNode *> lNodes = Nodes();
    EXPECT_EQ(lNodes.size(), 2u);
    EXPECT_NE(std::find(lNodes.begin(), lNodes.end(), lNew), lNodes.end());
    EXPECT_NE(std::find(lNodes.begin(), lNodes.end(), lKept), lNodes.end());
    lNew->Destroy();
    const KPqxMemoryHandlers lCounting = CountingHandlers();
    KPqxSetMemoryHandlers(&lCounting);
}

// Handlers that place node blocks in the slots of an arena in a given order, so that the lists
// hold nodes in any address order; other blocks come from the C library.
constexpr int kArenaSlots = 600;
constexpr size_t kSlotSize = (sizeof(KPqxNode) + 15) / 16 * 16;
alignas(16) unsigned char g_aArena[kArenaSlots * kSlotSize];
std::vector<int> g_aSlotOrder;
size_t g_iNextSlot = 0;
bool g_bArenaOn = false;
void *ArenaAlloc(size_t pSize)
{
    if (g_bArenaOn && pSize == sizeof(KPqxNode) && g_iNextSlot < g_aSlotOrder.size())
        return g_aArena + size_t(g_aSlotOrder[g_iNextSlot++]) * kSlotSize;
    return std::malloc(pSize);
}
void ArenaFree(void *pBlock)
{
    const auto *lByte = static_cast<unsigned char *>(pBlock);
    if (lByte < g_aArena || lByte >= g_aArena + sizeof(g_aArena))
        std::free(pBlock);
}

TEST_F(KPqxObjectLists, ABatchLeavesLongListsInAddressOrderWhateverOrderTheyWereIn)
{
    std::mt19937 lRandom(205);
    std::vector<int> lRising(kArenaSlots), lFalling(kArenaSlots), lRuns(kArenaSlots), lShuffled(kArenaSlots);
    for (int i = 0; i < kArenaSlots; ++i) {
        lRising[i] = i;
        lFalling[i] = kArenaSlots - 1 - i;
        // Seven rising runs of uneven lengths, each below the one before.
        const int lRun = i * 7 / kArenaSlots, lRunStart = (lRun * kArenaSlots + 6) / 7;
        const int lRunEnd = ((lRun + 1) * kArenaSlots + 6) / 7;
        lRuns[i] = kArenaSlots - lRunEnd + (i - lRunStart);
    }
    lShuffled = lRising;
    std::shuffle(lShuffled.begin(), lShuffled.end(), lRandom);
    const struct
    {
        const char *mName;
        const std::vector<int> &mOrder;
    } lCases[] = {{"rising", lRising}, {"falling", lFalling}, {"seven runs", lRuns}, {"shuffled", lShuffled}};

    KPqxMemoryHandlers lHandlers = CountingHandlers();
    lHandlers.mAllocHandler = &ArenaAlloc;
    lHandlers.mFreeHandler = &ArenaFree;
    KPqxSetMemoryHandlers(&lHandlers);
    for (const auto &c : lCases) {
        SCOPED_TRACE(c.mName);
        const int lObjects = mManager->GetObjectCount();
        g_aSlotOrder = c.mOrder;
        g_iNextSlot = 0;
        g_bArenaOn = true;
        std::vector<KPqxNode *> lMade;
        for (int i = 0; i < kArenaSlots; ++i)
            lMade.push_back(KPqxNode::Create(mManager, "node"));
        g_bArenaOn = false;
        KPqxObject *lTexture = KPqxFileTexture::Create(mManager, "texture");
        std::vector<KPqxNode *> lDoomed, lLeft;
        for (int i = 0; i < kArenaSlots; ++i)
            (i % 3 == 1 ? lDoomed : lLeft).push_back(lMade[size_t(i)]);
        std::shuffle(lDoomed.begin(), lDoomed.end(), lRandom);

        mManager->BeginObjectBatchRemoval();
        for (KPqxNode *lNode : lDoomed)
            lNode->Destroy();
        // Another kind in the batch: the lists pend different objects.
        lTexture->Destroy();
        mManager->EndObjectBatchRemoval();
        std::sort(lLeft.begin(), lLeft.end(), std::less<KPqxNode *>());
        EXPECT_EQ(Nodes(), lLeft) << "the others, in ascending address order";
        EXPECT_EQ(mManager->GetTextureCount(), 0);
        ASSERT_EQ(mManager->GetObjectCount(), lObjects + int(lLeft.size()));
        for (int i = 1; i < mManager->GetObjectCount(); ++i)
            ASSERT_LT(mManager->GetObject(i - 1), mManager->GetObject(i)) << i;
        for (KPqxNode *lNode : lLeft)
            lNode->Destroy();
    }
    const KPqxMemoryHandlers lCounting = CountingHandlers();
    KPqxSetMemoryHandlers(&lCounting);
}

TEST_F(KPqxObjectLists, ABatchWithoutMemoryAtItsFlushStillTakesItsNodesOffTheLists)
{
    // Shuffled, so that most ends wait for the flush, which then finds no memory to list them
    // as pending removals.
    const int lObjects = mManager->GetObjectCount();
    const int lInstances = KPqxNode::ClassId.GetInstanceCount();
    std::vector<KPqxNode *> lDoomed, lLeft;
    for (int i = 0; i < 200; ++i)
        (i % 4 == 0 ? lLeft : lDoomed).push_back(KPqxNode::Create(mManager, "node"));
    std::shuffle(lDoomed.begin(), lDoomed.end(), std::mt19937(40));
    mManager->BeginObjectBatchRemoval();
    for (KPqxNode *lNode : lDoomed)
        lNode->Destroy();
    Counts().mFail = true;
    mManager->EndObjectBatchRemoval();
    Counts().mFail = false;
    std::vector<KPqxNode *> lNodes = Nodes();
    std::sort(lNodes.begin(), lNodes.end());
    std::sort(lLeft.begin(), lLeft.end());
    EXPECT_EQ(lNodes, lLeft);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects + int(lLeft.size()));
    EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), lInstances + int(lLeft.size()));
    for (KPqxNode *lNode : lLeft)
        lNode->Destroy();
}

TEST_F(KPqxObjectLists, DestroyingAllKeepsTheKeptClassesAndThePersistentObjects)
{
    const KPqxClassId lDerivedSettings =
        mManager->RegisterClass("TestSettings", KPqxIOSettings::ClassId, &KPqxIOSettings::Allocate);
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    KPqxObject *lDerived = mManager->CreateObject(lDerivedSettings, "derived settings");
    KPqxObject *lReference = KPqxObject::Create(mManager, "reference");
    EXPECT_EQ(mManager->AddReference(lReference), 0);
    EXPECT_EQ(mManager->GetReference(0), lReference);
    KPqxNode::Create(mManager, "node");
    KPqxScene::Create(mManager, "scene");
    KPqxObject::Create(mManager, "plain");
    ASSERT_NE(lDerived, nullptr);

    KPqxArray<KPqxClassId> lKeep;
    lKeep.Add(KPqxIOSettings::ClassId);
    lKeep.Add(KPqxNode::ClassId);
    mManager->BeginObjectBatchRemoval();
    mManager->DestroyAllObjects(&lKeep, false);
    mManager->EndObjectBatchRemoval();
    // The settings, the manager's three library roots with their information and the reference.
    EXPECT_EQ(mManager->GetObjectCount(), 8);
    EXPECT_EQ(mManager->GetObject(0), lSettings) << "kept by its exact run-time class";
    EXPECT_EQ(mManager->GetObject(7), lReference) << "persistent";
    EXPECT_EQ(mManager->GetNodeCount(), 0) << "nodes go before the kept classes are collected";
    EXPECT_EQ(mManager->GetSceneCount(), 0);

    EXPECT_TRUE(mManager->RemoveReference(lReference));
    EXPECT_FALSE(mManager->RemoveReference(lReference));
    EXPECT_EQ(mManager->GetReferenceCount(), 0);
    EXPECT_TRUE(mManager->RemovePersistentObject(lReference));
    mManager->DestroyAllObjects(nullptr, false);
    EXPECT_EQ(mManager->GetObjectCount(), 6) << "the library roots and their information";
}

TEST_F(KPqxObjectLists, WhichSourcesGoWithADestroyedObject)
{
    KPqxNode *lNode = KPqxNode::Create(mManager, "node");
    KPqxNode *lChild = KPqxNode::Create(mManager, "child");
    KPqxMesh *lShared = KPqxMesh::Create(mManager, "shared");
    KPqxMesh *lOwn = KPqxMesh::Create(mManager, "own");
    KPqxNode::Create(mManager, "other")->RootProperty.ConnectSrcObject(lShared);
    lNode->RootProperty.ConnectSrcObject(lShared);
    lNode->RootProperty.ConnectSrcObject(lOwn);
    KPqxSkin *lSkin = KPqxSkin::Create(mManager, "skin");
    KPqxCluster *lCluster = KPqxCluster::Create(mManager, "cluster");
    KPqxGeometryWeightedMap *lMap = KPqxGeometryWeightedMap::Create(mManager, "map");
    KPqxConstraintAim *lAim = KPqxConstraintAim::Create(mManager, "aim");
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, "texture");
    KPqxObject *lPlain = KPqxObject::Create(mManager, "plain");

    struct Case
    {
        const KPqxObject *mObject;
        const KPqxObject *mSource;
        bool mRecursive;
        bool mGoes;
    };
    const Case lCases[] = {
        {lNode, lChild, true, true},     {lNode, lChild, false, false}, {lNode, lOwn, false, true},
        {lNode, lShared, false, false},  {lNode, lAim, false, true},    {lNode, lSkin, false, true},
        {lNode, lPlain, true, false},    {lOwn, lSkin, false, true},    {lOwn, lMap, false, true},
        {lOwn, lCluster, false, false},  {lSkin, lCluster, false, true}, {lSkin, lMap, false, false},
        {lScene, lPlain, false, true},   {lScene, lTexture, false, true}, {lTexture, lPlain, true, false},
        {lPlain, lNode, true, false},    {nullptr, lNode, true, false},  {lNode, nullptr, true, false},
    };
    for (const Case &c : lCases)
        EXPECT_EQ(mManager->CanDestroyWithObject(c.mObject, c.mSource, c.mRecursive), c.mGoes)
            << (c.mObject ? c.mObject->GetName() : "null") << " with " << (c.mSource ? c.mSource->GetName() : "null");

    // The rule at work: a node destroyed takes its own mesh and leaves the shared one.
    const int lObjects = mManager->GetObjectCount();
    lNode->Destroy(false, false);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects - 2);
    EXPECT_EQ(lShared->RootProperty.GetDstObjectCount(), 1);
}

} // namespace pqx_object_lists_test
