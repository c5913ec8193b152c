// Bulk destruction of a scene: what goes, what survives with its connections cut, who is told,
// the dying marks and the manager's lists.
#include "core/documents/KPqxScene.h"

#include "core/documents/KPqxCollection.h"
#include "core/properties/KPqxPropertyPage.h"
#include "scene/KPqxNode.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_scene_bulk_destroy_test {

/// Records the connections it is told about and whether its page was marked dying when it ended.
class Recorder : public KPqxObject
{
public:
    static inline KPqxClassId ClassId;
    /// (source owner, destination owner) of every connect and disconnect notification.
    static inline std::vector<std::pair<const KPqxObject *, const KPqxObject *>> s_aTold;
    static inline std::set<const KPqxObject *> s_aEnded;
    static inline std::set<const KPqxObject *> s_aEndedDying;

    Recorder(KPqxSdkManager *pManager, const char *pName)
        : KPqxObject(pManager, pName)
    {
    }
    KPqxClassId GetClassId() const override { return ClassId; }
    bool ConstructProperties(bool pForceSet) override
    {
        KPqxObject::ConstructProperties(pForceSet);
        Input = KPqxProperty::CreateOnObject(this, DTNumber, "Input");
        return true;
    }
    bool ConnectNotify(const KPqxConnectEvent &pEvent) override
    {
        s_aTold.emplace_back(pEvent.GetSrc().GetPqxObject(), pEvent.GetDst().GetPqxObject());
        return KPqxObject::ConnectNotify(pEvent);
    }

    KPqxProperty Input;

protected:
    void Destruct(bool pRecursive, bool pDependents) override
    {
        s_aEnded.insert(this);
        if (KPqxPropertyPage *lPage = RootProperty.GetHandle().GetPage(); lPage && lPage->IsDying())
            s_aEndedDying.insert(this);
        KPqxObject::Destruct(pRecursive, pDependents);
    }
    ~Recorder() override = default;
    template <typename T>
    friend void KPqxDelete(T *);
};

class KPqxSceneBulkDestroy : public ManagedObjects
{
protected:
    KPqxSceneBulkDestroy()
    {
        Recorder::ClassId = mManager->RegisterClass("Recorder", KPqxObject::ClassId, &KPqxAllocateObject<Recorder>,
                                                    "Recorder", "");
        Recorder::s_aTold.clear();
        Recorder::s_aEnded.clear();
        Recorder::s_aEndedDying.clear();
    }
    ~KPqxSceneBulkDestroy() override
    {
        // The recorders that survive end with the manager, before their class id does.
        mManager->Destroy();
        mManager = nullptr;
        Recorder::ClassId = KPqxClassId();
    }

    Recorder *Make(const char *pName, KPqxObject *pContainer = nullptr)
    {
        return static_cast<Recorder *>(mManager->CreateObject(Recorder::ClassId, pName, pContainer));
    }
};

