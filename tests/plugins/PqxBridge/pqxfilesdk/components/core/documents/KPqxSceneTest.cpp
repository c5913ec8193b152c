// The scene: its fixed members and records, the evaluator, clearing, destruction, clones,
// shared time-warp sets, the attribute class table and the member queries by class.
#include "core/documents/KPqxScene.h"

#include "animation/KPqxAnimCurves.h"
#include "fileio/KPqxGlobalLightSettings.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxGlobalTimeSettings.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxTexture.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxSceneObjects.h"
#include "scene/KPqxVideo.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_scene_test {

using Scene = pqxsdk_2012_0::KPqxScene;

// Scenes are created in the inherited manager, changed through their public operations and then
// checked by their members, in order and number. Much of it rests on the split between belonging
// to the manager and being a member of the scene: an object can lose its membership and still
// exist, and the tests on evaluators, clearing and destruction each check one side of that. The
// member queries run from tables, one row per class, so that the same steps cover all of them. The
// fixture bears the name of the SDK class, which is why the scene type is reached through the
// alias.
class KPqxScene : public ManagedObjects
{
protected:
    // The names follow member order, so a comparison also fails when the right members are present
    // in the wrong order.
    std::vector<std::string> MemberNames(const Scene *pScene) const
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < pScene->GetMemberCount(); ++i)
            lNames.emplace_back(pScene->GetMember(i)->GetName());
        return lNames;
    }
};

TEST_F(KPqxScene, ANewSceneHoldsItsRootNodeAndGlobalSettings)
{
    Scene *lScene = Scene::Create(mManager, "scene");
    ASSERT_NE(lScene, nullptr);
    // Exactly two members exist at the start, with the root node first. Later tests build on this
    // count of 2.
    EXPECT_EQ(MemberNames(lScene), (std::vector<std::string>{"RootNode", "GlobalSettings"}));
    // The accessors must return the very objects in the member list, not other objects of the same
    // name.
    EXPECT_EQ(lScene->GetMember(0), lScene->GetRootNode());
    EXPECT_EQ(lScene->GetMember(1), lScene->GetGlobalSettings());
    EXPECT_EQ(lScene->GetRootNode()->GetScene(), lScene);
    EXPECT_NE(lScene->GetDocumentInfo(), nullptr);

    const KPqxGlobalLightSettings *lLight = lScene->GetGlobalLightSettings();
    ASSERT_NE(lLight, nullptr);
    EXPECT_TRUE(lLight->IsValid());
    EXPECT_DOUBLE_EQ(lLight->GetFogStart(), 0.3);
    EXPECT_EQ(lLight->GetShadowPlaneCount(), 0);
    const KPqxGlobalCameraSettings *lCameras = lScene->GetGlobalCameraSettings();
    ASSERT_NE(lCameras, nullptr);
    // The order counts, as position i has to match the producer camera the settings give for index
    // i.
    const char *const lProducers[] = {"Producer Perspective", "Producer Top",   "Producer Bottom", "Producer Front",
                                      "Producer Back",        "Producer Right", "Producer Left"};
    for (int i = 0; i < KPqxGlobalCameraSettings::eProducerCameraCount; ++i)
        EXPECT_EQ(lCameras->GetProducerCameraName(i), KString(lProducers[i]));
    EXPECT_EQ(lCameras->GetDefaultCamera(), KString("Producer Perspective"));
    EXPECT_EQ(lCameras->GetScene(), lScene);
    ASSERT_NE(lScene->GetGlobalTimeSettings(), nullptr);
    EXPECT_EQ(lScene->GetGlobalTimeSettings()->GetTimeMarkerCount(), 0);
}

