// Documents: the connection guard, nesting without cycles, path names, off-loading, animation
// stacks with their take information, copies, the reference queries and the videos of files.
#include "core/documents/KPqxDocument.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "geometry/KPqxFileTexture.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxVideo.h"
#include "system/KPqxCriteria.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_document_test {

using Document = pqxsdk_2012_0::KPqxDocument;

/// Takes every object's content but the refused ones'.
class RecordingPeripheral : public KPqxPeripheral
{
public:
    bool UnloadContentOf(KPqxObject *pObject) override
    {
        // The object is recorded before its refusal is looked up, so a refused object still shows
        // up in mUnloaded and a test can tell that it was asked.
        mUnloaded.push_back(pObject);
        return !mRefused.count(pObject);
    }
    // Loading consults the same refusals but records nothing, so mUnloaded holds unload requests
    // only.
    bool LoadContentOf(KPqxObject *pObject) override { return !mRefused.count(pObject); }

    // Objects matched by address and not owned. One listed here is refused in both directions, one
    // that is absent is accepted.
    std::set<KPqxObject *> mRefused;
    std::vector<KPqxObject *> mUnloaded;
};

// The fixture bears the name of the SDK class so that the test names start with it. Inside this
// namespace it hides the SDK's own KPqxDocument, which is why the tests reach the real class
// through the alias Document.
class KPqxDocument : public ManagedObjects
{
protected:
    // Reduces an array of objects to their names in array order, so that one comparison checks
    // content, order and length. Each entry is dereferenced, so the array must not hold null.
    template <typename T>
    static std::vector<std::string> Names(const KPqxArray<T *> &pArray)
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < pArray.GetCount(); ++i)
            lNames.emplace_back(pArray[i]->GetName());
        return lNames;
    }
    // Builds a record with just its name and description set. The name has to equal that of an
    // animation stack in the document, or SetTakeInfo refuses the record.
    static KPqxTakeInfo Take(const char *pName, const char *pDescription)
    {
        KPqxTakeInfo lInfo;
        lInfo.name = pName;
        lInfo.description = pDescription;
        return lInfo;
    }
};

TEST_F(KPqxDocument, ConnectsAMemberOnce)
{
    Document *lDocument = Document::Create(mManager, "doc");
    ASSERT_NE(lDocument, nullptr);
    EXPECT_NE(lDocument->GetDocumentInfo(), nullptr) << "made by the construction step";
    EXPECT_FALSE(lDocument->GetDocumentInfo()->IsConnectedDstObject(lDocument)) << "not a member";
    // A new document answers -1 for "no error". 0 cannot stand for success, because the failures
    // of CreateAnimStack further down report exactly that ID.
    EXPECT_EQ(lDocument->GetLastErrorID(), -1);
    EXPECT_TRUE(lDocument->SourceObject.IsValid());
    EXPECT_EQ(lDocument->ActiveAnimStackName.Get(), KString());

    TestThing *lThing = MakeThing("thing", lDocument);
    EXPECT_EQ(lThing->GetDocument(), lDocument);
    // The thing is in the document already, so the raw connection and AddMember must both refuse
    // it. The count of 1 shows that no second link was made, and also that the document
    // information is not counted.
    EXPECT_FALSE(lDocument->RootProperty.ConnectSrcObject(lThing));
    EXPECT_FALSE(lDocument->AddMember(lThing));
    EXPECT_EQ(lDocument->GetMemberCount(), 1);

    // Membership alone does not make an object a source object. That link runs through the
    // SourceObject property and is made separately, so one object can have both.
    EXPECT_FALSE(lDocument->IsSourceObject(lThing));
    ASSERT_TRUE(lDocument->SourceObject.ConnectSrcObject(lThing));
    EXPECT_TRUE(lDocument->IsSourceObject(lThing));
    EXPECT_EQ(lDocument->GetSourceObjectCount(KPqxCriteria::NewObjectType(TestThing::ClassId)), 1);
    EXPECT_EQ(lDocument->GetSourceObject(KPqxCriteria::NewObjectType(TestThing::ClassId), 0), lThing);
    // With no source of the class asked for, index 0 gives null and not the first source of
    // another class.
    EXPECT_EQ(lDocument->GetSourceObject(KPqxCriteria::NewObjectType(KPqxNode::ClassId), 0), nullptr);
}

