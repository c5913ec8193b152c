// Connection points with a recording owner, filters and views; and the criteria base.
#include "system/KPqxCriteria.h"
#include "system/KPqxLinkPoint.h"

#include "core/properties/KPqxPropertyHandle.h"

#include "../../SdkObjects.h"

#include "../../CountingMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_link_point_test {

using LinkPoint = pqxsdk_2012_0::KPqxLinkPoint;
using Criteria = pqxsdk_2012_0::KPqxCriteria;

/// Records what its points are told, as "<name> <event> <partner>".
class Recorder : public KPqxLinkOwner
{
public:
    Recorder(std::vector<std::string> &pLog, std::string pName, bool pMatches = true)
        : mLog(pLog)
        , mName(std::move(pName))
        , mMatches(pMatches)
    {
    }
    // kNames is indexed by the event value, so its order has to follow EEvent. The partner's name
    // is found through its owner; the dynamic_cast gives null for a missing owner or one of
    // another kind, and such a partner is logged as "?".
    void LinkEvent(EEvent pEvent, LinkPoint &, LinkPoint &pPartner, bool) override
    {
        static const char *const kNames[] = {"connect-before", "connect-after", "disconnect-before", "disconnect-after"};
        const auto *lPartner = dynamic_cast<Recorder *>(pPartner.GetOwner());
        mLog.push_back(mName + " " + kNames[pEvent] + " " + (lPartner ? lPartner->mName : "?"));
    }
    // The criteria is ignored: whether a view accepts a partner depends only on the flag of the
    // owner asked, which lets the tests choose the refused partners.
    bool LinkMatches(const Criteria &) const override { return mMatches; }

    std::vector<std::string> &mLog;
    std::string mName;
    bool mMatches;
};

class Refusing : public KPqxLinkFilter
{
public:
    bool Accepts(const LinkPoint &, const LinkPoint &, bool) const override { return false; }
};

class KPqxLinkPoint : public CountingMemory
{
protected:
    std::vector<std::string> mLog;
    // The recorders write to mLog, which is declared before them so that it is built first and
    // destroyed last. mC refuses every criteria.
    Recorder mA{mLog, "a"}, mB{mLog, "b"}, mC{mLog, "c", false};
};

TEST_F(KPqxLinkPoint, ConnectingAndDisconnectingTellBothOwners)
{
    LinkPoint a, b;
    a.Init(&mA);
    b.Init(&mB);
    // A null point and a point linked to itself are refused. The log is not cleared before the
    // comparison below, so these refusals are also shown to tell nobody.
    EXPECT_FALSE(ConnectPoints(nullptr, &b, 0));
    EXPECT_FALSE(ConnectPoints(&a, &a, 0));
    // The first argument is the receiving point and the second its source: a lists b as a source
    // with type 3, and b lists a as a destination.
    ASSERT_TRUE(ConnectPoints(&a, &b, 3));
    EXPECT_EQ(mLog, (std::vector<std::string>{"a connect-before b", "b connect-before a", "a connect-after b",
                                               "b connect-after a"}));
    EXPECT_EQ(a.GetSrc(0), &b);
    EXPECT_EQ(a.GetSrcType(0), 3);
    EXPECT_EQ(b.GetDst(0), &a);
    EXPECT_TRUE(IsSourceOf(&a, &b));
    EXPECT_FALSE(IsSourceOf(&b, &a));
    mLog.clear();
    // The arguments run the other way round from ConnectPoints, source first. The owner of the
    // receiving point, a, is still told first.
    ASSERT_TRUE(DisconnectPoints(&b, &a));
    EXPECT_EQ(mLog, (std::vector<std::string>{"a disconnect-before b", "b disconnect-before a",
                                               "a disconnect-after b", "b disconnect-after a"}));
    EXPECT_FALSE(DisconnectPoints(&b, &a)) << "neither lists the other";

    a.SetFlags(LinkPoint::eAcceptsDestinations);
    EXPECT_FALSE(ConnectPoints(&a, &b, 0)) << "no sources accepted";
    a.SetFlags(LinkPoint::eAcceptsSources | LinkPoint::eAcceptsDestinations);
    b.SetFlags(LinkPoint::eAcceptsSources);
    EXPECT_FALSE(ConnectPoints(&a, &b, 0)) << "no destinations accepted";
    // b still refuses destinations, yet the link is made: with this type only a lists its partner,
    // so b has no destination to accept.
    ASSERT_TRUE(ConnectPoints(&a, &b, LinkPoint::kOneWayType)) << "one way asks nothing of the source";
    EXPECT_EQ(b.GetDstCount(), 0);
    EXPECT_EQ(a.GetSrcCount(), 1);
    // The one way link is removed and b's flag restored before the filter is set, so the filter is
    // the only thing left that can refuse.
    WipeLinks(&a);
    b.SetFlags(LinkPoint::eAcceptsSources | LinkPoint::eAcceptsDestinations);
    a.SetFilter(KPqxNew<Refusing>());
    EXPECT_FALSE(ConnectPoints(&a, &b, 0)) << "a filter refuses";
    a.SetFilter(nullptr);
}

