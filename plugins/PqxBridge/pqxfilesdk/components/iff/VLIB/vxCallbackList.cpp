#include "iff/VLIB/vxCallbackList.h"

#include <vector>

namespace pqxsdk_2012_0 {
namespace vxUtil {

CallbackHandler::~CallbackHandler() = default;

bool CallbackHandler::accepts(const void *) const
{
    return false;
}

bool CallbackHandler::matches(const void *) const
{
    return false;
}

bool FunctionHandler::matches(const void *pTarget) const
{
    return pTarget == data;
}

void FunctionHandler::invoke(void *pFirst, void *pSecond, void *pThird)
{
    function(data, pFirst, pSecond, pThird);
}

namespace {

void VxUnlink(CallbackNode *pNode)
{
    for (CallbackNode **lAt = &pNode->owner->first; *lAt; lAt = &(*lAt)->next) {
        if (*lAt == pNode) {
            *lAt = pNode->next;
            break;
        }
    }
    pNode->linked = false;
}

/// Holds every node while destroying them, so that destroying one (and its peer) never frees a
/// node still waiting in the batch.
void VxDestroyBatch(const std::vector<CallbackNode *> &pNodes)
{
    for (CallbackNode *lNode : pNodes)
        retain(lNode);
    for (CallbackNode *lNode : pNodes)
        destroyNode(lNode);
    for (CallbackNode *lNode : pNodes)
        release(lNode);
}

void VxRemoveTracked(void *pList, void *pTracker, void *, void *)
{
    removeTrackedBy(*static_cast<CallbackList *>(pList), static_cast<CallbackList *>(pTracker));
}

} // namespace

void init(CallbackList &pList)
{
    pList.first = nullptr;
}

uint32_t count(const CallbackList &pList)
{
    uint32_t lCount = 0;
    for (const CallbackNode *lNode = pList.first; lNode; lNode = lNode->next)
        ++lCount;
    return lCount;
}

bool isEmpty(const CallbackList &pList)
{
    return pList.first == nullptr;
}

CallbackNode *connect(CallbackList &pList, CallbackHandler *pHandler)
{
    auto *lNode = new CallbackNode{pList.first, pHandler, &pList, nullptr, 0, false, true};
    pList.first = lNode;
    return lNode;
}

CallbackNode *connectFunction(CallbackList &pList, FunctionHandler::Function pFunction, void *pData)
{
    return connect(pList, new FunctionHandler(pFunction, pData));
}

CallbackNode *connectTracked(CallbackList &pList, CallbackHandler *pHandler, CallbackList &pTracker)
{
    CallbackNode *lTracker = connectFunction(pTracker, &VxRemoveTracked, &pList);
    CallbackNode *lNode = connect(pList, pHandler);
    lNode->peer = lTracker;
    lTracker->peer = lNode;
    return lNode;
}

void removeTrackedBy(CallbackList &pList, CallbackList *pTracker)
{
    // The tracker node goes with its connection: left behind, it would keep the address of a
    // list that may be gone by its next call.
    std::vector<CallbackNode *> lTracked;
    for (CallbackNode *lNode = pList.first; lNode; lNode = lNode->next)
        if (lNode->peer && lNode->peer->linked && lNode->peer->owner == pTracker)
            lTracked.push_back(lNode);
    VxDestroyBatch(lTracked);
}

CallbackNode *findAccepting(const CallbackList &pList, const void *pKey)
{
    for (CallbackNode *lNode = pList.first; lNode; lNode = lNode->next)
        if (lNode->handler && lNode->handler->accepts(pKey))
            return lNode;
    return nullptr;
}

CallbackNode *findMatching(const CallbackList &pList, const void *pTarget)
{
    for (CallbackNode *lNode = pList.first; lNode; lNode = lNode->next)
        if (!lNode->deletePending && lNode->handler && lNode->handler->matches(pTarget))
            return lNode;
    return nullptr;
}

void disconnect(CallbackList &pList, CallbackNode *pNode)
{
    for (CallbackNode *lNode = pList.first; lNode; lNode = lNode->next) {
        if (lNode == pNode) {
            destroyNode(pNode);
            return;
        }
    }
}

void disconnectMatching(CallbackList &pList, const void *pTarget)
{
    while (CallbackNode *lNode = findMatching(pList, pTarget))
        destroyNode(lNode);
}

void disconnectAll(CallbackList &pList)
{
    std::vector<CallbackNode *> lNodes;
    CallbackNode *lNode = pList.first;
    pList.first = nullptr;
    while (lNode) {
        CallbackNode *lNext = lNode->next;
        lNode->linked = false;
        lNode->next = nullptr;
        lNode->owner = nullptr;
        lNodes.push_back(lNode);
        lNode = lNext;
    }
    VxDestroyBatch(lNodes);
}

void retain(CallbackNode *pNode)
{
    ++pNode->refCount;
}

void release(CallbackNode *pNode)
{
    if (--pNode->refCount == 0 && pNode->deletePending)
        destroyNode(pNode);
}

void destroyNode(CallbackNode *pNode)
{
    if (CallbackNode *lPeer = pNode->peer) {
        // Both ties go first, so that the peer's destruction does not come back here.
        pNode->peer = nullptr;
        lPeer->peer = nullptr;
        destroyNode(lPeer);
    }
    if (pNode->refCount != 0) {
        pNode->deletePending = true;
        return;
    }
    if (pNode->linked)
        VxUnlink(pNode);
    delete pNode->handler;
    delete pNode;
}

void call(const CallbackList &pList, void *pFirst, void *pSecond, void *pThird)
{
    // The next node is held before the current one is let go: the release may destroy the
    // current node and with it a peer that follows it. A node destroyed meanwhile is not called.
    CallbackNode *lNode = pList.first;
    if (lNode)
        retain(lNode);
    while (lNode) {
        auto *lHandler = dynamic_cast<InvokableHandler *>(lNode->handler);
        if (lHandler && !lNode->deletePending)
            lHandler->invoke(pFirst, pSecond, pThird);
        CallbackNode *lNext = lNode->next;
        if (lNext)
            retain(lNext);
        release(lNode);
        lNode = lNext;
    }
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
