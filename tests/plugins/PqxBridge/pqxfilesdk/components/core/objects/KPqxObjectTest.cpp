// Objects made by a manager: class pages, reference and value clones, copies and comparison,
// content loading through a document's peripheral, documents, state, property walks, messages
// and the failure of the object's own record, and objects of one class made and ended by two
// managers on two threads at once, also settings objects whose options' limits their class page
// shares.
#include "core/objects/KPqxObject.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObjectData.h"
#include "core/properties/KPqxPropertyPage.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxImplementation.h"
#include "scene/KPqxNode.h"
#include "system/KPqxEvents.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_object_test {

// Takes objects through their whole life under a manager: creation, cloning, copying, membership
// in documents, messages and the ways of ending them. Most tests work on the fixture's manager and
// compare object counts, property values or the count of live memory blocks before and after a
// step. Small recording classes stand in for the peripheral, the message listeners and the
// implementation filter. The last two tests run one manager per thread and gather the results in
// flags that are checked after both threads have ended. The alias Object names the SDK class,
// which the fixture's own name hides.
class KPqxObject : public ManagedObjects
{
protected:
    using Object = pqxsdk_2012_0::KPqxObject;
};

/// Runs the work on two threads at once, handing each its index (0 or 1), and waits for both.
template <typename Work>
void RunOnTwoThreads(const Work &pWork)
{
    // Each thread gets its own copy of the callable, but what a lambda captured by reference is
    // still shared and belongs to the caller.
    std::thread lThreads[] = {std::thread(pWork, 0), std::thread(pWork, 1)};
    // Both threads must be joined before the array goes away: destroying a joinable std::thread
    // terminates the program.
    for (std::thread &lThread : lThreads)
        lThread.join();
}

TEST_F(KPqxObject, TheFirstObjectOfAClassBuildsTheClassPage)
{
    TestThing *lFirst = MakeThing("first");
    ASSERT_NE(lFirst, nullptr);
    EXPECT_TRUE(lFirst->GetClassRootProperty().IsValid());
    TestThing *lSecond = MakeThing("second");
    // One entry per object made: true for the first, which builds the class page, false for the
    // second, which finds it. The whole list is compared, so it must be empty when the test
    // starts.
    EXPECT_EQ(TestThing::s_aForceSets, (std::vector<bool>{true, false}));
    EXPECT_EQ(lSecond->GetAlpha(), 1.5) << "the default is read through the class page";
    EXPECT_EQ(lSecond->Beta.Get<int>(ePqxInt), 7);
    const double lOwn = 4.0;
    lSecond->Alpha.Set(&lOwn, ePqxDouble);
    EXPECT_EQ(lFirst->GetAlpha(), 1.5) << "an object's own value stays its own";
    EXPECT_EQ(lFirst->GetClassRootProperty(), lSecond->GetClassRootProperty());

    // The page outlives the object that built it: it stays while another object of the class
    // exists.
    lFirst->Destroy();
    EXPECT_TRUE(lSecond->GetClassRootProperty().IsValid());
    lSecond->Destroy();
    EXPECT_FALSE(TestThing::ClassId.GetClassRootProperty()->IsValid()) << "the last one takes the class page";
    TestThing *lThird = MakeThing("third");
    EXPECT_EQ(TestThing::s_aForceSets.back(), true) << "a class page is built again";
    EXPECT_EQ(lThird->GetAlpha(), 1.5);
    lThird->Destroy();
}

