// Selection sets and selection nodes.
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_selection_set_test {

class PqxSelectionSet : public ManagedObjects
{
protected:
    PqxSelectionSet()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mSet(KPqxSelectionSet::Create(mScene, "set"))
        , mMesh(KPqxMesh::Create(mScene, "mesh"))
    {
    }
    static std::vector<int> Items(const KPqxArray<int> &pList)
    {
        return std::vector<int>(pList.GetArray(), pList.GetArray() + pList.GetCount());
    }
    static void Fill(KPqxArray<int> &pList, std::initializer_list<int> pItems)
    {
        pList.Clear();
        for (int lItem : pItems)
            pList.Add(lItem);
    }

    KPqxScene *mScene;
    KPqxSelectionSet *mSet;
    KPqxMesh *mMesh;
};

TEST_F(PqxSelectionSet, RegistrationAndAnnotation)
{
    ASSERT_NE(mSet, nullptr);
    EXPECT_EQ(KPqxSelectionSet::ClassId.GetName(), "KPqxSelectionSet");
    EXPECT_EQ(KPqxSelectionSet::ClassId.GetPqxFileTypeName(true), "Collection");
    EXPECT_EQ(KPqxSelectionNode::ClassId.GetPqxFileTypeName(true), "SelectionNode");
    EXPECT_EQ(mSet->SelectionSetAnnotation.Get(), KString(""));
    EXPECT_TRUE(mSet->FindProperty("SelectionSetAnnotation").IsValid());
    EXPECT_EQ(KPqxSelectionSet::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
}

TEST_F(PqxSelectionSet, MembersSplitIntoNodesAndDirectObjects)
{
    KPqxSelectionNode *lNode = KPqxSelectionNode::Create(mScene, "node");
    KPqxNode *lMeshNode = KPqxNode::Create(mScene, "mesh node");
    mSet->AddMember(lNode);
    mSet->AddMember(lMeshNode);
    KPqxArray<KPqxSelectionNode *> lNodes;
    KPqxArray<KPqxObject *> lDirect;
    lDirect.Add(mMesh);
    mSet->GetSelectionNodesAndDirectObjects(lNodes, lDirect);
    ASSERT_EQ(lNodes.GetCount(), 1);
    EXPECT_EQ(lNodes[0], lNode);
    // Appended after what the list held.
    ASSERT_EQ(lDirect.GetCount(), 2);
    EXPECT_EQ(lDirect[1], lMeshNode);
}

TEST_F(PqxSelectionSet, ANodeSelectsOneObject)
{
    KPqxSelectionNode *lNode = KPqxSelectionNode::Create(mScene, "node");
    EXPECT_FALSE(lNode->IsValid());
    KPqxNode *lOther = KPqxNode::Create(mScene, "other");
    ASSERT_TRUE(lNode->SetSelectionObject(lOther));
    ASSERT_TRUE(lNode->SetSelectionObject(mMesh));
    EXPECT_EQ(lNode->RootProperty.GetSrcObjectCount(), 1);
    EXPECT_EQ(lNode->GetSelectionObject(), mMesh);
    EXPECT_TRUE(lNode->IsValid());
    EXPECT_EQ(lNode->GetComponentIndices(KPqxSelectionNode::eEdge), &lNode->mEdgeIndexArray);
    EXPECT_EQ(lNode->GetComponentIndices(3), nullptr);
}

TEST_F(PqxSelectionSet, ComponentSelectionsComeFromTheNodeNamingTheObject)
{
    KPqxArray<int> lOut;
    Fill(lOut, {9});
    mSet->GetFaceSelection(mMesh, lOut);
    EXPECT_EQ(Items(lOut), std::vector<int>{9});

    KPqxSelectionNode *lNode = KPqxSelectionNode::Create(mScene, "node");
    lNode->SetSelectionObject(mMesh);
    Fill(lNode->mVertexIndexArray, {1, 2});
    Fill(lNode->mEdgeIndexArray, {3});
    Fill(lNode->mPolygonIndexArray, {4, 5, 6});
    mSet->GetFaceSelection(mMesh, lOut);
    EXPECT_EQ(Items(lOut), (std::vector<int>{4, 5, 6}));
    mSet->GetVertexSelection(lNode, lOut);
    EXPECT_EQ(Items(lOut), (std::vector<int>{1, 2}));
    mSet->GetEdgeSelection(mMesh, lOut);
    EXPECT_EQ(Items(lOut), std::vector<int>{3});
    mSet->GetEdgeSelection(nullptr, lOut);
    EXPECT_EQ(Items(lOut), std::vector<int>{3});
}

TEST_F(PqxSelectionSet, DisconnectingTheObjectTakesTheNodeOutOfItsSet)
{
    KPqxSelectionNode *lNode = KPqxSelectionNode::Create(mScene, "node");
    lNode->SetSelectionObject(mMesh);
    mSet->AddMember(lNode);
    // Another kind of disconnection: the node leaves another destination.
    KPqxSelectionSet *lSecond = KPqxSelectionSet::Create(mScene, "second");
    lSecond->AddMember(lNode);
    lSecond->RemoveMember(lNode);
    EXPECT_TRUE(mSet->IsMember(lNode));

    lNode->RootProperty.DisconnectSrcObject(mMesh);
    EXPECT_FALSE(mSet->IsMember(lNode));
    EXPECT_FALSE(lNode->IsValid());
    // The node itself stays alive.
    EXPECT_EQ(lNode->GetName(), std::string("node"));
}

} // namespace pqx_selection_set_test
