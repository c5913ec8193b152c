// The memory entries with counting handlers: which handler each entry reaches, what the string
// duplications allocate, how handler records install, objects made and ended in SDK memory, and
// frees gathered and given back in address order.
#include "core/memory/KPqxMemory.h"

#include "../../../CountingMemory.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_memory_test {

struct DebugCalls
{
    int mAlloc = 0, mCalloc = 0, mRealloc = 0, mFree = 0, mMSize = 0;
    void *mFreed = reinterpret_cast<void *>(1);
};
DebugCalls s_cDebug;

void *DebugAlloc(size_t pSize, int, const char *, int)
{
    ++s_cDebug.mAlloc;
    return std::malloc(pSize);
}
void *DebugCalloc(size_t pCount, size_t pSize, int, const char *, int)
{
    ++s_cDebug.mCalloc;
    return std::calloc(pCount, pSize);
}
void *DebugRealloc(void *pData, size_t pSize, int, const char *, int)
{
    ++s_cDebug.mRealloc;
    return std::realloc(pData, pSize);
}
void DebugFree(void *pData, int)
{
    ++s_cDebug.mFree;
    s_cDebug.mFreed = pData;
    std::free(pData);
}
size_t DebugMSize(void *, int)
{
    ++s_cDebug.mMSize;
    return 0;
}

class KPqxMemory : public CountingMemory
{
protected:
    KPqxMemory() { s_cDebug = DebugCalls(); }

    static KPqxMemoryHandlers WithDebug(KPqxMemoryHandlers pHandlers)
    {
        pHandlers.mAllocDebugHandler = &DebugAlloc;
        pHandlers.mCallocDebugHandler = &DebugCalloc;
        pHandlers.mReallocDebugHandler = &DebugRealloc;
        pHandlers.mFreeDebugHandler = &DebugFree;
        pHandlers.mMSizeDebugHandler = &DebugMSize;
        return pHandlers;
    }
};

TEST_F(KPqxMemory, EntriesReachThePlainHandlersAndFreeSkipsNull)
{
    KPqxMemFree(nullptr);
    EXPECT_EQ(Counts().mFrees, 0u);

    // With no debug handlers, the debug forms call the plain ones with the plain arguments.
    void *lBlock = KPqxMemAllocDebug(100, 7, "file.cpp", 12);
    ASSERT_EQ(Counts().mAllocs, 1u);
    EXPECT_EQ(Counts().mSizes.back(), 100u);
    EXPECT_GE(KPqxMemMSize(lBlock), 100u);
    EXPECT_GE(KPqxMemMSizeDebug(lBlock, 7), 100u);
    EXPECT_EQ(Counts().mMSizes, 2u);
    lBlock = KPqxMemReallocDebug(lBlock, 200, 7, "file.cpp", 13);
    EXPECT_EQ(Counts().mReallocs, 1u);
    KPqxMemFreeDebug(lBlock, 7);
    KPqxMemFreeDebug(KPqxMemCallocDebug(4, 8, 7, "file.cpp", 14), 7);
    EXPECT_EQ(Counts().mCallocs, 1u);
    EXPECT_EQ(Counts().mFrees, 2u);
    // The debug release hands null on: here to the plain handler.
    KPqxMemFreeDebug(nullptr, 7);
    EXPECT_EQ(Counts().mNullFrees, 1u);
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxMemory, StringDuplicationsAllocateTheTextAndItsTerminator)
{
    EXPECT_EQ(KPqxStrDup(nullptr), nullptr);
    EXPECT_EQ(KPqxWideStrDup(nullptr), nullptr);
    EXPECT_EQ(KPqxStrDupDebug(nullptr, 1, "f", 1), nullptr);
    EXPECT_EQ(Counts().mAllocs, 0u);

    char *lEmpty = KPqxStrDup("");
    ASSERT_NE(lEmpty, nullptr);
    EXPECT_EQ(lEmpty[0], '\0');
    char *lText = KPqxStrDupDebug("abc", 1, "f", 1);
    EXPECT_STREQ(lText, "abc");
    const char16_t lWide[] = u"xyz";
    char16_t *lWideCopy = KPqxWideStrDup(lWide);
    ASSERT_NE(lWideCopy, nullptr);
    EXPECT_EQ(std::u16string(lWideCopy), u"xyz");
    EXPECT_EQ(Counts().mSizes, (std::vector<size_t>{1, 4, 8}));
    KPqxMemFree(lEmpty);
    KPqxMemFree(lText);
    KPqxMemFree(lWideCopy);

    Counts().mFail = true;
    EXPECT_EQ(KPqxStrDup("abc"), nullptr);
    EXPECT_EQ(KPqxWideStrDup(lWide), nullptr);
}

