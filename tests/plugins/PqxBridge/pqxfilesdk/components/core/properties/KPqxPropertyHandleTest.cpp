// Property handles: their fixed answers without a page, identity, destroying pages and entries,
// the name index brackets, and the connection records of entries.
#include "core/properties/KPqxPropertyHandle.h"

#include "core/properties/KPqxPropertyPage.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxPooledName.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_property_handle_test {

// The base class is constructed first and destroyed last, so the string pool lives wholly within
// the counted memory. Tests that compare the live count destroy the pool themselves beforehand;
// the destructor then calls KPqxStringPoolDestroy a second time.
class NamePoolMemory : public CountingMemory
{
protected:
    NamePoolMemory() { KPqxStringPoolCreate(); }
    ~NamePoolMemory() override { KPqxStringPoolDestroy(); }
};

// Inside this namespace the fixture's name hides the SDK class of the same name, so the tests
// reach that class through the qualified alias Handle.
class KPqxPropertyHandle : public NamePoolMemory
{
};

using Handle = pqxsdk_2012_0::KPqxPropertyHandle;

TEST_F(KPqxPropertyHandle, WithoutAPageEveryOperationHasItsFixedAnswer)
{
    Handle h;
    const Handle lInvalid;
    // A marker value: its address goes to several getters that fail, and it must still be 7
    // afterwards, which shows that a failed read leaves the output alone.
    double lValue = 7;
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(h.GetName(), "");
    EXPECT_EQ(h.GetLabel(), "");
    EXPECT_FALSE(h.SetLabel("x"));
    EXPECT_EQ(h.GetType(), ePqxUndefined);
    EXPECT_EQ(h.GetDataType(), lInvalid);
    EXPECT_EQ(h.GetUserPointer(), nullptr);
    EXPECT_FALSE(h.SetUserPointer(&lValue));
    EXPECT_EQ(h.GetUserTag(), 0);
    EXPECT_FALSE(h.SetUserTag(1));
    EXPECT_EQ(h.GetFlags(), 0u);
    // The exception among the flag calls: the inherited flags answer true without a page, while
    // the flags themselves read 0 and cannot be set.
    EXPECT_TRUE(h.GetFlagsInherited(1, false));
    EXPECT_FALSE(h.SetFlags(1, true));
    EXPECT_FALSE(h.SetFlagsInherited(1, 0));
    EXPECT_EQ(h.AddEnumValue("a"), -1);
    EXPECT_EQ(h.GetEnumCount(), 0);
    EXPECT_EQ(h.GetEnumValue(0), "");
    EXPECT_EQ(h.Find("a", true), lInvalid);
    EXPECT_EQ(h.FindHierarchical("a|b", "|", true), lInvalid);
    EXPECT_EQ(h.GetParent(), lInvalid);
    EXPECT_EQ(h.GetChild(), lInvalid);
    EXPECT_EQ(h.GetSibling(), lInvalid);
    EXPECT_EQ(h.GetFirstDescendent(), lInvalid);
    // The parent of an invalid handle equals an invalid handle, yet the handle does not count as
    // its child.
    EXPECT_FALSE(h.IsChildOf(lInvalid));
    EXPECT_EQ(h.GetPqxObject(), nullptr);
    EXPECT_FALSE(h.HasReferencedObject());
    EXPECT_EQ(h.GetReferencingObjectCount(), 0);
    EXPECT_FALSE(h.IsReferenced());
    EXPECT_FALSE(h.ConnectSrc(lInvalid));
    EXPECT_EQ(h.GetSrcCount(), 0);
    EXPECT_EQ(h.GetSrc(nullptr, 0), lInvalid);
    EXPECT_FALSE(h.HasMinLimit());
    EXPECT_FALSE(h.GetMaxLimit(&lValue, ePqxDouble));
    EXPECT_FALSE(h.Get(&lValue, ePqxDouble));
    EXPECT_FALSE(h.Set(&lValue, ePqxDouble));
    EXPECT_FALSE(h.IsValueInherited());
    EXPECT_FALSE(h.GetRootValue(&lValue, ePqxDouble));
    EXPECT_EQ(lValue, 7);
    EXPECT_FALSE(h.PushToTemplate());
    EXPECT_FALSE(h.Destroy());
    // These return nothing to compare; the test is that they can be called without a page.
    h.BeginNameIndex();
    h.EndNameIndex();
    h.ClearConnectCache();
    h.WipeAllConnections();
}