TEST_F(KPqxObject, ClonesByReferenceByValueOrNotAtAll)
{
    TestThing *lSource = MakeThing("source");
    // Clone types used here: 1 refers to the source, 0 copies the values, and 2 is unknown.
    auto *lReference = static_cast<TestThing *>(lSource->Clone(1));
    ASSERT_NE(lReference, nullptr);
    EXPECT_EQ(lReference->GetReferencedObject(), lSource);
    EXPECT_TRUE(lReference->IsReferencing());
    EXPECT_EQ(lSource->GetReferencingObjectCount(), 1);
    EXPECT_EQ(lSource->GetReferencingObject(0), lReference);
    const double lLater = 9.0;
    lSource->Alpha.Set(&lLater, ePqxDouble);
    EXPECT_EQ(lReference->GetAlpha(), 9.0) << "a value set on the source after cloning";
    const double lOwn = 2.0;
    lReference->Alpha.Set(&lOwn, ePqxDouble);
    // Writes the source again after the clone has its own value; the clone must keep 2.0 and not
    // fall back to the source's 9.0.
    lSource->Alpha.Set(&lLater, ePqxDouble);
    EXPECT_EQ(lReference->GetAlpha(), 2.0) << "until the clone sets its own";

    const int lObjects = mManager->GetObjectCount();
    EXPECT_EQ(lSource->Clone(2), nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "an unknown clone type creates nothing";

    // A value clone copies every value, of every type.
    KPqxProperty lByte = KPqxProperty::CreateOnObject(lSource, DTByte, "Byte");
    KPqxProperty lLong = KPqxProperty::CreateOnObject(lSource, DTLongLong, "Long");
    KPqxProperty lPair = KPqxProperty::CreateOnObject(lSource, DTVector2, "Pair");
    const char lSmall = -5;
    // Needs more than 32 bits, so a copy that went through an int would lose it.
    const long long lBig = 1LL << 40;
    pqxDouble2 lTwo;
    // Both numbers have an exact binary form, so the pair can be compared for equality after the
    // copy.
    lTwo[0] = 0.25;
    lTwo[1] = -8.0;
    lByte.Set(&lSmall, ePqxChar);
    lLong.Set(&lBig, ePqxLongLong);
    lPair.Set(&lTwo, ePqxDouble2);
    auto *lCopy = static_cast<TestThing *>(lSource->Clone(0));
    ASSERT_NE(lCopy, nullptr);
    // The copy holds 9.0 as its own value and keeps no link to the source, unlike the clone of
    // type 1.
    EXPECT_FALSE(lCopy->IsReferencing());
    EXPECT_EQ(lCopy->GetAlpha(), 9.0);
    EXPECT_EQ(lCopy->FindProperty("Byte").Get<char>(ePqxChar), -5);
    EXPECT_EQ(lCopy->FindProperty("Long").Get<long long>(ePqxLongLong), 1LL << 40);
    EXPECT_EQ(lCopy->FindProperty("Pair").Get<pqxDouble2>(ePqxDouble2), lTwo);
    EXPECT_TRUE(*lCopy == *lSource);
    lReference->Destroy();
    lCopy->Destroy();
    lSource->Destroy();
}

TEST_F(KPqxObject, CopiesAndComparisons)
{
    TestThing *lA = MakeThing("a");
    TestThing *lB = MakeThing("b");
    Object *lPlain = Object::Create(mManager, "plain");
    // An object can't be copied from itself, though the class matches; the next two checks show
    // that another object of the same class is accepted and one of another class is not.
    EXPECT_FALSE(lA->IsCopyableFrom(*lA));
    EXPECT_TRUE(lA->IsCopyableFrom(*lB));
    EXPECT_FALSE(lA->IsCopyableFrom(*lPlain));

    const double lFive = 5.0;
    lB->Alpha.Set(&lFive, ePqxDouble);
    lA->Copy(*lPlain);
    EXPECT_STREQ(lA->GetName(), "a") << "another class changes nothing";
    EXPECT_EQ(lA->GetAlpha(), 1.5);

    EXPECT_TRUE(*lA != *lB);
    lA->Copy(*lB);
    // Copy takes over the name along with the values.
    EXPECT_STREQ(lA->GetName(), "b");
    EXPECT_TRUE(*lA == *lB);
    KPqxProperty lExtra = KPqxProperty::CreateOnObject(lB, DTNumber, "Extra");
    EXPECT_FALSE(*lA == *lB) << "a property the other lacks";
    // Taking the extra property away makes the two equal again, so it alone made the difference.
    lExtra.Destroy();
    EXPECT_TRUE(*lA == *lB);
    EXPECT_FALSE(*lA == *lPlain) << "another class";

    // The values below a property come along, created where the destination lacks them;
    // reference values stay behind.
    KPqxProperty lGroup = KPqxProperty::CreateOnObject(lB, DTCompound, "Group");
    // Lies below Group, which A lacks as well: the copy has to create both levels before 12 can be
    // read at "Group|Inner".
    KPqxProperty lInner = KPqxProperty::Create(lGroup, DTInteger, "Inner");
    const int lTwelve = 12;
    lInner.Set(&lTwelve, ePqxInt);
    KPqxProperty::CreateOnObject(lB, DTReference, "Link");
    Object::CopyPropertyValues(lA, lB);
    EXPECT_EQ(lA->FindPropertyHierarchical("Group|Inner").Get<int>(ePqxInt), 12);
    EXPECT_FALSE(lA->FindProperty("Link").IsValid());
    lA->Destroy();
    lB->Destroy();
    lPlain->Destroy();
}

// Logs every request and then answers with mAgree, so a test can tell a refusal by the peripheral,
// which leaves an entry, from a call that never reached it. The SDK class is written with its
// namespace because the fixture has the same name.
class RecordingPeripheral : public KPqxPeripheral
{
public:
    bool UnloadContentOf(pqxsdk_2012_0::KPqxObject *) override
    {
        mCalls.push_back("unload");
        return mAgree;
    }
    bool LoadContentOf(pqxsdk_2012_0::KPqxObject *) override
    {
        mCalls.push_back("load");
        return mAgree;
    }
    // The answer to both kinds of request; false plays a peripheral that refuses.
    bool mAgree = true;
    std::vector<std::string> mCalls;
};

TEST_F(KPqxObject, ContentGoesThroughTheDocumentsPeripheral)
{
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "doc");
    // Passing the document instead of the manager makes the new object its member, and through
    // that document the object finds its peripheral.
    Object *lObject = Object::Create(lDocument, "member");
    ASSERT_EQ(lObject->GetDocument(), lDocument);
    EXPECT_TRUE(lObject->IsContentLoaded());
    EXPECT_TRUE(lObject->IsContentLocked()) << "locked once after construction";
    // Load and unload answer 0 when the content could not be moved, 1 when it was, and 2 when it
    // was already in the wanted state.
    EXPECT_EQ(lObject->UnloadContent(), 0) << "no peripheral";
    EXPECT_TRUE(lObject->IsContentLocked());

    RecordingPeripheral lPeripheral;
    lDocument->SetPeripheral(&lPeripheral);
    // The single lock from construction doesn't prevent the unload, and a successful unload
    // releases it; the load further down takes it again.
    EXPECT_EQ(lObject->UnloadContent(), 1);
    EXPECT_FALSE(lObject->IsContentLocked());
    EXPECT_FALSE(lObject->IsContentLoaded());
    EXPECT_EQ(lObject->UnloadContent(), 2);
    EXPECT_EQ(lObject->LoadContent(), 1);
    EXPECT_TRUE(lObject->IsContentLoaded());
    EXPECT_TRUE(lObject->IsContentLocked());
    EXPECT_EQ(lObject->LoadContent(), 2) << "loaded already";
    // Four calls were made with this peripheral, but the two that answered 2 had nothing to do and
    // never reached it.
    EXPECT_EQ(lPeripheral.mCalls, (std::vector<std::string>{"unload", "load"}));

    lPeripheral.mAgree = false;
    lObject->DecrementContentLock();
    EXPECT_EQ(lObject->UnloadContent(), 0) << "the peripheral refuses";
    EXPECT_TRUE(lObject->IsContentLoaded());
    // The refused unload left the content marked as loaded, and LoadContent would answer 2 at
    // once. Clearing the flag by hand makes it ask the peripheral, which refuses.
    lObject->SetObjectFlags(Object::eContentLoaded, false);
    EXPECT_EQ(lObject->LoadContent(), 0);
    // Now the load fails for want of a peripheral, no longer through a refusal. It also detaches
    // the local peripheral from the document before the test ends.
    lDocument->SetPeripheral(nullptr);
    EXPECT_EQ(lObject->LoadContent(), 0);
    lObject->Destroy();
    lDocument->Destroy();
}

