// Collections: membership as connections, selection of members, the criteria forms, and the
// exclusive membership of display layers.
#include "core/documents/KPqxCollection.h"

#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxSrcObjectIterator.h"
#include "system/KPqxCriteria.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_collection_test {

// The fixture has the name of the class under test and hides it inside this namespace, so the
// tests reach the real class through a qualified alias.
class KPqxCollection : public ManagedObjects
{
protected:
    // Reads the members by index, so comparing the result checks both membership and order.
    std::vector<KPqxObject *> Members(const pqxsdk_2012_0::KPqxCollection *pCollection) const
    {
        std::vector<KPqxObject *> lMembers;
        for (int i = 0; i < pCollection->GetMemberCount(); ++i)
            lMembers.push_back(pCollection->GetMember(i));
        return lMembers;
    }
};

using Collection = pqxsdk_2012_0::KPqxCollection;

TEST_F(KPqxCollection, ANewCollectionIsEmpty)
{
    Collection *lCollection = Collection::Create(mManager, "group");
    ASSERT_NE(lCollection, nullptr);
    EXPECT_EQ(lCollection->GetMemberCount(), 0);
    // An index past the end answers null, so the caller needs no range check first.
    EXPECT_EQ(lCollection->GetMember(0), nullptr);
    EXPECT_TRUE(lCollection->Clear());
    // Without a container to create it in, no collection is made.
    EXPECT_EQ(Collection::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
}

TEST_F(KPqxCollection, MembersFollowTheConnectionsInTheirOrder)
{
    Collection *lCollection = Collection::Create(mManager, "group");
    TestThing *a = MakeThing("a"), *b = MakeThing("b"), *c = MakeThing("c");
    EXPECT_FALSE(lCollection->AddMember(nullptr));
    for (KPqxObject *lThing : {static_cast<KPqxObject *>(a), static_cast<KPqxObject *>(b)})
        EXPECT_TRUE(lCollection->AddMember(lThing));
    // A member joined by a direct connection is a member all the same.
    lCollection->RootProperty.ConnectSrcObject(c);
    // The list follows the order of connection, whether a member came through AddMember or through
    // a direct connection.
    EXPECT_EQ(Members(lCollection), (std::vector<KPqxObject *>{a, b, c}));
    EXPECT_TRUE(lCollection->IsMember(b));
    // Membership can be seen from the other side as well: the collection is a destination of its
    // member.
    EXPECT_TRUE(b->IsConnectedDstObject(lCollection));

    EXPECT_TRUE(lCollection->RemoveMember(b));
    EXPECT_FALSE(lCollection->IsMember(b));
    // Removing the middle member closes the gap and keeps the order of the rest.
    EXPECT_EQ(Members(lCollection), (std::vector<KPqxObject *>{a, c}));

    KPqxSrcObjectIterator lIterator(lCollection, TestThing::ClassId);
    std::vector<KPqxObject *> lWalked;
    // First has to be called before Next, and a null marks the end of the walk.
    for (KPqxObject *o = lIterator.First(); o; o = lIterator.Next())
        lWalked.push_back(o);
    EXPECT_EQ(lWalked, (std::vector<KPqxObject *>{a, c}));
    // Asking again after the end keeps answering null and does not start over.
    EXPECT_EQ(lIterator.Next(), nullptr);

    // Members outlive their collection, and a destroyed member leaves it.
    c->Destroy();
    EXPECT_EQ(Members(lCollection), (std::vector<KPqxObject *>{a}));
    EXPECT_TRUE(lCollection->Clear());
    EXPECT_EQ(lCollection->GetMemberCount(), 0);
    // The member is put back so that the collection is destroyed while it still has one.
    lCollection->AddMember(a);
    lCollection->Destroy();
    // Destroying the collection cuts the connection but leaves the member alive, with its name
    // intact.
    EXPECT_EQ(a->RootProperty.GetDstObjectCount(), 0);
    EXPECT_STREQ(a->GetName(), "a");
}

TEST_F(KPqxCollection, SelectsItsMembers)
{
    Collection *lCollection = Collection::Create(mManager, "group");
    // Things made with the collection as their container become its members without a call to
    // AddMember.
    std::vector<TestThing *> lThings{MakeThing("a", lCollection), MakeThing("b", lCollection),
                                     MakeThing("c", lCollection)};
    lCollection->SetSelectedAll(true);
    for (TestThing *lThing : lThings) {
        EXPECT_TRUE(lThing->GetSelected());
        // The form with an argument answers for that member; the one without, used at the end,
        // answers for the collection object itself.
        EXPECT_TRUE(lCollection->GetSelected(lThing));
    }
    EXPECT_FALSE(lCollection->GetSelected(nullptr));
    // A null member is ignored, just as the query for one answers false.
    lCollection->SetSelected(nullptr, true);
    lCollection->SetSelected(lThings[1], false);
    EXPECT_FALSE(lThings[1]->GetSelected());
    lCollection->SetSelectedAll(false);
    EXPECT_FALSE(lThings[0]->GetSelected());
    EXPECT_FALSE(lCollection->GetSelected()) << "the collection's own selection is its own";
}

TEST_F(KPqxCollection, TheCriteriaFormsReleaseTheirCriteria)
{
    Collection *lCollection = Collection::Create(mManager, "group");
    TestThing *lThing = MakeThing("thing", lCollection);
    Collection::Create(lCollection, "inner");
    // The first request sets up the filtered view of the members, which keeps its own reference.
    KPqxCriteria *lCriteria = KPqxCriteria::NewObjectTypeStrict(TestThing::ClassId);
    // A call that takes a criteria releases one reference to it. The test adds one before each
    // call that reuses this criteria, so that its own reference survives.
    lCriteria->AddRef();
    EXPECT_EQ(lCollection->GetMemberCount(lCriteria), 1);
    // The baseline is read after the first request, since that one leaves the filtered view
    // holding a reference too. Read any earlier, the later comparisons would be off by that one.
    const int lHeld = lCriteria->GetRefCount();
    const long lLive = Counts().mLive;

    lCriteria->AddRef();
    EXPECT_EQ(lCollection->GetMemberCount(lCriteria), 1);
    EXPECT_EQ(lCriteria->GetRefCount(), lHeld) << "the call released the reference it was handed";
    lCriteria->AddRef();
    EXPECT_EQ(lCollection->GetMember(lCriteria, 0), lThing);
    EXPECT_EQ(lCriteria->GetRefCount(), lHeld);
    // This criteria is handed over with its sole reference, so the call must end it. Index 1 is
    // past the single matching member, which shows that the release happens on a null answer too.
    EXPECT_EQ(lCollection->GetMember(KPqxCriteria::NewObjectTypeStrict(TestThing::ClassId), 1), nullptr);
    EXPECT_EQ(Counts().mLive, lLive) << "a criteria handed in and released ends";
    lCriteria->Release();
    // The inner collection is a member as well. The strict type criteria left it out, which is why
    // the filtered count was 1.
    EXPECT_EQ(lCollection->GetMemberCount(), 2);
}

/// An exclusive collection of a class of its own.
class TestExclusive : public KPqxObjectOf<TestExclusive, KPqxCollectionExclusive>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

TEST_F(KPqxCollection, AnObjectJoinsOneExclusiveCollectionOfEachClass)
{
    // The class has to be registered, with the exclusive collection as its parent, before Create
    // can be used on it.
    TestExclusive::ClassId = mManager->RegisterClass("TestExclusive", KPqxCollectionExclusive::ClassId,
                                                     &TestExclusive::Allocate, "TestExclusive", "");
    KPqxDisplayLayer *lFirst = KPqxDisplayLayer::Create(mManager, "first");
    KPqxDisplayLayer *lSecond = KPqxDisplayLayer::Create(mManager, "second");
    Collection *lPlain = Collection::Create(mManager, "plain");
    TestExclusive *lOther = TestExclusive::Create(mManager, "other");
    TestThing *lThing = MakeThing("thing");

    EXPECT_FALSE(lFirst->AddMember(nullptr));
    EXPECT_TRUE(lFirst->AddMember(lThing));
    EXPECT_FALSE(lSecond->AddMember(lThing)) << "already in a display layer";
    // A refused object must not end up connected to the second layer.
    EXPECT_EQ(lSecond->GetMemberCount(), 0);
    // A plain collection is not exclusive, so it accepts an object that is already in a display
    // layer.
    EXPECT_TRUE(lPlain->AddMember(lThing));
    EXPECT_TRUE(lOther->AddMember(lThing)) << "an exclusive collection of another class";
    TestExclusive *lOtherToo = TestExclusive::Create(mManager, "other too");
    // The rule goes by class: the object is already in one TestExclusive, so a second one refuses
    // it, although the display layer was no obstacle.
    EXPECT_FALSE(lOtherToo->AddMember(lThing));

    lFirst->RemoveMember(lThing);
    EXPECT_TRUE(lSecond->AddMember(lThing)) << "free again once it left the first layer";
    // The objects of the test's class end before its id does.
    lOther->Destroy();
    lOtherToo->Destroy();
    // The id is static and would otherwise still name this registration after the test has ended.
    TestExclusive::ClassId = KPqxClassId();
}

} // namespace pqx_collection_test