TEST_F(KPqxScene, MakesItsEvaluatorOnceOrKeepsTheOneFound)
{
    Scene *lScene = Scene::Create(mManager, "scene");
    // The first request creates the evaluator as a member, which takes the count from 2 to 3; the
    // second returns the same object and adds none.
    KPqxAnimEvaluator *lEvaluator = lScene->GetEvaluator();
    ASSERT_NE(lEvaluator, nullptr);
    EXPECT_STREQ(lEvaluator->GetName(), "PqxSdkDefaultEvaluator");
    EXPECT_EQ(lScene->GetEvaluator(), lEvaluator);
    EXPECT_EQ(lScene->GetMemberCount(), 3);
    // Setting null does not drop the evaluator: the one already kept is returned again.
    lScene->SetEvaluator(nullptr);
    EXPECT_EQ(lScene->GetEvaluator(), lEvaluator);

    Scene *lRead = Scene::Create(mManager, "read");
    // An evaluator that is already a member is taken over before a default one is made, so the
    // count is again 3 and not 4.
    KPqxAnimEvalClassic *lReaders = KPqxAnimEvalClassic::Create(lRead, "from the file");
    EXPECT_EQ(lRead->GetEvaluator(), lReaders);
    EXPECT_EQ(lRead->GetMemberCount(), 3);
}

TEST_F(KPqxScene, ForgetsItsEvaluatorOnceItLeavesTheMembers)
{
    Scene *lScene = Scene::Create(mManager, "scene");
    // The request makes the scene keep this evaluator, so the second one created below is merely
    // another member until the first is gone.
    KPqxAnimEvaluator *lFirst = lScene->GetEvaluator();
    KPqxAnimEvalClassic *lSecond = KPqxAnimEvalClassic::Create(lScene, "second");
    lFirst->Destroy();
    // GetCurrentEvaluator only reports what the scene keeps, whereas GetEvaluator searches the
    // members and creates one if needed. The order of the two checks therefore matters.
    EXPECT_EQ(lScene->GetCurrentEvaluator(), nullptr);
    EXPECT_EQ(lScene->GetEvaluator(), lSecond) << "the member left is found";
    // The evaluator still exists after this and has only left the members, yet the scene has to
    // drop it just as it does a destroyed one.
    lScene->RootProperty.DisconnectSrcObject(lSecond);
    EXPECT_EQ(lScene->GetCurrentEvaluator(), nullptr);
    KPqxAnimEvaluator *lMade = lScene->GetEvaluator();
    ASSERT_NE(lMade, nullptr);
    // The second evaluator is alive but no longer a member, so the search must pass it over and a
    // default one is made.
    EXPECT_NE(lMade, lSecond);
    EXPECT_STREQ(lMade->GetName(), "PqxSdkDefaultEvaluator");
    // An evaluator given from outside the members stays until another is given.
    lScene->SetEvaluator(lSecond);
    // Taking out the default evaluator must not disturb the one given from outside, since it is
    // not the one the scene keeps at this point.
    lScene->RootProperty.DisconnectSrcObject(lMade);
    EXPECT_EQ(lScene->GetEvaluator(), lSecond);
    // ... and forgotten when it ends, though no event reaches the scene; a scene that ends
    // first lets go of it.
    Scene *lOther = Scene::Create(mManager, "other");
    // Two scenes now keep the same evaluator. The other scene ends first and must let go of it, so
    // that destroying the evaluator afterwards reaches only the scene still alive.
    lOther->SetEvaluator(lSecond);
    lOther->Destroy();
    lSecond->Destroy();
    EXPECT_EQ(lScene->GetCurrentEvaluator(), nullptr);
    // No evaluator is left among the members, so this request has to create one.
    EXPECT_NE(lScene->GetEvaluator(), nullptr);
    // This one left the members above, so it is destroyed here by name.
    lMade->Destroy();
}