TEST_F(KPqxObject, DocumentsReachMembersAndTheirSources)
{
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "doc");
    KPqxDocument *lOther = KPqxDocument::Create(mManager, "other");
    Object *lMember = Object::Create(mManager, "member");
    // Made inside the member, so it is a source of the member and has no connection to a document
    // of its own.
    Object *lSource = Object::Create(lMember, "source");
    Object *lPropertySource = Object::Create(mManager, "property source");
    KPqxProperty lSlot = KPqxProperty::CreateOnObject(lMember, DTReference, "Slot");
    lSlot.ConnectSrcObject(lPropertySource);
    EXPECT_EQ(lMember->GetDocument(), nullptr);

    // Only the member is connected; the document must then reach both the object below it and the
    // one connected to its reference property.
    lDocument->RootProperty.ConnectSrcObject(lMember);
    EXPECT_EQ(lMember->GetDocument(), lDocument);
    EXPECT_EQ(lSource->GetDocument(), lDocument) << "the member's sources";
    EXPECT_EQ(lPropertySource->GetDocument(), lDocument) << "the sources of its properties";

    lMember->SetDocument(lOther);
    EXPECT_EQ(lMember->GetDocument(), lDocument) << "an object leaves its document first";
    // Passing null takes the object out of its document; only then does the move to the other one
    // succeed.
    lMember->SetDocument(nullptr);
    EXPECT_EQ(lMember->GetDocument(), nullptr);
    lMember->SetDocument(lOther);
    EXPECT_EQ(lMember->GetDocument(), lOther);

    // Nested documents, and the first scene among the destinations.
    lDocument->RootProperty.ConnectSrcObject(lOther);
    // The member sits in "other", which now sits in "doc": the walk goes on up to the outermost
    // document and returns "doc".
    EXPECT_EQ(lMember->GetRootDocument(), lDocument);
    EXPECT_EQ(lDocument->GetRootDocument(), lDocument) << "a document without document is its own root";
    Object *lLoose = Object::Create(mManager, "loose");
    // Without a document there is no root either; only a document can answer with itself.
    EXPECT_EQ(lLoose->GetRootDocument(), nullptr);
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    lScene->RootProperty.ConnectSrcObject(lLoose);
    EXPECT_EQ(lLoose->GetScene(), lScene);
    // The scene serves as the document too, so one connection answers both questions.
    EXPECT_EQ(lLoose->GetDocument(), lScene);
    // The member's chain, "other" and then "doc", holds neither a scene nor a library.
    EXPECT_EQ(lMember->GetScene(), nullptr);
    EXPECT_EQ(lMember->GetLibrary(), nullptr);
}

