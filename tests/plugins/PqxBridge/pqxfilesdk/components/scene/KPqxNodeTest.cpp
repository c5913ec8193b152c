// The scene node: its hierarchy, attributes with their default index and typed accessors,
// materials, targets, property shortcuts, change count, evaluation and destruction.
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxSubdiv.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include "../../ManagedObjects.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_node_test {

/// A geometry answering the mesh code without being a mesh.
class MeshCoded : public KPqxGeometry
{
public:
    // Assigned when the fixture registers the class and emptied when the fixture ends, so the id
    // is meaningful only while a fixture lives.
    static inline KPqxClassId ClassId;
    MeshCoded(KPqxSdkManager *pManager, const char *pName)
        : KPqxGeometry(pManager, pName)
    {
    }
    KPqxClassId GetClassId() const override { return ClassId; }
    // Gives the code of a mesh although the base is KPqxGeometry. A check of the code alone would
    // take this object for a KPqxMesh.
    int GetAttributeType() const override { return eMesh; }

protected:
    // The protected destructor stops a test from deleting such an object directly; the befriended
    // KPqxDelete template can still do it.
    ~MeshCoded() override = default;
    template <typename T>
    friend void KPqxDelete(T *);
};

// Adds a scene and the MeshCoded class to the manager of ManagedObjects. Tests of evaluation
// create their nodes on mScene or on a scene of their own, because a node made by Node is in no
// scene and evaluates to the identity.
class PqxNode : public ManagedObjects
{
protected:
    PqxNode()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
        // The parent class given here is the geometry class and not the mesh class, which is why
        // GetMesh can tell these objects from real meshes. The allocator lets CreateObject build
        // one from the id alone.
        MeshCoded::ClassId = mManager->RegisterClass("MeshCoded", KPqxGeometry::ClassId,
                                                     &KPqxAllocateObject<MeshCoded>, "Geometry", "MeshCoded");
    }
    ~PqxNode() override
    {
        // The test class's objects end with the manager, while the class is still known.
        mManager->Destroy();
        // The base class destructor runs after this one and must not find a pointer to the
        // destroyed manager.
        mManager = nullptr;
        // Comes after the manager's destruction because GetClassId reads this variable, and
        // objects of the class may still be asked while they are being destroyed.
        MeshCoded::ClassId = KPqxClassId();
    }

    KPqxNode *Node(const char *pName) { return KPqxNode::Create(mManager, pName); }

    // Created on the manager and ended with it, so no test has to destroy it.
    KPqxScene *mScene;
};

TEST_F(PqxNode, AddingAChildMovesItFromItsParentAndToTheEnd)
{
    KPqxNode *lFirst = Node("first");
    KPqxNode *lSecond = Node("second");
    KPqxNode *lChild = Node("child");
    KPqxNode *lOther = Node("other");
    ASSERT_TRUE(lFirst->AddChild(lChild));
    ASSERT_TRUE(lFirst->AddChild(lOther));
    // The child already has a parent here. The move has to take it out of the first node, which
    // keeps only lOther, so both nodes end with one child.
    ASSERT_TRUE(lSecond->AddChild(lChild));
    EXPECT_EQ(lFirst->GetChildCount(), 1);
    EXPECT_EQ(lSecond->GetChildCount(), 1);
    EXPECT_EQ(lChild->GetParent(), lSecond);

    // The second node holds [child] at this point. Adding lOther gives [child, other], and adding
    // the child again, though it is already there, gives [other, child].
    ASSERT_TRUE(lSecond->AddChild(lOther));
    ASSERT_TRUE(lSecond->AddChild(lChild));
    EXPECT_EQ(lSecond->GetChild(0), lOther);
    EXPECT_EQ(lSecond->GetChild(1), lChild);
    // With two children the valid indexes are 0 and 1; an index on either side of that range
    // answers null.
    EXPECT_EQ(lSecond->GetChild(2), nullptr);
    EXPECT_EQ(lSecond->GetChild(-1), nullptr);
    // The removed node itself is returned. It stays alive, without a parent.
    EXPECT_EQ(lSecond->RemoveChild(lOther), lOther);
    EXPECT_EQ(lOther->GetParent(), nullptr);
    EXPECT_FALSE(lSecond->AddChild(nullptr));

    KPqxNode *lNew = lChild->AddNewChild("new");
    ASSERT_NE(lNew, nullptr);
    EXPECT_EQ(lNew->GetParent(), lChild);
}

TEST_F(PqxNode, AChildCannotTakeItsOwnAncestor)
{
    KPqxNode *lRoot = Node("root");
    KPqxNode *lChild = lRoot->AddNewChild("child");
    KPqxNode *lGrandchild = lChild->AddNewChild("grandchild");
    // The chain is root, child, grandchild. Taking the root below the grandchild would close a
    // loop, and a walk up or down the hierarchy would then never end. A node below itself is the
    // shortest such loop.
    EXPECT_FALSE(lGrandchild->AddChild(lRoot));
    EXPECT_FALSE(lChild->AddChild(lChild));
    // A refusal must leave the links as they were: the root still has no parent and still has two
    // descendants.
    EXPECT_EQ(lRoot->GetParent(), nullptr);
    EXPECT_EQ(lChild->GetParent(), lRoot);
    EXPECT_EQ(lRoot->GetChildCount(true), 2);
}

TEST_F(PqxNode, CountsAndFindsChildrenInPreOrder)
{
    KPqxNode *lRoot = Node("root");
    KPqxNode *lFirst = lRoot->AddNewChild("first");
    KPqxNode *lSecond = lRoot->AddNewChild("target");
    lFirst->AddNewChild("a");
    KPqxNode *lDeep = lFirst->AddNewChild("target");
    lFirst->AddNewChild("c");
    // The tree is root [first [a, target, c], target]: two direct children and three below the
    // first make five.
    EXPECT_EQ(lRoot->GetChildCount(true), 5);
    EXPECT_EQ(lRoot->GetChildCount(false), 2);
    // The recursive search visits first, a and then the inner "target" before it reaches the outer
    // one. Without recursion only the direct children are compared, so the same name finds
    // lSecond.
    EXPECT_EQ(lRoot->FindChild("target", true), lDeep);
    EXPECT_EQ(lRoot->FindChild("target", false), lSecond);
    EXPECT_EQ(lRoot->FindChild("Target", true), nullptr);
    EXPECT_EQ(lRoot->FindChild(nullptr, true), nullptr);

    // With true as the third argument the search goes by the name the node was created with, so
    // the renamed node is still found as "target" and not as "renamed". With false the current
    // name counts.
    lSecond->SetName("renamed");
    EXPECT_EQ(lRoot->FindChild("target", false, true), lSecond);
    EXPECT_EQ(lRoot->FindChild("renamed", false, true), nullptr);
    EXPECT_EQ(lRoot->FindChild("renamed", false, false), lSecond);
}