TEST_F(KPqxLinkPoint, ViewsWipingAndTheLastWord)
{
    std::vector<std::string> lTold;
    {
        LinkPoint a, b, c, d;
        a.Init(&mA);
        b.Init(&mB);
        c.Init(&mC);
        d.Init(&mB);
        Criteria *lAll = Criteria::NewIsProperty();
        // The view is made while a has no links, so it has to pick up the three connections below
        // as they are made.
        LinkPoint *lView = CriteriaView(&a, lAll);
        ASSERT_NE(lView, nullptr);
        ConnectPoints(&a, &b, 0);
        ConnectPoints(&a, &c, 0);
        ConnectPoints(&d, &a, 0);
        // a has the sources b and c and the destination d. The owner of c answers false, which
        // leaves b as the view's one source and d as its one destination.
        EXPECT_EQ(lView->GetSrcCount(), 1) << "the view lists only what its criteria accepts";
        EXPECT_EQ(lView->GetDstCount(), 1);
        EXPECT_EQ(CriteriaView(&a, lAll), lView);
        lAll->Release();
        mLog.clear();
        {
            LinkPoint e;
            e.Init(&mC);
            ConnectPoints(&e, &b, 0);
            ConnectPoints(&d, &e, 0);
            mLog.clear();
        } // e ends: sources first, then destinations, last first
        // Each disconnection logs four entries. Entries 0 to 3 undo the link from b to e, so entry
        // 4 opens the link from e to d. There d is the receiving point and is told first, under
        // the name b because it shares that owner.
        EXPECT_EQ(mLog.front(), "c disconnect-before b");
        EXPECT_EQ(mLog[4], "b disconnect-before c");
        EXPECT_EQ(b.GetDstCount(), 1);
        mLog.clear();
        // Wiping also drops the views, so lView must not be used after this call.
        WipeLinks(&a);
        EXPECT_TRUE(mLog.empty()) << "wiping tells nobody";
        EXPECT_EQ(a.GetSrcCount() + a.GetDstCount(), 0);
        EXPECT_EQ(a.GetViewCount(), 0);
        WipeLinks(&b);
        WipeLinks(&c);
        WipeLinks(&d);
    }
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxLinkPoint, AViewMadeOverALongListListsWhatAViewKeptAllAlongLists)
{
    // More partners than the view's walk reads ahead, every third refused: the view made once
    // they are all there lists what a view that took each connection as it came lists.
    constexpr int cSources = 100, cPartners = 150;
    // The owners are declared outside the scope of the points because points tell their owners
    // when links end, so the owners have to live longer.
    std::vector<std::unique_ptr<Recorder>> lOwners;
    for (int i = 0; i < cPartners; ++i) {
        std::string lName = std::to_string(i);
        lName.insert(lName.begin(), 'p');
        lOwners.push_back(std::make_unique<Recorder>(mLog, lName, i % 3 != 0));
    }
    {
        std::vector<std::unique_ptr<LinkPoint>> lPartners;
        for (const auto &lOwner : lOwners) {
            lPartners.push_back(std::make_unique<LinkPoint>());
            lPartners.back()->Init(lOwner.get());
        }
        LinkPoint lEarly, lLate;
        lEarly.Init(&mA);
        lLate.Init(&mA);
        Criteria *lCriteria = Criteria::NewIsProperty();
        LinkPoint *lKept = CriteriaView(&lEarly, lCriteria);
        // Partners 0 to 99 become sources and 100 to 149 destinations. Both points get each
        // partner in the same turn, so their lists have the same order.
        for (int i = 0; i < cPartners; ++i)
            for (LinkPoint *lPoint : {&lEarly, &lLate})
                i < cSources ? ConnectPoints(lPoint, lPartners[i].get(), 0)
                             : ConnectPoints(lPartners[i].get(), lPoint, 0);
        LinkPoint *lMade = CriteriaView(&lLate, lCriteria);
        ASSERT_NE(lKept, nullptr);
        ASSERT_NE(lMade, nullptr);
        // Of 0 to 99, 34 numbers are multiples of 3, which leaves 66 sources; of 100 to 149, 16
        // are, from 102 to 147, which leaves 34 destinations.
        EXPECT_EQ(lMade->GetSrcCount(), 66);
        EXPECT_EQ(lMade->GetDstCount(), 34);
        ASSERT_EQ(lMade->GetSrcCount(), lKept->GetSrcCount());
        ASSERT_EQ(lMade->GetDstCount(), lKept->GetDstCount());
        for (int i = 0; i < lMade->GetSrcCount(); ++i)
            EXPECT_EQ(lMade->GetSrc(i), lKept->GetSrc(i)) << "source " << i;
        for (int i = 0; i < lMade->GetDstCount(); ++i)
            EXPECT_EQ(lMade->GetDst(i), lKept->GetDst(i)) << "destination " << i;
        lCriteria->Release();
    }
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxLinkPoint, LongListsLoseTheFirstListingWhereverItLies)
{
    // A point with long lists, some partners listed twice, and a view: partners leave from the
    // front, from the back (as a teardown disconnects, last first) and from anywhere, and join
    // again; both lists and the view's always match a model that drops the first listing.
    {
        constexpr int kPartners = 150;
        // Sized once and never resized, since the links refer to these points by address.
        std::vector<LinkPoint> lPartners(kPartners);
        for (LinkPoint &p : lPartners)
            p.Init(&mB);
        LinkPoint lHub;
        lHub.Init(&mA);
        Criteria *lAll = Criteria::NewIsProperty();
        LinkPoint *lView = CriteriaView(&lHub, lAll);
        lAll->Release();
        ASSERT_NE(lView, nullptr);
        std::vector<LinkPoint *> lSources, lDestinations;
        // The owner of every partner accepts, so the view must equal the hub's full lists, order
        // and repeats included.
        const auto lExpect = [&](const char *pStep) {
            std::vector<LinkPoint *> lHubSources, lHubDestinations, lViewSources, lViewDestinations;
            for (int i = 0; i < lHub.GetSrcCount(); ++i)
                lHubSources.push_back(lHub.GetSrc(i));
            for (int i = 0; i < lHub.GetDstCount(); ++i)
                lHubDestinations.push_back(lHub.GetDst(i));
            for (int i = 0; i < lView->GetSrcCount(); ++i)
                lViewSources.push_back(lView->GetSrc(i));
            for (int i = 0; i < lView->GetDstCount(); ++i)
                lViewDestinations.push_back(lView->GetDst(i));
            EXPECT_EQ(lHubSources, lSources) << pStep;
            EXPECT_EQ(lHubDestinations, lDestinations) << pStep;
            EXPECT_EQ(lViewSources, lSources) << pStep;
            EXPECT_EQ(lViewDestinations, lDestinations) << pStep;
        };
        // pPoint must be in pList, because erasing at end() is undefined.
        const auto lDropFirst = [](std::vector<LinkPoint *> &pList, LinkPoint *pPoint) {
            pList.erase(std::find(pList.begin(), pList.end(), pPoint));
        };
        for (int i = 0; i < kPartners; ++i) {
            ASSERT_TRUE(ConnectPoints(&lHub, &lPartners[size_t(i)], i % 7));
            lSources.push_back(&lPartners[size_t(i)]);
            ASSERT_TRUE(ConnectPoints(&lPartners[size_t(kPartners - 1 - i)], &lHub, 0));
            lDestinations.push_back(&lPartners[size_t(kPartners - 1 - i)]);
        }
        for (const int i : {3, 90, 3, 149}) {
            ConnectPoints(&lHub, &lPartners[size_t(i)], 0);
            lSources.push_back(&lPartners[size_t(i)]);
        }
        ConnectPoints(&lPartners[10], &lHub, 0);
        lDestinations.push_back(&lPartners[10]);
        // There are now 154 sources, with partner 3 listed three times and 90 and 149 twice. The
        // 151 destinations run from 149 down to 0 and end with a second 10.
        lExpect("connected");

        // Last first, as a teardown goes: a partner listed twice leaves its first listing.
        for (int lLeft = 60; lLeft > 0; --lLeft) {
            // The last entry is picked, but the first listing of that point goes. Partner 149 lies
            // at index 149 and at the end, so the first pass takes out index 149 and the end entry
            // is left for the next pass.
            LinkPoint *lSource = lHub.GetSrc(lHub.GetSrcCount() - 1);
            ASSERT_TRUE(DisconnectPoints(lSource, &lHub));
            lDropFirst(lSources, lSource);
            LinkPoint *lDestination = lHub.GetDst(lHub.GetDstCount() - 1);
            ASSERT_TRUE(DisconnectPoints(&lHub, lDestination));
            lDropFirst(lDestinations, lDestination);
        }
        lExpect("from the back");
        EXPECT_EQ(lHub.GetSrcType(0), 0);
        // The 94 sources left begin 0, 1, 2, 4. Fifty passes take away the first 50 and put 17 of
        // them back at the end with type 5, so no rejoined point reaches the front within the
        // loop.
        for (int i = 0; i < 50; ++i) {
            LinkPoint *lSource = lHub.GetSrc(0);
            ASSERT_TRUE(DisconnectPoints(lSource, &lHub));
            lDropFirst(lSources, lSource);
            ASSERT_TRUE(DisconnectPoints(&lHub, lHub.GetDst(0)));
            lDestinations.erase(lDestinations.begin());
            // Joining again at the end while the front empties.
            if (i % 3 == 0) {
                ConnectPoints(&lHub, lSource, 5);
                lSources.push_back(lSource);
            }
        }
        lExpect("from the front");
        EXPECT_EQ(lHub.GetSrcType(lHub.GetSrcCount() - 1), 5);
        // Partner 77 is still in its first place and 0 was joined again, so these two leave. 3 and
        // 120 are already gone, so the model may change only when the call succeeds.
        for (LinkPoint *p : {&lPartners[77], &lPartners[3], &lPartners[120], &lPartners[0]})
            if (DisconnectPoints(p, &lHub))
                lDropFirst(lSources, p);
        EXPECT_FALSE(DisconnectPoints(&lPartners[0], &lHub)) << "no longer listed";
        lExpect("from between");
        while (lHub.GetSrcCount() > 0)
            DisconnectPoints(lHub.GetSrc(0), &lHub);
        lSources.clear();
        ConnectPoints(&lHub, &lPartners[1], 0);
        lSources.push_back(&lPartners[1]);
        lExpect("emptied and joined again");
        mLog.clear();
    }
    EXPECT_EQ(Counts().mLive, 0);
}