TEST_F(KPqxObject, StateOfAPlainObject)
{
    Object *lObject = Object::Create(mManager, "plain");
    // The count of an untouched object is the largest 32-bit value, so the first write wraps it to
    // 0. Creating the property in between must not count, or the result would be 1.
    EXPECT_EQ(lObject->GetChangeCount(), 0xFFFFFFFFu);
    KPqxProperty lValue = KPqxProperty::CreateOnObject(lObject, DTNumber, "value");
    const double lOne = 1.0;
    lValue.Set(&lOne, ePqxDouble);
    EXPECT_EQ(lObject->GetChangeCount(), 0u) << "one write counts once";

    Object *lOther = Object::Create(mManager, "other");
    EXPECT_NE(*lObject->GetUniqueId(), *lOther->GetUniqueId());
    // IDs grow in the order of creation.
    EXPECT_GT(*lOther->GetUniqueId(), *lObject->GetUniqueId());

    int lFirst = 1, lSecond = 2;
    const uint64_t lKey = 77;
    lObject->SetUserDataPtr(lKey, &lFirst);
    // A second pointer under the same key replaces the first: 77 gives lSecond, while 78 keeps its
    // own entry and the unused key 5 gives null.
    lObject->SetUserDataPtr(lKey, &lSecond);
    lObject->SetUserDataPtr(lKey + 1, &lFirst);
    EXPECT_EQ(lObject->GetUserDataPtr(lKey), &lSecond);
    EXPECT_EQ(lObject->GetUserDataPtr(lKey + 1), &lFirst);
    EXPECT_EQ(lObject->GetUserDataPtr(5), nullptr);

    lObject->SetObjectFlags(0x1 | 0x40, true);
    EXPECT_TRUE(lObject->GetObjectFlags(0x40));
    // Only the bit 0x1 of this mask was set by the call above, and that is enough for a true
    // answer.
    EXPECT_TRUE(lObject->GetObjectFlags(0x3)) << "any bit of the mask";
    lObject->SetObjectFlags(0x1, false);
    // Clearing touches just the named bit; the content flag, set since construction, and 0x40
    // remain.
    EXPECT_EQ(lObject->GetAllObjectFlags(), Object::eContentLoaded | 0x40u);
    lObject->SetSelected(true);
    EXPECT_TRUE(lObject->GetSelected());

    EXPECT_EQ(lObject->GetUrl(), "");
    // SetUrl doesn't create the property it writes to: it fails until the object has one named
    // "Url".
    EXPECT_FALSE(lObject->SetUrl("file:///a.pqx"));
    KPqxProperty::CreateOnObject(lObject, DTKString, "Url");
    EXPECT_TRUE(lObject->SetUrl("file:///a.pqx"));
    EXPECT_EQ(lObject->GetUrl(), "file:///a.pqx");
    // With nothing to translate the ID, the default text comes back, or the ID itself when no
    // default is given.
    EXPECT_STREQ(lObject->Localize("id", "Default"), "Default");
    EXPECT_STREQ(lObject->Localize("id"), "id");
    EXPECT_TRUE(lObject->Is(Object::ClassId));
    EXPECT_FALSE(lObject->IsRuntimeClass());
}