TEST_F(PqxNode, ChildrenAnsweredAfterAQueryFollowLaterChanges)
{
    KPqxNode *lRoot = Node("root");
    KPqxNode *lA = lRoot->AddNewChild("a");
    KPqxNode *lB = lRoot->AddNewChild("b");
    KPqxNode *lC = lA->AddNewChild("c");
    KPqxNode *lX = Node("x");
    // Joins the one-letter names of the direct children, so a single string shows both which
    // children there are and their order.
    auto lChildren = [lRoot] {
        std::string lNames;
        for (int i = 0; i < lRoot->GetChildCount(); ++i)
            lNames += lRoot->GetChild(i)->GetName();
        return lNames;
    };
    // One change with the answers expected after it: the direct children, the number of all
    // descendants, and whether a node named "c" is found below the root.
    struct Step
    {
        const char *mWhat;
        std::function<void()> mChange;
        const char *mChildren;
        int mAll;
        bool mFindsC;
    };
    // The steps build on each other and cannot be reordered. The descendants go from a, c, b (3)
    // to 4 with x, to 3 without the old c, to 2 without b; a moving below x keeps 2, and the new c
    // makes 3.
    const Step lSteps[] = {
        {"as built", [] {}, "ab", 3, true},
        {"a node connected directly", [&] { lRoot->RootProperty.ConnectSrcObject(lX); }, "abx", 4, true},
        {"an attribute is no child", [&] { lRoot->AddNodeAttribute(KPqxCamera::Create(mManager, "cam")); }, "abx", 4,
         true},
        {"a grandchild destroyed", [&] { lC->Destroy(); }, "abx", 3, false},
        {"a child disconnected directly", [&] { lRoot->RootProperty.DisconnectSrcObject(lB); }, "ax", 2, false},
        {"a child moved below another", [&] { lX->AddChild(lA); }, "x", 2, false},
        {"a new grandchild", [&] { lA->AddNewChild("c"); }, "x", 3, true},
    };
    // Each round leaves its answers behind, so the next change meets a node that has already been
    // queried. An answer kept too long shows up as the previous row's values.
    for (const Step &lStep : lSteps) {
        lStep.mChange();
        EXPECT_EQ(lChildren(), lStep.mChildren) << lStep.mWhat;
        EXPECT_EQ(lRoot->GetChildCount(true), lStep.mAll) << lStep.mWhat;
        const KPqxNode *lFound = lRoot->FindChild("c");
        EXPECT_EQ(lFound != nullptr, lStep.mFindsC) << lStep.mWhat;
        if (lFound) {
            // Holds for both nodes named "c", because the later one is created below the same
            // parent as the destroyed one.
            EXPECT_EQ(lFound->GetParent(), lA) << lStep.mWhat;
        }
    }
    // Children read one by one while each is changed.
    lRoot->AddChild(lB);
    std::string lChanged;
    // The count and the child are fetched anew in each round while a property of the child is
    // written. Such a write must neither drop a child nor change the order.
    for (int i = 0; i < lRoot->GetChildCount(); ++i) {
        lRoot->GetChild(i)->LclTranslation.Set(pqxDouble3{{double(i), 0, 0}});
        lChanged += lRoot->GetChild(i)->GetName();
    }
    EXPECT_EQ(lChanged, "xb");
    // The descendants are now x, a, the new c, and b.
    EXPECT_EQ(lRoot->GetChildCount(true), 4);
}

TEST_F(PqxNode, ParentSceneAndDocumentAnsweredAfterAQueryFollowLaterChanges)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    // A document that is not a scene: a node can be its member without gaining an evaluator.
    KPqxDocument *lPlain = KPqxDocument::Create(mManager, "plain");
    KPqxNode *lFirst = KPqxNode::Create(lScene, "first");
    KPqxNode *lSecond = KPqxNode::Create(lScene, "second");
    KPqxNode *lNode = KPqxNode::Create(lScene, "node");
    // The three X values tell the parents apart by their sums: 11 means below the first node, 21
    // below the second, and 1 without a parent.
    lFirst->LclTranslation.Set(pqxDouble3{{10.0, 0.0, 0.0}});
    lSecond->LclTranslation.Set(pqxDouble3{{20.0, 0.0, 0.0}});
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    struct Step
    {
        const char *mWhat;
        std::function<void()> mChange;
        KPqxNode *mParent;
        /// 0 outside the scene: no evaluator answers there.
        double mGlobalX;
        /// The first document among the destinations.
        KPqxDocument *mDocument;
    };
    // Parent and scene are separate links. A node taken out of the scene keeps lSecond as its
    // parent but evaluates to 0. As a member of both documents it reports the plain one, connected
    // first, and still evaluates to 21 through the scene.
    const Step lSteps[] = {
        {"as made", [] {}, nullptr, 1, lScene},
        {"added below the first", [&] { lFirst->AddChild(lNode); }, lFirst, 11, lScene},
        {"moved below the second", [&] { lSecond->AddChild(lNode); }, lSecond, 21, lScene},
        {"disconnected directly", [&] { lSecond->RootProperty.DisconnectSrcObject(lNode); }, nullptr, 1, lScene},
        {"connected directly", [&] { lFirst->RootProperty.ConnectSrcObject(lNode); }, lFirst, 11, lScene},
        {"the parent destroyed", [&] { lFirst->Destroy(); }, nullptr, 1, lScene},
        {"taken out of the scene", [&] { lScene->RootProperty.DisconnectSrcObject(lNode); }, nullptr, 0, nullptr},
        {"put below a node of the scene, whose scene it joins", [&] { lSecond->AddChild(lNode); }, lSecond, 21,
         lScene},
        {"taken out of the scene below its parent", [&] { lScene->RootProperty.DisconnectSrcObject(lNode); }, lSecond,
         0, nullptr},
        {"made a member of a plain document", [&] { lPlain->RootProperty.ConnectSrcObject(lNode); }, lSecond, 0,
         lPlain},
        {"a member of the scene too, after the plain document",
         [&] { lScene->RootProperty.ConnectSrcObject(lNode); }, lSecond, 21, lPlain},
        {"out of the plain document", [&] { lPlain->RootProperty.DisconnectSrcObject(lNode); }, lSecond, 21, lScene},
    };
    for (const Step &lStep : lSteps) {
        // Asked before each change, so that every answer below follows a kept one.
        lNode->GetParent();
        lNode->GetListedDocument();
        lNode->EvaluateGlobalTransform();
        lStep.mChange();
        EXPECT_EQ(lNode->GetParent(), lStep.mParent) << lStep.mWhat;
        // The translation is in row 3 of the matrix, so element (3, 0) is the global X.
        EXPECT_EQ(lNode->EvaluateGlobalTransform().Get(3, 0), lStep.mGlobalX) << lStep.mWhat;
        EXPECT_EQ(lNode->GetListedDocument(), lStep.mDocument) << lStep.mWhat;
        // Both ways of asking for the document have to agree after each change.
        EXPECT_EQ(lNode->GetDocument(), lStep.mDocument) << lStep.mWhat;
    }
}

TEST_F(PqxNode, ANewNodeIsAPlainTransform)
{
    KPqxNode *lNode = Node("plain");
    EXPECT_EQ(lNode->GetNodeAttribute(), nullptr);
    EXPECT_EQ(lNode->GetNodeAttributeCount(), 0);
    // A node without an attribute still has a type name, "Null", while GetNull answers null for
    // it.
    EXPECT_STREQ(lNode->GetTypeName(), "Null");
    EXPECT_EQ(lNode->GetDefaultNodeAttributeIndex(), -1);
    EXPECT_EQ(lNode->GetShadingMode(), 3);
    EXPECT_EQ(lNode->GetMultiTake(), 1);
    EXPECT_FALSE(lNode->GetMultiLayer());
    EXPECT_EQ(lNode->GetCullingMode(), eCullingOff);
    // On a new node the error ID is -1 and not 0, because 0 is already the ID of a real error, an
    // index out of range.
    EXPECT_EQ(lNode->GetLastErrorID(), -1);
    // Covers the accessors that look only at the default attribute as well as those that search
    // further; with no attribute at all both kinds must answer null.
    const bool lAllNull = !lNode->GetNull() && !lNode->GetMarker() && !lNode->GetSkeleton() && !lNode->GetCamera() &&
                          !lNode->GetCameraStereo() && !lNode->GetCameraSwitcher() && !lNode->GetLight() &&
                          !lNode->GetOpticalReference() && !lNode->GetLodGroup() && !lNode->GetCachedEffect() &&
                          !lNode->GetGeometry() && !lNode->GetMesh() && !lNode->GetNurb() && !lNode->GetPatch() &&
                          !lNode->GetNurbsCurve() && !lNode->GetTrimNurbsSurface() && !lNode->GetNurbsSurface() &&
                          !lNode->GetSubdiv() && !lNode->GetLine();
    EXPECT_TRUE(lAllNull);
}