TEST_F(KPqxDocument, NestsWithPathNamesAndRefusesCycles)
{
    Document *a = Document::Create(mManager, "A");
    Document *b = Document::Create(a, "B");
    Document *c = Document::Create(mManager, "C");
    // C starts outside the other two and moves below B, which gives the chain A, B, C that the
    // rest of the test relies on.
    c->SetDocument(b);
    EXPECT_EQ(c->GetDocument(), b);
    EXPECT_EQ(c->GetRootDocument(), a);
    EXPECT_EQ(a->GetPathName(), KString("A"));
    EXPECT_EQ(c->GetPathName(), KString("A::B::C"));

    KPqxArray<Document *> lPath;
    // C is put in beforehand to show what the flag does. With false the entry stays and the path
    // from the root down to B goes in front of it, giving A, B, C. The default call empties the
    // array first and leaves A, B.
    lPath.Add(c);
    b->GetPathToRootDocument(lPath, false);
    EXPECT_EQ(Names(lPath), (std::vector<std::string>{"A", "B", "C"}));
    b->GetPathToRootDocument(lPath);
    EXPECT_EQ(Names(lPath), (std::vector<std::string>{"A", "B"}));

    // Each attempt would close a loop: A into itself, A below its descendant C, and B below its
    // own child C. The last goes through RootProperty, so the guard has to sit on the connection
    // and not only in AddMember.
    EXPECT_FALSE(a->AddMember(a));
    EXPECT_FALSE(c->AddMember(a)) << "into its own sub-document";
    EXPECT_FALSE(c->RootProperty.ConnectSrcObject(b));
    a->SetDocument(c);
    // A refused move shows only in the state read back: A still has no document, and its one
    // member is still B.
    EXPECT_EQ(a->GetDocument(), nullptr);
    a->SetDocument(a);
    EXPECT_EQ(a->GetDocument(), nullptr);
    EXPECT_EQ(a->GetMemberCount(), 1);

    // Moving and leaving.
    c->SetDocument(a);
    // Moving also takes C out of its former document. The path follows the present owner, so
    // A::B::C becomes A::C and B is left empty.
    EXPECT_EQ(c->GetPathName(), KString("A::C"));
    EXPECT_EQ(b->GetMemberCount(), 0);
    // A null document means leaving. C's path shrinks to its own name and A goes from two members
    // back to one.
    c->SetDocument(nullptr);
    EXPECT_EQ(c->GetPathName(), KString("C"));
    EXPECT_EQ(a->GetMemberCount(), 1);
}

TEST_F(KPqxDocument, WalksEndOnACycleMadeBelowTheGuard)
{
    Document *a = Document::Create(mManager, "A");
    Document *b = Document::Create(a, "B");
    // A link made without asking either owner closes the circle A -> B -> A.
    ASSERT_TRUE(b->RootProperty.GetHandle().ConnectSrc(a->RootProperty.GetHandle(), 0));
    // Going up from B the walk meets A and would then meet B again. It has to stop at the first
    // repeat, which gives A::B; without that it would never return.
    EXPECT_EQ(b->GetPathName(), KString("A::B"));
    KPqxArray<Document *> lPath;
    b->GetPathToRootDocument(lPath);
    EXPECT_EQ(Names(lPath), (std::vector<std::string>{"A", "B"}));
    // On a ring either document could pass for the root, so just a non-null answer is required.
    EXPECT_NE(b->GetRootDocument(), nullptr);
    KPqxArray<Document *> lDocuments;
    // Neither document refers to the other's objects, so the expected answers are 0. What matters
    // is that the four queries return at all while the ring is closed.
    EXPECT_EQ(a->GetReferencingDocuments(lDocuments), 0);
    EXPECT_EQ(a->GetReferencedDocuments(lDocuments), 0);
    KPqxArray<KPqxObject *> lObjects;
    EXPECT_EQ(a->GetReferencingObjects(b, lObjects), 0);
    EXPECT_EQ(a->GetReferencedObjects(b, lObjects), 0);
    // The ring is opened with the same two handles that closed it, so the documents are plainly
    // nested again before the fixture ends.
    b->RootProperty.GetHandle().DisconnectSrc(a->RootProperty.GetHandle());
}