/// Counts how often it is asked.
class Counting : public Criteria
{
public:
    explicit Counting(bool pAnswer, int &pAsked)
        : mAnswer(pAnswer)
        , mAsked(pAsked)
    {
    }
    // The comma operator counts the call before giving the answer. Counting works in a const
    // method because mAsked refers to the test's own variable.
    bool IsValid(const KPqxPropertyHandle &) const override { return ++mAsked, mAnswer; }
    bool IsEqual(const Criteria &pOther) const override { return &pOther == this; }

private:
    bool mAnswer;
    int &mAsked;
};

class KPqxCriteria : public SdkObjects
{
};

TEST_F(KPqxCriteria, NegationCombinationAndReferences)
{
    Criteria *lIsProperty = Criteria::NewIsProperty();
    // The page address 8 is made up and serves only as a value that is not null. With a page, the
    // second argument decides: 0 is refused and 3 accepted. The empty handle is accepted as well.
    EXPECT_FALSE(lIsProperty->IsValid(KPqxPropertyHandle(reinterpret_cast<KPqxPropertyPage *>(8), 0)));
    EXPECT_TRUE(lIsProperty->IsValid(KPqxPropertyHandle(reinterpret_cast<KPqxPropertyPage *>(8), 3)));
    EXPECT_TRUE(lIsProperty->IsValid(KPqxPropertyHandle()));
    Criteria *lNot = Criteria::NewNot(lIsProperty);
    EXPECT_EQ(lIsProperty->GetRefCount(), 2);
    EXPECT_TRUE(lNot->IsValid(KPqxPropertyHandle(reinterpret_cast<KPqxPropertyPage *>(8), 0)));

    int lAskedA = 0, lAskedB = 0;
    Criteria *lFalse = KPqxNew<Counting>(false, lAskedA);
    Criteria *lTrue = KPqxNew<Counting>(true, lAskedB);
    // 0 combines as "and", 1 as "or". With a false A the first stops without asking B, while the
    // second has to ask it once.
    Criteria *lAnd = Criteria::NewCombine(lFalse, 0, lTrue);
    Criteria *lOr = Criteria::NewCombine(lFalse, 1, lTrue);
    EXPECT_FALSE(lAnd->IsValid(KPqxPropertyHandle()));
    EXPECT_EQ(lAskedB, 0) << "B is not asked when A fails";
    EXPECT_TRUE(lOr->IsValid(KPqxPropertyHandle()));
    EXPECT_EQ(lAskedB, 1);
    Criteria *lSecond = Criteria::NewIsProperty();
    Criteria *lOther = Criteria::NewNot(lSecond);
    EXPECT_TRUE(lOther->IsEqual(*lNot)) << "equal by structure";
    EXPECT_FALSE(lOther->IsEqual(*lIsProperty));
    // Each creating call gave the test one reference. lIsProperty goes first although lNot still
    // uses it, as lNot holds a reference of its own.
    for (Criteria *c : {lIsProperty, lSecond, lFalse, lTrue, lNot, lAnd, lOr, lOther})
        c->Release();
    EXPECT_EQ(Counts().mLive, 0) << "the last references free every criteria";
}