TEST_F(KPqxMemory, HandlerRecordsInstallEachCompleteGroup)
{
    EXPECT_FALSE(KPqxSetMemoryHandlers(nullptr));

    // A plain group missing one pointer: only the complete debug group goes in.
    KPqxMemoryHandlers lRecord = WithDebug(CountingHandlers());
    lRecord.mAllocHandler = nullptr;
    EXPECT_FALSE(KPqxSetMemoryHandlers(&lRecord));
    KPqxMemFreeDebug(KPqxMemAllocDebug(16, 2, "f", 1), 2);
    EXPECT_EQ(s_cDebug.mAlloc, 1);
    EXPECT_EQ(s_cDebug.mFree, 1);
    KPqxMemFree(KPqxMemAlloc(16));
    EXPECT_EQ(Counts().mAllocs, 1u) << "the counting plain group stays";

    // One debug slot set back to null falls back to its plain handler; the others keep theirs.
    KPqxSetAllocDebugHandler(nullptr);
    void *lBlock = KPqxMemAllocDebug(16, 2, "f", 1);
    EXPECT_EQ(Counts().mAllocs, 2u);
    EXPECT_EQ(s_cDebug.mAlloc, 1);
    KPqxMemFreeDebug(lBlock, 2);
    EXPECT_EQ(s_cDebug.mFree, 2);
    KPqxMemFreeDebug(nullptr, 2);
    EXPECT_EQ(s_cDebug.mFree, 3);
    EXPECT_EQ(s_cDebug.mFreed, nullptr) << "null reaches the debug release handler";
    KPqxMemFree(KPqxMemCallocDebug(2, 8, 2, "f", 1));
    EXPECT_EQ(s_cDebug.mCalloc, 1);

    // A complete plain group with an incomplete debug group: the plain group goes in, and the
    // debug slots stay as they were.
    KPqxMemoryHandlers lPlainOnly = CountingHandlers();
    lPlainOnly.mFreeDebugHandler = &DebugFree;
    EXPECT_TRUE(KPqxSetMemoryHandlers(&lPlainOnly));
    KPqxMemFree(KPqxMemReallocDebug(nullptr, 8, 2, "f", 1));
    EXPECT_EQ(s_cDebug.mRealloc, 1);
}

struct Base
{
    virtual ~Base() { ++s_iBaseEnds; }
    long mPadding[3] = {};
    static int s_iBaseEnds;
};
int Base::s_iBaseEnds = 0;

struct Other
{
    virtual ~Other() = default;
    long mMore[5] = {};
};

struct Derived : Other, Base
{
    explicit Derived(int pValue) : mValue(pValue) { ++s_iMade; }
    ~Derived() override { ++s_iEnds; }
    int mValue;
    static int s_iMade, s_iEnds;
};
int Derived::s_iMade = 0;
int Derived::s_iEnds = 0;

TEST_F(KPqxMemory, ObjectsAreMadeAndEndedInSdkMemory)
{
    Derived::s_iMade = Derived::s_iEnds = Base::s_iBaseEnds = 0;
    Derived *lObject = KPqxNew<Derived>(42);
    ASSERT_NE(lObject, nullptr);
    EXPECT_EQ(lObject->mValue, 42);
    EXPECT_EQ(Counts().mSizes, (std::vector<size_t>{sizeof(Derived)}));

    // Ended through a base that does not start the block: the most derived destructor runs
    // and exactly the allocated block goes back.
    Base *lBase = lObject;
    ASSERT_NE(static_cast<void *>(lBase), static_cast<void *>(lObject));
    KPqxDelete(lBase);
    EXPECT_EQ(Derived::s_iEnds, 1);
    EXPECT_EQ(Base::s_iBaseEnds, 1);
    EXPECT_EQ(Counts().mFrees, 1u);
    EXPECT_EQ(Counts().mLive, 0);

    KPqxDelete(static_cast<Derived *>(nullptr));
    EXPECT_EQ(Counts().mFrees, 1u);

    Counts().mFail = true;
    EXPECT_EQ(KPqxNew<Derived>(1), nullptr);
    EXPECT_EQ(Derived::s_iMade, 1) << "no constructor runs without a block";
}

TEST_F(KPqxMemory, TheXmlParserAllocatesThroughTheEntries)
{
    // The parser's own once-per-process set-up is not this test's business.
    xmlInitParser();
    Counts() = MemoryCounts();
    const char lDocument[] = "<root a=\"1\"><child>text</child><child/></root>";
    xmlDocPtr lDoc = xmlReadMemory(lDocument, static_cast<int>(std::strlen(lDocument)), "memory.xml", nullptr,
                                   XML_PARSE_NONET);
    ASSERT_NE(lDoc, nullptr);
    EXPECT_GT(Counts().mAllocs, 0u);
    xmlFreeDoc(lDoc);
    EXPECT_EQ(Counts().mLive, 0) << "every block of the document came back through the entries";
}

std::vector<uintptr_t> s_aGivenBack;

void RecordingFree(void *pData)
{
    s_aGivenBack.push_back(reinterpret_cast<uintptr_t>(pData));
    std::free(pData);
}

TEST(KPqxGatheredFrees, NothingGoesBackBeforeTheLastEndThenAllInAddressOrder)
{
    s_aGivenBack.clear();
    KPqxSetFreeHandler(&RecordingFree);
    std::vector<void *> aBlocks;
    for (int i = 0; i < 300; ++i)
        aBlocks.push_back(KPqxMemAlloc(size_t(16 + (i * 37) % 500)));
    std::vector<uintptr_t> aExpected;
    for (void *lBlock : aBlocks)
        aExpected.push_back(reinterpret_cast<uintptr_t>(lBlock));
    std::sort(aExpected.begin(), aExpected.end());

    KPqxGatherFrees();
    KPqxGatherFrees();
    // Given back in an order unrelated to the addresses, null among them.
    for (size_t i = 0; i < aBlocks.size(); ++i)
        KPqxMemFree(aBlocks[(i * 7) % aBlocks.size()]);
    KPqxMemFree(nullptr);
    KPqxEndGatherFrees();
    EXPECT_TRUE(s_aGivenBack.empty()) << "an inner end gives nothing back";
    KPqxEndGatherFrees();
    EXPECT_EQ(s_aGivenBack, aExpected);

    // Outside a span a block goes back at once; an end without a start does nothing.
    s_aGivenBack.clear();
    KPqxEndGatherFrees();
    void *lBlock = KPqxMemAlloc(32);
    KPqxMemFree(lBlock);
    EXPECT_EQ(s_aGivenBack, std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(lBlock)});
    KPqxSetFreeHandler(&std::free);
}

} // namespace pqx_memory_test