TEST_F(KPqxDocument, UnloadsTheContentOfItsMembers)
{
    Document *lDocument = Document::Create(mManager, "doc");
    // The ID 2 is planted so that an untouched error can be told from one that UnloadContent
    // writes.
    lDocument->GetError().SetLastErrorID(2);
    EXPECT_EQ(lDocument->UnloadContent(), 0);
    EXPECT_EQ(lDocument->GetLastErrorID(), 2) << "nothing to do, nothing reported";

    TestThing *a = MakeThing("a", lDocument), *b = MakeThing("b", lDocument), *c = MakeThing("c", lDocument);
    EXPECT_EQ(lDocument->UnloadContent(), 0);
    // Here the call also returns 0, as it did for the empty document. Only the error ID tells "no
    // peripheral" from "no members".
    EXPECT_EQ(lDocument->GetLastErrorID(), 4);
    // The last error string stays empty for this code; its text has to be looked up by number.
    EXPECT_STREQ(lDocument->GetLastErrorString(), "");
    EXPECT_STREQ(lDocument->GetError().GetErrorString(4),
                 "There is no Off-load peripheral associated to the Document.");

    RecordingPeripheral lPeripheral;
    lPeripheral.mRefused.insert(b);
    lDocument->SetPeripheral(&lPeripheral);
    EXPECT_EQ(a->GetPeripheral(), &lPeripheral) << "found through the document";
    // The result counts the objects that were really unloaded: three are asked, b refuses, so it
    // is 2. A partial failure therefore shows in the error ID and not in a special return value.
    EXPECT_EQ(lDocument->UnloadContent(), 2);
    EXPECT_EQ(lDocument->GetLastErrorID(), 5);
    EXPECT_EQ(lPeripheral.mUnloaded, (std::vector<KPqxObject *>{a, b, c})) << "the walk goes on";
    EXPECT_FALSE(a->IsContentLoaded());
    EXPECT_TRUE(b->IsContentLoaded());
    EXPECT_FALSE(c->IsContentLoaded());
    // With the refusals gone nothing can fail any more, so the 2 that follows counts a and c
    // alone, the members whose content was out.
    lPeripheral.mRefused.clear();
    EXPECT_EQ(lDocument->LoadContent(), 2) << "b never left";
    EXPECT_TRUE(a->IsContentLoaded());
}

