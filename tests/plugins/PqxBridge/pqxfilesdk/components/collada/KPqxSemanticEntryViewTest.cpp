// Binding-table entries seen as semantics: typing on creation, the side the view writes, and
// the name and index of a semantic with trailing digits.
#include "collada/KPqxSemanticEntryView.h"

#include <gtest/gtest.h>

#include <string>

namespace pqx_semantic_entry_view_test {

using namespace pqxsdk_2012_0;

// Each case runs once per side. Trailing digits become the index when a name of letters stays in
// front, so "UV012" gives "UV" and 12, while "A1" and "12" keep their digits and report 0. A
// number too large for an int stops at 2147483647.
TEST(PqxSemanticEntryView, SemanticsSplitTheirTrailingIndexOnEitherSide)
{
    struct SemanticCase
    {
        const char *mText;
        const char *mName;
        int mIndex;
    };
    const SemanticCase lCases[] = {
        {"TEXCOORD1", "TEXCOORD", 1}, {"TEXCOORD", "TEXCOORD", 0}, {"A1", "A1", 0},  {"12", "12", 0},
        {"UV012", "UV", 12},          {"", "", 0},                 {"AB99999999999", "AB", 2147483647},
    };
    for (const bool lAsSource : {true, false}) {
        for (const SemanticCase &lCase : lCases) {
            SCOPED_TRACE(std::string(lCase.mText) + (lAsSource ? " source" : " destination"));
            // A fresh entry per case and side lets the empty other side prove that SetSemantic
            // wrote one side only.
            KPqxBindingTableEntry lEntry;
            KPqxSemanticEntryView lView(&lEntry, lAsSource, true);
            lView.SetSemantic(lCase.mText);
            EXPECT_STREQ(lAsSource ? lEntry.GetSource() : lEntry.GetDestination(), lCase.mText);
            EXPECT_STREQ(lAsSource ? lEntry.GetDestination() : lEntry.GetSource(), "") << "the other side stays";
            EXPECT_EQ(lView.GetSemantic(true), lCase.mText);
            EXPECT_EQ(lView.GetSemantic(false), lCase.mName);
            EXPECT_EQ(lView.GetSemanticIndex(), lCase.mIndex);
        }
    }
}

TEST(PqxSemanticEntryView, ViewsAreValidOnlyOnSidesTypedAsSemantics)
{
    KPqxBindingTableEntry lEntry;
    {
        // With false as the third argument the view only looks, so the entry keeps its unknown
        // type.
        const KPqxSemanticEntryView lLooking(&lEntry, true, false);
        EXPECT_FALSE(lLooking.IsValid()) << "an unknown entry is no semantic";
        EXPECT_STREQ(lEntry.GetEntryType(true), "PqxUnknownEntry");
    }
    {
        const KPqxSemanticEntryView lCreating(&lEntry, true, true);
        EXPECT_TRUE(lCreating.IsValid());
        EXPECT_STREQ(lEntry.GetEntryType(true), "PqxSemanticEntry");
        EXPECT_STREQ(lEntry.GetEntryType(false), "PqxUnknownEntry");
    }
    // The type is held by the entry, not the view, which is why the next view is valid without
    // asking for creation.
    EXPECT_STREQ(lEntry.GetEntryType(true), "PqxSemanticEntry") << "the view's end leaves the entry";
    EXPECT_TRUE(KPqxSemanticEntryView(&lEntry, true).IsValid());
    // The two sides are typed separately: the destination is still untyped here until Create is
    // called.
    KPqxSemanticEntryView lDestination(&lEntry, false);
    EXPECT_FALSE(lDestination.IsValid());
    EXPECT_TRUE(lDestination.Create());
    EXPECT_STREQ(lEntry.GetEntryType(false), "PqxSemanticEntry");

    // Without an entry, writing does nothing and reading gives an empty name and index 0.
    KPqxSemanticEntryView lNoEntry(nullptr, true, true);
    EXPECT_FALSE(lNoEntry.IsValid());
    EXPECT_FALSE(lNoEntry.Create());
    lNoEntry.SetSemantic("TEXCOORD");
    EXPECT_EQ(lNoEntry.GetSemantic(), "");
    EXPECT_EQ(lNoEntry.GetSemanticIndex(), 0);
}

} // namespace pqx_semantic_entry_view_test