TEST_F(PqxNode, AttributesKeepTheirDefaultIndex)
{
    KPqxNode *lNode = Node("node");
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "camera");
    ASSERT_TRUE(lNode->AddNodeAttribute(lLight));
    // The first attribute makes itself the default. The second one, added below, leaves the
    // default where it is, so the type name stays "Light".
    EXPECT_EQ(lNode->GetDefaultNodeAttributeIndex(), 0);
    ASSERT_TRUE(lNode->AddNodeAttribute(lCamera));
    EXPECT_EQ(lNode->GetDefaultNodeAttributeIndex(), 0);
    // An attribute already held and a null pointer are both refused with false, and nothing is
    // added.
    EXPECT_FALSE(lNode->AddNodeAttribute(lCamera));
    EXPECT_FALSE(lNode->AddNodeAttribute(nullptr));
    EXPECT_STREQ(lNode->GetTypeName(), "Light");
    EXPECT_EQ(lNode->GetNodeAttributeIndex(lCamera), 1);
    EXPECT_EQ(lCamera->Color, lCamera->FindProperty("Color"));
    EXPECT_EQ(lCamera->Color.Get()[1], 0.8);
    EXPECT_FALSE(lCamera->Color.GetFlag(KPqxProperty::eAnimatable));

    // With two attributes only 0 and 1 are accepted. The refused call records an error and leaves
    // the stored index at 0.
    EXPECT_FALSE(lNode->SetDefaultNodeAttributeIndex(5));
    EXPECT_EQ(lNode->GetLastErrorID(), 0);
    EXPECT_STREQ(lNode->GetLastErrorString(), "Index out of range");
    EXPECT_EQ(lNode->GetDefaultNodeAttributeIndex(), 0);

    KPqxNull *lForeign = KPqxNull::Create(mManager, "foreign");
    // The casts give both entries one type, which the loop needs to deduce the type of the list.
    for (const KPqxNodeAttribute *lAttribute : {static_cast<const KPqxNodeAttribute *>(nullptr),
                                                static_cast<const KPqxNodeAttribute *>(lForeign)}) {
        // Cleared in each round, so that the error read below comes from this call and not from an
        // earlier one.
        lNode->GetError().ClearLastError();
        EXPECT_EQ(lNode->GetNodeAttributeIndex(lAttribute), -1);
        EXPECT_EQ(lNode->GetLastErrorID(), 1);
        EXPECT_STREQ(lNode->GetLastErrorString(), "Attribute not connected");
    }
    EXPECT_EQ(lNode->RemoveNodeAttribute(lForeign), nullptr);

    // Setting an attribute held already at index 1 only moves the default there.
    EXPECT_EQ(lNode->SetNodeAttribute(lCamera), nullptr);
    // No attribute is added or destroyed by this call: the camera was already at index 1, and the
    // count stays at 2.
    EXPECT_EQ(lNode->GetDefaultNodeAttributeIndex(), 1);
    EXPECT_EQ(lNode->GetNodeAttributeCount(), 2);
    EXPECT_EQ(lNode->GetCamera(), lCamera);

    // Removing index 0 while the default is 1 moves it to 0, to the same attribute.
    ASSERT_TRUE(lNode->SetDefaultNodeAttributeIndex(0));
    lNode->GetError().ClearLastError();
    // The light at index 0 is also the default here. Stepping the default down would give -1,
    // which is refused with error ID 0. The stored 0 then means the camera, which has moved from
    // index 1 to index 0.
    EXPECT_EQ(lNode->RemoveNodeAttributeByIndex(0), lLight);
    EXPECT_EQ(lNode->GetDefaultNodeAttributeIndex(), 0);
    EXPECT_EQ(lNode->GetLastErrorID(), 0) << "index -1 is refused and the stored index stays";
    EXPECT_EQ(lNode->GetNodeAttribute(), lCamera);
    EXPECT_EQ(lNode->RemoveNodeAttributeByIndex(3), nullptr);
    EXPECT_TRUE(IsListed(lLight)) << "a removed attribute is the caller's";
}

TEST_F(PqxNode, TheDefaultAttributeFollowsChangesAfterTheChildrenWereListed)
{
    // After each change the children are listed, as a walk does, and the default attribute is
    // compared with the one the connections give.
    KPqxNode *lNode = Node("node");
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "camera");
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    KPqxNode *lChild = nullptr;
    // The expected attribute is null wherever the node holds none, whatever other sources, such as
    // children or materials, are connected.
    struct Step
    {
        const char *mWhat;
        std::function<void()> mChange;
        const KPqxNodeAttribute *mExpected;
    };
    // Later rows depend on earlier ones: lChild is set in the second and destroyed in the last. In
    // the fourth the camera is at index 0 and the light at 1, so moving the default to 1 selects
    // the light.
    const Step lSteps[] = {
        {"no sources", [] {}, nullptr},
        {"a child only", [&] { lChild = lNode->AddNewChild("child"); }, nullptr},
        {"a camera beside the child", [&] { lNode->AddNodeAttribute(lCamera); }, lCamera},
        {"a light, the default moved to it", [&] { lNode->AddNodeAttribute(lLight); lNode->SetDefaultNodeAttributeIndex(1); },
         lLight},
        {"the attributes removed", [&] { lNode->RemoveNodeAttribute(lLight); lNode->RemoveNodeAttribute(lCamera); },
         nullptr},
        {"a material, which is no attribute", [&] { lNode->AddMaterial(KPqxSurfacePhong::Create(mManager, "m")); },
         nullptr},
        {"the child gone and a camera back", [&] { lChild->Destroy(); lNode->AddNodeAttribute(lCamera); }, lCamera},
    };
    for (const Step &lStep : lSteps) {
        lStep.mChange();
        // Builds the list of children first, so that the attribute is asked for while such a list
        // is present.
        lNode->ListedChildren(true);
        const int lCount = lNode->RootProperty.GetSrcObjectCount<KPqxNodeAttribute>();
        const int lDefault = lNode->GetDefaultNodeAttributeIndex();
        // Finds the default from the connections alone. The range check matters because an index
        // can be left without an attribute: once both are removed the count is 0, and any index
        // has to give null.
        const KPqxNodeAttribute *lThroughConnections =
            lDefault >= 0 && lDefault < lCount ? lNode->RootProperty.GetSrcObject<KPqxNodeAttribute>(lDefault) : nullptr;
        // Checks the table's expectation against the connections, and the next check does the same
        // for the accessor. Which of the two fails tells whether the row or the accessor is off.
        EXPECT_EQ(lThroughConnections, lStep.mExpected) << lStep.mWhat;
        EXPECT_EQ(lNode->GetNodeAttribute(), lStep.mExpected) << lStep.mWhat;
        // Read again with the list still current.
        EXPECT_EQ(lNode->GetNodeAttribute(), lStep.mExpected) << lStep.mWhat;
    }
}

TEST_F(PqxNode, ChildrenListedTogetherAreThoseTheConnectionsGive)
{
    // Seeded random hierarchies listed many nodes at a time: a parent with more sources than
    // one step takes, attributes and materials among the children, one child connected twice,
    // nodes named twice and null entries; then subtrees move and part of them is listed again.
    std::mt19937 lRandom(2781);
    std::vector<KPqxNode *> lNodes{Node("n0")};
    for (int i = 1; i < 400; ++i) {
        char lName[16];
        std::snprintf(lName, sizeof lName, "n%d", i);
        lNodes.push_back(Node(lName));
        // The first 149 additions go below node 0, which gives it the long list of sources. From
        // 150 on the parent is any earlier node, since the remainder lies between 0 and i - 1, so
        // no loop can arise and the parent exists.
        lNodes[i < 150 ? 0 : lRandom() % size_t(i)]->AddChild(lNodes.back());
        // Holds for 17 of the nodes, from 23 to 391. Their cameras go to random earlier nodes and
        // mix with the children there, and a later one may join a camera already present.
        if (i % 23 == 0)
            lNodes[lRandom() % size_t(i)]->AddNodeAttribute(KPqxCamera::Create(mManager, "camera"));
        if (i % 31 == 0)
            lNodes[lRandom() % size_t(i)]->AddMaterial(KPqxSurfacePhong::Create(mManager, "material"));
    }
    // A second connection of the same pair. The listing has to give whatever the connections give,
    // entry for entry, however they count the repeated child.
    lNodes[0]->RootProperty.ConnectSrcObject(lNodes[1]);
    const auto lCompare = [&](const char *pWhen) {
        for (const KPqxNode *lNode : lNodes) {
            // With false nothing is built: the list is returned if it is current, otherwise null.
            // A list found here must therefore come from the listing that ran before.
            const KPqxArray<KPqxNode *> *lListed = lNode->ListedChildren(false);
            ASSERT_NE(lListed, nullptr) << pWhen << " " << lNode->GetName();
            // The count is compared first and fatally, so the loop below never indexes past the
            // end of the list.
            const int lCount = lNode->RootProperty.GetSrcObjectCount<KPqxNode>();
            ASSERT_EQ(lListed->GetCount(), lCount) << pWhen << " " << lNode->GetName();
            for (int i = 0; i < lCount; ++i)
                EXPECT_EQ((*lListed)[i], lNode->RootProperty.GetSrcObject<KPqxNode>(i)) << pWhen << " " << i;
            const int lAttributes = lNode->RootProperty.GetSrcObjectCount<KPqxNodeAttribute>();
            const int lDefault = lNode->GetDefaultNodeAttributeIndex();
            // The default attribute has to survive the joint listing too, and is checked against
            // the same range rule on the connections.
            EXPECT_EQ(lNode->GetNodeAttribute(), lDefault >= 0 && lDefault < lAttributes
                                                     ? lNode->RootProperty.GetSrcObject<KPqxNodeAttribute>(lDefault)
                                                     : nullptr)
                << pWhen << " " << lNode->GetName();
        }
    };
    // A copy with pointers to const, as ListChildrenOf receives them; lNodes itself stays
    // modifiable for the moves below.
    std::vector<const KPqxNode *> lAll(lNodes.begin(), lNodes.end());
    // With one null and node 5 entered twice, the 400 nodes become 402 entries. The shuffle then
    // scatters parents and children, so the listing cannot count on meeting a parent first.
    lAll.insert(lAll.begin() + 40, nullptr);
    lAll.insert(lAll.begin() + 7, lNodes[5]);
    std::shuffle(lAll.begin(), lAll.end(), lRandom);
    KPqxNode::ListChildrenOf(lAll.data(), int(lAll.size()));
    lCompare("first listing");
    // Forty random moves. The child is drawn from index 1 upwards, so node 0 is never moved
    // itself. Some moves would close a loop and are refused, which is why the result of AddChild
    // is not checked.
    for (int i = 0; i < 40; ++i)
        lNodes[lRandom() % lNodes.size()]->AddChild(lNodes[1 + lRandom() % (lNodes.size() - 1)]);
    // Node 0 has lost children to the moves, so its earlier list is no longer current and must not
    // be returned.
    EXPECT_EQ(lNodes[0]->ListedChildren(false), nullptr);
    // Takes 201 of the shuffled entries. These are listed together, the remaining nodes one at a
    // time below, and both ways have to leave lists the comparison accepts.
    const std::vector<const KPqxNode *> lHalf(lAll.begin(), lAll.begin() + long(lAll.size() / 2));
    KPqxNode::ListChildrenOf(lHalf.data(), int(lHalf.size()));
    // With true a missing list is built. Without this loop the comparison would meet nodes that
    // have none and stop there.
    for (const KPqxNode *lNode : lNodes)
        lNode->ListedChildren(true);
    lCompare("after the moves");
}