// Evaluators alive in another manager's scene: a scene still finds its own members, joined
// before or after it searched, whichever evaluator it was given or lost.
TEST_F(KPqxScene, FindsItsOwnEvaluatorWhileOtherManagersHoldTheirs)
{
    // The second manager holds an evaluator of its own throughout, so a search that looked beyond
    // the scene's members could pick up the wrong one.
    KPqxSdkManager *lOtherManager = KPqxSdkManager::Create();
    ASSERT_NE(lOtherManager, nullptr);
    Scene *lOtherScene = Scene::Create(lOtherManager, "other");
    KPqxAnimEvaluator *lOthers = lOtherScene->GetEvaluator();
    ASSERT_NE(lOthers, nullptr);

    // None among the members: a new one is made, not another scene's.
    Scene *lScene = Scene::Create(mManager, "scene");
    // Many members that are not evaluators make the search run through a longer list before it
    // finds nothing.
    for (int i = 0; i < 50; ++i)
        lScene->GetRootNode()->AddChild(KPqxNode::Create(lScene, "member"));
    KPqxAnimEvaluator *lMade = lScene->GetEvaluator();
    ASSERT_NE(lMade, nullptr);
    EXPECT_NE(lMade, lOthers);
    EXPECT_STREQ(lMade->GetName(), "PqxSdkDefaultEvaluator");
    EXPECT_EQ(lScene->GetEvaluator(), lMade);

    // One joins after the search found none, the kept one is destroyed: the member is found.
    KPqxAnimEvalClassic *lJoined = KPqxAnimEvalClassic::Create(lScene, "joined");
    // The earlier search had found no evaluator among the members. That result must not be reused
    // once another has joined, or a needless default one would be made.
    lMade->Destroy();
    EXPECT_EQ(lScene->GetEvaluator(), lJoined);
    // Connected from outside the scene's manager as a member, after the kept one left.
    KPqxAnimEvalClassic *lForeign = KPqxAnimEvalClassic::Create(lOtherManager, "foreign");
    ASSERT_NE(lForeign, nullptr);
    lScene->RootProperty.DisconnectSrcObject(lJoined);
    // Membership alone counts: the evaluator was created in the other manager but is found like
    // any other once it is connected.
    ASSERT_TRUE(lScene->RootProperty.ConnectSrcObject(lForeign));
    EXPECT_EQ(lScene->GetEvaluator(), lForeign);

    // Another scene's, given: kept until it ends; with the foreign one gone from the members
    // too, a new one is made.
    lScene->SetEvaluator(lOthers);
    EXPECT_EQ(lScene->GetEvaluator(), lOthers);
    // With this, all evaluators have left the members, while the scene still keeps the one it was
    // given. Only when that one is destroyed does the scene have none.
    lScene->RootProperty.DisconnectSrcObject(lForeign);
    lOthers->Destroy();
    EXPECT_EQ(lScene->GetCurrentEvaluator(), nullptr);
    KPqxAnimEvaluator *lAgain = lScene->GetEvaluator();
    ASSERT_NE(lAgain, nullptr);
    EXPECT_NE(lAgain, lForeign);
    EXPECT_STREQ(lAgain->GetName(), "PqxSdkDefaultEvaluator");
    // The joined and the foreign evaluator are no longer members, so they are destroyed one by
    // one, the foreign one before the manager it was created in.
    lJoined->Destroy();
    lForeign->Destroy();
    lOtherManager->Destroy();
}

