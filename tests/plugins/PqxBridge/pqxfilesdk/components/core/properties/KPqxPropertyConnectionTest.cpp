// Connections between the properties of recording objects: type completion, the consent
// protocol, objects through their root properties, filtered counts, finds, disconnecting many.
#include "core/properties/KPqxProperty.h"
#include "core/properties/KPqxPropertyPage.h"

#include "../../../SdkObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_property_connection_test {

class KPqxPropertyConnection : public SdkObjects
{
protected:
    using Property = pqxsdk_2012_0::KPqxProperty;
};

TEST_F(KPqxPropertyConnection, TypesAreCompletedAndBothOwnersConsent)
{
    // Both objects write to the same log, so the order in which the two owners are asked can be
    // checked, not just the fact that they are.
    RecordingObject *lA = RecordingObject::Make("A", &mLog);
    RecordingObject *lB = RecordingObject::Make("B", &mLog);
    Property lSrc = Property::CreateOnObject(lA, DTNumber, "src");
    Property lDst = Property::CreateOnObject(lB, DTNumber, "dst");
    struct Row
    {
        int mGiven, mStored;
    };
    // Missing type bits are filled in and given ones kept: 0 gains 2 and 4 and becomes 6, 1 gains
    // 4 and becomes 5, 8 gains 2 and becomes 10.
    for (const Row &r : {Row{0, 6}, Row{1, 5}, Row{8, 10}}) {
        ASSERT_TRUE(lDst.ConnectSrcPropertyWithType(lSrc, r.mGiven));
        // The same pair is connected three times and each connection is appended, so the one just
        // made is at the last index of the destination's record.
        const KPqxLinkPoint &lPoint = lDst.GetHandle().GetPage()->GetConnectionRecord(lDst.GetHandle().GetId())->mPoint;
        EXPECT_EQ(lPoint.GetSrcType(lPoint.GetSrcCount() - 1), r.mStored) << r.mGiven;
    }
    mLog.clear();
    // The call starts from the source this time, yet the source's owner A is still asked before B
    // in each of the steps 0, 1 and 2.
    ASSERT_TRUE(lSrc.ConnectDstProperty(lDst));
    EXPECT_EQ(mLog, (std::vector<std::string>{"A connect 0 1", "B connect 0 1", "A connect 1 1", "B connect 1 1",
                                               "A connect 2 1", "B connect 2 1"}));
    mLog.clear();
    // Disconnecting runs through its own steps 3, 4 and 5, again with A before B, although the
    // call is made on B's property.
    ASSERT_TRUE(lDst.DisconnectSrcProperty(lSrc));
    EXPECT_EQ(mLog, (std::vector<std::string>{"A connect 3 0", "B connect 3 0", "A connect 4 0", "B connect 4 0",
                                               "A connect 5 0", "B connect 5 0"}));
    // Empties the list of the connections made above, so that the count of 0 after the refusal
    // shows that the refused connection left nothing behind.
    lDst.DisconnectAllSrc();
    mLog.clear();
    // B refuses step 0. A has been asked before it, so both appear in the log once, and steps 1
    // and 2 are not reached.
    lB->mRefusedConnect = {0};
    EXPECT_FALSE(lDst.ConnectSrcProperty(lSrc));
    EXPECT_EQ(mLog, (std::vector<std::string>{"A connect 0 0", "B connect 0 0"})) << "nothing more after a refusal";
    EXPECT_EQ(lDst.GetSrcCount(), 0);
    EXPECT_FALSE(lDst.ConnectSrcObject(nullptr));
    EXPECT_FALSE(lDst.ConnectSrcProperty(Property()));
    lA->Destroy();
    lB->Destroy();
}

