// The depth-ordered object lists of the version-7 writer: insertion by reference depth and the
// collection of a document's objects and its sub-documents' objects.
#include "WriterFixture.h"

#include "scene/KPqxNode.h"
#include "support/pqx/PqxTestScenes.h"
#include "core/properties/KPqxProperty.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxGlobalSettings.h"
#include "writers/KPqxDocumentClasses.h"
#include "writers/KPqxObjectDepthList.h"
#include "writers/KPqxWriterPqx7.h"
#include "writers/KPqxWriterPqx7State.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::object_depth_list {

namespace {

// Tests how the writer's object lists are filled and ordered. A list takes objects with a
// reference depth and chains its entries through mNext, which this helper flattens into names so a
// test can compare whole sequences. The later tests let a writer fill such lists from a scene,
// first by walking the documents and then from a summary of member classes. That summary is
// gathered by the instance test, answers between Begin and End, and must give way as soon as the
// document's member count changes.
std::vector<std::string> DepthListNames(const KPqxObjectDepthList &pList)
{
    std::vector<std::string> lNames;
    for (const KPqxObjectDepthList::Entry *lEntry = pList.GetFirst(); lEntry; lEntry = lEntry->mNext)
        lNames.push_back(lEntry->mObject->GetName());
    return lNames;
}

} // namespace

class PqxWriter7DepthList : public WriterFixture
{
};