TEST_F(PqxNode, SettingAnAttributeReturnsThePreviousDefaultAndDestroysTheRest)
{
    KPqxNode *lNode = Node("node");
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "camera");
    KPqxCamera *lShared = KPqxCamera::Create(mManager, "shared");
    KPqxNode *lOther = Node("other");
    lNode->AddNodeAttribute(lLight);
    lNode->AddNodeAttribute(lCamera);
    lNode->AddNodeAttribute(lShared);
    // The camera lShared now belongs to two nodes, which decides its fate when lNode lets go of
    // its attributes.
    lOther->SetNodeAttribute(lShared);

    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    // Three attributes are replaced by one, each with a different end. The default light is handed
    // back alive and detached, lCamera is destroyed because no other node holds it, and lShared
    // stays because lOther does.
    EXPECT_EQ(lNode->SetNodeAttribute(lMesh), lLight);
    EXPECT_TRUE(IsListed(lLight));
    EXPECT_EQ(lLight->GetNodeCount(), 0);
    EXPECT_FALSE(IsListed(lCamera));
    ASSERT_TRUE(IsListed(lShared)) << "another node still holds it";
    EXPECT_EQ(lOther->GetCamera(), lShared);
    EXPECT_EQ(lNode->GetNodeAttributeCount(), 1);
    // The new mesh is the only attribute left, so the default has to be index 0 whatever it was
    // before.
    EXPECT_EQ(lNode->GetDefaultNodeAttributeIndex(), 0);
    EXPECT_EQ(lNode->GetMesh(), lMesh);
    EXPECT_EQ(lNode->GetGeometry(), lMesh);
    EXPECT_STREQ(lNode->GetTypeName(), "Mesh");

    lNode->GetError().ClearLastError();
    // Setting null empties the node and returns the last default. The error ID left behind is 0,
    // the one an index out of range gives.
    EXPECT_EQ(lNode->SetNodeAttribute(nullptr), lMesh);
    EXPECT_EQ(lNode->GetNodeAttributeCount(), 0);
    EXPECT_EQ(lNode->GetNodeAttribute(), nullptr);
    EXPECT_EQ(lNode->GetLastErrorID(), 0);
}

TEST_F(PqxNode, TypedAccessorsCheckCodeAndClass)
{
    // One attribute with the accessor meant for it, the type name its node should report, and how
    // far the accessor looks.
    struct Case
    {
        KPqxNodeAttribute *mAttribute;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        KPqxNodeAttribute *(*mAccessor)(const KPqxNode *);
        const char *mTypeName;
        // True if the accessor also finds its attribute at an index other than the default one.
        bool mScanning;
    };
    // The type is set before the marker goes into the table, because the type name of its node
    // depends on it, as in "IKEffector".
    auto lMarker = [&](KPqxMarker::EMarkerType pType) {
        KPqxMarker *m = KPqxMarker::Create(mManager, "marker");
        m->SetType(pType);
        return m;
    };
    KPqxSkeleton *lLimb = KPqxSkeleton::Create(mManager, "limb");
    lLimb->SetSkeletonType(KPqxSkeleton::eLimbNode);
// The accessors return different pointer types, so no single member pointer type fits them. Each
// lambda converts the result to the common base class.
#define ACCESSOR(Name) [](const KPqxNode *n) -> KPqxNodeAttribute * { return n->Name(); }
    // The rows from mesh to line are the searching kind. The boundary has no accessor of its own
    // in this table and is reached through GetGeometry, which looks at the default only.
    const Case lCases[] = {
        {KPqxNull::Create(mManager, "a"), ACCESSOR(GetNull), "Null", false},
        {lMarker(KPqxMarker::IKEffector), ACCESSOR(GetMarker), "IKEffector", false},
        {lLimb, ACCESSOR(GetSkeleton), "LimbNode", false},
        {KPqxCamera::Create(mManager, "a"), ACCESSOR(GetCamera), "Camera", false},
        {KPqxCameraStereo::Create(mManager, "a"), ACCESSOR(GetCameraStereo), "CameraStereo", false},
        {KPqxCameraSwitcher::Create(mManager, "a"), ACCESSOR(GetCameraSwitcher), "CameraSwitcher", false},
        {KPqxLight::Create(mManager, "a"), ACCESSOR(GetLight), "Light", false},
        {KPqxOpticalReference::Create(mManager, "a"), ACCESSOR(GetOpticalReference), "Optical", false},
        {KPqxLodGroup::Create(mManager, "a"), ACCESSOR(GetLodGroup), "LodGroup", false},
        {KPqxCachedEffect::Create(mManager, "a"), ACCESSOR(GetCachedEffect), "CachedEffect", false},
        {KPqxMesh::Create(mManager, "a"), ACCESSOR(GetMesh), "Mesh", true},
        {KPqxNurb::Create(mManager, "a"), ACCESSOR(GetNurb), "Nurb", true},
        {KPqxPatch::Create(mManager, "a"), ACCESSOR(GetPatch), "Patch", true},
        {KPqxNurbsCurve::Create(mManager, "a"), ACCESSOR(GetNurbsCurve), "NurbsCurve", true},
        {KPqxTrimNurbsSurface::Create(mManager, "a"), ACCESSOR(GetTrimNurbsSurface), "TrimNurbsSurface", true},
        {KPqxNurbsSurface::Create(mManager, "a"), ACCESSOR(GetNurbsSurface), "NurbsSurface", true},
        {KPqxSubdiv::Create(mManager, "a"), ACCESSOR(GetSubdiv), "Subdiv", true},
        {KPqxLine::Create(mManager, "a"), ACCESSOR(GetLine), "Line", true},
        {KPqxBoundary::Create(mManager, "a"), ACCESSOR(GetGeometry), "Boundary", false},
    };
    for (const Case &c : lCases) {
        KPqxNode *lNode = Node("holder");
        ASSERT_TRUE(lNode->AddNodeAttribute(c.mAttribute)) << c.mTypeName;
        EXPECT_EQ(c.mAccessor(lNode), c.mAttribute) << c.mTypeName;
        EXPECT_STREQ(lNode->GetTypeName(), c.mTypeName);
        // The attribute's code decides whether GetGeometry answers, so the expectation comes from
        // the code and needs no further column.
        const bool lGeometry = KPqxNodeAttribute::IsGeometryType(c.mAttribute->GetAttributeType());
        EXPECT_EQ(lNode->GetGeometry() != nullptr, lGeometry) << c.mTypeName;
        // A node whose default is of another kind answers null for the default kinds.
        KPqxNode *lElsewhere = Node("elsewhere");
        lElsewhere->AddNodeAttribute(KPqxNull::Create(mManager, "first"));
        // The null added before it holds index 0 and is the default, so the attribute under test
        // sits at index 1. Accessors that look at the default alone must then answer null.
        lElsewhere->AddNodeAttribute(c.mAttribute);
        // The null row is left out because the default of lElsewhere is itself a null, so GetNull
        // would rightly find one.
        if (c.mAttribute->GetAttributeType() != KPqxNodeAttribute::eNull) {
            EXPECT_EQ(c.mAccessor(lElsewhere) != nullptr, c.mScanning)
                << c.mTypeName << ": only scanning accessors look past the default";
        }
    }
#undef ACCESSOR

    KPqxNode *lShaped = Node("shaped");
    lShaped->AddNodeAttribute(KPqxShape::Create(mManager, "shape"));
    // A shape is not counted among the geometries here, although it has a type name of its own.
    EXPECT_EQ(lShaped->GetGeometry(), nullptr);
    EXPECT_STREQ(lShaped->GetTypeName(), "Shape");

    KPqxNode *lScanned = Node("scanned");
    lScanned->AddNodeAttribute(KPqxCamera::Create(mManager, "camera"));
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    // The camera stays the default at index 0; the mesh at index 1 is found by searching.
    lScanned->AddNodeAttribute(lMesh);
    EXPECT_EQ(lScanned->GetMesh(), lMesh);

    KPqxNode *lFake = Node("fake");
    // CreateObject goes by the registered id and returns a more general pointer. The cast
    // downwards is valid because MeshCoded derives from KPqxGeometry, a kind of node attribute.
    lFake->AddNodeAttribute(static_cast<KPqxNodeAttribute *>(mManager->CreateObject(MeshCoded::ClassId, "coded")));
    lFake->AddNodeAttribute(KPqxMesh::Create(mManager, "real"));
    // The real mesh at index 1 is not reached: a default with the code of a mesh settles the
    // answer, and its class then turns that answer into null.
    EXPECT_EQ(lFake->GetMesh(), nullptr) << "the default has the code but not the class";
}