class NamedImplementations : public pqxsdk_2012_0::KPqxObject::ImplementationFilter
{
public:
    bool Match(const pqxsdk_2012_0::KPqxObject *pImplementation) const override
    {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix "gl": "gl shader" passes, "other" does not.
        return std::string(pImplementation->GetName()).rfind("gl", 0) == 0;
    }
};

TEST_F(KPqxObject, Implementations)
{
    Object *lMaterial = Object::Create(mManager, "material");
    KPqxImplementation *lGl = KPqxImplementation::Create(mManager, "gl shader");
    KPqxImplementation *lOther = KPqxImplementation::Create(mManager, "other");
    EXPECT_FALSE(lMaterial->SetDefaultImplementation(lGl)) << "not connected yet";
    EXPECT_TRUE(lMaterial->AddImplementation(lGl));
    EXPECT_TRUE(lMaterial->AddImplementation(lOther));
    EXPECT_TRUE(lMaterial->SetDefaultImplementation(lGl));
    EXPECT_EQ(lMaterial->GetDefaultImplementation(), lGl);
    EXPECT_EQ(lMaterial->GetImplementationCount(), 2);
    const NamedImplementations lFilter;
    EXPECT_EQ(lMaterial->GetImplementationCount(&lFilter), 1);
    EXPECT_EQ(lMaterial->GetImplementation(0, &lFilter), lGl);
    // With a filter, the index counts only the matches: two implementations are connected, but
    // index 1 is already past the end.
    EXPECT_EQ(lMaterial->GetImplementation(1, &lFilter), nullptr);
    EXPECT_TRUE(lMaterial->RemoveImplementation(lGl));
    // Removing the implementation that is the default clears the default too; the remaining one
    // doesn't take its place.
    EXPECT_FALSE(lMaterial->HasDefaultImplementation());
    EXPECT_EQ(lMaterial->GetImplementationCount(), 1);
}