TEST_F(KPqxDocument, MakesAnimationStacksWithTheirFirstLayer)
{
    Document *lDocument = Document::Create(mManager, "doc");
    ASSERT_TRUE(lDocument->CreateAnimStack("Take 001"));
    auto *lStack = lDocument->RootProperty.GetSrcObject<KPqxAnimStack>();
    ASSERT_NE(lStack, nullptr);
    EXPECT_STREQ(lStack->GetName(), "Take 001");
    // Creating a stack also creates its first layer, which belongs to the stack and to the
    // document at once.
    ASSERT_EQ(lStack->GetMemberCount(), 1);
    EXPECT_STREQ(lStack->GetMember(0)->GetName(), "Layer0");
    EXPECT_TRUE(lDocument->IsMember(lStack->GetMember(0))) << "the layer is a member of the document too";
    // Taken after the first success, so that an unchanged count shows that the duplicate name
    // added neither a stack nor a layer.
    const int lMembers = lDocument->GetMemberCount();

    EXPECT_FALSE(lDocument->CreateAnimStack("Take 001"));
    EXPECT_EQ(lDocument->GetMemberCount(), lMembers);
    // Both failures of CreateAnimStack in this test report ID 0. They differ only in the text,
    // which ends with the name that was asked for.
    EXPECT_EQ(lDocument->GetLastErrorID(), 0);
    EXPECT_STREQ(lDocument->GetLastErrorString(), "An AnimStack with this name already exists: Take 001");

    // A layer that cannot be made.
    mManager->OverrideClass(KPqxAnimLayer::ClassId,
                            [](KPqxSdkManager *, const char *, const KPqxObject *, const char *,
                               const char *) -> KPqxObject * { return nullptr; });
    EXPECT_FALSE(lDocument->CreateAnimStack("Take 002"));
    // The real allocator is put back straight after the call, since the override holds for every
    // layer this manager makes.
    mManager->OverrideClass(KPqxAnimLayer::ClassId, &KPqxAnimLayer::Allocate);
    EXPECT_EQ(lDocument->GetLastErrorID(), 0);
    EXPECT_STREQ(lDocument->GetLastErrorString(), "Unable to create the the animation stack: Take 002");
    EXPECT_TRUE(lDocument->HasAnimStack("Take 002")) << "the stack made before the layer stays";

    KPqxArray<KString *> lNames;
    // The array is not empty at the start, which shows that filling replaces its content: two
    // names come out, not three.
    lNames.Add(KPqxNew<KString>("stale"));
    lDocument->FillAnimStackNameArray(lNames);
    ASSERT_EQ(lNames.GetCount(), 2);
    EXPECT_EQ(*lNames[0], KString("Take 001"));
    EXPECT_EQ(*lNames[1], KString("Take 002"));
    // The strings handed out belong to the caller, who has to delete them along with emptying the
    // array.
    lNames.DeleteAndClear();

    // "Take" is the beginning of both names present, so these lines show that looking up and
    // destroying compare the whole name.
    EXPECT_FALSE(lDocument->HasAnimStack("Take"));
    EXPECT_FALSE(lDocument->DestroyAnimStack("Take"));
    EXPECT_TRUE(lDocument->DestroyAnimStack("Take 001"));
    EXPECT_FALSE(lDocument->HasAnimStack("Take 001"));
    EXPECT_TRUE(lDocument->HasAnimStack("Take 002"));
}

TEST_F(KPqxDocument, KeepsItsOwnTakeInformation)
{
    Document *lDocument = Document::Create(mManager, "doc");
    // No animation stack has this name yet, so the record is refused and nothing is stored.
    EXPECT_FALSE(lDocument->SetTakeInfo(Take("Take 001", "first")));
    EXPECT_EQ(lDocument->GetTakeInfo("Take 001"), nullptr);

    lDocument->CreateAnimStack("Take 001");
    KPqxTakeInfo lInfo = Take("Take 001", "first");
    ASSERT_TRUE(lDocument->SetTakeInfo(lInfo));
    KPqxTakeInfo *lRecord = lDocument->GetTakeInfo("Take 001");
    ASSERT_NE(lRecord, nullptr);
    // The document keeps a copy of the record, so the caller's own may change or end afterwards.
    EXPECT_NE(lRecord, &lInfo);
    EXPECT_EQ(lRecord->description, KString("first"));
    ASSERT_TRUE(lDocument->SetTakeInfo(Take("Take 001", "second")));
    EXPECT_EQ(lDocument->GetTakeInfo("Take 001"), lRecord) << "overwritten, not added";
    // A pointer obtained earlier stays valid across the second SetTakeInfo and shows the new
    // description.
    EXPECT_EQ(lRecord->description, KString("second"));

    // A copy owns records of its own.
    Document *lCopy = Document::Create(mManager, "copy");
    RecordingPeripheral lPeripheral;
    lDocument->SetPeripheral(&lPeripheral);
    lCopy->Copy(*lDocument);
    // The copy takes over the pointer to the same peripheral, whereas it gets new take records.
    EXPECT_EQ(lCopy->GetPeripheral(), &lPeripheral);
    KPqxTakeInfo *lCopied = lCopy->GetTakeInfo("Take 001");
    ASSERT_NE(lCopied, nullptr);
    EXPECT_NE(lCopied, lRecord);
    // The source ends before the copied record is read, so a record shared between the two would
    // be caught here. From this line on lDocument and lRecord must not be used.
    lDocument->Destroy();
    EXPECT_EQ(lCopied->description, KString("second"));
    // With no members the copy has no animation stack either, and still it holds the record. The
    // rule that SetTakeInfo needs a stack of that name does not apply to copying.
    EXPECT_EQ(lCopy->GetMemberCount(), 0) << "members are not copied";
}