TEST_F(PqxNode, SettingAnAttributeChoosesTheTakeAndLayerModes)
{
    struct Case
    {
        const char *mWhat;
        KPqxNodeAttribute *mAttribute;
        int mMultiTake;
        bool mMultiLayer;
    };
    auto lMarker = [&](KPqxMarker::EMarkerType pType) {
        KPqxMarker *m = KPqxMarker::Create(mManager, "marker");
        m->SetType(pType);
        return m;
    };
    // The expected take mode is 0 for lights, cameras and optical markers and 1 for the others.
    // Layer mode is switched on for the two effector types alone, so the marker's own type matters
    // and not just its class.
    const Case lCases[] = {
        {"light", KPqxLight::Create(mManager, "l"), 0, false},
        {"camera", KPqxCamera::Create(mManager, "c"), 0, false},
        {"optical marker", lMarker(KPqxMarker::OpticalMarker), 0, false},
        {"mesh", KPqxMesh::Create(mManager, "m"), 1, false},
        {"null", KPqxNull::Create(mManager, "n"), 1, false},
        {"plain marker", lMarker(KPqxMarker::Marker), 1, false},
        {"FK effector", lMarker(KPqxMarker::FKEffector), 1, true},
        {"IK effector", lMarker(KPqxMarker::IKEffector), 1, true},
    };
    for (const Case &c : lCases) {
        KPqxNode *lNode = Node("node");
        // No row expects 7, so a 0 or 1 read afterwards must have been written by
        // SetNodeAttribute.
        lNode->SetMultiTake(7);
        lNode->SetNodeAttribute(c.mAttribute);
        EXPECT_EQ(lNode->GetMultiTake(), c.mMultiTake) << c.mWhat;
        EXPECT_EQ(lNode->GetMultiLayer(), c.mMultiLayer) << c.mWhat;
    }
}

TEST_F(PqxNode, MaterialsAndTargets)
{
    KPqxNode *lNode = Node("node");
    // "Red" and "red" differ only in case, so a lookup that ignored case would answer 0 for "red"
    // instead of 1.
    KPqxSurfaceMaterial *lMaterials[] = {KPqxSurfaceMaterial::Create(mManager, "Red"),
                                         KPqxSurfaceMaterial::Create(mManager, "red"),
                                         KPqxSurfaceMaterial::Create(mManager, "Blue")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lNode->AddMaterial(lMaterials[i]), i);
    // A material already connected gives -1 and not its existing index 1.
    EXPECT_EQ(lNode->AddMaterial(lMaterials[1]), -1);
    EXPECT_EQ(lNode->GetMaterialIndex("red"), 1);
    EXPECT_EQ(lNode->GetMaterialIndex("Blue"), 2);
    EXPECT_EQ(lNode->GetMaterialIndex("blue"), -1);
    EXPECT_EQ(lNode->GetMaterialIndex(nullptr), -1);
    // Removal only disconnects the materials; they are still listed as living objects afterwards.
    EXPECT_TRUE(lNode->RemoveAllMaterials());
    EXPECT_EQ(lNode->GetMaterialCount(), 0);
    EXPECT_TRUE(IsListed(lMaterials[0]));

    KPqxNode *lFirst = Node("first");
    KPqxNode *lSecond = Node("second");
    EXPECT_TRUE(lNode->SetTarget(lFirst));
    // A second target replaces the first. The property must be left with one source, since an old
    // one still connected could be the one GetTarget finds.
    EXPECT_TRUE(lNode->SetTarget(lSecond));
    EXPECT_EQ(lNode->GetTarget(), lSecond);
    EXPECT_EQ(lNode->LookAtProperty.GetSrcObjectCount(), 1);
    lNode->SetTarget(nullptr);
    EXPECT_EQ(lNode->GetTarget(), nullptr);
    EXPECT_TRUE(lNode->SetTargetUp(lFirst));
    EXPECT_EQ(lNode->GetTargetUp(), lFirst);
    EXPECT_EQ(lNode->GetParent(), nullptr) << "targets are no children";

    KPqxVector4 lRotation(1, 2, 3, 4);
    lNode->SetPostTargetRotation(lRotation);
    // Changing the caller's vector after the call shows that the setter took a copy: the node
    // still answers 1.
    lRotation[0] = 9;
    EXPECT_EQ(lNode->GetPostTargetRotation()[0], 1.0);
    lNode->SetUpTargetRotation(KPqxVector4(5, 6, 7, 8));
    EXPECT_EQ(lNode->GetUpTargetRotation()[2], 7.0);
}