TEST_F(PqxWriter7DepthList, EntriesComeInDepthOrderAndKeepTheirInsertionOrder)
{
    struct Row
    {
        const char *mCase;
        std::vector<std::pair<const char *, int>> mInserted;
        std::vector<std::string> mExpected;
    };
    // In the last row D1 goes in first, E0 lands before it, F1 follows D1 at the same depth, and
    // G0 goes behind E0 but ahead of D1, giving E0, G0, D1, F1. An insertion that put equal depths
    // in front of each other would give G0, E0, F1, D1.
    const Row cRows[] = {
        {"no references", {{"A", 0}, {"B", 0}, {"C", 0}}, {"A", "B", "C"}},
        {"an instance before its template", {{"I", 1}, {"T", 0}}, {"T", "I"}},
        {"a chain deepest first", {{"C3", 3}, {"C2", 2}, {"C1", 1}, {"C0", 0}}, {"C0", "C1", "C2", "C3"}},
        {"equal depths after deeper ones", {{"D1", 1}, {"E0", 0}, {"F1", 1}, {"G0", 0}}, {"E0", "G0", "D1", "F1"}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        std::vector<KPqxObject *> lObjects;
        KPqxObjectDepthList lList;
        for (const auto &lInserted : lRow.mInserted) {
            lObjects.push_back(KPqxObject::Create(mManager, lInserted.first));
            lList.Insert(lObjects.back(), lInserted.second);
        }
        EXPECT_EQ(DepthListNames(lList), lRow.mExpected);
        EXPECT_EQ(lList.GetCount(), int(lRow.mExpected.size()));
        // The entries point at the objects, so the list is emptied before the objects are
        // destroyed.
        lList.Clear();
        EXPECT_EQ(lList.GetFirst(), nullptr);
        for (KPqxObject *lObject : lObjects)
            lObject->Destroy();
    }
}

TEST_F(PqxWriter7DepthList, DepthsFollowTheInstancingChain)
{
    TestThing *lTemplate = MakeThing("T");
    auto *lInstance = static_cast<TestThing *>(lTemplate->Clone(1));
    auto *lSecond = static_cast<TestThing *>(lInstance->Clone(1));
    // Starts as true so that the first call has to reset it; a Depth that only ever set the flag
    // would fail the check below.
    bool lCycle = true;
    EXPECT_EQ(KPqxObjectDepthList::Depth(*lTemplate, 10, lCycle), 0);
    EXPECT_FALSE(lCycle);
    // The depth counts the steps to the object that references nothing: lSecond to lInstance to
    // lTemplate makes 2.
    EXPECT_EQ(KPqxObjectDepthList::Depth(*lSecond, 10, lCycle), 2);
    EXPECT_FALSE(lCycle);
    // Two steps exceed a limit of 1, so the chain is treated as a cycle: the flag is raised and
    // the depth falls back to 0 instead of a partial count.
    EXPECT_EQ(KPqxObjectDepthList::Depth(*lSecond, 1, lCycle), 0) << "a chain longer than the limit";
    EXPECT_TRUE(lCycle);
    lSecond->Destroy();
    lInstance->Destroy();
    lTemplate->Destroy();
}

TEST_F(PqxWriter7DepthList, CollectionWalksTheDocumentThenItsSubDocuments)
{
    KPqxScene *lScene = NewScene();
    PqxSceneAddNode(*lScene, nullptr, "a");
    KPqxScene *lSub = KPqxScene::Create(lScene, "sub");
    PqxSceneAddNode(*lSub, nullptr, "inner");
    // Added after the sub-scene on purpose: b must still be listed before anything the sub-scene
    // holds.
    PqxSceneAddNode(*lScene, nullptr, "b");
    // A name of its own tells the sub-scene's root node apart from the one of the outer scene.
    lSub->GetRootNode()->SetName("subRoot");
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);

    KPqxObjectDepthList lNodes;
    // The last argument is the object to leave out. Only the outer root node is named, so the
    // sub-scene's root is still collected, which makes four entries and not three.
    lWriter->Collect(lScene, KPqxNode::ClassId, lNodes, lScene->GetRootNode());
    const std::vector<std::string> lNames = DepthListNames(lNodes);
    ASSERT_EQ(lNames.size(), 4u) << "a, b, the sub-scene's root node and inner";
    EXPECT_EQ(lNames[0], "a");
    EXPECT_EQ(lNames[1], "b");
    // With a and b in front, inner at the end and four entries in all, the third place is the only
    // one left for subRoot.
    EXPECT_NE(std::find(lNames.begin(), lNames.end(), "subRoot"), lNames.end());
    EXPECT_EQ(lNames.back(), "inner") << "the sub-document's objects after its parent's";

    // Generic objects: only types of the table marked generic; nothing without entries.
    KPqxObject *lPlain = KPqxObject::Create(lScene, "plain");
    // The type table has no entries yet, so even the plain object just created is not collected.
    KPqxObjectDepthList lNone;
    lWriter->CollectGeneric(lScene, lNone);
    EXPECT_EQ(lNone.GetCount(), 0);
    KPqxObjectTypeTable &lTable = lWriter->GetState().mObjectTypeTable;
    lTable.AddObject(*lPlain);
    lTable.Add("Model", KPqxNode::ClassId, false);
    // The scene's nodes now have a type in the table but one that is not generic, so a list
    // holding just "plain" shows that the mark decides and not mere presence in the table.
    lTable.Find("Model")->mGeneric = false;
    KPqxObjectDepthList lGeneric;
    lWriter->CollectGeneric(lScene, lGeneric);
    EXPECT_EQ(DepthListNames(lGeneric), std::vector<std::string>{"plain"});
    lPlain->SetObjectFlags(1, true);
    // A fresh list is needed for each collection here, since lGeneric already holds the object
    // from the call before.
    KPqxObjectDepthList lSkipped;
    lWriter->CollectGeneric(lScene, lSkipped);
    EXPECT_EQ(lSkipped.GetCount(), 0) << "a skipped object is not listed";
    lScene->Destroy();
}

TEST_F(PqxWriter7DepthList, MemberClassesAnswerForTheWriteAndFollowNewMembers)
{
    KPqxScene *lScene = NewScene();
    PqxSceneAddNode(*lScene, nullptr, "a");
    KPqxDocumentClasses lClasses;
    // Outside a write every question goes to the document.
    EXPECT_TRUE(lClasses.Holds(*lScene, KPqxSurfaceMaterial::ClassId));
    lClasses.Begin();
    // Holds covers base classes too: no member has to be of exactly this class, it is enough that
    // one derives from it.
    EXPECT_TRUE(lClasses.Holds(*lScene, KPqxObject::ClassId)) << "a base class of the members";
    EXPECT_EQ(lClasses.CountOf(*lScene, KPqxNode::ClassId),
              lScene->RootProperty.GetSrcObjectCountOfClass(KPqxNode::ClassId));
    // The same question was answered with true before Begin. True therefore means that the
    // document may hold such a member and has to be asked, while false rules the class out.
    EXPECT_FALSE(lClasses.Holds(*lScene, KPqxSurfaceMaterial::ClassId));
    EXPECT_EQ(lClasses.CountOf(*lScene, KPqxSurfacePhong::ClassId), 0);
    // A member of a new class changes the member count: the summary is gathered again.
    KPqxSurfacePhong::Create(lScene, "paint");
    EXPECT_TRUE(lClasses.Holds(*lScene, KPqxSurfaceMaterial::ClassId)) << "a derived class's member";
    EXPECT_EQ(lClasses.CountOf(*lScene, KPqxSurfacePhong::ClassId), 1);
    lClasses.End();
    // After End the summary no longer rules anything out, so a class that this test adds no member
    // of gets true again.
    EXPECT_TRUE(lClasses.Holds(*lScene, KPqxCamera::ClassId));
    lScene->Destroy();
}

