#pragma once
/// \file KPqxAnimEvalStateCache.h
/// The animation evaluator's result cache: the current time, one entry per evaluated node with
/// its state and one per property handle with the curve node that holds its value, each with a
/// dirty bit. Entries keep their position for life, so a caller may keep it as an index hint.
///
/// Each entry also keeps the serial of the object it belongs to: an object made later at the
/// address of a destroyed one finds a new, dirty entry rather than the old object's state. A
/// handle reused for another property does the same.
/// Positions are found through the node's own note of its entry (when this cache wrote it) or
/// a table by address, which answer as a search of the list in order would. A hint naming an
/// entry whose key's stamp (`Stamp`) is the stamp now names that node's entry without a look
/// at the node.

#include "core/properties/KPqxProperty.h"
#include "scene/KPqxNode.h"
#include "system/KPqxChangeSignal.h"
#include "system/KPqxNodeEvalState.h"
#include "system/KTime.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode;
class KPqxNode;
class KPqxScene;
class KPqxSdkManager;

class KPqxAnimEvalStateCache
{
public:
    KPqxAnimEvalStateCache();
    KPqxAnimEvalStateCache(const KPqxAnimEvalStateCache &) = delete;
    KPqxAnimEvalStateCache &operator=(const KPqxAnimEvalStateCache &) = delete;
    /// Frees the node states; the value holders are left to their scene (see `Reset`).
    ~KPqxAnimEvalStateCache();

    /// The node's state. A hint naming this node's entry is used as it stands; any other is
    /// replaced by the entry's position, found or made (a new entry is dirty). pDirty receives
    /// the entry's bit. Null for a null node.
    KPqxNodeEvalState *GetNodeEntry(KPqxNode *pNode, int &pHint, bool &pDirty);
    /// The same for the property handle at that address; a new entry's holder is a typed curve
    /// node of the property made in the scene. Null when no holder can be made.
    KPqxAnimCurveNode *GetPropertyEntry(const KPqxProperty *pProperty, int &pHint, bool &pDirty, KPqxScene *pScene);
    void ClearNodeDirty(int pPosition);
    void ClearPropertyDirty(int pPosition);

    /// The no-time value (the largest time) until a time is set.
    KTime GetTime() const { return mTime; }
    /// Stores the time and marks every entry of both lists dirty.
    void SetTime(KTime pTime);
    /// Marks the entry dirty; nothing when there is none.
    void InvalidateNode(const KPqxNode *pNode);
    void InvalidateProperty(const KPqxProperty *pProperty);
    /// Time none, every state freed, both lists emptied. The holders still connected to the
    /// scene are destroyed; the others went with the objects of a scene already destroyed.
    void Reset(const KPqxScene *pScene);

    /// Asks for what the queries of the entries a little further on will read, once the
    /// entry at the position follows the one asked for before (a pass over the entries in
    /// their order): for an entry that will be computed, the lines its last computation read;
    /// for one that will be found current, the node's note and the global transform (the keys
    /// lie in one list the hardware reads ahead by itself). Nothing is read through what was
    /// noted. A pass of forced queries computes every state it reaches, dirty or not.
    /// pByHint: the caller's hint named the entry; a pass with hints asks for no node's note.
    void ReadAhead(int pPosition, bool pForced = false, bool pByHint = false)
    {
        const bool lInOrder = pPosition == mLastReadAhead + 1;
        mLastReadAhead = pPosition;
        if (!lInOrder)
            return;
        const bool lComputing = pForced || Test(mNodeDirty, pPosition);
        if (const int lNear = pPosition + cKeptAhead; !lComputing && lNear < mNodeCount && !Test(mNodeDirty, lNear)) {
            ReadAheadOfKey(KeyAt(lNear), true, true);
            return;
        }
        ReadAheadMixed(pPosition, lComputing, pForced, pByHint);
    }

