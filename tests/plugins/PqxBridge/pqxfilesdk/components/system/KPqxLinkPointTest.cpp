// Connection points with a recording owner, filters and views; and the criteria base.
#include "system/KPqxCriteria.h"
#include "system/KPqxLinkPoint.h"

#include "core/properties/KPqxPropertyHandle.h"

#include "../../CountingMemory.h"

#include <gtest/gtest.h>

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
    void LinkEvent(EEvent pEvent, LinkPoint &, LinkPoint &pPartner, bool) override
    {
        static const char *const kNames[] = {"connect-before", "connect-after", "disconnect-before", "disconnect-after"};
        const auto *lPartner = dynamic_cast<Recorder *>(pPartner.GetOwner());
        mLog.push_back(mName + " " + kNames[pEvent] + " " + (lPartner ? lPartner->mName : "?"));
    }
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
    Recorder mA{mLog, "a"}, mB{mLog, "b"}, mC{mLog, "c", false};
};

TEST_F(KPqxLinkPoint, ConnectingAndDisconnectingTellBothOwners)
{
    LinkPoint a, b;
    a.Init(&mA);
    b.Init(&mB);
    EXPECT_FALSE(ConnectPoints(nullptr, &b, 0));
    EXPECT_FALSE(ConnectPoints(&a, &a, 0));
    ASSERT_TRUE(ConnectPoints(&a, &b, 3));
    EXPECT_EQ(mLog, (std::vector<std::string>{"a connect-before b", "b connect-before a", "a connect-after b",
                                               "b connect-after a"}));
    EXPECT_EQ(a.GetSrc(0), &b);
    EXPECT_EQ(a.GetSrcType(0), 3);
    EXPECT_EQ(b.GetDst(0), &a);
    EXPECT_TRUE(IsSourceOf(&a, &b));
    EXPECT_FALSE(IsSourceOf(&b, &a));
    mLog.clear();
    ASSERT_TRUE(DisconnectPoints(&b, &a));
    EXPECT_EQ(mLog, (std::vector<std::string>{"a disconnect-before b", "b disconnect-before a",
                                               "a disconnect-after b", "b disconnect-after a"}));
    EXPECT_FALSE(DisconnectPoints(&b, &a)) << "neither lists the other";

    a.SetFlags(LinkPoint::eAcceptsDestinations);
    EXPECT_FALSE(ConnectPoints(&a, &b, 0)) << "no sources accepted";
    a.SetFlags(LinkPoint::eAcceptsSources | LinkPoint::eAcceptsDestinations);
    b.SetFlags(LinkPoint::eAcceptsSources);
    EXPECT_FALSE(ConnectPoints(&a, &b, 0)) << "no destinations accepted";
    ASSERT_TRUE(ConnectPoints(&a, &b, LinkPoint::kOneWayType)) << "one way asks nothing of the source";
    EXPECT_EQ(b.GetDstCount(), 0);
    EXPECT_EQ(a.GetSrcCount(), 1);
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
        LinkPoint *lView = CriteriaView(&a, lAll);
        ASSERT_NE(lView, nullptr);
        ConnectPoints(&a, &b, 0);
        ConnectPoints(&a, &c, 0);
        ConnectPoints(&d, &a, 0);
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
        EXPECT_EQ(mLog.front(), "c disconnect-before b");
        EXPECT_EQ(mLog[4], "b disconnect-before c");
        EXPECT_EQ(b.GetDstCount(), 1);
        mLog.clear();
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

/// Counts how often it is asked.
class Counting : public Criteria
{
public:
    explicit Counting(bool pAnswer, int &pAsked)
        : mAnswer(pAnswer)
        , mAsked(pAsked)
    {
    }
    bool IsValid(const KPqxPropertyHandle &) const override { return ++mAsked, mAnswer; }
    bool IsEqual(const Criteria &pOther) const override { return &pOther == this; }

private:
    bool mAnswer;
    int &mAsked;
};

class KPqxCriteria : public CountingMemory
{
};

TEST_F(KPqxCriteria, NegationCombinationAndReferences)
{
    Criteria *lIsProperty = Criteria::NewIsProperty();
    EXPECT_FALSE(lIsProperty->IsValid(KPqxPropertyHandle(reinterpret_cast<KPqxPropertyPage *>(8), 0)));
    EXPECT_TRUE(lIsProperty->IsValid(KPqxPropertyHandle(reinterpret_cast<KPqxPropertyPage *>(8), 3)));
    EXPECT_TRUE(lIsProperty->IsValid(KPqxPropertyHandle()));
    Criteria *lNot = Criteria::NewNot(lIsProperty);
    EXPECT_EQ(lIsProperty->GetRefCount(), 2);
    EXPECT_TRUE(lNot->IsValid(KPqxPropertyHandle(reinterpret_cast<KPqxPropertyPage *>(8), 0)));

    int lAskedA = 0, lAskedB = 0;
    Criteria *lFalse = KPqxNew<Counting>(false, lAskedA);
    Criteria *lTrue = KPqxNew<Counting>(true, lAskedB);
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
    for (Criteria *c : {lIsProperty, lSecond, lFalse, lTrue, lNot, lAnd, lOr, lOther})
        c->Release();
    EXPECT_EQ(Counts().mLive, 0) << "the last references free every criteria";
}

} // namespace pqx_link_point_test