TEST_F(KPqxObject, WalksVisitEveryPropertyOnceInIdOrder)
{
    TestThing *lThing = MakeThing("thing");
    // Made before "Late child", so it has the lower ID and comes earlier in the walk, although
    // "Late child" lies below Alpha, the first property visited.
    KPqxProperty lOwn = KPqxProperty::CreateOnObject(lThing, DTNumber, "Own");
    KPqxProperty::Create(lThing->Alpha, DTNumber, "Late child");
    std::vector<std::string> lNames;
    // The walk ends when the next property is no longer valid.
    for (KPqxProperty p = lThing->GetFirstProperty(); p.IsValid(); p = lThing->GetNextProperty(p))
        lNames.push_back(p.GetName().BufferConst());
    EXPECT_EQ(lNames, (std::vector<std::string>{"Alpha", "Beta", "Own", "Late child"}))
        << "the class page's properties first, then the object's own, by id";
    EXPECT_EQ(lThing->GetPropertyCount(), 4);

    // The second argument asks for matching case: "alpha" finds Alpha only without it.
    EXPECT_TRUE(lThing->FindProperty("alpha", false).IsValid());
    EXPECT_FALSE(lThing->FindProperty("alpha", true).IsValid());
    EXPECT_TRUE(lThing->FindPropertyHierarchical("Alpha|Late child").IsValid());
    EXPECT_FALSE(lThing->FindPropertyHierarchical("Missing|Late child").IsValid());
    EXPECT_TRUE(lThing->FindPropertyOfType("Own", DTNumber).IsValid());
    // The name alone is not enough: a property of another type is not returned.
    EXPECT_FALSE(lThing->FindPropertyOfType("Own", DTInteger).IsValid());
    EXPECT_EQ(lOwn, lThing->FindProperty("Own"));
}

// Writes its name and the event's name to a log it doesn't own. Listeners that share one log show
// in which order they were called.
class RecordingListener : public KPqxMessageSink::Listener
{
public:
    RecordingListener(std::vector<std::string> *pLog, const char *pName)
        : mLog(pLog)
        , mName(pName)
    {
    }
    void Receive(const KPqxEventBase &pMessage) override { mLog->push_back(mName + ":" + pMessage.GetEventName()); }

private:
    std::vector<std::string> *mLog;
    std::string mName;
};

// Counts itself up when made and down when ended, so a counter of 0 after a report proves that the
// message was destroyed.
class CountedMessage : public KPqxEvent<CountedMessage>
{
public:
    explicit CountedMessage(int *pAlive)
        : mAlive(pAlive)
    {
        ++*mAlive;
    }
    ~CountedMessage() override { --*mAlive; }
    const char *GetEventName() const override { return GetStaticName(); }
    static const char *GetStaticName() { return "CountedMessage"; }

private:
    int *mAlive;
};

TEST_F(KPqxObject, ReportedMessagesReachTheSinkAndEnd)
{
    std::vector<std::string> lLog;
    RecordingListener lFirst(&lLog, "first"), lSecond(&lLog, "second");
    mManager->GetMessageSink()->AddListener(&lFirst);
    mManager->GetMessageSink()->AddListener(&lSecond);
    Object *lObject = Object::Create(mManager, "reporter");
    int lAlive = 0;
    // Hands the message over for good: the test never deletes it, and it must be gone once both
    // listeners, in the order they were added, have received it.
    lObject->ReportMessage(KPqxNew<CountedMessage>(&lAlive));
    EXPECT_EQ(lLog, (std::vector<std::string>{"first:CountedMessage", "second:CountedMessage"}));
    EXPECT_EQ(lAlive, 0);

    class Loose : public Object
    {
    public:
        Loose()
            : Object(nullptr, "loose")
        {
        }
    };
    // Has no manager and so no sink; the message must still be destroyed, and the log keeps its
    // two earlier entries.
    Loose *lLoose = KPqxNew<Loose>();
    lLoose->ReportMessage(KPqxNew<CountedMessage>(&lAlive));
    EXPECT_EQ(lLog.size(), 2u) << "without a manager the message only ends";
    EXPECT_EQ(lAlive, 0);
    lLoose->Destroy();
}