TEST_F(KPqxPropertyConnection, ObjectsPropertiesFindsAndDisconnectingMany)
{
    // The second class names the first as its parent, which lets the counts by class below tell an
    // exact match from a derived one.
    const KPqxClassId lBase = KPqxClassIdDefine("Base", KPqxClassId(), nullptr);
    const KPqxClassId lDerived = KPqxClassIdDefine("Derived", lBase, nullptr);
    RecordingObject *lP = RecordingObject::Make("P", nullptr);
    RecordingObject *lB = RecordingObject::Make("B", nullptr, lDerived);
    // Has the same name as lB but the base class, so finds by name must be told apart by start
    // index or by class.
    RecordingObject *lC = RecordingObject::Make("B", nullptr, lBase);
    RecordingObject *lD = RecordingObject::Make("D", nullptr);
    Property lProperty = Property::CreateOnObject(lP, DTNumber, "p");
    Property lOther = Property::CreateOnObject(lD, DTNumber, "q");
    // Connecting an object connects its root property, so the link can also be read from the
    // object's side.
    ASSERT_TRUE(lProperty.ConnectSrcObject(lB));
    EXPECT_EQ(lProperty.GetSrcObjectCount(), 1);
    EXPECT_EQ(lProperty.GetSrcObject(0), lB);
    EXPECT_TRUE(lProperty.IsConnectedSrcObject(lB));
    EXPECT_EQ(lB->RootProperty.GetDst(0), lProperty) << "B's root lists P among its destinations";
    ASSERT_TRUE(lProperty.ConnectSrcObject(lC));
    // The list now holds lB, lC and lOther. The total is 3, and the filtered counts split it into
    // 2 objects and 1 property, each indexed from 0 within its own kind.
    ASSERT_TRUE(lProperty.ConnectSrcProperty(lOther));
    EXPECT_EQ(lProperty.GetSrcCount(), 3);
    EXPECT_EQ(lProperty.GetSrcObjectCount(), 2);
    EXPECT_EQ(lProperty.GetSrcPropertyCount(), 1);
    EXPECT_EQ(lProperty.GetSrcProperty(0), lOther);
    EXPECT_EQ(lProperty.FindSrcProperty("q"), lOther);
    // A class filter accepts derived classes too: lDerived matches lB alone, lBase matches both lB
    // and lC.
    EXPECT_EQ(lProperty.GetSrcObjectCountOfClass(lDerived), 1);
    EXPECT_EQ(lProperty.GetSrcObjectCountOfClass(lBase), 2);
    EXPECT_EQ(lProperty.FindSrcObject("B"), lB);
    EXPECT_EQ(lProperty.FindSrcObject("B", 1), lC) << "a match at 0 is skipped";
    // lB is the sole match and sits at index 0. Starting at 1 leaves lC, which has the right name
    // but not the derived class.
    EXPECT_EQ(lProperty.FindSrcObjectOfClass(lDerived, "B", 1), nullptr);
    EXPECT_EQ(lProperty.GetSrcObject(5), nullptr);
    EXPECT_EQ(lProperty.GetSrcObjectCount(nullptr), 2);

    // The walker over the destination objects of a class.
    ASSERT_TRUE(lOther.ConnectDstObject(lB));
    ASSERT_TRUE(lOther.ConnectDstObject(lC));
    // The walker visits the destinations in the order they were connected and returns null after
    // the last one, so null ends a loop over it.
    KPqxDstObjectWalker lWalker(lOther, lBase);
    EXPECT_EQ(lWalker.GetCount(), 2);
    EXPECT_EQ(lWalker.GetFirst(), lB);
    EXPECT_EQ(lWalker.GetNext(), lC);
    EXPECT_EQ(lWalker.GetNext(), nullptr);
    EXPECT_EQ(KPqxDstObjectWalker(lOther, lDerived).GetFirst(), lB);
    // Takes away the object destinations only. The link from lOther to lProperty stays, which is
    // why lProperty still counts one source property further down.
    EXPECT_TRUE(lOther.DisconnectAllDstObject());

    // Step 3 is the first step of a disconnection, so lC keeps its link. The refusal does not save
    // the others: lB is still removed, and the call reports false because something stayed
    // connected.
    lC->mRefusedConnect = {3};
    EXPECT_FALSE(lProperty.DisconnectAllSrcObject()) << "one owner refuses";
    EXPECT_EQ(lProperty.GetSrcObjectCount(), 1);
    EXPECT_EQ(lProperty.GetSrcObject(0), lC);
    EXPECT_EQ(lProperty.GetSrcPropertyCount(), 1) << "properties are not objects";
    // Without this lC would refuse again and DisconnectAllSrc could not empty the list.
    lC->mRefusedConnect.clear();
    EXPECT_TRUE(lProperty.DisconnectAllSrc());
    EXPECT_EQ(lProperty.GetSrcCount(), 0);
    // The objects go before the classes they were made with, and the derived class goes before its
    // parent.
    for (RecordingObject *o : {lP, lB, lC, lD})
        o->Destroy();
    KPqxClassId(lDerived).Destroy();
    KPqxClassId(lBase).Destroy();
}