TEST_F(KPqxSceneBulkDestroy, DestroysWhatOnlyTheSceneUsesAndCutsTheRest)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    // Members with sources of their own, one of them on a property.
    Recorder *lFirst = Make("first", lScene);
    Recorder *lSecond = Make("second", lScene);
    Recorder *lPrivate = Make("private");
    lFirst->RootProperty.ConnectSrcObject(lPrivate);
    Recorder *lDeeper = Make("deeper");
    lPrivate->Input.ConnectSrcObject(lDeeper);
    lSecond->RootProperty.ConnectSrcObject(lFirst);
    // A node hierarchy below the root node.
    KPqxNode *lChild = KPqxNode::Create(lScene, "child");
    lScene->GetRootNode()->RootProperty.ConnectSrcObject(lChild);
    lChild->RootProperty.ConnectSrcObject(KPqxNode::Create(lScene, "grandchild"));
    // An outside collection holding a member, and an object used by a member and from outside.
    KPqxCollection *lOutside = KPqxCollection::Create(mManager, "outside");
    lOutside->AddMember(lFirst);
    Recorder *lShared = Make("shared");
    lSecond->RootProperty.ConnectSrcObject(lShared);
    Recorder *lUser = Make("user");
    lUser->Input.ConnectSrcObject(lShared);
    ASSERT_TRUE(lScene->IsMember(lShared)) << "a source of a member joins the scene";
    lScene->RemoveMember(lShared);
    ASSERT_EQ(lShared->RootProperty.GetDstCount(), 2);

    std::vector<const KPqxObject *> lDoomed;
    for (int i = 0; i < mManager->GetObjectCount(); ++i)
        if (KPqxObject *o = mManager->GetObject(i); o->GetDocument() == lScene)
            lDoomed.push_back(o);
    lDoomed.push_back(lScene);
    const std::set<const KPqxObject *> lDoomedSet(lDoomed.begin(), lDoomed.end());
    Recorder::s_aTold.clear();

    lScene->BulkDestroy();

    for (const KPqxObject *o : lDoomed)
        EXPECT_FALSE(IsListed(o));
    EXPECT_EQ(mManager->GetSceneCount(), 0);
    EXPECT_EQ(mManager->GetNodeCount(), 0);
    EXPECT_EQ(Recorder::s_aEnded, (std::set<const KPqxObject *>{lFirst, lSecond, lPrivate, lDeeper}));
    EXPECT_EQ(Recorder::s_aEndedDying, Recorder::s_aEnded) << "marked before their teardown";
    for (const auto &[lSource, lDestination] : Recorder::s_aTold)
        EXPECT_FALSE(lDoomedSet.count(lSource) && lDoomedSet.count(lDestination))
            << "told of a connection between " << lSource << " and " << lDestination;

    EXPECT_TRUE(IsListed(lOutside));
    EXPECT_EQ(lOutside->GetMemberCount(), 0);
    EXPECT_TRUE(IsListed(lShared));
    ASSERT_EQ(lShared->RootProperty.GetDstCount(), 1);
    EXPECT_EQ(lShared->RootProperty.GetDst(0), lUser->Input);
    EXPECT_EQ(lShared->RootProperty.GetSrcCount(), 0);
    EXPECT_TRUE(IsListed(lUser));
    EXPECT_EQ(lUser->Input.GetSrcCount(), 1);
}

// A member used by an object that only a later member uses: when the first member is walked its
// user is not taken yet, and only the end of the walk shows that the user goes too, so the
// connection between them is not cut (no one is told of it) and both end.
TEST_F(KPqxSceneBulkDestroy, AMemberUsedByAnObjectTakenLaterIsNotCutFromIt)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    Recorder *lEarly = Make("early", lScene);
    Recorder *lLate = Make("late", lScene);
    Recorder *lBetween = Make("between");
    lBetween->Input.ConnectSrcObject(lEarly);
    lLate->RootProperty.ConnectSrcObject(lBetween);
    ASSERT_TRUE(lScene->IsMember(lBetween)) << "a source of a member joins the scene";
    lScene->RemoveMember(lBetween);
    int lEarlyAt = -1, lLateAt = -1;
    for (int i = 0; i < lScene->GetMemberCount(); ++i) {
        lEarlyAt = lScene->GetMember(i) == lEarly ? i : lEarlyAt;
        lLateAt = lScene->GetMember(i) == lLate ? i : lLateAt;
    }
    ASSERT_LT(lEarlyAt, lLateAt);
    ASSERT_GE(lEarlyAt, 0);
    Recorder::s_aTold.clear();

    lScene->BulkDestroy();

    EXPECT_EQ(Recorder::s_aEnded, (std::set<const KPqxObject *>{lEarly, lLate, lBetween}));
    EXPECT_TRUE(Recorder::s_aTold.empty());
    EXPECT_EQ(mManager->GetSceneCount(), 0);
}