TEST_F(PqxNode, PropertyShortcuts)
{
    KPqxNode *lNode = Node("node");
    EXPECT_TRUE(lNode->GetVisibility());
    // The visibility flag is stored as a number, and false writes 0.0.
    lNode->SetVisibility(false);
    EXPECT_EQ(lNode->GetVisibilityValue(), 0.0);
    EXPECT_FALSE(lNode->GetVisibility());
    // Only 0.0 means hidden. A half-visible 0.5 reads as true, and so does NaN, which compares
    // unequal to zero.
    for (double lValue : {0.5, std::numeric_limits<double>::quiet_NaN()}) {
        lNode->SetVisibilityValue(lValue);
        EXPECT_TRUE(lNode->GetVisibility()) << lValue;
    }
    EXPECT_EQ(lNode->SetTransformationInheritType(2), 2);
    // Starts at a value no inherit type has here, so a getter that failed to write its argument
    // would be noticed.
    int lInherit = -1;
    lNode->GetTransformationInheritType(lInherit);
    EXPECT_EQ(lInherit, 2);
    EXPECT_EQ(lNode->GetTransformInheritType(), 2);
    lNode->SetRotationActiveProperty(true);
    EXPECT_TRUE(lNode->GetRotationActive());

    using Setter = void (KPqxNode::*)(const KPqxVector4 &);
    using Getter = KPqxVector4 (KPqxNode::*)() const;
    // Pairs a setter and getter that work on whole vectors with the X and Z number properties
    // behind them.
    struct Group
    {
        Setter mSet;
        Getter mGet;
        KPqxNode::NumberProperty KPqxNode::*mX;
        KPqxNode::NumberProperty KPqxNode::*mZ;
    };
    const Group lGroups[] = {
        {&KPqxNode::SetRotationStiffness, &KPqxNode::GetRotationStiffness, &KPqxNode::RotationStiffnessX,
         &KPqxNode::RotationStiffnessZ},
        {&KPqxNode::SetMinDampRange, &KPqxNode::GetMinDampRange, &KPqxNode::MinDampRangeX, &KPqxNode::MinDampRangeZ},
        {&KPqxNode::SetMaxDampRange, &KPqxNode::GetMaxDampRange, &KPqxNode::MaxDampRangeX, &KPqxNode::MaxDampRangeZ},
        {&KPqxNode::SetMinDampStrength, &KPqxNode::GetMinDampStrength, &KPqxNode::MinDampStrengthX,
         &KPqxNode::MinDampStrengthZ},
        {&KPqxNode::SetMaxDampStrength, &KPqxNode::GetMaxDampStrength, &KPqxNode::MaxDampStrengthX,
         &KPqxNode::MaxDampStrengthZ},
        {&KPqxNode::SetPreferedAngle, &KPqxNode::GetPreferedAngle, &KPqxNode::PreferedAngleX,
         &KPqxNode::PreferedAngleZ},
    };
    // The fourth component has no property to go to: 9.0 is passed in and 0.0 comes back.
    for (const Group &g : lGroups) {
        (lNode->*g.mSet)(KPqxVector4(1.5, 2.5, 3.5, 9.0));
        const KPqxVector4 lRead = (lNode->*g.mGet)();
        EXPECT_EQ(lRead[0], 1.5);
        EXPECT_EQ(lRead[1], 2.5);
        EXPECT_EQ(lRead[2], 3.5);
        EXPECT_EQ(lRead[3], 0.0);
        // Reads the single properties directly. A setter and getter that swapped axes in the same
        // way would still agree with each other, but not with these values.
        EXPECT_EQ((lNode->*g.mX).Get(), 1.5);
        EXPECT_EQ((lNode->*g.mZ).Get(), 3.5);
    }

    lNode->AddName("kid");
    // A null name is ignored, so the count stays at 1 and index 1 is already out of range.
    lNode->AddName(nullptr);
    ASSERT_EQ(lNode->GetAddedNameCount(), 1);
    EXPECT_STREQ(lNode->GetAddedName(0), "kid");
    EXPECT_EQ(lNode->GetAddedName(1), nullptr);
}

TEST_F(PqxNode, PivotStatesReachEveryDescendant)
{
    KPqxNode *lRoot = Node("root");
    KPqxNode *lGrandchild = lRoot->AddNewChild("child")->AddNewChild("grandchild");
    EXPECT_EQ(lGrandchild->GetPivotState(ePqxDestinationPivot), ePqxPivotReference);
    // Reaches the grandchild two levels down, for the destination pivots alone.
    lRoot->SetPivotStateRecursive(ePqxDestinationPivot, ePqxPivotActive);
    EXPECT_EQ(lGrandchild->GetPivotState(ePqxDestinationPivot), ePqxPivotActive);
    EXPECT_EQ(lGrandchild->GetPivotState(ePqxSourcePivot), ePqxPivotReference) << "the other set is left";
    // Only the active state is passed on. The grandchild was made active above, so a spread of the
    // reference state would be visible here.
    lRoot->SetPivotStateRecursive(ePqxDestinationPivot, ePqxPivotReference);
    EXPECT_EQ(lGrandchild->GetPivotState(ePqxDestinationPivot), ePqxPivotActive) << "the reference state is not spread";
}

TEST_F(PqxNode, ChangeCountOfModeOneSumsTheAncestors)
{
    KPqxNode *lRoot = Node("root");
    KPqxNode *lGrandchild = lRoot->AddNewChild("child")->AddNewChild("grandchild");
    // Mode 1 adds the counts of the ancestors to the node's own, mode 0 gives the own count alone.
    // A change of the root therefore raises the first and leaves the second.
    const uint32_t lBefore = lGrandchild->GetChangeCount(1);
    const uint32_t lOwn = lGrandchild->GetChangeCount(0);
    lRoot->IncrementChangeCount(0);
    EXPECT_GT(lGrandchild->GetChangeCount(1), lBefore);
    EXPECT_EQ(lGrandchild->GetChangeCount(0), lOwn);
}

TEST_F(PqxNode, EvaluatesTheGlobalTransformThroughTheScene)
{
    KPqxNode *lLoose = Node("loose");
    // Set to show that it has no effect: outside a scene the result is the identity, and 4, 5, 6
    // do not appear in it.
    lLoose->LclTranslation.Set(pqxDouble3{{4, 5, 6}});
    const KPqxAffineMatrix lLooseGlobal = lLoose->EvaluateGlobalTransform(KTime(std::numeric_limits<int64_t>::max()));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(lLooseGlobal.Get(r, c), r == c ? 1.0 : 0.0);

    KPqxNode *lParent = KPqxNode::Create(mScene, "parent");
    mScene->GetRootNode()->AddChild(lParent);
    lParent->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    KPqxNode *lChild = KPqxNode::Create(mScene, "child");
    lParent->AddChild(lChild);
    // The SDK takes degrees, while the expected matrix below is built with pi / 2 in radians.
    lChild->LclRotation.Set(pqxDouble3{{0, 0, 90}});
    lChild->LclTranslation.Set(pqxDouble3{{0.5, 0, 0}});

    // Column-vector form: global = parent * child; the SDK stores its transpose.
    const Eigen::Affine3d lExpected = Eigen::Translation3d(1, 2, 3) *
                                      (Eigen::Translation3d(0.5, 0, 0) *
                                       Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitZ()));
    const KPqxAffineMatrix lGlobal = lChild->EvaluateGlobalTransform();
    for (int r = 0; r < 3; ++r) {
        // Row and column are swapped on the expected side because of the transposed storage. The
        // global translation is (1.5, 2, 3), read from row 3.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lGlobal.Get(r, c), lExpected.linear()(c, r), 1e-12) << r << c;
        EXPECT_NEAR(lGlobal.Get(3, r), lExpected.translation()[r], 1e-12) << r;
    }
}

TEST_F(PqxNode, EvaluationEntriesOutsideAndInsideAScene)
{
    KPqxNode *lLoose = Node("loose");
    lLoose->LclScaling.Set(pqxDouble3{{2, 2, 2}});
    const KTime lAnyTime(std::numeric_limits<int64_t>::max());
    // The addresses can be taken because these calls return references. All three vectors are zero
    // outside a scene, the scaling too, although the transform is the identity with 1 on its
    // diagonal.
    for (const KPqxVector4 *v : {&lLoose->EvaluateLocalTranslation(lAnyTime), &lLoose->EvaluateLocalRotation(lAnyTime),
                                 &lLoose->EvaluateLocalScaling(lAnyTime)})
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ((*v)[k], 0.0);
    EXPECT_EQ(lLoose->EvaluateLocalTransform(lAnyTime).Get(0, 0), 1.0);

    KPqxNode *lParent = KPqxNode::Create(mScene, "parent");
    mScene->GetRootNode()->AddChild(lParent);
    KPqxNode *lChild = lParent->AddNewChild("child");
    lChild->LclScaling.Set(pqxDouble3{{3, 3, 3}});
    EXPECT_EQ(lChild->EvaluateLocalScaling()[1], 3.0);
    EXPECT_EQ(lChild->EvaluateLocalTransform().Get(1, 1), 3.0);
    // Asked before the parent moves, so that a result exists which the move has to make out of
    // date.
    EXPECT_EQ(lChild->EvaluateGlobalTransform().Get(3, 0), 0.0);
    // A change of the parent shows in the child's cached result.
    lParent->LclTranslation.Set(pqxDouble3{{5, 0, 0}});
    EXPECT_EQ(lChild->EvaluateGlobalTransform().Get(3, 0), 5.0);
    // The last argument forces a new evaluation, which must agree with the kept result.
    EXPECT_EQ(lChild->EvaluateGlobalTransform(KTime(), KPqxNode::eSourcePivot, false, true).Get(3, 0), 5.0);
}

