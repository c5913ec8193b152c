// The renaming strategies' base: its separator, the strings it owns, and a strategy of its own.
#include "core/memory/KPqxMemory.h"
#include "motion/KPqxNameEscapes.h"
#include "system/KPqxRenamingStrategy.h"

#include "../../CountingMemory.h"

#include <gtest/gtest.h>

#include <new>

using namespace pqxsdk_2012_0;

namespace pqx_renaming_strategy_test {

/// Upper-cases names to encode them, and keeps every string it makes in its table.
class ShoutingStrategy : public KPqxRenamingStrategy
{
public:
    using KPqxRenamingStrategy::KPqxRenamingStrategy;
    bool DecodeScene(KPqxScene *) override { return true; }
    bool EncodeScene(KPqxScene *) override { return true; }
    KString DecodeName(const KString &pName) const override { return pName; }
    KString EncodeName(const KString &pName) const override
    {
        KString lName = pName;
        return lName.ToUpper();
    }
    void Keep(const char *pText) { GetNameTable().Add(pText, KPqxNew<KString>(pText)); }
};

class PqxRenamingStrategy : public test::CountingMemory
{
};

TEST_F(PqxRenamingStrategy, OwnsAndFreesItsStrings)
{
    const long lLiveBefore = test::Counts().mLive;
    {
        ShoutingStrategy lStrategy;
        EXPECT_EQ(lStrategy.GetSeparator(), ':');
        for (const char *lText : {"one", "two", "three"})
            lStrategy.Keep(lText);
        EXPECT_EQ(lStrategy.GetNameTable().GetCount(), 3);
        lStrategy.Clear();
        EXPECT_EQ(lStrategy.GetNameTable().GetCount(), 0);
        EXPECT_EQ(test::Counts().mLive, lLiveBefore) << "the strings and the table's blocks are given back";
        lStrategy.Keep("kept at the end");
        EXPECT_STREQ(lStrategy.EncodeName(KString("abc")).BufferConst(), "ABC");
    }
    EXPECT_EQ(test::Counts().mLive, lLiveBefore) << "the destructor clears";
    ShoutingStrategy lDotted('.');
    EXPECT_EQ(lDotted.GetSeparator(), '.');
    KPqxRenamingStrategyV6 lPassThrough;
    EXPECT_STREQ(lPassThrough.DecodeName(KString("a:b")).BufferConst(), "a:b");
    EXPECT_FALSE(lPassThrough.EncodeScene(nullptr));
}

// The three ways a string is given back: ended in the caller's memory, deleted, and ended with
// its block freed; none of them leaves a block behind, and null is ignored.
TEST_F(PqxRenamingStrategy, StringsAreGivenBackEachTheirWay)
{
    const long lLiveBefore = test::Counts().mLive;
    void *lBlock = KPqxMemAlloc(sizeof(KString));
    ASSERT_NE(lBlock, nullptr);
    KPqxDestroyString(::new (lBlock) KString("a name long enough to take a block of its own"));
    KPqxMemFree(lBlock);
    KPqxDeleteString(KPqxNew<KString>("deleted"));
    void *lFreed = KPqxMemAlloc(sizeof(KString));
    ASSERT_NE(lFreed, nullptr);
    KPqxFreeString(::new (lFreed) KString("freed with its block"));
    KPqxDestroyString(nullptr);
    KPqxDeleteString(nullptr);
    KPqxFreeString(nullptr);
    EXPECT_EQ(test::Counts().mLive, lLiveBefore);
}

} // namespace pqx_renaming_strategy_test