TEST_F(KPqxObject, AFailedRecordCreatesNothingAndLeaksNothing)
{
    // Records come in chunks of the record pool: while no chunk can be had, making objects
    // fails at the latest once the chunk in use is full.
    ASSERT_NE(KPqxObjectDataPool().GetChunkBytes(), KPqxRecordPool(sizeof(KPqxPropertyPage)).GetChunkBytes())
        << "the failure must hit the object's record, not its page";
    // Must exist before allocations start to fail, as the clone below needs a source.
    TestThing *lSource = MakeThing("source");
    // From here on, requests for a block of exactly this size fail, which hits new chunks of the
    // record pool and leaves other allocations alone.
    Counts().mFailSize = KPqxObjectDataPool().GetChunkBytes();
    std::vector<Object *> lMade;
    bool lFailed = false;
    // One try more than a chunk has records: the free places of the current chunk can't serve them
    // all, so one try must fail.
    for (int i = 0; i <= KPqxRecordPool::kRecordsPerChunk && !lFailed; ++i) {
        // Taken anew before each try, so that the failing round is compared with the state just
        // before it, not with the objects made earlier.
        const long lLiveBefore = Counts().mLive;
        const int lObjects = mManager->GetObjectCount();
        if (Object *lObject = Object::Create(mManager, "maybe")) {
            lMade.push_back(lObject);
            continue;
        }
        lFailed = true;
        // Another class fails as well, since the records of all objects come from the same pool.
        EXPECT_EQ(MakeThing("never"), nullptr);
        EXPECT_EQ(lSource->Clone(0), nullptr) << "a clone whose creation fails";
        EXPECT_EQ(mManager->GetObjectCount(), lObjects);
        EXPECT_EQ(Counts().mLive, lLiveBefore);
    }
    // Lets allocations succeed again before the clean-up and later tests.
    Counts().mFailSize = 0;
    // Without this check the test would pass even if no creation had ever failed and the checks
    // inside had not run.
    EXPECT_TRUE(lFailed);
    for (Object *lObject : lMade)
        lObject->Destroy();
}

TEST_F(KPqxObject, EveryBlockGoesBackWhereItCameFrom)
{
    // Factory objects take blocks from their class's pool, objects made directly take SDK
    // memory; each way of ending them gives the block back to where it came from. The lists,
    // their pending lists, the class tables and the shared criteria of a class keep their
    // blocks: they are made first.
    KPqxNode *lFirst = KPqxNode::Create(mManager, "node");
    mManager->BeginObjectBatchRemoval();
    lFirst->Destroy();
    mManager->EndObjectBatchRemoval();
    KPqxScene::Create(mManager, "scene")->BulkDestroy();
    KPqxScene::Create(mManager, "scene")->Destroy(true);
    // The baseline comes after one object has gone through each way of ending, so blocks that are
    // kept for good are already counted.
    const long lLive = Counts().mLive;
    std::vector<KPqxNode *> lNodes;
    // Too many nodes for three chunks, so the pool has to take several and give each of them back.
    for (int i = 0; i < 3 * KPqxRecordPool::kRecordsPerChunk + 5; ++i)
        lNodes.push_back(KPqxNode::Create(mManager, "node"));
    ASSERT_NE(KPqxRecordPoolOf<KPqxNode>(), nullptr);
    // Made without the factory, so its block doesn't come from a class pool; it must go back by
    // the other path.
    Object *lDirect = KPqxNew<Object>(mManager, "direct");
    ASSERT_NE(lDirect, nullptr);
    // Every third node alone, the others in one batch, out of their making order.
    for (size_t i = 0; i < lNodes.size(); i += 3)
        lNodes[i]->Destroy();
    mManager->BeginObjectBatchRemoval();
    // The index is unsigned: testing before the decrement lets the loop visit 0 and stop without
    // wrapping round. Multiples of 3 are skipped, as those nodes were ended above.
    for (size_t i = lNodes.size(); i-- > 0;)
        if (i % 3)
            lNodes[i]->Destroy();
    mManager->EndObjectBatchRemoval();
    lDirect->Destroy();
    EXPECT_EQ(Counts().mLive, lLive);

    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxNode::Create(lScene, "member");
    // Ends a scene that still has a member; the count below returns to the baseline only if the
    // member's blocks are freed too.
    lScene->BulkDestroy();
    KPqxScene::Create(mManager, "other")->Destroy(true);
    EXPECT_EQ(Counts().mLive, lLive);
}

TEST_F(KPqxObject, AManagerEndsTheObjectsItStillLists)
{
    Object::Create(mManager, "left");
    MakeThing("left too");
    // Documents are compared with an earlier count, while the scene count is expected to be
    // exactly 1.
    const int lDocuments = mManager->GetDocumentCount();
    KPqxScene::Create(mManager, "scene");
    EXPECT_EQ(mManager->GetSceneCount(), 1);
    EXPECT_EQ(mManager->GetDocumentCount(), lDocuments + 1) << "a scene is a document too";
    mManager->Destroy();
    // The manager is gone, and the fixture must not be left with a pointer to it.
    mManager = nullptr;
    EXPECT_EQ(Counts().mLive, 0) << "objects, classes, data types and the name pool came back";
}