TEST_F(KPqxScene, ClearingKeepsTheRootNodeAndStartsAfresh)
{
    Scene *lScene = Scene::Create(mManager, "scene");
    KPqxNode *lRoot = lScene->GetRootNode();
    KPqxNode *lMember = KPqxNode::Create(lScene, "member");
    lRoot->RootProperty.ConnectSrcObject(lMember);
    KPqxNode *lOutside = KPqxNode::Create(mManager, "outside");
    lRoot->RootProperty.ConnectSrcObject(lOutside);
    // The node leaves the members but stays connected below the root, so the child count is still
    // 2. It is the case that clearing has to treat differently from the member child.
    lScene->RemoveNode(lOutside);
    ASSERT_EQ(lRoot->GetChildCount(), 2);
    KPqxGlobalSettings *lSettings = lScene->GetGlobalSettings();
    // Every value set from here on differs from its default, so the checks after clearing cannot
    // pass by chance.
    lSettings->UpAxis.Set(2);
    lScene->GetEvaluator();
    lScene->ActiveAnimStackName.Set(KString("Take 001"));
    lScene->CreateAnimStack("Take 001");
    KPqxTakeInfo lTake;
    lTake.name = "Take 001";
    ASSERT_TRUE(lScene->SetTakeInfo(lTake));
    lScene->GetGlobalLightSettings()->SetFogEnable(true);
    lScene->GetGlobalCameraSettings()->SetDefaultCamera("Producer Top");
    lScene->GetGlobalTimeSettings()->AddTimeMarker({KString("start"), KTime(0), false});
    // Three nodes exist in the scene's tree at this point: the root, the member and the outside
    // node. Only the member may go.
    const int lNodes = mManager->GetNodeCount();

    EXPECT_TRUE(lScene->Clear());
    EXPECT_EQ(lScene->GetRootNode(), lRoot);
    // A child that was no member stays, and joins again with the root node.
    EXPECT_EQ(MemberNames(lScene), (std::vector<std::string>{"RootNode", "outside", "GlobalSettings"}));
    EXPECT_EQ(mManager->GetNodeCount(), lNodes - 1) << "the member child is gone";
    ASSERT_EQ(lRoot->GetChildCount(), 1);
    EXPECT_EQ(lRoot->GetChild(0), lOutside) << "a child that was no member stays";
    EXPECT_EQ(lScene->FindNodeByName("member"), nullptr);
    EXPECT_EQ(lScene->GetGlobalSettings()->UpAxis.Get(), 1) << "new global settings with default values";
    EXPECT_EQ(lScene->ActiveAnimStackName.Get(), KString());
    EXPECT_EQ(lScene->GetTakeInfo("Take 001"), nullptr);
    EXPECT_FALSE(lScene->GetGlobalLightSettings()->GetFogEnable());
    EXPECT_EQ(lScene->GetGlobalCameraSettings()->GetDefaultCamera(), KString("Producer Perspective"));
    EXPECT_EQ(lScene->GetGlobalTimeSettings()->GetTimeMarkerCount(), 0);
    // Asking for the evaluator creates it, which is why the next line counts 4: the three members
    // listed above and this one.
    EXPECT_STREQ(lScene->GetEvaluator()->GetName(), "PqxSdkDefaultEvaluator");
    EXPECT_EQ(lScene->GetMemberCount(), 4) << "made anew";
}

TEST_F(KPqxScene, DestroyingRecursivelyTakesTheMembers)
{
    for (bool lRecursive : {true, false}) {
        Scene *lScene = Scene::Create(mManager, "scene");
        // Two kinds of member are followed, a plain test object and the root node that the scene
        // made itself.
        TestThing *lThing = MakeThing("thing", lScene);
        KPqxNode *lRoot = lScene->GetRootNode();
        lScene->Destroy(lRecursive);
        // After a recursive destruction the manager no longer lists either object; otherwise both
        // stay listed.
        EXPECT_EQ(IsListed(lThing), !lRecursive);
        EXPECT_EQ(IsListed(lRoot), !lRecursive);
        // The pointers may be followed only in this case, because the recursive one has destroyed
        // the objects. What is left must no longer refer to the destroyed scene.
        if (!lRecursive) {
            EXPECT_EQ(lThing->GetDocument(), nullptr);
            EXPECT_EQ(lRoot->GetScene(), nullptr);
        }
    }
}

