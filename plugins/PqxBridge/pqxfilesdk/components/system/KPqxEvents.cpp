// Event type ids, emitters and message sinks.
#include "system/KPqxEvents.h"

#include "core/memory/KPqxMemory.h"
#include "system/KPqxNameTable.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constinit KPqxCriticalSection s_cEventTypeLock;
constinit KPqxCriticalSection s_cRegistryLock;
constinit int s_iNextTypeId = 1;

KPqxNameTable &Registry()
{
    static KPqxNameTable s_cNames(true, 32);
    return s_cNames;
}

} // namespace

KPqxCriticalSection &KPqxEventTypeLock()
{
    return s_cEventTypeLock;
}

int KPqxEventTypeRegistry::GetTypeId(const char *pName)
{
    if (!pName)
        return 0;
    KPqxScopedLock lGuard(&s_cRegistryLock);
    KPqxNameTable &lNames = Registry();
    if (void *lId = lNames.Find(pName))
        return int(reinterpret_cast<intptr_t>(lId));
    const int lId = s_iNextTypeId++;
    lNames.Add(pName, reinterpret_cast<void *>(intptr_t(lId)));
    return lId;
}

KPqxEmitter::~KPqxEmitter()
{
    if (!mList)
        return;
    {
        KPqxScopedLock lGuard(&mList->mLock);
        for (Node *lNode = mList->mHead.mNext; lNode != &mList->mHead;) {
            Node *lNext = lNode->mNext;
            KPqxDelete(lNode->mListener);
            KPqxDelete(lNode);
            lNode = lNext;
        }
    }
    KPqxDelete(mList);
}

bool KPqxEmitter::Attach(KPqxEventListener *pListener)
{
    if (!pListener)
        return false;
    if (!mList) {
        mList = KPqxNew<ListRecord>();
        if (mList)
            mList->mHead.mPrevious = mList->mHead.mNext = &mList->mHead;
    }
    Node *lNode = mList ? KPqxNew<Node>(Node{nullptr, nullptr, pListener}) : nullptr;
    if (!lNode) {
        KPqxDelete(pListener);
        return false;
    }
    KPqxScopedLock lGuard(&mList->mLock);
    lNode->mPrevious = mList->mHead.mPrevious;
    lNode->mNext = &mList->mHead;
    mList->mHead.mPrevious->mNext = lNode;
    mList->mHead.mPrevious = lNode;
    return true;
}

void KPqxEmitter::Unlink(Node *pNode)
{
    pNode->mPrevious->mNext = pNode->mNext;
    pNode->mNext->mPrevious = pNode->mPrevious;
    KPqxDelete(pNode->mListener);
    KPqxDelete(pNode);
}

bool KPqxEmitter::Detach(KPqxEventListener *pListener)
{
    if (!mList || !pListener)
        return false;
    KPqxScopedLock lGuard(&mList->mLock);
    for (Node *lNode = mList->mHead.mNext; lNode != &mList->mHead; lNode = lNode->mNext)
        if (lNode->mListener == pListener && !lNode->mDetached) {
            if (mList->mDelivering > 0)
                lNode->mDetached = true;
            else
                Unlink(lNode);
            return true;
        }
    return false;
}

void KPqxEmitter::Emit(const KPqxEventBase &pEvent) const
{
    if (!mList)
        return;
    const int lType = pEvent.GetTypeId();
    // The records of the type are copied under the lock and their handlers run without it, so
    // that a handler may do work that waits for other threads or locks (a listener that reads
    // the document an event names). Records detached meanwhile stay linked, marked, until the
    // outermost delivery ends, so the copied pointers stay valid; they receive nothing more.
    std::vector<Node *> lTargets;
    {
        KPqxScopedLock lGuard(&mList->mLock);
        ++mList->mDelivering;
        for (Node *lNode = mList->mHead.mNext; lNode != &mList->mHead; lNode = lNode->mNext)
            if (!lNode->mDetached && lNode->mListener->GetHandlerEventType() == lType)
                lTargets.push_back(lNode);
    }
    for (Node *lNode : lTargets) {
        bool lDetached = false;
        {
            KPqxScopedLock lGuard(&mList->mLock);
            lDetached = lNode->mDetached;
        }
        if (!lDetached)
            lNode->mListener->HandleEvent(pEvent);
    }
    KPqxScopedLock lGuard(&mList->mLock);
    if (--mList->mDelivering == 0)
        for (Node *lNode = mList->mHead.mNext; lNode != &mList->mHead;) {
            Node *lNext = lNode->mNext;
            if (lNode->mDetached)
                Unlink(lNode);
            lNode = lNext;
        }
}

int KPqxEmitter::GetListenerCount() const
{
    if (!mList)
        return 0;
    KPqxScopedLock lGuard(&mList->mLock);
    int lCount = 0;
    for (const Node *lNode = mList->mHead.mNext; lNode != &mList->mHead; lNode = lNode->mNext)
        lCount += lNode->mDetached ? 0 : 1;
    return lCount;
}

int KPqxMessageSink::AddListener(Listener *pListener)
{
    return mListeners.Add(pListener);
}

void KPqxMessageSink::RemoveListener(Listener *pListener)
{
    mListeners.RemoveIt(pListener);
}

int KPqxMessageSink::GetListenerCount() const
{
    return mListeners.GetCount();
}

KPqxMessageSink::Listener *KPqxMessageSink::GetListener(int pIndex) const
{
    return pIndex >= 0 && pIndex < mListeners.GetCount() ? mListeners[pIndex] : nullptr;
}

bool KPqxMessageSink::Emit(const KPqxEventBase &pMessage)
{
    for (int i = 0; i < mListeners.GetCount(); ++i)
        mListeners[i]->Receive(pMessage);
    return true;
}

} // namespace pqxsdk_2012_0