// Far more objects reached than members, through properties: every one only the member uses
// goes; those also used from outside survive, cut from the member one after the other in the
// order of their addresses.
TEST_F(KPqxSceneBulkDestroy, ManyObjectsBehindOneMemberGoAndTheSharedOnesAreCutInAddressOrder)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    Recorder *lMember = Make("member", lScene);
    std::set<const KPqxObject *> lPrivate{lMember};
    Recorder *lLast = lMember;
    for (int i = 0; i < 300; ++i) {
        Recorder *lNext = Make("private");
        lLast->Input.ConnectSrcObject(lNext);
        lPrivate.insert(lNext);
        lLast = lNext;
    }
    Recorder *lUser = Make("user");
    std::set<const KPqxObject *> lShared;
    for (int i = 0; i < 8; ++i) {
        Recorder *lObject = Make("shared");
        lMember->Input.ConnectSrcObject(lObject);
        lUser->Input.ConnectSrcObject(lObject);
        lShared.insert(lObject);
    }
    ASSERT_EQ(lScene->GetMemberCount(), 3) << "the root node, the global settings and the member";
    Recorder::s_aTold.clear();

    lScene->BulkDestroy();

    EXPECT_EQ(Recorder::s_aEnded, lPrivate);
    std::vector<const KPqxObject *> lCut;
    for (const auto &[lSource, lDestination] : Recorder::s_aTold)
        if (lShared.count(lSource) && lDestination == lMember && (lCut.empty() || lCut.back() != lSource))
            lCut.push_back(lSource);
    EXPECT_EQ(lCut, std::vector<const KPqxObject *>(lShared.begin(), lShared.end()));
    for (const KPqxObject *lObject : lShared) {
        EXPECT_TRUE(IsListed(lObject));
        ASSERT_EQ(lObject->RootProperty.GetDstCount(), 1);
        EXPECT_EQ(lObject->RootProperty.GetDst(0), lUser->Input);
    }
    EXPECT_EQ(lUser->Input.GetSrcCount(), 8);
}

TEST_F(KPqxSceneBulkDestroy, FollowsAndCutsConnectionsOnPropertiesANodeTakesFromItsClass)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxNode *lNode = KPqxNode::Create(lScene, "node");
    // A source only the node's look-at property uses goes with it.
    Recorder *lTarget = Make("target");
    ASSERT_TRUE(lNode->LookAtProperty.ConnectSrcObject(lTarget));
    // An outside object reading the node's visibility and another source loses the first.
    Recorder *lReader = Make("reader");
    ASSERT_TRUE(lReader->Input.ConnectSrcProperty(lNode->Visibility));
    // That other source also feeds a property of the node: used from outside, it survives.
    Recorder *lFeeder = Make("feeder");
    ASSERT_TRUE(lReader->Input.ConnectSrcProperty(lFeeder->Input));
    ASSERT_TRUE(lNode->LclTranslation.ConnectSrcProperty(lFeeder->Input));
    for (KPqxObject *o : std::initializer_list<KPqxObject *>{lTarget, lReader, lFeeder})
        lScene->RemoveMember(o);

    lScene->BulkDestroy();

    EXPECT_EQ(Recorder::s_aEnded, (std::set<const KPqxObject *>{lTarget}));
    EXPECT_TRUE(IsListed(lReader));
    ASSERT_EQ(lReader->Input.GetSrcCount(), 1);
    EXPECT_EQ(lReader->Input.GetSrc(0), lFeeder->Input);
    EXPECT_TRUE(IsListed(lFeeder));
    ASSERT_EQ(lFeeder->Input.GetDstCount(), 1);
    EXPECT_EQ(lFeeder->Input.GetDst(0), lReader->Input);
    EXPECT_EQ(mManager->GetNodeCount(), 0);
}

TEST_F(KPqxSceneBulkDestroy, AFreshSceneGoesWithEverythingItMade)
{
    const int lObjects = mManager->GetObjectCount();
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    lScene->GetEvaluator();
    lScene->CreateAnimStack("Take 001");
    lScene->AddTimeWarpSet("Take 001");
    lScene->BulkDestroy();
    EXPECT_EQ(mManager->GetObjectCount(), lObjects);
    EXPECT_FALSE(KPqxIsBulkDestruction());
}

} // namespace pqx_scene_bulk_destroy_test
