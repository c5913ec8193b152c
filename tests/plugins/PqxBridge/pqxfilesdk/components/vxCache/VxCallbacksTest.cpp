// Callback lists of the cache library, the file layer's list searches and the value copies.
#include "iff/VLIB/vlibList.h"
#include "iff/VLIB/vxCallbackList.h"
#include "iff/VLIB/vxValueCopy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::vxUtil;

namespace {

/// What the handlers of one test saw, in call order.
struct VxCallLog
{
    std::vector<std::string> mCalls;
    CallbackList *mList = nullptr;
    CallbackNode *mSelf = nullptr;
};

void VxLogCall(void *pData, void *pFirst, void *, void *)
{
    static_cast<VxCallLog *>(pData)->mCalls.push_back(static_cast<const char *>(pFirst));
}

/// A handler that disconnects its own node while it runs.
class VxSelfRemover : public InvokableHandler
{
public:
    explicit VxSelfRemover(VxCallLog &pLog) : mLog(pLog) {}
    void invoke(void *, void *, void *) override
    {
        mLog.mCalls.push_back("self");
        disconnect(*mLog.mList, mLog.mSelf);
        // Still alive here: the walk holds the node.
        mLog.mCalls.push_back(mLog.mSelf->deletePending ? "pending" : "freed");
    }
    bool accepts(const void *pKey) const override { return pKey == &mLog; }

private:
    VxCallLog &mLog;
};

/// A doubly linked list of the file layer over nodes the test owns.
struct VxFileList
{
    VlibList mList;
    std::vector<VlibListNode *> mNodes;

    explicit VxFileList(const std::vector<int32_t> &pValues)
    {
        auto *lHead = reinterpret_cast<VlibListNode *>(&mList.first);
        auto *lTail = reinterpret_cast<VlibListNode *>(&mList.end);
        mList.end = nullptr;
        VlibListNode *lPrevious = lHead;
        for (int32_t lValue : pValues) {
            auto *lNode = static_cast<VlibListNode *>(std::calloc(1, sizeof(VlibListNode)));
            lNode->value = lValue;
            lNode->previous = lPrevious;
            lPrevious->next = lNode;
            lPrevious = lNode;
            mNodes.push_back(lNode);
        }
        lPrevious->next = lTail;
        mList.last = lPrevious;
    }
    ~VxFileList()
    {
        for (VlibListNode *lNode : mNodes)
            std::free(lNode);
    }
};

bool VxAcceptsValue(VlibListNode *pNode, void *pValue)
{
    return pNode->value == *static_cast<int *>(pValue);
}

/// Frees every node it is given and accepts none.
bool VxFreeNode(VlibListNode *pNode, void *pCount)
{
    std::free(pNode);
    ++*static_cast<int *>(pCount);
    return false;
}

} // namespace

TEST(VxCallbacks, AHandlerRemovingItselfIsFreedAfterItsCall)
{
    CallbackList lList;
    init(lList);
    EXPECT_TRUE(isEmpty(lList));
    VxCallLog lLog;
    lLog.mList = &lList;
    connectFunction(lList, &VxLogCall, &lLog);
    lLog.mSelf = connect(lList, new VxSelfRemover(lLog));
    connectFunction(lList, &VxLogCall, &lLog);
    EXPECT_EQ(count(lList), 3u);
    EXPECT_EQ(findAccepting(lList, &lLog), lLog.mSelf);
    EXPECT_EQ(findAccepting(lList, &lList), nullptr);

    call(lList, const_cast<char *>("plain"), nullptr, nullptr);
    EXPECT_EQ(lLog.mCalls, (std::vector<std::string>{"plain", "self", "pending", "plain"}));
    EXPECT_EQ(count(lList), 2u) << "freed when the walk let it go";
    lLog.mCalls.clear();
    call(lList, const_cast<char *>("again"), nullptr, nullptr);
    EXPECT_EQ(lLog.mCalls.size(), 2u);
    disconnectAll(lList);
    EXPECT_TRUE(isEmpty(lList));
    disconnectAll(lList);
    EXPECT_TRUE(isEmpty(lList));
}