TEST_F(KPqxDocument, OwnsItsInformation)
{
    Document *lDocument = Document::Create(mManager, "doc");
    // Counted while the document has its first information. The new one adds 1 and destroying the
    // old one takes 1 away, so the number must be the same again after the exchange.
    const int lObjects = mManager->GetObjectCount();
    KPqxDocumentInfo *lNew = KPqxDocumentInfo::Create(mManager, "new");
    lDocument->SetDocumentInfo(lNew);
    EXPECT_EQ(lDocument->GetDocumentInfo(), lNew);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "the old information was destroyed";
    lDocument->Clear();
    // Clear destroys the information without making another, so a cleared document answers null
    // here and the manager has one object fewer.
    EXPECT_EQ(lDocument->GetDocumentInfo(), nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects - 1);
}

TEST_F(KPqxDocument, AnswersTheReferencesBetweenDocuments)
{
    Document *a = Document::Create(mManager, "A");
    Document *b = Document::Create(mManager, "B");
    Document *inner = Document::Create(b, "inner");
    TestThing *a1 = MakeThing("a1", a), *a2 = MakeThing("a2", a);
    // Reference clones: their values are read from the objects of A.
    KPqxObject *b1 = a1->Clone(1, b);
    // This clone goes into the nested document, so B holds it only indirectly.
    KPqxObject *b2 = a2->Clone(1, inner);
    ASSERT_EQ(b1->GetReferencedObject(), a1);
    ASSERT_EQ(b2->GetReferencedObject(), a2);

    KPqxArray<Document *> lDocuments;
    // Nested documents are listed in their own right, after the document that holds them.
    EXPECT_EQ(a->GetReferencingDocuments(lDocuments), 2);
    EXPECT_EQ(Names(lDocuments), (std::vector<std::string>{"B", "inner"}));
    // Two references lead from B and its inner document to A, but A is listed once. The array
    // still held two entries from the call before, so the query empties it first.
    EXPECT_EQ(b->GetReferencedDocuments(lDocuments), 1);
    EXPECT_EQ(Names(lDocuments), (std::vector<std::string>{"A"}));
    // References have a direction: A is read by others and B is not.
    EXPECT_EQ(b->GetReferencingDocuments(lDocuments), 0);

    // In the order of B's members: the inner document came first.
    KPqxArray<KPqxObject *> lObjects;
    // The walk enters the inner document where it stands among B's members, so b2 is reached
    // before b1. The opposite query below gives the originals in the same order, a2 before a1.
    EXPECT_EQ(a->GetReferencingObjects(b, lObjects), 2);
    EXPECT_EQ(std::vector<KPqxObject *>(lObjects.GetArray(), lObjects.GetArray() + 2),
              (std::vector<KPqxObject *>{b2, b1}));
    EXPECT_EQ(b->GetReferencedObjects(a, lObjects), 2);
    EXPECT_EQ(std::vector<KPqxObject *>(lObjects.GetArray(), lObjects.GetArray() + 2),
              (std::vector<KPqxObject *>{a2, a1}));
    EXPECT_EQ(a->GetReferencedObjects(b, lObjects), 0);
    // A null document is answered with 0 in both directions.
    EXPECT_EQ(a->GetReferencingObjects(nullptr, lObjects), 0);
    EXPECT_EQ(b->GetReferencedObjects(nullptr, lObjects), 0);
}