TEST_F(KPqxScene, AClonedSceneHasItsOwnFixedMembersWithTheSourcesValues)
{
    Scene *lSource = Scene::Create(mManager, "source");
    // Each settings group gets at least one changed value, so a clone that merely made fresh
    // settings would fail.
    lSource->GetGlobalSettings()->UpAxis.Set(2);
    lSource->GetGlobalSettings()->UnitScaleFactor.Set(2.54);
    lSource->GetGlobalLightSettings()->SetAmbientColor(KPqxColor(0.1, 0.2, 0.3));
    lSource->GetGlobalLightSettings()->AddShadowPlane({});
    lSource->GetGlobalTimeSettings()->SetTimeMode(11);
    lSource->GetGlobalCameraSettings()->SetDefaultCamera("Producer Left");
    for (int lCloneType : {0, 1}) {
        auto *lClone = static_cast<Scene *>(lSource->Clone(lCloneType));
        ASSERT_NE(lClone, nullptr);
        // The fixed members must be new objects that carry equal values; sharing them would let a
        // change in the clone reach the source.
        EXPECT_NE(lClone->GetRootNode(), lSource->GetRootNode());
        EXPECT_NE(lClone->GetGlobalSettings(), lSource->GetGlobalSettings());
        EXPECT_EQ(lClone->GetGlobalSettings()->UpAxis.Get(), 2);
        // An exact comparison is right here, as the value is copied and not calculated.
        EXPECT_EQ(lClone->GetGlobalSettings()->UnitScaleFactor.Get(), 2.54);
        EXPECT_DOUBLE_EQ(lClone->GetGlobalLightSettings()->GetAmbientColor().mGreen, 0.2);
        EXPECT_EQ(lClone->GetGlobalLightSettings()->GetShadowPlaneCount(), 1);
        EXPECT_EQ(lClone->GetGlobalTimeSettings()->GetTimeMode(), 11);
        EXPECT_EQ(lClone->GetGlobalCameraSettings()->GetDefaultCamera(), KString("Producer Left"));
        // The copied camera settings must point to the clone; a plain copy of the pointer would
        // still lead to the source scene.
        EXPECT_EQ(lClone->GetGlobalCameraSettings()->GetScene(), lClone);
        // Two members show that the clone's own root node and settings were not joined by a second
        // pair from the source.
        EXPECT_EQ(lClone->GetMemberCount(), 2);
    }
}

TEST_F(KPqxScene, SharesTimeWarpSetsThroughCopies)
{
    Scene *lFirst = Scene::Create(mManager, "first");
    Scene *lSecond = Scene::Create(mManager, "second");
    Scene *lEmpty = Scene::Create(mManager, "empty");
    KPqxTimeWarpSet *lSet = lFirst->AddTimeWarpSet("Take 001");
    ASSERT_NE(lSet, nullptr);
    EXPECT_EQ(lFirst->GetTimeWarpSet("Take 001"), lSet);
    EXPECT_EQ(lFirst->GetTimeWarpSet("Take 002"), nullptr);
    // Copying shares the set instead of duplicating it: the pointer stays the same and the count
    // rises to 2, one for each scene.
    lSecond->Copy(*lFirst);
    EXPECT_EQ(lSecond->GetTimeWarpSet("Take 001"), lSet);
    EXPECT_EQ(lSet->mRefCount, 2);
    // Destroying the scene that made the set gives up only its own hold. The count falls to 1 and
    // the set remains usable through the second scene.
    lFirst->Destroy();
    EXPECT_EQ(lSet->mRefCount, 1);
    EXPECT_EQ(lSecond->GetTimeWarpSet("Take 001"), lSet);

    // A scene that copies another lets go of the sets it held.
    Scene *lThird = Scene::Create(mManager, "third");
    lThird->Copy(*lSecond);
    EXPECT_EQ(lSet->mRefCount, 2);
    // Copying an empty scene replaces the sets rather than adding to them, so the third scene
    // releases its hold and the count goes from 2 back to 1.
    lThird->Copy(*lEmpty);
    EXPECT_EQ(lThird->GetTimeWarpSet("Take 001"), nullptr);
    EXPECT_EQ(lSet->mRefCount, 1);
    // The last holder goes here, so lSet is not read after this line.
    lSecond->Destroy();
    lThird->Destroy();
}