TEST_F(KPqxPropertyHandle, IdentityPagesAndEntries)
{
    Handle lRoot = Handle::Create("Thing", ePqxDouble);
    ASSERT_TRUE(lRoot.IsValid());
    EXPECT_EQ(lRoot.GetId(), 0);
    EXPECT_EQ(lRoot.GetName(), "Thing");
    EXPECT_EQ(lRoot.GetType(), ePqxDouble);
    Handle lOther = Handle::Create();
    // A handle is identified by its page and id together, so two root entries with id 0 on
    // different pages are not equal.
    EXPECT_NE(Handle(lRoot.GetPage(), 0), Handle(lOther.GetPage(), 0));
    const Handle lNoId(lRoot.GetPage(), -1);
    EXPECT_FALSE(lNoId.IsValid());
    EXPECT_EQ(lNoId.GetName(), "") << "handed to the page, which knows no id -1";

    Handle lDouble = Handle::Create("Number", ePqxDouble);
    Handle lChild = lRoot.Add("child", lDouble);
    Handle lGrandChild = lChild.Add("grandchild", lDouble);
    EXPECT_TRUE(lChild.IsChildOf(lRoot));
    // Ids have meaning only within their page: the child's id on lOther's page does not name an
    // entry under that page's root.
    EXPECT_FALSE(Handle(lOther.GetPage(), lChild.GetId()).IsChildOf(Handle(lOther.GetPage(), 0)));
    EXPECT_FALSE(lChild.IsChildOf(Handle(lOther.GetPage(), 0))) << "not across pages";
    EXPECT_TRUE(lGrandChild.IsDescendentOf(lRoot));
    // The data type is reported as the root entry of the page that describes the type, not as a
    // copy on the entry's own page.
    EXPECT_EQ(lChild.GetDataType(), Handle(lDouble.GetPage(), 0));
    EXPECT_EQ(lChild.GetType(), ePqxDouble);
    EXPECT_FALSE(lChild.PushToTemplate());

    // Removing an entry leaves its children with their ids; their parent walk ends there.
    const int lGrandChildId = lGrandChild.GetId();
    Handle lDoomed = lChild;
    EXPECT_TRUE(lDoomed.Destroy());
    EXPECT_FALSE(lDoomed.IsValid());
    EXPECT_EQ(Handle(lRoot.GetPage(), lGrandChildId).GetName(), "grandchild");
    EXPECT_EQ(Handle(lRoot.GetPage(), lGrandChildId).GetParent().GetName(), "") << "the parent is gone";
    EXPECT_FALSE(lRoot.Find("child", true).IsValid());

    // An id only the template holds goes from the template.
    Handle lInstance = Handle::Create(lRoot);
    EXPECT_EQ(lRoot.GetReferencingObjectCount(), 1);
    Handle lInherited(lInstance.GetPage(), lGrandChildId);
    EXPECT_TRUE(lInherited.Destroy());
    EXPECT_EQ(Handle(lRoot.GetPage(), lGrandChildId).GetName(), "");

    // Set on the template and read through the instance, which has been given no value of its own.
    double lValue = 4.5;
    EXPECT_TRUE(lRoot.Set(&lValue, ePqxDouble));
    double lRead = 0;
    EXPECT_TRUE(lInstance.GetRootValue(&lRead, ePqxDouble));
    EXPECT_EQ(lRead, 4.5);

    // The instance goes before lRoot, its template, and lDouble goes last because the entries used
    // it as their type.
    for (Handle *h : {&lInstance, &lRoot, &lOther, &lDouble})
        EXPECT_TRUE(h->Destroy());
    // The pool must go before the count is read, or the memory it still holds would be counted as
    // live.
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0) << "every page and record came back";
}

TEST_F(KPqxPropertyHandle, NameIndexBracketsDoNotNest)
{
    Handle lRoot = Handle::Create();
    KPqxPropertyPage &lPage = *lRoot.GetPage();
    lRoot.BeginNameIndex();
    // Two begins are undone by one end, so the bracket acts as a switch and not as a counter.
    lRoot.BeginNameIndex();
    EXPECT_TRUE(lPage.HasNameIndex());
    lRoot.EndNameIndex();
    EXPECT_FALSE(lPage.HasNameIndex());
    lRoot.BeginNameIndex();
    lRoot.EndNameIndex();
    // An end without a begin is ignored: the unsigned use count stays at 0 instead of wrapping
    // round to a huge number.
    lRoot.EndNameIndex();
    EXPECT_EQ(lPage.GetNameIndexUseCount(), 0u);
    lRoot.Destroy();
}

class KPqxConnectionRecord : public NamePoolMemory
{
};