/// A base class and a class derived from it; X of neither, A and C of the base class, B of the
/// derived one, and D of neither with a number property q.
class KPqxPropertyClassLists : public KPqxPropertyConnection
{
protected:
    // Takes things down in reverse order of dependence: objects first, then the derived class,
    // then the base class. Objects that a test makes for itself are not covered and have to be
    // destroyed there.
    ~KPqxPropertyClassLists() override
    {
        for (RecordingObject *o : {mX, mA, mB, mC, mD})
            o->Destroy();
        KPqxClassId(mDerived).Destroy();
        KPqxClassId(mBase).Destroy();
    }

    // The initialisers run in the order of declaration and use earlier members: mDerived needs
    // mBase, the objects need the classes, and mQ needs mD. Moving a line up past what it uses
    // would read an unset member.
    const KPqxClassId mBase = KPqxClassIdDefine("Base", KPqxClassId(), nullptr);
    const KPqxClassId mDerived = KPqxClassIdDefine("Derived", mBase, nullptr);
    RecordingObject *mX = RecordingObject::Make("X", nullptr);
    RecordingObject *mA = RecordingObject::Make("A", nullptr, mBase);
    RecordingObject *mB = RecordingObject::Make("B", nullptr, mDerived);
    RecordingObject *mC = RecordingObject::Make("C", nullptr, mBase);
    RecordingObject *mD = RecordingObject::Make("D", nullptr);
    const Property mQ = Property::CreateOnObject(mD, DTNumber, "q");
};

// The sources of a class looked up at once are those read one index at a time, in that order,
// also after a source in the middle is gone and properties sit between the objects.
TEST_F(KPqxPropertyClassLists, SourceOwnersOfAClassAtOnceMatchTheIndexedOnes)
{
    const Property &lRoot = mX->RootProperty;
    // For each class, reads the sources once by index and once in a single call, then compares the
    // two lists. KPqxObject::ClassId takes in all the connected objects, the other two classes
    // narrow the choice.
    auto lExpect = [&](const char *pStep) {
        SCOPED_TRACE(pStep);
        for (const KPqxClassId &lClass : {KPqxObject::ClassId, mBase, mDerived}) {
            std::vector<KPqxObject *> lIndexed;
            for (int i = 0; i < lRoot.GetSrcObjectCountOfClass(lClass); ++i)
                lIndexed.push_back(lRoot.GetSrcObjectOfClass(lClass, i));
            KPqxArray<KPqxObject *> lAtOnce;
            // The list starts with an unrelated object, so a call that cleared it instead of
            // appending would be noticed. This also shifts the results by one: indexed source i is
            // at i + 1.
            lAtOnce.Add(mD);
            lRoot.GetHandle().GetPage()->GetSrcOwnersOfClass(lRoot.GetHandle().GetId(), lClass, lAtOnce);
            ASSERT_EQ(lAtOnce.GetCount(), int(lIndexed.size()) + 1) << "added after what the list held";
            for (int i = 0; i < int(lIndexed.size()); ++i)
                EXPECT_EQ(lAtOnce[i + 1], lIndexed[size_t(i)]) << i;
        }
    };
    ASSERT_TRUE(mX->RootProperty.ConnectSrcObject(mA));
    // The property takes the second place in the list, so the objects stand at 0, 2 and 3 there
    // but must be numbered 0, 1 and 2.
    ASSERT_TRUE(mX->RootProperty.ConnectSrcProperty(mQ));
    ASSERT_TRUE(mX->RootProperty.ConnectSrcObject(mB));
    ASSERT_TRUE(mX->RootProperty.ConnectSrcObject(mC));
    lExpect("three objects and a property");
    ASSERT_TRUE(mX->RootProperty.DisconnectSrcObject(mB));
    lExpect("the middle one gone");
}