    /// `ReadAhead` of an entry found current (clean and not forced). An entry the caller's
    /// hint named asks for no node's note (a pass with hints reads none), only for the global
    /// transform; one found by its node's note asks for the note alone: a state in its node's
    /// block has its translation row on the note's line, and the states in the cache's blocks
    /// lie at one stride the hardware follows by itself.
    void ReadAheadOfKept(int pPosition, bool pByHint)
    {
        const bool lInOrder = pPosition == mLastReadAhead + 1;
        mLastReadAhead = pPosition;
        if (!lInOrder)
            return;
        if (const int lNear = pPosition + cKeptAhead; lNear < mNodeCount && !Test(mNodeDirty, lNear)) {
            ReadAheadOfKey(KeyAt(lNear), !pByHint, pByHint);
            return;
        }
        ReadAheadMixed(pPosition, false, false, pByHint);
    }

    /// A record a state makes on demand (a parent's parts, say), value-initialised: in the
    /// memory of the cache's regions while the cache is large enough to have them (no heap block
    /// for each, and no fault for each fresh page of them), else a heap block; null on short
    /// memory. It lasts no longer than the cache's entries.
    template <typename T>
    std::unique_ptr<T, KPqxStateRecordRelease> NewStateRecord()
    {
        static_assert(alignof(T) <= 64, "records are aligned to a line at most");
        if (void *lMemory = RegionRecordMemory(sizeof(T))) {
            T *lRecord = ::new (lMemory) T();
            lRecord->mInRegion = true;
            return std::unique_ptr<T, KPqxStateRecordRelease>(lRecord);
        }
        return std::unique_ptr<T, KPqxStateRecordRelease>(new (std::nothrow) T());
    }

    /// The parts of a global transform a child composes with, taken for whichever state asked
    /// last without a record of its own. They depend on the transform's 3x3 part alone, which
    /// they note: they answer for any state whose part has the same bits. A first pass over a
    /// large tree, whose children follow one another, thus writes no record for each parent.
    KPqxNodeEvalState::GlobalParts &SharedParts() { return mSharedParts; }

    int GetNodeEntryCount() const { return mNodeCount; }
    int GetPropertyEntryCount() const { return int(mProperties.size()); }
    /// The cache's tag on the nodes' notes of their entries: new at each reset.
    uint64_t GetTag() const { return mTag; }
    /// A number unique in the process (a multiple of 4), new whenever an entry may have turned
    /// out of date or left its node: a new time, an entry marked, a state given back, a reset.
    /// While it stands, a state the evaluator found current and noted with it in its node
    /// (see `KPqxNode::EvalNote`) is still clean and still that node's.
    uint64_t GetCurrentSerial() const { return mCurrentSerial; }
    /// The manager whose nodes may lend the cache the room for their states (see
    /// `KPqxNode::mEvalSlotOwner`); null: none does.
    void SetSlotManager(const KPqxSdkManager *pManager) { mSlotManager = pManager; }
    /// The node's state made in its own block leaves the entry at the position: the state
    /// ends, and the entry names no node from then on (a node made later at the address
    /// gets a new state). Nothing when the entry holds no state of that node.
    void GiveBackSlot(int pPosition, KPqxNode *pNode);

