#include "system/KPqxAnimEvalStateCache.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxChunkCache.h"
#include "core/objects/KPqxObjectData.h"
#include "fileio/KPqxArrayArena.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeTransformData.h"
#include "system/KPqxChangeSignal.h"
#include "system/KPqxLinkPoint.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <unordered_set>
#include <sys/mman.h>

namespace pqxsdk_2012_0 {

namespace {

uint64_t NewEvalCacheTag()
{
    static std::atomic<uint64_t> sTags{0};
    return sTags.fetch_add(1, std::memory_order_relaxed) + 1;
}

/// Steps of 4: the evaluator adds the pivot set and target flag of a noted state.
std::atomic<uint64_t> sCurrentSerials{0};

uint64_t SerialOf(const KPqxObject *pObject)
{
    const uint64_t *lSerial = pObject ? pObject->GetUniqueId() : nullptr;
    return lSerial ? *lSerial : 0;
}

} // namespace

KPqxAnimEvalStateCache::KPqxAnimEvalStateCache()
    : mTime(KTime::kInfinite)
    , mTag(NewEvalCacheTag())
{
    NewCurrentSerial();
}

void KPqxAnimEvalStateCache::NewCurrentSerial()
{
    mCurrentSerial = sCurrentSerials.fetch_add(4, std::memory_order_relaxed) + 4;
}

KPqxAnimEvalStateCache::~KPqxAnimEvalStateCache()
{
    ReleaseBlocks();
}

// ----- blocks of entries -----

template <typename T>
void KPqxAnimEvalStateCache::BlockRelease<T>::operator()(T *pBlock) const
{
    if (!mInRegion) {
        delete[] pBlock;
        return;
    }
    std::destroy_n(pBlock, size_t(1) << cBlockBits);
}

template <typename T>
KPqxAnimEvalStateCache::Block<T> KPqxAnimEvalStateCache::MakeBlock()
{
    constexpr size_t lCount = size_t(1) << cBlockBits;
    constexpr size_t lBytes = (sizeof(T) * lCount + 63) & ~size_t(63);
#ifdef KPQX_ARENA_UNDER_ASAN
    // Under AddressSanitizer every block stays a heap block, whose ends it guards.
    constexpr bool lHeapOnly = true;
#else
    constexpr bool lHeapOnly = false;
#endif
    if (lHeapOnly || mKeyBlocks.size() < cHeapBlocks)
        return Block<T>(new T[lCount]());
    // The chunk's bytes are whatever they were: every value is made afresh.
    T *lBlock = static_cast<T *>(RegionBytes(lBytes));
    std::uninitialized_value_construct_n(lBlock, lCount);
    return Block<T>(lBlock, BlockRelease<T>{true});
}

void *KPqxAnimEvalStateCache::RegionBytes(size_t pBytes)
{
    pBytes = (pBytes + 63) & ~size_t(63);
    if (mRegions.empty() || mRegions.back().mBytes - mRegionUsed < pBytes) {
        mRegions.reserve(mRegions.size() + 1);
        Region lRegion{nullptr, 0};
        lRegion.mChunk = KPqxChunkCache::Process().Take(cRegionBytes, lRegion.mBytes);
        if (!lRegion.mChunk)
            throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
        // One request maps in every page, far cheaper than a fault for each; where it fails the
        // pages fault in as they are first written.
        madvise(lRegion.mChunk, lRegion.mBytes, MADV_POPULATE_WRITE);
#endif
        mRegions.push_back(lRegion);
        mRegionUsed = 0;
    }
    void *lBytes = static_cast<unsigned char *>(mRegions.back().mChunk) + mRegionUsed;
    mRegionUsed += pBytes;
    return lBytes;
}

void *KPqxAnimEvalStateCache::RegionRecordMemory(size_t pBytes)
{
    if (mRegions.empty() || pBytes > cRegionBytes)
        return nullptr;
    try {
        return RegionBytes(pBytes);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void KPqxAnimEvalStateCache::GiveBackSlots()
{
    // Every node whose block holds a state is alive: one that ends gives it back first.
    for (int i = 0; i < mNodeCount; ++i) {
        NodeKey &lKey = KeyAt(i);
        if (!lKey.mInSlot)
            continue;
        KPqxNode *lNode = const_cast<KPqxNode *>(lKey.mNode);
        lKey.mState->~KPqxNodeEvalState();
        lNode->mEvalSlotOwner = nullptr;
        lNode->mEvalSlotPosition = -1;
        lKey.mInSlot = false;
        lKey.mState = nullptr;
    }
}

void KPqxAnimEvalStateCache::GiveBackSlot(int pPosition, KPqxNode *pNode)
{
    if (pPosition < 0 || pPosition >= mNodeCount || pNode->mEvalSlotOwner != this)
        return;
    NodeKey &lKey = KeyAt(pPosition);
    if (!lKey.mInSlot || lKey.mNode != pNode)
        return;
    lKey.mState->~KPqxNodeEvalState();
    pNode->mEvalSlotOwner = nullptr;
    pNode->mEvalSlotPosition = -1;
    // The entry names no node now: a node made at the address finds none by the note, and
    // one found by the table of positions has another serial, which makes a new state.
    lKey = NodeKey{};
    Mark(mNodeDirty, pPosition);
    NewCurrentSerial();
}

void KPqxAnimEvalStateCache::ReleaseBlocks()
{
    GiveBackSlots();
    mNodeBlocks.clear();
    mSpareCount = 0;
    mKeyBlocks.clear();
    for (const Region &lRegion : mRegions)
        KPqxChunkCache::Process().GiveBack(lRegion.mChunk, lRegion.mBytes);
    mRegions.clear();
    mRegionUsed = 0;
}

// ----- positions by address -----

size_t KPqxAnimEvalStateCache::PositionTable::SlotOf(const void *pKey) const
{
    // Objects sit at least 8 bytes apart: the low bits carry nothing.
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(pKey)) >> 3;
    h *= 0x9E3779B97F4A7C15ull;
    return size_t(h >> 17) & (mSlots.size() - 1);
}

int KPqxAnimEvalStateCache::PositionTable::Find(const void *pKey) const
{
    if (mSlots.empty())
        return -1;
    for (size_t i = SlotOf(pKey);; i = (i + 1) & (mSlots.size() - 1)) {
        if (mSlots[i].mKey == pKey)
            return mSlots[i].mPosition;
        if (!mSlots[i].mKey)
            return -1;
    }
}

void KPqxAnimEvalStateCache::PositionTable::Insert(const void *pKey, int pPosition)
{
    if (2 * (mCount + 1) > mSlots.size()) {
        std::vector<Slot> lOld;
        lOld.swap(mSlots);
        mSlots.assign(lOld.empty() ? 64 : 2 * lOld.size(), Slot{nullptr, -1});
        mCount = 0;
        for (const Slot &lSlot : lOld)
            if (lSlot.mKey)
                Insert(lSlot.mKey, lSlot.mPosition);
    }
    size_t i = SlotOf(pKey);
    while (mSlots[i].mKey && mSlots[i].mKey != pKey)
        i = (i + 1) & (mSlots.size() - 1);
    if (!mSlots[i].mKey)
        ++mCount;
    mSlots[i] = Slot{pKey, pPosition};
}

void KPqxAnimEvalStateCache::PositionTable::Clear()
{
    mSlots.clear();
    mSlots.shrink_to_fit();
    mCount = 0;
}

// ----- dirty bits -----

void KPqxAnimEvalStateCache::Grow(std::vector<uint32_t> &pBits, size_t pCount)
{
    if (pCount > 32 * pBits.size())
        pBits.push_back(0);
}

void KPqxAnimEvalStateCache::ClearNodeDirty(int pPosition)
{
    if (pPosition >= 0 && pPosition < GetNodeEntryCount())
        Clear(mNodeDirty, pPosition);
}

void KPqxAnimEvalStateCache::ClearPropertyDirty(int pPosition)
{
    if (pPosition >= 0 && pPosition < GetPropertyEntryCount())
        Clear(mPropertyDirty, pPosition);
}

// ----- entries -----

int KPqxAnimEvalStateCache::FindNode(const KPqxNode *pNode)
{
    if (!pNode->mTransformData)
        return mNodePositions.Find(pNode);
    // The node's note answers when this cache wrote it.
    if (pNode->Note().mTag == mTag)
        return pNode->Note().mIndex < mNodeCount && KeyAt(pNode->Note().mIndex).mNode == pNode
                   ? pNode->Note().mIndex
                   : mNodePositions.Find(pNode);
    // A node no cache has noted has no entry, nor has one this cache noted before its last
    // resets. One noted by another cache may have one here all the same: from then on the
    // positions are kept by node.
    if (!mNodePositionsKept && (!pNode->Note().mTag || IsRetiredTag(pNode->Note().mTag)))
        return -1;
    if (!mNodePositionsKept) {
        for (int i = 0; i < mNodeCount; ++i)
            if (KeyAt(i).mNode)
                mNodePositions.Insert(KeyAt(i).mNode, i);
        mNodePositionsKept = true;
    }
    return mNodePositions.Find(pNode);
}

bool KPqxAnimEvalStateCache::IsRetiredTag(uint64_t pTag) const
{
    for (int i = 0; i < cRetiredTags && i < mRetiredCount; ++i)
        if (mRetiredTags[i] == pTag)
            return true;
    return false;
}

KPqxAnimEvalStateCache::NodeKey &KPqxAnimEvalStateCache::AppendNode()
{
    if (size_t(mNodeCount) >> cBlockBits >= mKeyBlocks.size()) {
        Block<NodeKey> lKeys = MakeBlock<NodeKey>();
        mKeyBlocks.reserve(mKeyBlocks.size() + 1);
        mKeyBlocks.push_back(std::move(lKeys));
    }
    Grow(mNodeDirty, size_t(mNodeCount) + 1);
    return KeyAt(mNodeCount++);
}

KPqxNodeEvalState *KPqxAnimEvalStateCache::AppendSpareState()
{
    if (size_t(mSpareCount) >> cBlockBits >= mNodeBlocks.size()) {
        Block<NodeEntry> lEntries = MakeBlock<NodeEntry>();
        mNodeBlocks.reserve(mNodeBlocks.size() + 1);
        mNodeBlocks.push_back(std::move(lEntries));
    }
    const int lSpare = mSpareCount++;
    return &mNodeBlocks[size_t(lSpare) >> cBlockBits][lSpare & cBlockMask].mState;
}

KPqxNodeEvalState *KPqxAnimEvalStateCache::MakeState(KPqxNode *pNode, int pPosition, NodeKey &pKey)
{
    // The node lends its room to one cache at a time, and only to a cache of its own manager,
    // which is used where the node is: the node's end and the cache's reach each other only
    // there.
    KPqxNodeEvalState *lState = nullptr;
    if (pNode->mTransformData && !pNode->mEvalSlotOwner && mSlotManager &&
        pNode->GetPqxSdkManager() == mSlotManager) {
        lState = ::new (static_cast<void *>(pNode->EvalSlotState())) KPqxNodeEvalState(pNode->mTransformData);
        pNode->mEvalSlotOwner = this;
        pNode->mEvalSlotPosition = pPosition;
        pKey.mInSlot = true;
    } else {
        lState = AppendSpareState();
        *lState = KPqxNodeEvalState(pNode->mTransformData);
        pKey.mInSlot = false;
    }
    pKey.mState = lState;
    return lState;
}

KPqxNodeEvalState *KPqxAnimEvalStateCache::GetNodeEntry(KPqxNode *pNode, int &pHint, bool &pDirty)
{
    if (!pNode)
        return nullptr;
    // A hint is taken only when it names this node's entry: one kept across a reset or from
    // another cache would read another node's state.
    int lPosition = pHint >= 0 && pHint < mNodeCount && KeyAt(pHint).mNode == pNode ? pHint : FindNode(pNode);
    // A node's own note names only its own entry: a node made since at the address of a
    // destroyed one has a new record without a note. Any other way the serial tells.
    const bool lNotable = pNode->mTransformData != nullptr;
    const bool lNoted = lNotable && pNode->Note().mTag == mTag && pNode->Note().mIndex == lPosition;
    const uint64_t lSerial = lPosition >= 0 && lNoted ? KeyAt(lPosition).mSerial : SerialOf(pNode);
    if (lPosition < 0) {
        lPosition = mNodeCount;
        // The blocks are made of fresh keys: only the node's own values are written.
        NodeKey &lKey = AppendNode();
        lKey.mNode = pNode;
        lKey.mSerial = lSerial;
        try {
            MakeState(pNode, lPosition, lKey);
        } catch (...) {
            lKey = NodeKey{};
            throw;
        }
        Mark(mNodeDirty, lPosition);
        if (mNodePositionsKept)
            mNodePositions.Insert(pNode, lPosition);
        if (lNotable)
            ReadAheadOfFresh(*pNode);
    } else if (KeyAt(lPosition).mSerial != lSerial) {
        // Another node at the address of a destroyed one: it starts afresh. A state of the
        // cache's own is made again in place; an entry left without one (its node gave its
        // room back) gets a new one.
        NodeKey &lKey = KeyAt(lPosition);
        KPqxNodeEvalState *lState = lKey.mInSlot ? nullptr : lKey.mState;
        lKey = NodeKey{pNode, nullptr};
        lKey.mSerial = lSerial;
        if (lState) {
            *lState = KPqxNodeEvalState(pNode->mTransformData);
            lKey.mState = lState;
        } else {
            MakeState(pNode, lPosition, lKey);
        }
        Mark(mNodeDirty, lPosition);
    }
    if (lNotable && !lNoted) {
        pNode->Note().mTag = mTag;
        pNode->Note().mIndex = lPosition;
    }
    pHint = lPosition;
    pDirty = Test(mNodeDirty, lPosition);
    return KeyAt(lPosition).mState;
}

KPqxAnimCurveNode *KPqxAnimEvalStateCache::GetPropertyEntry(const KPqxProperty *pProperty, int &pHint, bool &pDirty,
                                                            KPqxScene *pScene)
{
    if (!pProperty)
        return nullptr;
    int lPosition = pHint >= 0 && pHint < GetPropertyEntryCount() && mProperties[size_t(pHint)].mProperty == pProperty
                        ? pHint
                        : mPropertyPositions.Find(pProperty);
    const uint64_t lSerial = SerialOf(pProperty->GetPqxObject());
    if (lPosition >= 0 && (mProperties[size_t(lPosition)].mSerial != lSerial ||
                           !(mProperties[size_t(lPosition)].mNamed == *pProperty))) {
        // The handle's owner is another object than the one the entry was made for.
        PropertyEntry &lEntry = mProperties[size_t(lPosition)];
        KPqxAnimCurveNode *lHolder = KPqxAnimCurveNode::CreateTypedCurveNode(*pProperty, pScene);
        if (!lHolder)
            return nullptr;
        mRetiredHolders.push_back(lEntry.mHolder);
        lEntry = PropertyEntry{pProperty, lSerial, *pProperty, lHolder};
        Mark(mPropertyDirty, lPosition);
    } else if (lPosition < 0) {
        KPqxAnimCurveNode *lHolder = KPqxAnimCurveNode::CreateTypedCurveNode(*pProperty, pScene);
        if (!lHolder)
            return nullptr;
        lPosition = GetPropertyEntryCount();
        mProperties.push_back(PropertyEntry{pProperty, lSerial, *pProperty, lHolder});
        Grow(mPropertyDirty, mProperties.size());
        Mark(mPropertyDirty, lPosition);
        mPropertyPositions.Insert(pProperty, lPosition);
    }
    pHint = lPosition;
    pDirty = Test(mPropertyDirty, lPosition);
    return mProperties[size_t(lPosition)].mHolder;
}

void KPqxAnimEvalStateCache::ReadAheadMixed(int pPosition, bool pComputing, bool pForced, bool pByHint)
{
    // In steps: the entry furthest on brings in its lines that hold the list's address and
    // the first record's (which a state in its node's block may have on another line), the
    // next one the list, so that the addresses it holds are at hand by the time the entry is
    // the nearest one.
    const int lAhead = pComputing ? cComputedAhead : cKeptAhead;
    if (const int lFurthest = pPosition + 3 * lAhead; pComputing && lFurthest < mNodeCount)
        if (const KPqxNodeEvalState *lState = KeyAt(lFurthest).mState) {
            __builtin_prefetch(&lState->mReadAhead);
            __builtin_prefetch(&lState->mSteady);
            __builtin_prefetch(&lState->mFirstRecord);
        }
    // A state whose record of what stands still answers is read ahead of by the record's list.
    const uint64_t lSignal = KPqxGetChangeSignal();
    auto lSteadyOf = [lSignal, pForced](const KPqxNodeEvalState &pState) -> const KPqxNodeEvalState::Steady * {
        const KPqxNodeEvalState::Steady *lSteady = pState.mSteady.get();
        return lSteady && !pForced && lSteady->mSignal == lSignal ? lSteady : nullptr;
    };
    if (const int lFar = pPosition + 2 * lAhead;
        lFar < mNodeCount && (pForced || Test(mNodeDirty, lFar)) && KeyAt(lFar).mState) {
        const KPqxNodeEvalState &lState = *KeyAt(lFar).mState;
        if (const KPqxNodeEvalState::Steady *lSteady = lSteadyOf(lState))
            __builtin_prefetch(&lSteady->mLines);
        else if (const KPqxNodeEvalState::ReadAheadList *lList = lState.mReadAhead.get())
            for (size_t lOffset = 0; lOffset < sizeof *lList; lOffset += 64)
                __builtin_prefetch(reinterpret_cast<const char *>(lList) + lOffset);
    }
    const int lNear = pPosition + lAhead;
    if (lNear >= mNodeCount || !KeyAt(lNear).mState)
        return;
    if (pForced || Test(mNodeDirty, lNear)) {
        const KPqxNodeEvalState &lState = *KeyAt(lNear).mState;
        // A state in its node's block is not on the cache's stride: its lines are asked for
        // (it starts and ends within a line).
        if (KeyAt(lNear).mInSlot)
            for (size_t lOffset = 0; lOffset <= sizeof lState; lOffset += 64)
                __builtin_prefetch(reinterpret_cast<const char *>(&lState) + lOffset, 1);
        if (const KPqxNodeEvalState::Steady *lSteady = lSteadyOf(lState)) {
            // The first line is the node's note, which a pass with hints does not read.
            for (int i = pByHint ? 1 : 0; i < std::min(lSteady->mLineCount, KPqxNodeEvalState::Steady::cLines); ++i)
                __builtin_prefetch(lSteady->mLines[i]);
        } else if (const KPqxNodeEvalState::ReadAheadList *lList = lState.mReadAhead.get()) {
            const void *const *lLines = lList->mLines;
            const int lCount = std::min(lList->mCount, KPqxNodeEvalState::cReadAheadCapacity);
            for (int i = 0; i < lCount; ++i)
                __builtin_prefetch(lLines[i]);
        } else if (lState.mFirstRecord) {
            ReadAheadOfRecords(KeyAt(lNear).mNode, lState);
        }
    } else {
        // The key, in its dense list, tells where the node's note is.
        ReadAheadOfKey(KeyAt(lNear), true, true);
    }
}

void KPqxAnimEvalStateCache::ReadAheadOfRecords(const KPqxNode *pNode, const KPqxNodeEvalState &pState)
{
    // The addresses are only computed from the node's and the data's: neither is read.
    const auto lLine = [](const void *pAddress) { __builtin_prefetch(pAddress); };
    lLine(&pNode->mTransformData);
    lLine(&pNode->mLocalValues);
    lLine(&pNode->mLinks);
    if (const KPqxNodeTransformData *lData = pState.mTransformData) {
        lLine(lData);
        lLine(&lData->mLimits);
        lLine(&lData->mCache.mFlags);
        lLine(&lData->mCache.mRotationLimits);
    }
    const char *lFirst = static_cast<const char *>(pState.mFirstRecord);
    const auto lRecord = [&lLine](const char *pRecord) {
        // A record may reach into the next line, where its value then lies.
        lLine(pRecord);
        lLine(pRecord + kPqxVectorValueRecordBytes - 1);
    };
    lRecord(lFirst);
    for (const int32_t lDistance : pState.mRecordDistance)
        lRecord(lFirst + lDistance);
}

void KPqxAnimEvalStateCache::ReadAheadOfFresh(const KPqxNode &pNode)
{
    // A batch removal may leave destroyed nodes listed until it ends: none is read from then.
    const KPqxSdkManager *lManager = pNode.GetPqxSdkManager();
    if (!lManager || lManager->IsInBatchRemoval())
        return;
    const int lCount = lManager->GetNodeCount();
    int lIndex = mFreshIndex + 1;
    if (lManager != mFreshManager || lIndex >= lCount || lManager->GetNode(lIndex) != &pNode) {
        const int lFrom = std::max(0, mFreshIndex - cFreshWindow);
        const int lTo = std::min(lCount, mFreshIndex + 1 + cFreshWindow);
        lIndex = -1;
        for (int i = lFrom; i < lTo && lIndex < 0; ++i)
            if (lManager->GetNode(i) == &pNode)
                lIndex = i;
        mFreshManager = lManager;
    }
    mFreshIndex = lIndex;
    if (lIndex < 0)
        return;
    const auto lLine = [](const void *pAddress) { __builtin_prefetch(pAddress); };
    if (lIndex + cFreshFar < lCount)
        if (const KPqxNode *lFar = lManager->GetNode(lIndex + cFreshFar)) {
            // The node's lines the first computation reads: its start, the transform data's
            // address, the object's record, the note, the records' list, the links, and the
            // transform data's first lines.
            lLine(lFar);
            lLine(&lFar->mTransformData);
            lLine(lFar->mObjectDataBlock);
            // The serial the entry is made with, which may lie on the record's next line.
            lLine(lFar->mObjectDataBlock + offsetof(KPqxObjectData, mSerial));
            lLine(&lFar->Note());
            lLine(&lFar->mLocalValues);
            lLine(&lFar->mLinks);
            lLine(&lFar->mLinkPage);
            const auto *lData = reinterpret_cast<const KPqxNodeTransformData *>(lFar->mTransformBlock);
            lLine(lData);
            lLine(&lData->mLimits);
            lLine(&lData->mCache.mFlags);
            lLine(&lData->mCache.mRotationLimits);
            // The room the node lends for its state, which a first computation writes whole
            // (asked for without a look at whether the node lends it: that would wait for the
            // node's line).
            if (lManager == mSlotManager) {
                const char *lSlot = reinterpret_cast<const char *>(const_cast<KPqxNode *>(lFar)->EvalSlotState());
                for (size_t lOffset = 0; lOffset < sizeof(KPqxNodeEvalState); lOffset += 64)
                    __builtin_prefetch(lSlot + lOffset, 1);
            // The last line, the translation row's, is the note's (asked for above).
            }
        }
    if (lIndex + cFreshNear < lCount)
        if (const KPqxNode *lNear = lManager->GetNode(lIndex + cFreshNear)) {
            for (const KPqxPropertyValue *lValue : lNear->mLocalValues)
                if (lValue) {
                    // A record may reach into the next line, where its value then lies.
                    lLine(lValue);
                    lLine(reinterpret_cast<const char *>(lValue) + kPqxVectorValueRecordBytes - 1);
                }
            lLine(lNear->RootProperty.GetHandle().GetPage());
            if (const KPqxLinkPoint *lPoint = lNear->mLinkPoint)
                lLine(reinterpret_cast<const char *>(lPoint) + sizeof *lPoint - 1);
            // The parent the node's links noted (they may be out of date: the address is only
            // computed from), whose note and global transform the composition reads; once for
            // the children of one parent that follow one another. Its state, in its block
            // (the usual place in a first pass), ends where the note starts.
            if (const KPqxNode *lParent = lNear->mLinks.mParent; lParent && lParent != mFreshParent) {
                mFreshParent = lParent;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
                constexpr size_t lGlobalOffset = offsetof(KPqxNodeEvalState, mGlobalTransform);
                constexpr size_t lPartsOffset = offsetof(KPqxNodeEvalState, mGlobalParts);
                constexpr size_t lVersionOffset = offsetof(KPqxNodeEvalState, mVersion);
#pragma GCC diagnostic pop
                const char *lNote = static_cast<const char *>(KPqxNode::NoteAddressOf(lParent));
                const char *lState = lNote - sizeof(KPqxNodeEvalState);
                const char *lGlobal = lState + lGlobalOffset;
                lLine(lGlobal);
                lLine(lGlobal + 64);
                lLine(lNote);
                // The child also reads the parent's record of its parts and its number, which
                // were computed long before (a parent comes a quarter of the way back in a
                // pass over a tree made level by level) and lie on lines of their own.
                lLine(lState + lPartsOffset);
                lLine(lState + lVersionOffset);
            }
        }
}

void KPqxAnimEvalStateCache::SetTime(KTime pTime)
{
    mTime = pTime;
    NewCurrentSerial();
    for (std::vector<uint32_t> *lBits : {&mNodeDirty, &mPropertyDirty})
        for (uint32_t &lWord : *lBits)
            lWord = ~0u;
}

void KPqxAnimEvalStateCache::InvalidateNode(const KPqxNode *pNode)
{
    if (const int lPosition = pNode ? FindNode(pNode) : -1; lPosition >= 0) {
        Mark(mNodeDirty, lPosition);
        NewCurrentSerial();
    }
}

void KPqxAnimEvalStateCache::InvalidateProperty(const KPqxProperty *pProperty)
{
    if (const int lPosition = mPropertyPositions.Find(pProperty); lPosition >= 0)
        Mark(mPropertyDirty, lPosition);
}

void KPqxAnimEvalStateCache::Reset(const KPqxScene *pScene)
{
    mTime = KTime(KTime::kInfinite);
    // The nodes' notes of their entries carry the old tag from now on.
    mRetiredTags[mRetiredCount++ % cRetiredTags] = mTag;
    mTag = NewEvalCacheTag();
    NewCurrentSerial();
    if (pScene && (!mProperties.empty() || !mRetiredHolders.empty())) {
        // A holder is touched only while the scene still lists it: one the scene destroyed is
        // compared by address alone.
        std::unordered_set<const KPqxObject *> lListed;
        const int lCount = pScene->RootProperty.GetSrcObjectCount();
        for (int i = 0; i < lCount; ++i)
            lListed.insert(pScene->RootProperty.GetSrcObject(i));
        for (const PropertyEntry &lEntry : mProperties)
            mRetiredHolders.push_back(lEntry.mHolder);
        for (KPqxAnimCurveNode *lHolder : mRetiredHolders)
            if (lListed.count(lHolder))
                lHolder->Destroy();
    }
    mRetiredHolders.clear();
    ReleaseBlocks();
    mNodeCount = 0;
    mLastReadAhead = -2;
    mFreshManager = nullptr;
    mFreshIndex = -1;
    mFreshParent = nullptr;
    mNodeDirty.clear();
    mNodePositions.Clear();
    mNodePositionsKept = false;
    mProperties.clear();
    mPropertyDirty.clear();
    mPropertyPositions.Clear();
}

} // namespace pqxsdk_2012_0