TEST_F(KPqxScene, NamesTheClassOfEachAttributeType)
{
    // The position in the table is the type number, and the names leave out the common prefix that
    // the comparison puts back. Marker stands at 2 and again at 12, since two types share one
    // class.
    const char *const lExpected[] = {
        "NodeAttribute", "Null",     "Marker",  "Skeleton",         "Mesh",  "Nurb",        "Patch",
        "Camera",        "CameraStereo", "CameraSwitcher", "Light", "OpticalReference", "Marker", "NurbsCurve",
        "TrimNurbsSurface", "Boundary", "NurbsSurface", "Shape", "LodGroup", "Subdiv", "CachedEffect", "Line"};
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(Scene::GetAttributeClassId(i).GetName(), KString("KPqx") + lExpected[i]) << "type " << i;
    EXPECT_EQ(Scene::GetAttributeClassId(12), KPqxMarker::ClassId);
    EXPECT_EQ(Scene::GetAttributeClassId(2), KPqxMarker::ClassId);
    // Numbers just below and just above the range 0 to 21 fall back to the base attribute class,
    // the same answer as for type 0.
    EXPECT_EQ(Scene::GetAttributeClassId(-1), KPqxNodeAttribute::ClassId);
    EXPECT_EQ(Scene::GetAttributeClassId(22), KPqxNodeAttribute::ClassId);
}

TEST_F(KPqxScene, FindsTheFirstNodeOfAName)
{
    Scene *lScene = Scene::Create(mManager, "scene");
    KPqxNode *lFirst = KPqxNode::Create(lScene, "twin");
    KPqxNode::Create(lScene, "twin");
    // Names need not be unique; the twin that joined the scene first is the one returned.
    EXPECT_EQ(lScene->FindNodeByName("twin"), lFirst);
    EXPECT_EQ(lScene->FindNodeByName("RootNode"), lScene->GetRootNode());
    EXPECT_EQ(lScene->FindNodeByName("none"), nullptr);
    KPqxArray<KPqxNode *> lNodes;
    // The entry put in beforehand must be gone after filling. The scene has three nodes, the root
    // and the two twins, so a count of 4 would mean the array was only appended to.
    lNodes.Add(nullptr);
    lScene->FillNodeArray(lNodes);
    ASSERT_EQ(lNodes.GetCount(), 3);
    // The root node takes position 0, which puts the first twin at 1.
    EXPECT_EQ(lNodes[1], lFirst);
}

/// One class of the member queries: how to make an object of it and the scene's operations.
struct MemberQueries
{
    const char *mClass;
    // The object is made in the manager, not in the scene, so that the add operation under test is
    // what turns it into a member.
    std::function<KPqxObject *(KPqxSdkManager *, const char *)> mMake;
    std::function<int(Scene *)> mCount;
    std::function<KPqxObject *(Scene *, int)> mGet;
    // Objects are passed by their base type so that all classes fit one table; the operation casts
    // them back to the class of the row.
    std::function<bool(Scene *, KPqxObject *)> mAdd;
    std::function<bool(Scene *, KPqxObject *)> mRemove;
    /// Null where the scene has no find.
    std::function<KPqxObject *(Scene *, const char *)> mFind;
    /// The free count over a root property, null where there is none.
    std::function<int(const KPqxProperty &)> mFreeCount;
};

// Turns the typed member functions of one class into a row of untyped calls. The last two
// arguments are optional, since not every class has a find by name or a free count.
template <typename T>
MemberQueries Queries(const char *pClass, int (Scene::*pCount)() const, T *(Scene::*pGet)(int) const,
                      bool (Scene::*pAdd)(T *), bool (Scene::*pRemove)(T *),
                      T *(Scene::*pFind)(const char *) const = nullptr,
                      int (*pFreeCount)(const KPqxProperty &) = nullptr)
{
    // The casts back to T rely on each object coming from the mMake of the same row.
    MemberQueries lQueries{pClass,
                           [](KPqxSdkManager *m, const char *n) -> KPqxObject * { return T::Create(m, n); },
                           [pCount](Scene *s) { return (s->*pCount)(); },
                           [pGet](Scene *s, int i) -> KPqxObject * { return (s->*pGet)(i); },
                           [pAdd](Scene *s, KPqxObject *o) { return (s->*pAdd)(static_cast<T *>(o)); },
                           [pRemove](Scene *s, KPqxObject *o) { return (s->*pRemove)(static_cast<T *>(o)); },
                           nullptr,
                           nullptr};
    // The pointer is tested before it is wrapped: a lambda around a null pointer would make mFind
    // look present, and the test would then call through null.
    if (pFind)
        lQueries.mFind = [pFind](Scene *s, const char *n) -> KPqxObject * { return (s->*pFind)(n); };
    if (pFreeCount)
        lQueries.mFreeCount = pFreeCount;
    return lQueries;
}