TEST_F(PqxWriter7DepthList, AKeptSummaryAnswersBeforeTheWriteWhileTheMembersStay)
{
    KPqxScene *lScene = NewScene();
    PqxSceneAddNode(*lScene, nullptr, "a");
    KPqxDocument *lOther = KPqxDocument::Create(mManager, "other");
    KPqxDocumentClasses lClasses;
    // This call does more than check for instances: it leaves the summary of the scene's members
    // in lClasses, which the Kept questions below rely on. Begin is never called in this test.
    ASSERT_FALSE(KPqxWriterPqx7::HasInstances(*lScene, lClasses));
    EXPECT_FALSE(lClasses.KeptHolds(*lScene, KPqxSurfaceMaterial::ClassId));
    EXPECT_TRUE(lClasses.KeptHolds(*lScene, KPqxNode::ClassId));
    EXPECT_TRUE(lClasses.KeptHolds(*lScene, KPqxObject::ClassId)) << "a base class of the members";
    EXPECT_TRUE(lClasses.KeptHolds(*lOther, KPqxSurfaceMaterial::ClassId)) << "no summary kept";
    // The first member of a class is the one the document's own look-up gives.
    struct Row
    {
        // A reference to the static class id, so the rows must not outlive it; mExpected may be
        // null for a class without members.
        const KPqxClassId &mClass;
        KPqxObject *mExpected;
    };
    const Row cRows[] = {
        {KPqxGlobalSettings::ClassId, lScene->GetGlobalSettings()},
        {KPqxNode::ClassId, lScene->RootProperty.GetSrcObject<KPqxNode>()},
        {KPqxSurfaceMaterial::ClassId, nullptr},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mClass.GetName().BufferConst());
        // Starts at an unrelated object so that the material row proves something: the call must
        // return true and also overwrite the pointer with null, as "known to have none" differs
        // from "cannot tell".
        KPqxObject *lFound = lOther;
        EXPECT_TRUE(lClasses.KeptFirstOf(*lScene, lRow.mClass, lFound));
        EXPECT_EQ(lFound, lRow.mExpected);
    }
    // Without this a scene lacking global settings would let the first row pass by comparing null
    // with null.
    ASSERT_NE(cRows[0].mExpected, nullptr);
    KPqxObject *lFound = nullptr;
    // No summary was gathered for lOther, so the call returns false, and the caller has to look
    // the member up itself.
    EXPECT_FALSE(lClasses.KeptFirstOf(*lOther, KPqxNode::ClassId, lFound));
    // A new member changes the member count: the summary no longer answers.
    KPqxSurfacePhong::Create(lScene, "paint");
    // The outdated summary falls back to the cautious true, the opposite of the answer given
    // before the material was added.
    EXPECT_TRUE(lClasses.KeptHolds(*lScene, KPqxSurfaceMaterial::ClassId));
    EXPECT_FALSE(lClasses.KeptFirstOf(*lScene, KPqxSurfaceMaterial::ClassId, lFound));
    EXPECT_EQ(lFound, nullptr);
    lOther->Destroy();
    lScene->Destroy();
}