    /// What a look-up of a kept state reads of its entry, in a list of its own beside the
    /// states, so that a pass over kept states reads one dense list and the transforms.
    struct NodeKey
    {
        const KPqxNode *mNode = nullptr;
        /// The state: in the node's own block (mInSlot) or in the cache's. Null only while
        /// the entry names no node.
        KPqxNodeEvalState *mState = nullptr;
        /// `Stamp()` when the state was last found current (0: never). The entry was then this
        /// node's: while the stamp stands no object was made since, so the object at the
        /// address is still that node, and nothing changed.
        uint64_t mStamp = 0;
        /// Written only by the evaluator, as the note of a state in its node's room (see
        /// `KPqxNode::EvalNote`), for any state it found current or computed: the cache's
        /// current serial then plus the pivot set (0 or 1) times 2 plus the target flag (0:
        /// none). While the serial stands and mStamp is the stamp now, the state is clean,
        /// current, not under way and of that pivot set and flag, with no dirty bit read.
        uint64_t mKept = 0;
        /// The pivot set and target flag the transforms were computed with.
        int32_t mPivotSet = -1;
        bool mApplyTarget = false;
        /// Set while the state is computed: a hierarchy looped back onto it stops there.
        bool mBusy = false;
        /// The state lives in the node's block, lent to this cache.
        bool mInSlot = false;
        /// The serial of the node the entry was made for (in the key rather than beside the
        /// state, which then fills its lines to the last byte).
        uint64_t mSerial = 0;
    };
    /// The entry's key and state, and whether it is out of date; the position is below the count.
    NodeKey &KeyAt(int pPosition) { return mKeyBlocks[size_t(pPosition) >> cBlockBits][pPosition & cBlockMask]; }
    KPqxNodeEvalState &StateAt(int pPosition) { return *KeyAt(pPosition).mState; }
    bool IsNodeDirty(int pPosition) const { return Test(mNodeDirty, pPosition); }
    /// The change signal plus the object serial count. Both only ever rise, so while the sum
    /// stands neither moved: nothing changed and no object was made (at a destroyed node's
    /// address or anywhere else). One word of a key thus answers for both.
    static uint64_t Stamp() { return KPqxGetChangeSignal() + KPqxGetObjectSerialCount(); }

private:
    /// Asks for the node's note of the entry and the state's global transform (either or
    /// both) of an entry whose state is kept; nothing for an entry without a node. The node
    /// may have ended (its state kept in the cache's blocks): nothing is read through it.
    static void ReadAheadOfKey(const NodeKey &pKey, bool pNote, bool pTransform)
    {
        if (!pKey.mNode)
            return;
        if (pNote)
            __builtin_prefetch(KPqxNode::NoteAddressOf(pKey.mNode));
        if (pTransform)
            __builtin_prefetch(&pKey.mState->mGlobalTransform[3]);
    }
    /// A state for the node's entry at the position, made in the node's block when the node
    /// can lend it, else in the cache's; throws on short memory.
    KPqxNodeEvalState *MakeState(KPqxNode *pNode, int pPosition, NodeKey &pKey);
    /// Ends the states made in nodes' blocks and gives the room back to the nodes.
    void GiveBackSlots();
    /// A state in the cache's memory, on lines of its own (the node and its serial are in
    /// the key), for a node that cannot lend its block's room.
    struct alignas(64) NodeEntry
    {
        KPqxNodeEvalState mState;
    };
    struct PropertyEntry
    {
        const KPqxProperty *mProperty;
        uint64_t mSerial;
        /// The property the handle named when the entry was made.
        KPqxProperty mNamed;
        KPqxAnimCurveNode *mHolder;
    };
    /// Positions by address, open addressing with linear probing; no allocation per insert.
    class PositionTable
    {
    public:
        int Find(const void *pKey) const;
        void Insert(const void *pKey, int pPosition);
        void Clear();

    private:
        struct Slot
        {
            const void *mKey;
            int mPosition;
        };
        size_t SlotOf(const void *pKey) const;
        std::vector<Slot> mSlots;
        size_t mCount = 0;
    };