TEST_F(KPqxScene, CountsGetsFindsAddsAndRemovesMembersByClass)
{
    // A row that has a free count but no find passes nullptr in between, as for geometry and pose,
    // because the arguments are matched by position.
    const std::vector<MemberQueries> lTable{
        Queries<KPqxSurfaceMaterial>("material", &Scene::GetMaterialCount, &Scene::GetMaterial, &Scene::AddMaterial,
                                     &Scene::RemoveMaterial, &Scene::FindMaterial, &KPqxGetMaterialCount),
        Queries<KPqxTexture>("texture", &Scene::GetTextureCount, &Scene::GetTexture, &Scene::AddTexture,
                             &Scene::RemoveTexture, &Scene::FindTexture, &KPqxGetTextureCount),
        Queries<KPqxNode>("node", &Scene::GetNodeCount, &Scene::GetNode, &Scene::AddNode, &Scene::RemoveNode),
        Queries<KPqxGeometry>("geometry", &Scene::GetGeometryCount, &Scene::GetGeometry, &Scene::AddGeometry,
                              &Scene::RemoveGeometry, nullptr, &KPqxGetGeometryCount),
        Queries<KPqxVideo>("video", &Scene::GetVideoCount, &Scene::GetVideo, &Scene::AddVideo, &Scene::RemoveVideo),
        Queries<KPqxGenericNode>("generic node", &Scene::GetGenericNodeCount, &Scene::GetGenericNode,
                                 &Scene::AddGenericNode, &Scene::RemoveGenericNode, &Scene::FindGenericNode,
                                 &KPqxGetGenericNodeCount),
        Queries<KPqxPose>("pose", &Scene::GetPoseCount, &Scene::GetPose, &Scene::AddPose, &Scene::RemovePose,
                          nullptr, &KPqxGetPoseCount)};
    for (const MemberQueries &q : lTable) {
        SCOPED_TRACE(q.mClass);
        Scene *lScene = Scene::Create(mManager, "scene");
        // A member of another class must not be counted or shift the positions of the queried
        // class.
        MakeThing("unrelated", lScene);
        // A fresh scene already holds one node, its root, so the node row starts at 1. All
        // positions below are therefore relative: there the second object is at 1 + 1 = 2 and
        // position 3 is empty.
        const int lBefore = q.mCount(lScene);
        KPqxObject *lFirst = q.mMake(mManager, "first");
        KPqxObject *lSecond = q.mMake(mManager, "second");
        EXPECT_TRUE(q.mAdd(lScene, lFirst));
        EXPECT_TRUE(q.mAdd(lScene, lSecond));
        EXPECT_EQ(q.mCount(lScene), lBefore + 2);
        EXPECT_EQ(q.mGet(lScene, lBefore + 1), lSecond);
        EXPECT_EQ(q.mGet(lScene, lBefore + 2), nullptr);
        if (q.mFind) {
            EXPECT_EQ(q.mFind(lScene, "second"), lSecond);
            EXPECT_EQ(q.mFind(lScene, "none"), nullptr);
        }
        if (q.mFreeCount) {
            EXPECT_EQ(q.mFreeCount(lScene->RootProperty), lBefore + 2);
            // A property that belongs to no object has no sources, so the free count answers 0.
            EXPECT_EQ(q.mFreeCount(KPqxProperty()), 0);
        }
        EXPECT_TRUE(q.mRemove(lScene, lFirst));
        EXPECT_EQ(q.mCount(lScene), lBefore + 1);
        // Positions close up after a removal: the second object moves from lBefore + 1 down to
        // lBefore.
        EXPECT_EQ(q.mGet(lScene, lBefore), lSecond);
        lScene->Destroy();
    }
    Scene *lScene = Scene::Create(mManager, "poses");
    lScene->AddPose(KPqxPose::Create(mManager, "pose"));
    // With one pose only index 0 exists; index 1 is refused with false and removes nothing.
    EXPECT_FALSE(lScene->RemovePose(1));
    EXPECT_TRUE(lScene->RemovePose(0));
    EXPECT_EQ(lScene->GetPoseCount(), 0);
    EXPECT_EQ(KPqxFindMaterial(KPqxProperty(), "none"), nullptr);
}

