// The parameter scopes of effects: pushes and pops keep every count beside its elements, and
// lookups find the innermost declaration.
#include "collada/DaeParamScope.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

namespace pqx_dae_param_scope_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// The fixture bears the name of the class it tests and hides it inside this namespace, so the
// tests spell the real one as pqxsdk_2012_0::DaeParamScope.
class DaeParamScope : public PqxFormatFixture
{
protected:
    DaeParamScope()
        : mDocument(ParseDaeText(R"(<effect>
            <outer><newparam sid="a" id="outerA"/><newparam sid="b"/><setparam ref="r" id="outerR"/></outer>
            <inner><newparam sid="a" id="innerA"/><setparam ref="r" id="innerR"/><setparam ref="s"/></inner>
            <plain><p/></plain></effect>)"))
        , mOuter(DaeFindChild(DaeRootOf(mDocument), "outer"))
        , mInner(DaeFindChild(DaeRootOf(mDocument), "inner"))
        , mPlain(DaeFindChild(DaeRootOf(mDocument), "plain"))
    {
    }

    /// The scope holds the pushes and the elements given.
    static void ExpectStacks(const pqxsdk_2012_0::DaeParamScope &pScope, int pScopes, int pNewparams, int pSetparams)
    {
        // The counts are totals over the pushed elements, not those of the top scope alone.
        EXPECT_EQ(pScope.GetScopeCount(), pScopes);
        EXPECT_EQ(pScope.GetNewparamCount(), pNewparams);
        EXPECT_EQ(pScope.GetSetparamCount(), pSetparams);
    }

    // Must stay declared before the node pointers: members are initialised in declaration order,
    // and the pointers are looked up in this document's tree.
    DaeDocument mDocument;
    xmlNode *mOuter;
    xmlNode *mInner;
    xmlNode *mPlain;
};

TEST_F(DaeParamScope, InnerDeclarationsHideOuterOnesUntilPopped)
{
    pqxsdk_2012_0::DaeParamScope lScope;
    // A pop with nothing pushed changes nothing; the counts stay at 0 instead of going negative.
    lScope.Pop();
    ExpectStacks(lScope, 0, 0, 0);
    EXPECT_EQ(lScope.FindNewparam("a"), nullptr);

    lScope.Push(mOuter);
    ExpectStacks(lScope, 1, 2, 1);
    EXPECT_EQ(DaeGetAttribute(lScope.FindNewparam("a"), "id"), "outerA");
    lScope.Push(mPlain);
    ExpectStacks(lScope, 2, 2, 1); // an element without parameters is a scope of its own
    lScope.Push(mInner);
    // Newparams add up to 2 + 0 + 1 = 3 and setparams to 1 + 0 + 2 = 3.
    ExpectStacks(lScope, 3, 3, 3);
    EXPECT_EQ(DaeGetAttribute(lScope.FindNewparam("a"), "id"), "innerA");
    EXPECT_NE(lScope.FindNewparam("b"), nullptr);
    EXPECT_EQ(DaeGetAttribute(lScope.FindSetparam("r"), "id"), "innerR") << "setparams match by ref";
    // "a" is the sid of newparams; no setparam refers to it, so the two kinds are looked up apart.
    EXPECT_EQ(lScope.FindSetparam("a"), nullptr);
    EXPECT_EQ(DaeGetAttribute(lScope.GetSetparam(0), "id"), "outerR") << "outer first";
    EXPECT_EQ(DaeGetAttribute(lScope.GetSetparam(1), "id"), "innerR");
    // The three setparams have the indexes 0 to 2; an index on either side of that range gives
    // null.
    EXPECT_EQ(lScope.GetSetparam(3), nullptr);
    EXPECT_EQ(lScope.GetSetparam(-1), nullptr);

    lScope.Pop();
    ExpectStacks(lScope, 2, 2, 1);
    EXPECT_EQ(DaeGetAttribute(lScope.FindNewparam("a"), "id"), "outerA");
    lScope.Pop();
    lScope.Pop();
    ExpectStacks(lScope, 0, 0, 0);
    EXPECT_EQ(lScope.FindNewparam("a"), nullptr);
    EXPECT_EQ(lScope.FindNewparam("b"), nullptr);
    lScope.Pop();
    ExpectStacks(lScope, 0, 0, 0);
}

TEST_F(DaeParamScope, APushThatCannotGrowLeavesTheStacksAsTheyWere)
{
    pqxsdk_2012_0::DaeParamScope lScope;
    // Allocations fail only while the push runs, so the expectations after it work with memory
    // again.
    Counts().mFail = true;
    lScope.Push(mOuter);
    Counts().mFail = false;
    ExpectStacks(lScope, 0, 0, 0);

    // Two pushes fill the first block of four newparams: a third needs more memory.
    lScope.Push(mOuter);
    lScope.Push(mOuter);
    Counts().mFail = true;
    // The outer element pushed twice left 2 + 2 = 4 newparams, so this one would be the fifth. The
    // failed push must add neither a scope nor the two setparams of the inner element, or the
    // counts would no longer match the elements.
    lScope.Push(mInner);
    Counts().mFail = false;
    ExpectStacks(lScope, 2, 4, 2);
    EXPECT_EQ(DaeGetAttribute(lScope.FindNewparam("a"), "id"), "outerA");
    // Two pops empty the stacks, which shows that the failed push left no scope behind to be
    // popped first.
    lScope.Pop();
    lScope.Pop();
    ExpectStacks(lScope, 0, 0, 0);
}

} // namespace pqx_dae_param_scope_test
