// Object creation, the manager's object lists, batch removal, mass destruction and the rule of
// which sources go with a destroyed object.
#include "core/manager/KPqxSdkManager.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxPropertyPage.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNode.h"
#include "system/KPqxChangeSignal.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <utility>

namespace pqxsdk_2012_0 {

KPqxObject *KPqxSdkManager::CreateObject(const KPqxClassId &pClassId, const char *pName, KPqxObject *pContainer,
                                         const KPqxObject *pCloneFrom)
{
    // A block an ended object left serves again, as it would without a batch.
    if (mKeptBlocks.GetCount() > 0 || mKeptEnds.GetCount() > 0)
        EndKeptBlocks();
    KPqxObject *lObject = pClassId.Create(this, pName, pCloneFrom);
    if (!lObject)
        return nullptr;
    if (!lObject->Is(KPqxObject::ClassId)) {
        lObject->Destroy();
        return nullptr;
    }
    lObject->SetRuntimeClassId(pCloneFrom ? pCloneFrom->GetRuntimeClassId() : pClassId);
    MarkIfUnreached(lObject);
    RegisterObject(lObject);
    if (pContainer)
        pContainer->RootProperty.ConnectSrcObject(lObject, 0);
    return lObject;
}

KPqxObject *KPqxSdkManager::CreateObject(KPqxObject *pContainer, const KPqxClassId &pClassId, const char *pName)
{
    return CreateObject(pClassId, pName, pContainer, nullptr);
}

// ----- lists -----

unsigned KPqxSdkManager::ClassListMask(const KPqxClassInfo *pClass)
{
    // Each test made on its own: a scene is in the documents and in the scenes.
    const KPqxClassId *const lClasses[] = {&KPqxNode::ClassId,     &KPqxTexture::ClassId, &KPqxCluster::ClassId,
                                           &KPqxDocument::ClassId, &KPqxScene::ClassId,   &KPqxSurfaceMaterial::ClassId};
    // One walk up the class chain answers every test.
    unsigned lMask = 0;
    for (const KPqxClassInfo *p = pClass; p; p = p->mParent)
        for (size_t i = 0; i < std::size(lClasses); ++i)
            if (p == lClasses[i]->GetInfo())
                lMask |= 1u << i;
    return lMask;
}

template <typename Apply>
void KPqxSdkManager::ForEachList(KPqxObject *pObject, Apply pApply)
{
    List *const lLists[] = {&mNodes, &mTextures, &mClusters, &mDocuments, &mScenes, &mMaterials};
    pApply(mObjects, mPending[0]);
    const unsigned lMask = ClassListMask(pObject->GetClassId().GetInfo());
    for (size_t i = 0; i < std::size(lLists); ++i)
        if (lMask & (1u << i))
            pApply(*lLists[i], mPending[i + 1]);
}

void KPqxSdkManager::RegisterObject(KPqxObjectBase *pObject)
{
    if (KPqxObject *lObject = KPqxCast<KPqxObject>(pObject))
        ForEachList(lObject, [lObject](List &pList, List &) { pList.Add(lObject); });
}

void KPqxSdkManager::UnregisterObject(KPqxObjectBase *pObject)
{
    if (!pObject)
        return;
    if (mBatchDepth > 0) {
        // An object of the class the batch took last is an object of the lists' kind: the
        // class was asked once.
        const KPqxClassInfo *lClass = pObject->GetClassId().GetInfo();
        if (lClass != mPendingClass || !lClass) {
            if (!KPqxCast<KPqxObject>(pObject))
                return;
            mPendingClass = lClass;
            mPendingClassLists = ClassListMask(lClass);
        }
        KPqxObject *lObject = static_cast<KPqxObject *>(pObject);
        mPending[0].AddUnsearched(lObject);
        for (unsigned lMask = mPendingClassLists; lMask; lMask &= lMask - 1)
            mPending[1 + std::countr_zero(lMask)].AddUnsearched(lObject);
    } else if (KPqxObject *lObject = KPqxCast<KPqxObject>(pObject)) {
        Unlist(lObject);
    }
}

// Apart, so that the batch's path above stays as light as a call that only appends.
[[gnu::noinline]] void KPqxSdkManager::Unlist(KPqxObject *pObject)
{
    ForEachList(pObject, [pObject](List &pList, List &) { pList.RemoveIt(pObject); });
}

void KPqxSdkManager::RegisterObjects(const KPqxArray<KPqxObject *> &pObjects)
{
    for (int i = 0; i < pObjects.GetCount(); ++i)
        RegisterObject(pObjects[i]);
}

void KPqxSdkManager::UnregisterObjects(const KPqxArray<KPqxObject *> &pObjects)
{
    for (int i = 0; i < pObjects.GetCount(); ++i)
        UnregisterObject(pObjects[i]);
}

void KPqxSdkManager::BeginObjectBatchRemoval()
{
    // The records that a batch frees keep their chunks until it ends.
    // The records it frees go back by chunk, in address order, whatever order the objects end in.
    if (mBatchDepth++ == 0) {
        KPqxRecordPool::HoldEmptyChunks();
        KPqxRecordPool::DeferFrees();
        KPqxSdkManager *lNone = nullptr;
        s_pBatchManager.compare_exchange_strong(lNone, this, std::memory_order_relaxed);
    }
}

void KPqxSdkManager::EndObjectBatchRemoval()
{
    if (mBatchDepth <= 0)
        return;
    Flush();
    if (--mBatchDepth == 0) {
        KPqxSdkManager *lThis = this;
        s_pBatchManager.compare_exchange_strong(lThis, nullptr, std::memory_order_relaxed);
        KPqxRecordPool::EndDeferFrees();
        KPqxRecordPool::ReleaseEmptyChunks();
    }
}

namespace {

/// Takes the addresses in rising order and keeps those that the removed ones (sorted too) do
/// not take away: each removed address takes one equal address.
class KeptOutput
{
public:
    KeptOutput(KPqxObject **pOut, KPqxObject *const *pRemoved, int pRemovedCount)
        : mOut(pOut)
        , mRemoved(pRemoved)
        , mRemovedCount(pRemovedCount)
    {
    }
    void Put(KPqxObject *pObject)
    {
        const auto lByAddress = std::less<KPqxObject *>();
        while (mNext < mRemovedCount && lByAddress(mRemoved[mNext], pObject))
            ++mNext;
        if (mNext < mRemovedCount && mRemoved[mNext] == pObject)
            ++mNext;
        else
            mOut[mCount++] = pObject;
    }
    int GetCount() const { return mCount; }

private:
    KPqxObject **mOut;
    KPqxObject *const *mRemoved;
    int mRemovedCount;
    int mNext = 0;
    int mCount = 0;
};

/// Sorts the pointers by address in counting passes over the bits in which they differ (from
/// the lowest address, in the steps they share): a list in no order, of thousands of objects
/// from a few pools, sorts in two or three passes, a fraction of a comparison sort's time.
/// False, with the items as they were, without memory for the passes.
bool SortByAddressDigits(KPqxObject **pItems, int pCount)
{
    constexpr int kDigitBits = 11;
    constexpr uintptr_t kDigitMask = (uintptr_t(1) << kDigitBits) - 1;
    uintptr_t lLow = ~uintptr_t(0), lHigh = 0;
    for (int i = 0; i < pCount; ++i) {
        const uintptr_t lAddress = reinterpret_cast<uintptr_t>(pItems[i]);
        lLow = std::min(lLow, lAddress);
        lHigh = std::max(lHigh, lAddress);
    }
    uintptr_t lSteps = 0;
    for (int i = 0; i < pCount; ++i)
        lSteps |= reinterpret_cast<uintptr_t>(pItems[i]) - lLow;
    if (lSteps == 0)
        return true;
    const int lShift = std::countr_zero(lSteps);
    const int lPasses = (std::bit_width((lHigh - lLow) >> lShift) + kDigitBits - 1) / kDigitBits;
    auto **lScratch = static_cast<KPqxObject **>(KPqxMemAlloc(sizeof(KPqxObject *) * size_t(pCount)));
    if (!lScratch)
        return false;
    KPqxObject **lFrom = pItems, **lTo = lScratch;
    uint32_t lStarts[kDigitMask + 1];
    for (int p = 0; p < lPasses; ++p) {
        const int lAt = lShift + p * kDigitBits;
        const auto lDigit = [&](const KPqxObject *pObject) {
            return (reinterpret_cast<uintptr_t>(pObject) - lLow) >> lAt & kDigitMask;
        };
        std::memset(lStarts, 0, sizeof(lStarts));
        for (int i = 0; i < pCount; ++i)
            ++lStarts[lDigit(lFrom[i])];
        uint32_t lSum = 0;
        for (uint32_t &lStart : lStarts)
            lSum += std::exchange(lStart, lSum);
        for (int i = 0; i < pCount; ++i)
            lTo[lStarts[lDigit(lFrom[i])]++] = lFrom[i];
        std::swap(lFrom, lTo);
    }
    if (lFrom != pItems)
        std::memcpy(pItems, lFrom, sizeof(KPqxObject *) * size_t(pCount));
    KPqxMemFree(lScratch);
    return true;
}

/// Sorts the pointers by address: lists at least 512 long by digits, shorter ones (or without
/// memory for the passes) by comparisons.
void SortByAddress(KPqxObject **pItems, int pCount)
{
    constexpr int kDigitSortLeast = 512;
    if (pCount < kDigitSortLeast || !SortByAddressDigits(pItems, pCount))
        std::sort(pItems, pItems + pCount, std::less<KPqxObject *>());
}

/// Sorts the pointers by address and leaves out the removed ones (sorted, possibly none); the
/// count kept, at the front. Lists are mostly in creation order, and the heap hands out rising
/// addresses in long stretches: the rising runs are merged pairwise, the last two straight
/// into what is kept (a few passes for a few dozen runs). Lists of many short runs, or without
/// a block for the merges, get a sort by digits or, short or without memory, by comparisons.
int SortWithoutRemoved(KPqxObject **pItems, int pCount, KPqxObject *const *pRemoved, int pRemovedCount)
{
    const auto lByAddress = std::less<KPqxObject *>();
    // Kept entries are written at or before the one read: the list can filter itself.
    const auto lFilterInPlace = [&] {
        if (pRemovedCount == 0)
            return pCount;
        KeptOutput lKept(pItems, pRemoved, pRemovedCount);
        for (int i = 0; i < pCount; ++i)
            lKept.Put(pItems[i]);
        return lKept.GetCount();
    };
    if (std::is_sorted(pItems, pItems + pCount, lByAddress))
        return lFilterInPlace();
    // Where each run starts, then the end: rising runs, and falling ones (objects ended newest
    // first) turned round. The count stops at more runs than merges pay for.
    KPqxArray<int> lBounds;
    const int lMostRuns = pCount / 16;
    bool lListed = true;
    int lAt = 0;
    while (lAt < pCount && lListed && lBounds.GetCount() <= lMostRuns) {
        lListed = lBounds.Add(lAt) >= 0;
        int lEnd = lAt + 1;
        if (lEnd < pCount && lByAddress(pItems[lEnd], pItems[lAt])) {
            while (lEnd + 1 < pCount && lByAddress(pItems[lEnd + 1], pItems[lEnd]))
                ++lEnd;
            std::reverse(pItems + lAt, pItems + ++lEnd);
        } else {
            while (lEnd < pCount && !lByAddress(pItems[lEnd], pItems[lEnd - 1]))
                ++lEnd;
        }
        lAt = lEnd;
    }
    lListed = lListed && lAt == pCount && lBounds.GetCount() <= lMostRuns && lBounds.Add(pCount) >= 0;
    // One run (falling all along) rises now.
    if (lListed && lBounds.GetCount() == 2)
        return lFilterInPlace();
    auto **lScratch =
        lListed ? static_cast<KPqxObject **>(KPqxMemAlloc(sizeof(KPqxObject *) * size_t(pCount))) : nullptr;
    if (!lScratch) {
        SortByAddress(pItems, pCount);
        return lFilterInPlace();
    }
    KPqxObject **lFrom = pItems, **lTo = lScratch;
    while (lBounds.GetCount() > 3) {
        int lKept = 0;
        for (int r = 0; r + 1 < lBounds.GetCount(); r += 2) {
            const int lStart = lBounds[r], lMiddle = lBounds[r + 1];
            const int lEnd = r + 2 < lBounds.GetCount() ? lBounds[r + 2] : lMiddle;
            std::merge(lFrom + lStart, lFrom + lMiddle, lFrom + lMiddle, lFrom + lEnd, lTo + lStart, lByAddress);
            lBounds[lKept++] = lStart;
        }
        lBounds[lKept++] = pCount;
        lBounds.Truncate(lKept);
        std::swap(lFrom, lTo);
    }
    // The last two runs merge into the other block, leaving out the removed entries.
    KPqxObject **const lOut = lFrom == pItems ? lScratch : pItems;
    KeptOutput lKept(lOut, pRemoved, pRemovedCount);
    KPqxObject **a = lFrom, **const lMiddle = lFrom + lBounds[1], **b = lMiddle, **const lEnd = lFrom + pCount;
    while (a < lMiddle && b < lEnd)
        lKept.Put(lByAddress(*b, *a) ? *b++ : *a++);
    while (a < lMiddle)
        lKept.Put(*a++);
    while (b < lEnd)
        lKept.Put(*b++);
    if (lOut != pItems)
        std::memcpy(pItems, lOut, sizeof(KPqxObject *) * size_t(lKept.GetCount()));
    KPqxMemFree(lScratch);
    return lKept.GetCount();
}

} // namespace

void KPqxSdkManager::Flush()
{
    // The kept ends first: they list themselves pending, in address order.
    EndKeptEnds();
    List *const lLists[] = {&mObjects, &mNodes, &mTextures, &mClusters, &mDocuments, &mScenes, &mMaterials};
    bool lAllSorted = false;
    for (size_t l = 0; l < std::size(lLists); ++l) {
        List &lList = *lLists[l];
        List &lPending = mPending[l];
        if (lPending.GetCount() > 0 && lList.GetCount() > 0) {
            // Every destroyed object is pending in the first list, and in the others of its
            // kinds: a list pending as many as the first pends the same objects, which the
            // first list's sorted entries stand for.
            KPqxObject *const *lRemoved = lPending.GetArray();
            if (l == 0) {
                SortWithoutRemoved(lPending.GetArray(), lPending.GetCount(), nullptr, 0);
                lAllSorted = true;
            } else if (lAllSorted && lPending.GetCount() == mPending[0].GetCount()) {
                lRemoved = mPending[0].GetArray();
            } else {
                SortWithoutRemoved(lPending.GetArray(), lPending.GetCount(), nullptr, 0);
            }
            // Each pending entry takes away one entry of its address: an object made during the
            // batch where a destroyed one lay stays listed.
            lList.Truncate(SortWithoutRemoved(lList.GetArray(), lList.GetCount(), lRemoved, lPending.GetCount()));
        }
    }
    EndKeptBlocks();
    // The pending lists keep their blocks for the next batch.
    for (List &lPending : mPending)
        lPending.Truncate(0);
    mPendingClass = nullptr;
}

bool KPqxSdkManager::KeepBlockUntilFlush(KPqxObject *pObject, KPqxRecordPool *pPool)
{
    // Only a plain node's block: its destructor and the return of the block release memory
    // alone, which nobody sees before the batch ends. The block is not given back, so no
    // object is made at its address until then.
    if (mBatchDepth <= 0 || !pPool || pPool != KPqxRecordPoolOf<KPqxNode>())
        return false;
    const uintptr_t lBlock = reinterpret_cast<uintptr_t>(pObject);
    const bool lBeside = IsBesideLastEnded(lBlock, sizeof(KPqxNode));
    mLastEndedBlock = lBlock;
    return !lBeside && mKeptBlocks.Add(pObject) >= 0;
}

void KPqxSdkManager::MarkIfUnreached(KPqxObject *pObject)
{
    // Only a plain node's end may wait for a batch's flush; its lines are at hand here.
    if (pObject->GetBlockPool() != KPqxRecordPoolOf<KPqxNode>())
        return;
    const KPqxClassInfo *const lClass = pObject->GetClassId().GetInfo();
    const auto *lNode = static_cast<const KPqxNode *>(pObject);
    const KPqxPropertyPage *lPage = pObject->RootProperty.GetHandle().GetPage();
    // Instanced from its class's root (which stays while the node counts as an instance), not
    // from another object's page, with no page instanced from its own and no connection on any
    // of its properties: nothing outside the node reaches it. What links it later marks it.
    if (!lClass || !lPage || lPage->GetOwner() != pObject || lNode->GetPoseReferenceCount() > 0 ||
        lNode->GetCharacterLinkCount() > 0 || lPage->GetTemplate() != lClass->mClassRootProperty.GetPage() ||
        lPage->GetInstanceCount() > 0 || lPage->HasEverHeldConnections())
        return;
    pObject->MarkUnreached();
}

bool KPqxSdkManager::KeepEndUntilFlush(KPqxObject *pObject, KPqxRecordPool *pPool)
{
    if (mBatchDepth <= 0 || !pPool || pPool != KPqxRecordPoolOf<KPqxNode>())
        return false;
    const uintptr_t lBlock = reinterpret_cast<uintptr_t>(pObject);
    if (IsBesideLastEnded(lBlock, sizeof(KPqxNode)))
        return false;
    // The batch owes one class at a time (a batch mostly ends nodes alone).
    KPqxClassInfo *const lClass = pObject->GetClassId().GetInfo();
    if (!lClass || (mOwedEnds.mClass && mOwedEnds.mClass != lClass))
        return false;
    if (mKeptEnds.Add(pObject) < 0)
        return false;
    if (!mOwedEnds.mClass) {
        const std::lock_guard lLock(KPqxClassStateLock());
        mOwedEnds.mClass = lClass;
        mOwedEnds.mNext = lClass->mOwed;
        lClass->mOwed = &mOwedEnds;
    }
    NoteKeptEnd(lBlock);
    return true;
}

void KPqxSdkManager::ListKeptEndsPending()
{
    KPqxObject *const *const lKept = mKeptEnds.GetArray();
    const int lCount = mKeptEnds.GetCount();
    const unsigned lLists = 1u | ClassListMask(mOwedEnds.mClass) << 1;
    int lBefore[std::size(mPending)];
    bool lListed = true;
    for (unsigned lMask = lLists; lMask; lMask &= lMask - 1) {
        List &lPending = mPending[std::countr_zero(lMask)];
        lBefore[std::countr_zero(lMask)] = lPending.GetCount();
        lListed = lListed && lPending.AddUnsearched(lKept, lCount);
    }
    if (lListed)
        return;
    // Without memory for the pending entries, all or none: the flush reads a list pending as
    // many as the first as pending the same objects.
    for (unsigned lMask = lLists; lMask; lMask &= lMask - 1)
        mPending[std::countr_zero(lMask)].Truncate(lBefore[std::countr_zero(lMask)]);
    for (int i = 0; i < lCount; ++i)
        Unlist(lKept[i]);
}

void KPqxSdkManager::EndKeptEnds()
{
    const int lCount = mKeptEnds.GetCount();
    if (lCount == 0)
        return;
    // In address order, with the lines of the next few ends asked for meanwhile.
    KPqxObject **const lKept = mKeptEnds.GetArray();
    SortByAddress(lKept, lCount);
    ListKeptEndsPending();
    // Two stages: a node's lines first, its page's (whose address the node's first line holds)
    // once those are in, so that asking for the page never waits.
    constexpr int kPageAhead = 6, kNodeAhead = 2 * kPageAhead;
    KPqxRecordPool *const lPool = KPqxRecordPoolOf<KPqxNode>();
    const auto lAskNode = [](const KPqxObject *pObject) {
        KPqxNode::PrefetchBlockEnd(static_cast<const KPqxNode *>(pObject));
    };
    const auto lAskPage = [](const KPqxObject *pObject) {
        // From its pool's chunk word before it (which giving the block back reads) to its last byte.
        const char *const lPage = reinterpret_cast<const char *>(pObject->RootProperty.GetHandle().GetPage());
        const char *const lLast = lPage + sizeof(KPqxPropertyPage) - 1;
        for (const char *lLine = lPage - sizeof(void *); lLine < lLast; lLine += 64)
            __builtin_prefetch(lLine, 1);
        __builtin_prefetch(lLast, 1);
    };
    for (int i = 0; i < lCount && i < kNodeAhead; ++i)
        lAskNode(lKept[i]);
    for (int i = 0; i < lCount && i < kPageAhead; ++i)
        lAskPage(lKept[i]);
    // The class state lock is held over a run of ends, which then take it without a locked
    // instruction each; other threads wait for one run at most. Each end and its part of the
    // debt go under the same hold, so that the instance count never reads one without the other.
    // The blocks, in address order, go back to their chunks a run at a time.
    KPqxRecordPool::RunOfFrees lFrees(*lPool);
    constexpr int kPerHold = 64;
    for (int lStart = 0; lStart < lCount; lStart += kPerHold) {
        const std::lock_guard lLock(KPqxClassStateLock());
        for (int i = lStart; i < lCount && i < lStart + kPerHold; ++i) {
            if (i + kNodeAhead < lCount)
                lAskNode(lKept[i + kNodeAhead]);
            if (i + kPageAhead < lCount)
                lAskPage(lKept[i + kPageAhead]);
            // Their template is the class's root (unless that ended with its last instance).
            if (const KPqxPropertyPage *lRoot = mOwedEnds.mClass->mClassRootProperty.GetPage())
                lRoot->AskForInstanceFromEnd(kPageAhead);
            if (KPqxPropertyPage *lPage = lKept[i]->RootProperty.GetHandle().GetPage())
                lPage->SetLayoutSignalHeld();
            lKept[i]->Destruct(false, false);
            lKept[i]->EndBlock(lFrees);
            mOwedEnds.mCount.store(mOwedEnds.mCount.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        }
        // Once for the run's pages, after they went.
        KPqxSignalPageLayout();
    }
    mKeptEnds.Truncate(0);
    const std::lock_guard lLock(KPqxClassStateLock());
    KPqxOwedInstances **lAt = &mOwedEnds.mClass->mOwed;
    while (*lAt != &mOwedEnds)
        lAt = &(*lAt)->mNext;
    *lAt = mOwedEnds.mNext;
    mOwedEnds.mClass = nullptr;
    mOwedEnds.mNext = nullptr;
}

void KPqxSdkManager::EndKeptBlocks()
{
    EndKeptEnds();
    const int lCount = mKeptBlocks.GetCount();
    if (lCount == 0)
        return;
    // In address order, each end meets the lines and pages its neighbour brought in.
    KPqxObject **const lKept = mKeptBlocks.GetArray();
    SortByAddress(lKept, lCount);
    // Each end waits for its block's lines; those of the next few blocks are asked for
    // meanwhile, so that the waits overlap rather than follow one another.
    constexpr int kAhead = 6;
    KPqxRecordPool *const lPool = KPqxRecordPoolOf<KPqxNode>();
    for (int i = 0; i < lCount && i < kAhead; ++i)
        KPqxNode::PrefetchBlockEnd(static_cast<const KPqxNode *>(lKept[i]));
    for (int i = 0; i < lCount; ++i) {
        if (i + kAhead < lCount)
            KPqxNode::PrefetchBlockEnd(static_cast<const KPqxNode *>(lKept[i + kAhead]));
        lKept[i]->EndBlock(lPool);
    }
    // The list keeps its block for the next batch.
    mKeptBlocks.Truncate(0);
}

int KPqxSdkManager::SuspendBatch()
{
    const int lDepth = mBatchDepth;
    if (lDepth > 0)
        Flush();
    mBatchDepth = 0;
    return lDepth;
}

void KPqxSdkManager::ResumeBatch(int pDepth)
{
    mBatchDepth = pDepth;
}

void KPqxSdkManager::DestroyAllObjects(const KPqxArray<KPqxClassId> *pKeep, bool pDestroyUserNotification)
{
    // Destroyed objects must leave the lists at once here, or they would be destroyed twice.
    const int lBatch = SuspendBatch();
    for (List *lList : {&mScenes, &mNodes})
        while (lList->GetCount() > 0)
            lList->GetAt(0)->Destroy(true, false);
    const List lPersistent = mPersistent;
    for (int i = 0; i < lPersistent.GetCount(); ++i)
        UnregisterObject(lPersistent[i]);
    while (mDocuments.GetCount() > 0)
        mDocuments.GetAt(0)->Destroy(true, false);
    KPqxArray<KPqxObject *> lKept;
    for (int k = 0; pKeep && k < pKeep->GetCount(); ++k)
        for (int i = 0; i < mObjects.GetCount(); ++i)
            if (mObjects[i]->GetRuntimeClassId() == pKeep->GetAt(k))
                lKept.Add(mObjects[i]);
    UnregisterObjects(lKept);
    while (mObjects.GetCount() > 0)
        mObjects.GetAt(0)->Destroy(false, false);
    RegisterObjects(lKept);
    for (int i = 0; i < lPersistent.GetCount(); ++i)
        RegisterObject(lPersistent[i]);
    ResumeBatch(lBatch);
    if (mIOSettings && mObjects.Find(reinterpret_cast<KPqxObject *>(mIOSettings)) < 0)
        mIOSettings = nullptr;
    if (pDestroyUserNotification)
        DestroyUserNotification();
}

bool KPqxSdkManager::CanDestroyWithObject(const KPqxObject *pObject, const KPqxObject *pSource, bool pRecursive) const
{
    if (!pObject || !pSource)
        return false;
    if (pObject->Is(KPqxNode::ClassId))
        return (pSource->Is(KPqxNode::ClassId) && pRecursive) ||
               (pSource->Is(KPqxNodeAttribute::ClassId) &&
                pSource->RootProperty.GetDstObjectCountOfClass(KPqxNode::ClassId) <= 1) ||
               pSource->Is(KPqxConstraint::ClassId) || pSource->Is(KPqxDeformer::ClassId);
    if (pObject->Is(KPqxNodeAttribute::ClassId))
        return pObject->Is(KPqxGeometry::ClassId) &&
               (pSource->Is(KPqxDeformer::ClassId) || pSource->Is(KPqxGeometryWeightedMap::ClassId));
    if (pObject->Is(KPqxDeformer::ClassId))
        return pObject->Is(KPqxSkin::ClassId) && pSource->Is(KPqxCluster::ClassId);
    return pObject->Is(KPqxScene::ClassId);
}

// ----- references and persistent objects -----

int KPqxSdkManager::AddReference(KPqxObject *pReference)
{
    mPersistent.Add(pReference);
    return mReferences.Add(pReference);
}

bool KPqxSdkManager::RemoveReference(KPqxObject *pReference)
{
    return mReferences.RemoveIt(pReference);
}

bool KPqxSdkManager::RemovePersistentObject(KPqxObject *pObject)
{
    return mPersistent.RemoveIt(pObject);
}

// ----- accessors -----

KPqxNode *KPqxSdkManager::GetNode(int pIndex) const
{
    return static_cast<KPqxNode *>(mNodes.GetAt(pIndex));
}

KPqxDocument *KPqxSdkManager::GetDocument(int pIndex) const
{
    return static_cast<KPqxDocument *>(mDocuments.GetAt(pIndex));
}

KPqxScene *KPqxSdkManager::GetScene(int pIndex) const
{
    return static_cast<KPqxScene *>(mScenes.GetAt(pIndex));
}

int KPqxGetNodeCount(const KPqxSdkManager *pManager)
{
    return pManager ? pManager->GetNodeCount() : 0;
}

KPqxNode *KPqxGetNode(const KPqxSdkManager *pManager, int pIndex)
{
    return pManager ? pManager->GetNode(pIndex) : nullptr;
}

int KPqxGetSceneCount(const KPqxSdkManager *pManager)
{
    return pManager ? pManager->GetSceneCount() : 0;
}

KPqxScene *KPqxGetScene(const KPqxSdkManager *pManager, int pIndex)
{
    return pManager ? pManager->GetScene(pIndex) : nullptr;
}

int KPqxGetDocumentCount(const KPqxSdkManager *pManager)
{
    return pManager ? pManager->GetDocumentCount() : 0;
}

KPqxDocument *KPqxGetDocument(const KPqxSdkManager *pManager, int pIndex)
{
    return pManager ? pManager->GetDocument(pIndex) : nullptr;
}

} // namespace pqxsdk_2012_0