// A document of more members than one thread takes: the instance test meets an instance in any
// of its chunks, and the members' facts it keeps give the class collection the members the
// document's own look-up gives, in its order.
TEST_F(PqxWriter7DepthList, ManyMembersTestedInChunksGiveWhatOneWalkGives)
{
    constexpr int cNodes = 70000;
    KPqxScene *lScene = NewScene();
    for (int i = 0; i < cNodes; ++i) {
        KPqxNode *lNode = KPqxNode::Create(lScene, ("n" + std::to_string(i)).c_str());
        lScene->GetRootNode()->AddChild(lNode);
        // Materials come at i = 7, 1007, up to 69007, 70 in all, so they are spread through the
        // whole member list and a chunk merged out of order would show.
        if (i % 1000 == 7)
            KPqxSurfacePhong::Create(lScene, ("m" + std::to_string(i)).c_str());
    }
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    KPqxWriterPqx7State &lState = lWriter->GetState();
    // The summary goes into the writer's own state this time, because Collect below works from
    // that state.
    ASSERT_FALSE(KPqxWriterPqx7::HasInstances(*lScene, lState.mDocumentClasses));
    // Set by hand, as the test calls Collect directly and does not run a whole write.
    lState.mHasInstances = false;
    lState.mDocumentClasses.Begin();
    const KPqxArray<KPqxObject *> *lMembers = lState.mDocumentClasses.Members(*lScene);
    const std::vector<KPqxMemberFacts> *lFacts = lState.mDocumentClasses.MemberFacts(*lScene);
    ASSERT_NE(lMembers, nullptr);
    ASSERT_NE(lFacts, nullptr);
    ASSERT_EQ(lMembers->GetCount(), lScene->GetSrcObjectCount());
    ASSERT_EQ(lFacts->size(), size_t(lMembers->GetCount()));
    // Members and facts are parallel arrays: entry i of both must describe the document's source
    // object i. Assertions stop at the first mismatch instead of reporting up to 70000 of them.
    for (int i = 0; i < lMembers->GetCount(); ++i) {
        const KPqxObject *lMember = (*lMembers)[i];
        ASSERT_EQ(lMember, lScene->GetSrcObject(i)) << i;
        ASSERT_TRUE((*lFacts)[size_t(i)].mClass == lMember->GetClassId()) << i;
        ASSERT_TRUE((*lFacts)[size_t(i)].mRuntimeClass == lMember->GetRuntimeClassId()) << i;
    }
    for (const KPqxClassId *lClass : {&KPqxNode::ClassId, &KPqxSurfaceMaterial::ClassId}) {
        SCOPED_TRACE(lClass->GetName().BufferConst());
        KPqxObjectDepthList lList;
        lWriter->Collect(lScene, *lClass, lList, lScene->GetRootNode());
        // The expected list is built from the document's own look-up, minus the root node that
        // Collect is told to leave out. Nothing is instanced here, so depths are equal and the
        // list must keep document order.
        std::vector<KPqxObject *> lExpected;
        for (int i = 0; i < lScene->RootProperty.GetSrcObjectCountOfClass(*lClass); ++i)
            if (KPqxObject *lObject = lScene->RootProperty.GetSrcObjectOfClass(*lClass, i);
                lObject != lScene->GetRootNode())
                lExpected.push_back(lObject);
        std::vector<KPqxObject *> lListed;
        for (const KPqxObjectDepthList::Entry *lEntry = lList.GetFirst(); lEntry; lEntry = lEntry->mNext)
            lListed.push_back(lEntry->mObject);
        EXPECT_EQ(lListed, lExpected);
    }
    lState.mDocumentClasses.End();
    // An instance among the last members, or a sub-document holding one there.
    KPqxNode *lTemplate = lScene->GetRootNode()->GetChild(3);
    auto *lInstance = static_cast<KPqxObject *>(lTemplate->Clone(1));
    ASSERT_NE(lInstance, nullptr);
    // Attached after the other members, so the instance sits at the end of the list, where the
    // last chunk has to find it.
    lInstance->SetDocument(lScene);
    KPqxDocumentClasses lClasses;
    EXPECT_TRUE(KPqxWriterPqx7::HasInstances(*lScene, lClasses));
    KPqxDocument *lSub = KPqxDocument::Create(lScene, "sub");
    // The instance moves out of the scene's own members; only a test that descends into
    // sub-documents still finds it.
    lInstance->SetDocument(lSub);
    EXPECT_TRUE(KPqxWriterPqx7::HasInstances(*lScene, lClasses)) << "in a sub-document";
    lInstance->Destroy();
    // The sub-document is still there but now empty, so its mere presence must not count as an
    // instance.
    EXPECT_FALSE(KPqxWriterPqx7::HasInstances(*lScene, lClasses));
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::object_depth_list