TEST_F(KPqxConnectionRecord, ConnectionsBelongToTheEntryThatMadeThem)
{
    Handle lTemplate = Handle::Create();
    const int lA = lTemplate.GetPage()->Add(0, "a", ePqxDouble);
    Handle lInstance = Handle::Create(lTemplate);
    Handle lOther = Handle::Create();
    const int lB = lOther.GetPage()->Add(0, "b", ePqxDouble);
    // a and t share the id lA but sit on the instance's and the template's page, so the checks can
    // tell whose record a connection went into. b is on a page related to neither.
    const Handle a(lInstance.GetPage(), lA), b(lOther.GetPage(), lB), t(lTemplate.GetPage(), lA);

    // The instance had nothing of its own for this entry. Connecting gives it a local record for
    // the connection, and the template's count stays 0.
    ASSERT_TRUE(a.ConnectSrc(b));
    EXPECT_EQ(lInstance.GetPage()->GetLocalCount(), 1) << "a local record holds the connection";
    EXPECT_EQ(t.GetSrcCount(), 0);
    EXPECT_EQ(a.GetName(), "a") << "the rest stays inherited";
    EXPECT_TRUE(a.IsConnectedSrc(b));
    EXPECT_TRUE(b.IsConnectedDst(a));
    EXPECT_EQ(b.GetDstCount(), 1);
    EXPECT_EQ(a.GetSrc(nullptr, 0), b);
    EXPECT_EQ(a.GetSrc(nullptr, 1), Handle()) << "an index at the count";
    ASSERT_TRUE(a.ConnectSrc(b));
    EXPECT_EQ(a.GetSrcCount(), 2) << "a pair connected twice is listed twice";
    EXPECT_FALSE(a.ConnectSrc(a)) << "not to itself";
    ASSERT_TRUE(t.ConnectSrc(b));
    EXPECT_EQ(Handle(lInstance.GetPage(), lA).GetSrcCount(), 2) << "the template's connection is not the instance's";

    // Two separate criteria objects with the same meaning. Views are matched by what the criteria
    // test and not by address, so filtering with both leaves one view on the record.
    KPqxCriteria *lIsProperty = KPqxCriteria::NewIsProperty();
    KPqxCriteria *lAgain = KPqxCriteria::NewIsProperty();
    EXPECT_EQ(a.GetSrcCount(lIsProperty), 2);
    EXPECT_EQ(a.GetSrcCount(lAgain), 2);
    EXPECT_EQ(a.GetPage()->GetConnectionRecord(lA)->mPoint.GetViewCount(), 1) << "equal criteria share a view";
    // The root of lOther's page becomes a third source of a. The unfiltered count rises to 3,
    // while the view for properties, which already exists, must leave it out.
    ASSERT_TRUE(Handle(lOther.GetPage(), 0).ConnectDst(a));
    EXPECT_EQ(a.GetSrcCount(lIsProperty), 2) << "a root property is not a property";
    EXPECT_EQ(a.GetSrcCount(), 3);
    lIsProperty->Release();
    lAgain->Release();

    // Removes one of the two equal connections: from b, b and the root, b and the root remain.
    EXPECT_TRUE(a.DisconnectSrc(b));
    EXPECT_EQ(a.GetSrcCount(), 2);
    // Releasing a connected property outside bulk destruction takes it out of its partners.
    Handle lGone = b;
    EXPECT_TRUE(lGone.Destroy());
    EXPECT_EQ(a.GetSrcCount(), 1);
    EXPECT_EQ(t.GetSrcCount(), 0);
    for (Handle *h : {&lInstance, &lTemplate, &lOther})
        h->Destroy();
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0) << "every page and record came back";
}

TEST_F(KPqxConnectionRecord, BulkDestructionLeavesNoPartnerPointingAtAFreedPoint)
{
    Handle lDying = Handle::Create();
    Handle lAlsoDying = Handle::Create();
    Handle lSurvivor = Handle::Create();
    const int lX = lDying.GetPage()->Add(0, "x", ePqxInt);
    const int lY = lAlsoDying.GetPage()->Add(0, "y", ePqxInt);
    const int lZ = lSurvivor.GetPage()->Add(0, "z", ePqxInt);
    // x sits in the middle, with y as its source and z as its destination. Destroying x's page
    // therefore meets a partner that is dying too and one that survives.
    const Handle x(lDying.GetPage(), lX), y(lAlsoDying.GetPage(), lY), z(lSurvivor.GetPage(), lZ);
    ASSERT_TRUE(x.ConnectSrc(y));
    ASSERT_TRUE(z.ConnectSrc(x));
    // Both pages are marked before either is destroyed, so that releasing x can already see that
    // y's page is on its way out.
    lDying.GetPage()->SetDying(true);
    lAlsoDying.GetPage()->SetDying(true);
    // The switch is not tied to a page, so it has to be turned off again before the survivor is
    // destroyed in the ordinary way.
    KPqxSetBulkDestruction(true);
    lDying.Destroy();
    // y still lists the x that is gone, so nothing but the count is read here. z outlives the bulk
    // destruction, and its list must not keep an entry for x.
    EXPECT_EQ(y.GetDstCount(), 1) << "a dying partner's list is left alone";
    EXPECT_EQ(z.GetSrcCount(), 0) << "a surviving partner is disconnected";
    lAlsoDying.Destroy();
    KPqxSetBulkDestruction(false);
    EXPECT_EQ(z.GetSrcCount(), 0);
    lSurvivor.Destroy();
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0) << "every page and record came back";
}

} // namespace pqx_property_handle_test