TEST_F(KPqxObject, TwoManagersOnTwoThreadsMakeAndEndObjectsOfOneClassAtOnce)
{
    // The node class's page is shared by both managers: each round either makes it (with the
    // first node of all), finds it or ends it (with the last), while the other thread does the
    // same; each node also takes an id of the class page's family for a property of its own.
    bool lOk[2] = {true, true};
    // Each thread writes only its own element of lOk, so the flags need no lock; the test reads
    // them after both threads have been joined.
    const auto lRun = [&lOk](int pIndex) {
        KPqxSdkManager *lManager = KPqxSdkManager::Create();
        for (int i = 0; i < 400 && lManager; ++i) {
            KPqxNode *lNode = KPqxNode::Create(lManager, "node");
            KPqxProperty lOwn = lNode ? KPqxProperty::CreateOnObject(lNode, DTNumber, "Own", "", true) : KPqxProperty();
            const double lValue = i;
            // Once false, the flag stays false for all later rounds. The order matters: without a
            // node, lOwn is not valid, and evaluation stops before the node is dereferenced.
            lOk[pIndex] = lOk[pIndex] && lOwn.IsValid() && lOwn.Set(&lValue, ePqxDouble) &&
                          lOwn.Get<double>(ePqxDouble) == lValue && lNode->LclTranslation.IsValid();
            if (lNode)
                lNode->Destroy();
        }
        // A manager that could not be created skips the loop, so its absence has to be counted as
        // a failure here.
        lOk[pIndex] = lOk[pIndex] && lManager;
        if (lManager)
            lManager->Destroy();
    };
    RunOnTwoThreads(lRun);
    EXPECT_TRUE(lOk[0]);
    EXPECT_TRUE(lOk[1]);
    // Both managers are gone, so no node may remain counted in the class they shared.
    EXPECT_EQ(KPqxNode::ClassId.GetInstanceCount(), 0);
    EXPECT_FALSE(KPqxNode::ClassId.GetClassRootProperty()->IsValid()) << "the last node took the class page";
}

TEST_F(KPqxObject, TwoManagersOnTwoThreadsMakeSettingsWhoseOptionLimitsTheClassPageShares)
{
    // Every settings object sets the limits of its options again, on definitions that its class
    // page shares with the settings of the other managers; the settings of this thread's manager
    // hold the page meanwhile, so that both threads find it.
    const char *const cPrecision = "Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed|"
                                   "CurveFilterCstKeyRedTPrec";
    KPqxIOSettings *lHeld = KPqxIOSettings::Create(mManager, "held");
    ASSERT_NE(lHeld, nullptr);
    // Makes sure that the path names an option with limits before the threads rely on it.
    ASSERT_TRUE(lHeld->GetProperty(cPrecision).HasMinLimit());
    bool lOk[2] = {true, true};
    RunOnTwoThreads([&lOk, cPrecision](int pIndex) {
        KPqxSdkManager *lManager = KPqxSdkManager::Create();
        for (int i = 0; i < 20 && lManager; ++i) {
            KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "settings");
            const KPqxProperty lOption = lSettings ? lSettings->GetProperty(cPrecision) : KPqxProperty();
            // The limits must read 0 and 1 in every round, even while the other thread is setting
            // them again on the shared definition.
            lOk[pIndex] = lOk[pIndex] && lOption.HasMinLimit() && lOption.GetMinLimit() == 0.0 &&
                          lOption.GetMaxLimit() == 1.0;
            if (lSettings)
                lSettings->Destroy();
        }
        lOk[pIndex] = lOk[pIndex] && lManager;
        if (lManager)
            lManager->Destroy();
    });
    EXPECT_TRUE(lOk[0]);
    EXPECT_TRUE(lOk[1]);
    // Ended only after both threads have finished, so the class page existed during all their
    // rounds.
    lHeld->Destroy();
}

} // namespace pqx_object_test