    /// How far ahead a pass over kept states asks for them; the states to be computed are
    /// asked for by fewer, a computation taking far longer than a look-up.
    static constexpr int cKeptAhead = 10;
    static constexpr int cComputedAhead = 2;
    /// The read-ahead of a pass that meets states to be computed.
    void ReadAheadMixed(int pPosition, bool pComputing, bool pForced, bool pByHint);
    /// The read-ahead of a state that noted its records rather than a list.
    static void ReadAheadOfRecords(const KPqxNode *pNode, const KPqxNodeEvalState &pState);
    /// The read-ahead of a node given its first entry. A manager lists its nodes in the order
    /// they were made, and a first pass over a tree just built or read mostly takes them in
    /// that order: while the node is the one after the last such node in its manager's list,
    /// the nodes a little further on there are read ahead of, the furthest by the lines of
    /// their blocks a first computation reads, the nearer ones (whose blocks have arrived by
    /// then) by their value records, pages and connection points. A node found elsewhere is
    /// looked for near the last one, else nothing is read ahead.
    void ReadAheadOfFresh(const KPqxNode &pNode);
    static constexpr int cFreshFar = 4;
    static constexpr int cFreshNear = 2;
    static constexpr int cFreshWindow = 8;
    /// The manager and list position of the last node read ahead from (-1: none).
    const KPqxSdkManager *mFreshManager = nullptr;
    int mFreshIndex = -1;
    /// The parent read ahead of last (an address only, never read through).
    const KPqxNode *mFreshParent = nullptr;
    int FindNode(const KPqxNode *pNode);
    /// A new key at the end; throws on short memory.
    NodeKey &AppendNode();
    /// A new state in the cache's memory; throws on short memory.
    KPqxNodeEvalState *AppendSpareState();
    /// Entries live in blocks that never move, so that states stay where they are.
    static constexpr int cBlockBits = 8;
    static constexpr int cBlockMask = (1 << cBlockBits) - 1;
    /// The first blocks are heap blocks of their own; those of a large cache are cut from
    /// regions of the process-wide chunk cache, whose pages are mapped in at once when the
    /// region is taken (or are still in place from a cache that gave it back not long ago): a
    /// first pass over a large scene then takes no fault per page of its states and keys.
    static constexpr size_t cHeapBlocks = 8;
    static constexpr size_t cRegionBytes = size_t(2) << 20;
    /// Ends the entries of a block; a heap block is freed, a block of a region is left to it.
    template <typename T>
    struct BlockRelease
    {
        bool mInRegion = false;
        void operator()(T *pBlock) const;
    };
    template <typename T>
    using Block = std::unique_ptr<T[], BlockRelease<T>>;
    /// A block of fresh values, from the last region while it has room; throws on short memory.
    template <typename T>
    Block<T> MakeBlock();
    /// Ends every block, then gives the regions back.
    void ReleaseBlocks();
    /// The bytes, rounded up to whole lines, from the last region (a fresh one when it has no
    /// room left); throws on short memory.
    void *RegionBytes(size_t pBytes);
    /// Memory for a record from the regions once the cache has any, else null (also on short
    /// memory).
    void *RegionRecordMemory(size_t pBytes);
    struct Region
    {
        void *mChunk;
        size_t mBytes;
    };
    std::vector<Region> mRegions;
    /// The bytes of the last region handed out as blocks.
    size_t mRegionUsed = 0;
    static void Mark(std::vector<uint32_t> &pBits, int pPosition)
    {
        pBits[size_t(pPosition) >> 5] |= 1u << (pPosition & 31);
    }
    static bool Test(const std::vector<uint32_t> &pBits, int pPosition)
    {
        return pBits[size_t(pPosition) >> 5] & (1u << (pPosition & 31));
    }
    static void Clear(std::vector<uint32_t> &pBits, int pPosition)
    {
        pBits[size_t(pPosition) >> 5] &= ~(1u << (pPosition & 31));
    }
    /// Room for one more bit: the set grows by one 4-byte word.
    static void Grow(std::vector<uint32_t> &pBits, size_t pCount);

    KTime mTime;
    uint64_t mTag;
    /// The states of nodes that lent none, in order of their making.
    std::vector<Block<NodeEntry>> mNodeBlocks;
    int mSpareCount = 0;
    std::vector<Block<NodeKey>> mKeyBlocks;
    int mNodeCount = 0;
    const KPqxSdkManager *mSlotManager = nullptr;
    /// The position `ReadAhead` was last given.
    int mLastReadAhead = -2;
    std::vector<uint32_t> mNodeDirty;
    /// Positions by node, kept from the first time a node was found noted by another cache (or
    /// by this one before a reset): until then a node's own note tells whether it has an entry.
    PositionTable mNodePositions;
    bool mNodePositionsKept = false;
    /// The tags of the last resets: a node noted under one of them has no entry now.
    static constexpr int cRetiredTags = 8;
    uint64_t mRetiredTags[cRetiredTags] = {};
    int mRetiredCount = 0;
    bool IsRetiredTag(uint64_t pTag) const;
    KPqxNodeEvalState::GlobalParts mSharedParts;
    std::vector<PropertyEntry> mProperties;
    std::vector<uint32_t> mPropertyDirty;
    PositionTable mPropertyPositions;
    /// Holders of entries taken over by another object, destroyed at the next reset.
    std::vector<KPqxAnimCurveNode *> mRetiredHolders;
    uint64_t mCurrentSerial;
    void NewCurrentSerial();
};

} // namespace pqxsdk_2012_0