// A class view made over a list long enough to be tested on several threads lists what a view
// kept from the first connection on lists: the same sources and destinations in the same order,
// properties left out.
TEST_F(KPqxPropertyClassLists, AViewMadeOverAVeryLongListListsWhatAKeptViewLists)
{
    constexpr int cSources = 70000;
    RecordingObject *lKeeping = RecordingObject::Make("Y", nullptr);
    Property &lMade = mX->RootProperty;
    Property &lKept = lKeeping->RootProperty;
    // Asking for the counts while the list is still empty sets up the views of lKept, which then
    // follow each connection; the results themselves are not needed. lMade is not asked until its
    // list is complete, so the two roots take different paths to the same answer.
    for (const KPqxClassId &lClass : {KPqxObject::ClassId, mBase, mDerived})
        lKept.GetSrcObjectCountOfClass(lClass);
    for (int i = 0; i < cSources; ++i)
        for (Property *lRoot : {&lMade, &lKept}) {
            // Sources repeat in groups of four: mA, the property mQ, mB, mD. Both roots get the
            // same sequence, including many repeated connections of the same pair.
            const bool lConnected = i % 4 == 1 ? lRoot->ConnectSrcProperty(mQ)
                                               : lRoot->ConnectSrcObject(i % 4 == 0 ? mA : i % 4 == 2 ? mB : mD);
            ASSERT_TRUE(lConnected) << i;
        }
    for (Property *lRoot : {&lMade, &lKept})
        ASSERT_TRUE(lRoot->ConnectDstObject(mC));
    struct Row
    {
        KPqxClassId mClass;
        int mSources;
        int mDestinations;
    };
    // Each quarter of the 70000 sources is 17500. Three quarters are objects, which gives 52500;
    // mA and mB are of the base class, which gives 35000; mB alone is of the derived one. The
    // single destination mC is of the base class, so the derived count is 0.
    for (const Row &r : {Row{KPqxObject::ClassId, 52500, 1}, Row{mBase, 35000, 1}, Row{mDerived, 17500, 0}}) {
        SCOPED_TRACE(r.mClass.GetName().BufferConst());
        ASSERT_EQ(lMade.GetSrcObjectCountOfClass(r.mClass), r.mSources);
        ASSERT_EQ(lKept.GetSrcObjectCountOfClass(r.mClass), r.mSources);
        EXPECT_EQ(lMade.GetDstObjectCountOfClass(r.mClass), r.mDestinations);
        // Asserts rather than expects, so a difference ends the test at the first index instead of
        // reporting thousands.
        for (int i = 0; i < r.mSources; ++i)
            ASSERT_EQ(lMade.GetSrcObjectOfClass(r.mClass, i), lKept.GetSrcObjectOfClass(r.mClass, i)) << i;
    }
    lMade.DisconnectAllSrc();
    lMade.DisconnectAllDst();
    // A local object that the fixture's destructor does not know, so it has to be destroyed here.
    lKeeping->Destroy();
}

// Short destination lists are read in place and longer ones through a filtered view: both give
// the same objects in the same order, also as the list grows past the limit and shrinks back.
TEST_F(KPqxPropertyClassLists, DestinationObjectsOfAClassAsTheListGrowsAndShrinks)
{
    const Property &lRoot = mX->RootProperty;
    // Checks the count, the object at each index and both edges: an index equal to the count and
    // an index of -1 give null.
    auto lExpect = [&](const char *pStep, const KPqxClassId &pClass, std::vector<KPqxObject *> pObjects) {
        SCOPED_TRACE(pStep);
        EXPECT_EQ(lRoot.GetDstObjectCountOfClass(pClass), int(pObjects.size()));
        for (int i = 0; i < int(pObjects.size()); ++i)
            EXPECT_EQ(lRoot.GetDstObjectOfClass(pClass, i), pObjects[i]) << i;
        EXPECT_EQ(lRoot.GetDstObjectOfClass(pClass, int(pObjects.size())), nullptr);
        EXPECT_EQ(lRoot.GetDstObjectOfClass(pClass, -1), nullptr);
    };
    ASSERT_TRUE(mX->RootProperty.ConnectDstObject(mA));
    lExpect("one", mBase, {mA});
    lExpect("one", mDerived, {});
    // Makes the list longer without adding an object, so the expected objects stay the same.
    ASSERT_TRUE(mX->RootProperty.ConnectDstProperty(mQ));
    lExpect("with a property", mBase, {mA});
    ASSERT_TRUE(mX->RootProperty.ConnectDstObject(mB));
    lExpect("three", mBase, {mA, mB});
    lExpect("three", mDerived, {mB});
    // The list now has four entries, three objects and the property, its longest in this test. The
    // two disconnections below bring it back to two, with mB moving up to index 0.
    ASSERT_TRUE(mX->RootProperty.ConnectDstObject(mC));
    lExpect("four", mBase, {mA, mB, mC});
    lExpect("four", mDerived, {mB});
    ASSERT_TRUE(mX->RootProperty.DisconnectDstObject(mA));
    ASSERT_TRUE(mX->RootProperty.DisconnectDstProperty(mQ));
    lExpect("two again", mBase, {mB, mC});
    lExpect("two again", mDerived, {mB});
}

} // namespace pqx_property_connection_test