TEST_F(PqxNode, CachedGlobalResultsFollowEveryChangeAboveTheNode)
{
    // Translations along X only: a global X is the sum over the node and its current ancestors.
    auto lMake = [this](KPqxNode *pParent, const char *pName, double pX) {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        pParent->AddChild(lNode);
        lNode->LclTranslation.Set(pqxDouble3{{pX, 0, 0}});
        return lNode;
    };
    // The X values are chosen so that each sum shows which ancestors took part.
    KPqxNode *lTop = lMake(mScene->GetRootNode(), "top", 100);
    KPqxNode *lParent = lMake(lTop, "parent", 10);
    KPqxNode *lChild = lMake(lParent, "child", 1);
    KPqxNode *lOther = lMake(mScene->GetRootNode(), "other", 1000);
    KPqxNode *lSibling = lMake(lTop, "sibling", 5);
    struct Step
    {
        const char *mWhat;
        std::function<void()> mChange;
        double mChildX;
    };
    // The sums follow the current chain: 100 + 10 + 1 = 111, then 200 + 10 + 1 = 211, then 1000 +
    // 10 + 1 = 1011 below the other node. Without its destroyed parent the child has 1, and below
    // the sibling 200 + 5 + 1 = 206.
    const Step lSteps[] = {
        {"first evaluation", [] {}, 111},
        {"nothing changed", [] {}, 111},
        {"the grandparent moved", [&] { lTop->LclTranslation.Set(pqxDouble3{{200, 0, 0}}); }, 211},
        {"the parent moved to another node", [&] { lOther->AddChild(lParent); }, 1011},
        {"the new grandparent moved", [&] { lOther->LclTranslation.Set(pqxDouble3{{2000, 0, 0}}); }, 2011},
        {"the parent was taken out of the hierarchy", [&] { lOther->RemoveChild(lParent); }, 11},
        {"the parent was put back", [&] { lTop->AddChild(lParent); }, 211},
        {"the parent was destroyed", [&] { lParent->Destroy(); }, 1},
        {"the child was given a new parent", [&] { lSibling->AddChild(lChild); }, 206},
    };
    for (const Step &lStep : lSteps) {
        lStep.mChange();
        // An evaluation of the ancestors first, then of the child, and the child alone.
        lSibling->EvaluateGlobalTransform();
        EXPECT_EQ(lChild->EvaluateGlobalTransform().Get(3, 0), lStep.mChildX) << lStep.mWhat;
        // Asked twice on purpose: the second answer comes with nothing changed since the first and
        // must not differ.
        EXPECT_EQ(lChild->EvaluateGlobalTransform().Get(3, 0), lStep.mChildX) << lStep.mWhat;
    }
    // Another time is evaluated on its own and the first one answers as before.
    EXPECT_EQ(lChild->EvaluateGlobalTransform(KTime(46186158000)).Get(3, 0), 206);
    // Both nodes hold results from before this move, and both must follow it: 300 + 5 + 1 for the
    // child and 300 + 5 for the sibling.
    lTop->LclTranslation.Set(pqxDouble3{{300, 0, 0}});
    EXPECT_EQ(lChild->EvaluateGlobalTransform().Get(3, 0), 306);
    EXPECT_EQ(lSibling->EvaluateGlobalTransform().Get(3, 0), 305);
}

TEST_F(PqxNode, EachEvaluatorKeepsItsOwnResultsOfANode)
{
    // Two evaluators each keep the node's results: a write is seen by both, a reset or an
    // invalidation concerns one evaluator only.
    KPqxNode *lParent = KPqxNode::Create(mScene, "parent");
    KPqxNode *lNode = KPqxNode::Create(mScene, "node");
    mScene->GetRootNode()->AddChild(lParent);
    lParent->AddChild(lNode);
    lParent->LclTranslation.Set(pqxDouble3{{10, 0, 0}});
    lNode->LclTranslation.Set(pqxDouble3{{1, 0, 0}});
    // The first evaluator belongs to the scene; the second is created on the manager and is asked
    // about the same node directly.
    KPqxAnimEvaluator *lFirst = mScene->GetEvaluator();
    KPqxAnimEvaluator *lSecond = KPqxAnimEvalClassic::Create(mManager, "second");
    // Asks the given evaluator itself instead of going through the node, which would use the
    // evaluator of its scene.
    auto lX = [&](KPqxAnimEvaluator *pEvaluator, KTime pTime = KTime()) {
        return pEvaluator->GetNodeGlobalTransform(lNode, pTime).Get(3, 0);
    };
    EXPECT_EQ(lX(lFirst), 11);
    EXPECT_EQ(lX(lSecond), 11);
    lNode->LclTranslation.Set(pqxDouble3{{2, 0, 0}});
    // The order of asking is reversed here. The second evaluator refreshing its result must not
    // make the first one believe that its own is current.
    EXPECT_EQ(lX(lSecond), 12);
    EXPECT_EQ(lX(lFirst), 12);
    lParent->LclTranslation.Set(pqxDouble3{{20, 0, 0}});
    EXPECT_EQ(lX(lFirst), 22);
    // The node has no animation, so another time gives the same 22. Asking for it must not disturb
    // what the first evaluator keeps.
    EXPECT_EQ(lX(lSecond, KTime(46186158000)), 22);
    EXPECT_EQ(lX(lFirst), 22);
    // A write through the handle tells nobody: the kept result answers until it is forced or
    // the evaluator resets its caches.
    const pqxDouble3 lMoved{{3, 0, 0}};
    // The false as last argument leaves out the notification. The value is now 3, yet the
    // evaluator still answers 20 + 2.
    ASSERT_TRUE(lNode->LclTranslation.GetHandle().Set(&lMoved, ePqxDouble3, false));
    EXPECT_EQ(lX(lFirst), 22);
    // Drops the kept results, so the next question reads the new value: 20 + 3 = 23.
    lFirst->ResetCache();
    EXPECT_EQ(lX(lFirst), 23);
    const pqxDouble3 lMovedAgain{{4, 0, 0}};
    ASSERT_TRUE(lNode->LclTranslation.GetHandle().Set(&lMovedAgain, ePqxDouble3, false));
    // The value is 4 by now, but only the second evaluator is told. The first keeps 23 until its
    // own call below and then gives 24.
    lSecond->InvalidateNode(lNode);
    EXPECT_EQ(lX(lFirst), 23) << "another evaluator's invalidation leaves the result alone";
    lFirst->InvalidateNode(lNode);
    EXPECT_EQ(lX(lFirst), 24);
    // The node must not hold on to anything of the destroyed evaluator; the scene's own evaluator
    // goes on answering for it.
    lSecond->Destroy();
    EXPECT_EQ(lNode->EvaluateLocalTranslation()[0], 4);
}

TEST_F(PqxNode, ParentAndSceneFollowTheConnectionsBetweenQueries)
{
    // Each step asks again after a change of the node's own links: the answers kept between
    // queries must be the connections' current ones.
    KPqxNode *lNode = KPqxNode::Create(mScene, "node");
    KPqxNode *lParent = KPqxNode::Create(mScene, "parent");
    lNode->LclTranslation.Set(pqxDouble3{{1, 0, 0}});
    lParent->LclTranslation.Set(pqxDouble3{{10, 0, 0}});
    // Asked while there is no parent, so that the absence itself is an answer that may be kept and
    // must be given up later.
    EXPECT_EQ(lNode->GetParent(), nullptr);
    EXPECT_EQ(lNode->EvaluateGlobalTransform().Get(3, 0), 1);
    lParent->AddChild(lNode);
    EXPECT_EQ(lNode->GetParent(), lParent);
    EXPECT_EQ(lNode->EvaluateGlobalTransform().Get(3, 0), 11);
    // Out of every scene no evaluator answers: the identity.
    lNode->SetDocument(nullptr);
    EXPECT_EQ(lNode->GetScene(), nullptr);
    EXPECT_EQ(lNode->EvaluateGlobalTransform().Get(3, 0), 0);
    // Leaving the document does not touch the hierarchy: the parent link is still there.
    EXPECT_EQ(lNode->GetParent(), lParent);
    KPqxScene *lOther = KPqxScene::Create(mManager, "other");
    // Any scene will do. The parent was never put into this one, yet its 10 is counted again.
    lNode->SetDocument(lOther);
    EXPECT_EQ(lNode->GetScene(), lOther);
    EXPECT_EQ(lNode->EvaluateGlobalTransform().Get(3, 0), 11);
    lParent->RemoveChild(lNode);
    EXPECT_EQ(lNode->GetParent(), nullptr);
    EXPECT_EQ(lNode->EvaluateGlobalTransform().Get(3, 0), 1);
    // The node outlives the scene it was moved to and is then in none, so it evaluates to the
    // identity once more.
    lOther->Destroy();
    EXPECT_EQ(lNode->EvaluateGlobalTransform().Get(3, 0), 0);
}