TEST_F(KPqxDocument, GivesFilesTheirVideosOnce)
{
    Document *lDocument = Document::Create(mManager, "doc");
    KPqxFileTexture *lMedia = KPqxFileTexture::Create(lDocument, "wood");
    lMedia->SetFileName("/textures/wood.png");
    lMedia->SetRelativeFileName("textures/wood.png");
    // The media name differs from the texture's own name "wood", so the video's name shows which
    // of the two wins.
    lMedia->SetMediaName("WoodClip");
    KPqxFileTexture *lNamed = KPqxFileTexture::Create(lDocument, "stone");
    lNamed->SetFileName("/textures/stone.png");
    // Without a file name there is nothing to make a video for, and the texture must stay without
    // one.
    KPqxFileTexture *lEmpty = KPqxFileTexture::Create(lDocument, "empty");
    KPqxNode *lNode = KPqxNode::Create(lDocument, "lamp");
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    // The light belongs to the manager and reaches the document only through its node. The video
    // for its file is therefore looked for on the node.
    lNode->SetNodeAttribute(lLight);
    ASSERT_EQ(lNode->GetLight(), lLight);
    lLight->FileName.Set(KString("/gobos/window.tga"));
    KPqxNode *lDark = KPqxNode::Create(lDocument, "dark");
    lDark->SetNodeAttribute(KPqxLight::Create(mManager, "unlit"));

    // The second run must find the videos of the first and add none, which the counts of 1 below
    // prove.
    for (int lRun = 0; lRun < 2; ++lRun)
        lDocument->CreateVideosForFiles();
    ASSERT_EQ(lMedia->RootProperty.GetSrcObjectCount<KPqxVideo>(), 1);
    KPqxVideo *lVideo = lMedia->RootProperty.GetSrcObject<KPqxVideo>();
    EXPECT_STREQ(lVideo->GetName(), "WoodClip");
    EXPECT_EQ(lVideo->GetFileName(), KString("/textures/wood.png"));
    EXPECT_EQ(lVideo->GetRelativeFileName(), KString("textures/wood.png"));
    ASSERT_EQ(lNamed->RootProperty.GetSrcObjectCount<KPqxVideo>(), 1);
    EXPECT_STREQ(lNamed->RootProperty.GetSrcObject<KPqxVideo>()->GetName(), "stone");
    EXPECT_EQ(lEmpty->RootProperty.GetSrcObjectCount<KPqxVideo>(), 0);
    ASSERT_EQ(lNode->RootProperty.GetSrcObjectCount<KPqxVideo>(), 1);
    KPqxVideo *lGobo = lNode->RootProperty.GetSrcObject<KPqxVideo>();
    // The video of a light's file is named after the last part of the path, extension included:
    // /gobos/window.tga gives window.tga.
    EXPECT_STREQ(lGobo->GetName(), "window.tga");
    EXPECT_EQ(lGobo->GetFileName(), KString("/gobos/window.tga"));
    EXPECT_EQ(lDark->RootProperty.GetSrcObjectCount<KPqxVideo>(), 0);
    // An empty file name is refused and the former one stays.
    EXPECT_FALSE(lGobo->SetFileName(""));
    EXPECT_EQ(lGobo->GetFileName(), KString("/gobos/window.tga"));
}

} // namespace pqx_document_test