TEST(VxCallbacks, MatchingPendingAndTrackedConnections)
{
    CallbackList lList;
    init(lList);
    int lData = 0, lOther = 0;
    VxCallLog lLog;
    CallbackNode *lHeld = connectFunction(lList, &VxLogCall, &lData);
    connectFunction(lList, &VxLogCall, &lData);
    connectFunction(lList, &VxLogCall, &lOther);
    EXPECT_NE(findMatching(lList, &lData), nullptr);
    // One matching node is in use: it goes pending, and the removal still ends.
    retain(lHeld);
    disconnectMatching(lList, &lData);
    EXPECT_EQ(count(lList), 2u);
    EXPECT_TRUE(lHeld->deletePending);
    EXPECT_EQ(findMatching(lList, &lData), nullptr);
    release(lHeld);
    EXPECT_EQ(count(lList), 1u);
    EXPECT_NE(findMatching(lList, &lOther), nullptr);
    disconnect(lList, findMatching(lList, &lOther));
    EXPECT_TRUE(isEmpty(lList));

    // Calling the tracker list with its own address removes the tracked connection (and its
    // tracker node); any other first argument leaves it.
    CallbackList lTracker;
    init(lTracker);
    connectTracked(lList, new FunctionHandler(&VxLogCall, &lLog), lTracker);
    EXPECT_EQ(count(lList), 1u);
    EXPECT_EQ(count(lTracker), 1u);
    call(lTracker, &lList, nullptr, nullptr);
    EXPECT_EQ(count(lList), 1u);
    call(lTracker, &lTracker, nullptr, nullptr);
    EXPECT_TRUE(isEmpty(lList));
    EXPECT_TRUE(isEmpty(lTracker));

    // Destroying either end of a tracked connection destroys the other.
    CallbackNode *lConnection = connectTracked(lList, new FunctionHandler(&VxLogCall, &lLog), lTracker);
    connectTracked(lList, new FunctionHandler(&VxLogCall, &lLog), lTracker);
    disconnect(lList, lConnection);
    EXPECT_EQ(count(lTracker), 1u);
    disconnectAll(lTracker);
    EXPECT_TRUE(isEmpty(lList));

    // A connection tracked by its own list goes with its tracker node in one sweep.
    connectTracked(lList, new FunctionHandler(&VxLogCall, &lLog), lList);
    EXPECT_EQ(count(lList), 2u);
    disconnectAll(lList);
    EXPECT_TRUE(isEmpty(lList));
}

TEST(VxCallbacks, FileListSearches)
{
    VxFileList lList({5, 7, 5, 9});
    int lFive = 5;
    EXPECT_EQ(vlibListFindFirst(&lList.mList, nullptr, &lFive), nullptr);
    EXPECT_EQ(vlibListFindNumber(&lList.mList, 5), lList.mNodes[0]);
    EXPECT_EQ(vlibListFindNumberBackward(&lList.mList, 5), lList.mNodes[2]);
    EXPECT_EQ(vlibListFindNumber(&lList.mList, 4), nullptr);
    EXPECT_EQ(vlibListFindFirst(&lList.mList, &VxAcceptsValue, &lFive), lList.mNodes[0]);
    EXPECT_EQ(vlibListFindLast(&lList.mList, &VxAcceptsValue, &lFive), lList.mNodes[2]);
    EXPECT_EQ(vlibListFindLastBackward(&lList.mList, &VxAcceptsValue, &lFive), lList.mNodes[2]);
    EXPECT_EQ(vlibListFindFirstBackward(&lList.mList, &VxAcceptsValue, &lFive), lList.mNodes[0]);
    EXPECT_EQ(vlibListFindNumber(&lList.mList, 9), lList.mNodes[3]);
    EXPECT_EQ(vlibListFindNumberBackward(&lList.mList, 9), lList.mNodes[3]);

    VxFileList lEmpty({});
    EXPECT_EQ(vlibListFindNumber(&lEmpty.mList, 0), nullptr);
    EXPECT_EQ(vlibListFindFirstBackward(&lEmpty.mList, &VxAcceptsValue, &lFive), nullptr);

    // A predicate may free every node it is given.
    VxFileList lFreed({1, 2, 3});
    int lCount = 0;
    EXPECT_EQ(vlibListFindFirst(&lFreed.mList, &VxFreeNode, &lCount), nullptr);
    EXPECT_EQ(lCount, 3);
    lFreed.mNodes.clear();
}

TEST(VxCallbacks, ValueCopiesMoveBytesAndReversingStoresWriteBigEndian)
{
    const unsigned char lSource[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    unsigned char lOut[9] = {};
    EXPECT_EQ(vxCopyValue2(lSource, lOut + 1), 0x0201);
    EXPECT_EQ(std::memcmp(lOut + 1, lSource, 2), 0);
    vxCopyValue4(lSource, lOut + 1);
    EXPECT_EQ(std::memcmp(lOut + 1, lSource, 4), 0);
    vxCopyValue8(lSource, lOut + 1);
    EXPECT_EQ(std::memcmp(lOut + 1, lSource, 8), 0);

    unsigned char lDouble[8];
    vxStoreDoubleReversed(1.0, lDouble);
    const unsigned char kDouble[8] = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(lDouble, kDouble, 8), 0);
    unsigned char lFloat[4];
    vxStoreFloatReversed(1.0f, lFloat);
    const unsigned char kFloat[4] = {0x3F, 0x80, 0, 0};
    EXPECT_EQ(std::memcmp(lFloat, kFloat, 4), 0);
}