TEST_F(KPqxCriteria, ObjectTypesMatchRootPropertiesOfTheirClass)
{
    const KPqxClassId lBase = KPqxClassIdDefine("Base", KPqxClassId(), nullptr);
    const KPqxClassId lDerived = KPqxClassIdDefine("Derived", lBase, nullptr);
    RecordingObject *lObject = RecordingObject::Make("Derived object", nullptr, lDerived);
    const KPqxPropertyHandle lRoot = lObject->RootProperty.GetHandle();
    const KPqxPropertyHandle lChild =
        pqxsdk_2012_0::KPqxProperty::CreateOnObject(lObject, DTNumber, "child").GetHandle();
    Criteria *lOfBase = Criteria::NewObjectType(lBase);
    Criteria *lStrictBase = Criteria::NewObjectTypeStrict(lBase);
    Criteria *lStrictDerived = Criteria::NewObjectTypeStrict(lDerived);
    EXPECT_TRUE(lOfBase->IsValid(lRoot)) << "derived classes match";
    EXPECT_FALSE(lStrictBase->IsValid(lRoot));
    EXPECT_TRUE(lStrictDerived->IsValid(lRoot));
    EXPECT_FALSE(lOfBase->IsValid(lChild)) << "only root properties";
    // The cached criteria is handed out again with a further reference, so lOfBase and lAgain are
    // one object and both are released at the end.
    Criteria *lAgain = Criteria::NewObjectType(lBase);
    EXPECT_EQ(lAgain, lOfBase) << "one criteria per class";
    KPqxCriteriaCacheClear();
    Criteria *lNew = Criteria::NewObjectType(lBase);
    EXPECT_NE(lNew, nullptr);
    EXPECT_TRUE(lNew->IsValid(lRoot));
    for (Criteria *c : {lOfBase, lAgain, lStrictBase, lStrictDerived, lNew})
        c->Release();
    // Things go in order of dependence: cache entry, object, derived class, base class. The ids
    // are const, so Destroy is called on copies.
    KPqxCriteriaCacheRemove(lBase);
    lObject->Destroy();
    KPqxClassId(lDerived).Destroy();
    KPqxClassId(lBase).Destroy();
}

} // namespace pqx_link_point_test