TEST_F(PqxNode, LocalTransformReadsTheValuesHoweverTheyWereWritten)
{
    // Forced evaluations between writes of every kind: the records a node's page look-ups
    // found earlier must never answer for a value that now lives elsewhere.
    KPqxNode *lNode = KPqxNode::Create(mScene, "node");
    KPqxNode *lOther = KPqxNode::Create(mScene, "other");
    // Taken once and used for all later writes, so it must keep working while the value changes
    // between inherited and local.
    const KPqxPropertyHandle &lScaling = lNode->LclScaling.GetHandle();
    // Writes without a notification, as the false says. It suits the forced evaluations below,
    // which do not rely on being told.
    auto lWrite = [&](double pX) {
        const pqxDouble3 v{{pX, 1, 1}};
        ASSERT_TRUE(lScaling.Set(&v, ePqxDouble3, false));
    };
    struct Step
    {
        const char *mWhat;
        std::function<void()> mChange;
        double mScaleX;
        int mInheritType;
    };
    // The X scaling goes 1, 2, 3, back to the class default 1, and then 4. The 5 set on the other
    // node must not show in this one, although both start from the same default.
    const Step lSteps[] = {
        {"the class default", [] {}, 1, 0},
        {"set on the node", [&] { lNode->LclScaling.Set(pqxDouble3{{2, 1, 1}}); }, 2, 0},
        {"written through the handle", [&] { lWrite(3); }, 3, 0},
        {"made inherited again", [&] { lScaling.SetValueInherited(1); }, 1, 0},
        {"another node set its own", [&] { lOther->LclScaling.Set(pqxDouble3{{5, 1, 1}}); }, 1, 0},
        {"made local, then written", [&] { lScaling.SetValueInherited(0), lWrite(4); }, 4, 0},
        {"the inherit type set", [&] { lNode->InheritType.Set(2); }, 4, 2},
    };
    for (const Step &lStep : lSteps) {
        lStep.mChange();
        // Two rounds per step: the second one runs after the look-ups of both nodes in the first.
        for (int i = 0; i < 2; ++i) {
            const KPqxAffineMatrix &lLocal =
                lNode->EvaluateLocalTransform(KTime(), KPqxNode::eSourcePivot, false, true);
            EXPECT_EQ(lLocal.Get(0, 0), lStep.mScaleX) << lStep.mWhat;
            EXPECT_EQ(lNode->GetTransformInheritType(), lStep.mInheritType) << lStep.mWhat;
            // Compared with the other node's own property, which is 1 at first and 5 from its step
            // on. This shows that the nodes do not answer for each other.
            EXPECT_EQ(lOther->EvaluateLocalTransform(KTime(), KPqxNode::eSourcePivot, false, true).Get(0, 0),
                      lOther->LclScaling.Get()[0])
                << lStep.mWhat;
        }
    }
}

TEST_F(PqxNode, LayerAnimationIntervalCoversTheNodeItsAttributeAndItsChildren)
{
    ASSERT_TRUE(mScene->CreateAnimStack("take"));
    // The stack just created and its first layer are fetched by position; the assertion below
    // stops the test if either is missing.
    KPqxAnimStack *lStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
    KPqxAnimLayer *lBase = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
    KPqxAnimLayer *lOther = KPqxAnimLayer::Create(mScene, "other");
    ASSERT_TRUE(lBase && lOther && lStack->AddMember(lOther));
    // A curve spans an interval from its second key on.
    auto lKey = [](KPqxAnimCurveNode *pCurveNode, int64_t pFirst, int64_t pLast) {
        // A fatal check in a lambda leaves the lambda only, so the test itself goes on without the
        // keys.
        ASSERT_NE(pCurveNode, nullptr);
        KPqxAnimCurve *lCurve = pCurveNode->CreateCurve(0);
        ASSERT_NE(lCurve, nullptr);
        for (const int64_t lTime : {pFirst, pLast})
            lCurve->AddKey(KTime(lTime), KPqxAnimCurveKey(KTime(lTime), 1.0f));
    };

    KPqxNode *lNode = KPqxNode::Create(mScene, "node");
    KPqxNode *lChild = lNode->AddNewChild("child");
    KPqxNull *lNull = KPqxNull::Create(mScene, "null");
    lNode->SetNodeAttribute(lNull);
    // Gives the attribute a property of its own to animate, so that the interval has to look at
    // attributes as well as nodes.
    KPqxProperty lWeight = KPqxProperty::CreateOnObject(lNull, DTNumber, "Weight");
    lWeight.ModifyFlag(KPqxProperty::eAnimatable, true);

    // Starts inverted, with the start at the largest time and the stop at the smallest, so that
    // the first interval found replaces both ends.
    KTimeSpan lSpan{KTime(std::numeric_limits<int64_t>::max()), KTime(-std::numeric_limits<int64_t>::max())};
    EXPECT_FALSE(lNode->GetLayerAnimationInterval(lSpan, lBase));
    // On the base layer the node covers 0 to 10, its child 30 to 40 and the attribute -20 to 5,
    // together -20 to 40. The keys at 800 and 900 lie on the other layer and must not count.
    lKey(lBase->CreateCurveNode(lNode->LclTranslation), 0, 10);
    lKey(lBase->CreateCurveNode(lChild->LclRotation), 30, 40);
    lKey(lBase->CreateCurveNode(lWeight), -20, 5);
    lKey(lOther->CreateCurveNode(lChild->LclScaling), 800, 900);
    EXPECT_TRUE(lNode->GetLayerAnimationInterval(lSpan, lBase));
    EXPECT_EQ(lSpan.mStart.Get(), -20);
    EXPECT_EQ(lSpan.mStop.Get(), 40);
    // The span still holds -20 to 40 from the call before, so only the stop is checked, and it has
    // to rise to 900.
    EXPECT_TRUE(lChild->GetLayerAnimationInterval(lSpan, lOther));
    EXPECT_EQ(lSpan.mStop.Get(), 900);
    EXPECT_FALSE(lNode->GetLayerAnimationInterval(lSpan, nullptr));
}

TEST_F(PqxNode, DestructionTakesWhatOnlyTheNodeHolds)
{
    KPqxNode *lParent = Node("parent");
    KPqxNode *lChild = lParent->AddNewChild("child");
    // Without recursion the child survives and merely loses its parent.
    lParent->Destroy(false);
    EXPECT_TRUE(IsListed(lChild));
    EXPECT_EQ(lChild->GetParent(), nullptr);

    KPqxNode *lOwner = Node("owner");
    KPqxNode *lKid = lOwner->AddNewChild("kid");
    KPqxNode *lPartner = Node("partner");
    KPqxMesh *lShared = KPqxMesh::Create(mManager, "shared");
    KPqxLight *lOwn = KPqxLight::Create(mManager, "own");
    KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(mManager, "material");
    lOwner->AddNodeAttribute(lShared);
    lOwner->AddNodeAttribute(lOwn);
    // The mesh now has a second holder, which is what saves it when lOwner is destroyed.
    lPartner->AddNodeAttribute(lShared);
    lOwner->AddMaterial(lMaterial);
    // With true the children go too, and so does the light that no other node holds. The material
    // stays although lOwner was its only user, so materials are not treated like attributes.
    lOwner->Destroy(true);
    EXPECT_FALSE(IsListed(lKid));
    EXPECT_FALSE(IsListed(lOwn));
    EXPECT_TRUE(IsListed(lShared));
    EXPECT_EQ(lPartner->GetMesh(), lShared);
    EXPECT_TRUE(IsListed(lMaterial));
}

} // namespace pqx_node_test