TEST_F(KPqxScene, MakesAndDestroysCharactersPlugsAndCharacterPosesByIndex)
{
    // These classes are created by the scene itself and addressed by index, so a row needs only
    // the create, destroy, count and get operations.
    struct Made
    {
        const char *mClass;
        int (Scene::*mCreate)(const char *);
        void (Scene::*mDestroy)(int);
        int (Scene::*mCount)() const;
        std::function<KPqxObject *(Scene *, int)> mGet;
    };
    const Made lTable[] = {
        {"character", &Scene::CreateCharacter, &Scene::DestroyCharacter, &Scene::GetCharacterCount,
         [](Scene *s, int i) -> KPqxObject * { return s->GetCharacter(i); }},
        {"control-set plug", &Scene::CreateControlSetPlug, &Scene::DestroyControlSetPlug,
         &Scene::GetControlSetPlugCount, [](Scene *s, int i) -> KPqxObject * { return s->GetControlSetPlug(i); }},
        {"character pose", &Scene::CreateCharacterPose, &Scene::DestroyCharacterPose, &Scene::GetCharacterPoseCount,
         [](Scene *s, int i) -> KPqxObject * { return s->GetCharacterPose(i); }}};
    for (const Made &m : lTable) {
        SCOPED_TRACE(m.mClass);
        Scene *lScene = Scene::Create(mManager, "scene");
        // Creation returns the index of the new object, which counts only members of its class: 0,
        // then 1.
        EXPECT_EQ((lScene->*m.mCreate)("first"), 0);
        EXPECT_EQ((lScene->*m.mCreate)("second"), 1);
        EXPECT_TRUE(lScene->IsMember(m.mGet(lScene, 1)));
        EXPECT_STREQ(m.mGet(lScene, 1)->GetName(), "second");
        // Counting all objects of the manager shows whether an object was really destroyed and not
        // just taken out of the scene.
        const int lObjects = mManager->GetObjectCount();
        (lScene->*m.mDestroy)(2);
        EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "an index without member does nothing";
        (lScene->*m.mDestroy)(0);
        EXPECT_EQ((lScene->*m.mCount)(), 1);
        // Exactly one object goes with the valid index, and the one named second then moves from
        // index 1 to 0.
        EXPECT_EQ(mManager->GetObjectCount(), lObjects - 1);
        EXPECT_STREQ(m.mGet(lScene, 0)->GetName(), "second");
        lScene->Destroy(true);
    }
}

TEST_F(KPqxScene, CountsTheNodesOfItsNurbsSurfaces)
{
    Scene *lScene = Scene::Create(mManager, "scene");
    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(lScene, "surface");
    // This surface gets no node and must add nothing to the node count, though it is counted as a
    // surface.
    KPqxNurbsSurface::Create(lScene, "bare");
    // Two surfaces exist but neither has a node yet, so the result is 0: nodes are counted here,
    // not surfaces.
    EXPECT_EQ(lScene->GetNurbsSurfaceNodeCount(), 0);
    lSurface->RootProperty.ConnectSrcObject(KPqxNode::Create(mManager, "a"));
    lSurface->RootProperty.ConnectSrcObject(KPqxNode::Create(mManager, "b"));
    EXPECT_EQ(lScene->GetNurbsSurfaceNodeCount(), 2);
    // The 2 here counts the surfaces, while the 2 above was the sum of their nodes, two for the
    // first and none for the other.
    EXPECT_EQ(KPqxGetNurbsSurfaceCount(lScene->RootProperty), 2);
    EXPECT_EQ(KPqxGetNurbsSurface(lScene->RootProperty, 1)->GetNameString(), KString("bare"));
}

} // namespace pqx_scene_test
