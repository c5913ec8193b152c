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
/// a table by address, which answer as a search of the list in order would.

#include "core/properties/KPqxProperty.h"
#include "system/KPqxNodeEvalState.h"
#include "system/KTime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode;
class KPqxNode;
class KPqxScene;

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
    /// for one that will be found current, the node's note, the entry's bookkeeping and the
    /// global transform. Nothing is read through what was noted.
    void ReadAhead(int pPosition);

    int GetNodeEntryCount() const { return mNodeCount; }
    int GetPropertyEntryCount() const { return int(mProperties.size()); }
    /// The cache's tag on the nodes' notes of their entries: new at each reset.
    uint64_t GetTag() const { return mTag; }

private:
    /// The node and its serial follow the state, beside its bookkeeping: a look-up of a kept
    /// state reads one line of the entry (entries start on a line, so the last one holds all of
    /// it).
    struct alignas(64) NodeEntry
    {
        KPqxNodeEvalState mState;
        const KPqxNode *mNode = nullptr;
        uint64_t mSerial = 0;
        /// Where the node keeps its note of the entry, for the read-ahead.
        const void *mNoteLine = nullptr;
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

    int FindNode(const KPqxNode *pNode);
    /// The entry at the position, which is below the count.
    NodeEntry &NodeAt(int pPosition) { return mNodeBlocks[size_t(pPosition) >> cBlockBits][pPosition & cBlockMask]; }
    /// A new entry at the end; null on short memory.
    NodeEntry *AppendNode();
    /// Entries live in blocks that never move, so that states stay where they are.
    static constexpr int cBlockBits = 8;
    static constexpr int cBlockMask = (1 << cBlockBits) - 1;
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
    std::vector<std::unique_ptr<NodeEntry[]>> mNodeBlocks;
    int mNodeCount = 0;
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
    std::vector<PropertyEntry> mProperties;
    std::vector<uint32_t> mPropertyDirty;
    PositionTable mPropertyPositions;
    /// Holders of entries taken over by another object, destroyed at the next reset.
    std::vector<KPqxAnimCurveNode *> mRetiredHolders;
};

} // namespace pqxsdk_2012_0
