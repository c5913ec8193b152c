#pragma once
/// \file KFCurveNode.h
/// The tree node of the curve library: it groups the curves of one animatable value by
/// channel. A vector-valued node such as a translation has one child per component ("X", "Y",
/// "Z"), each child holding one curve, and the parent none. Every node carries a data type, a
/// name and a user name (in a record shared with the nodes made from it), a layer type and a
/// layer id, an optional time warp, and a chain of layer nodes that mirror its structure and
/// blend over it.
///
/// Ownership: a node owns its curve, its children (unless `eChildrenNotOwned` is set) and its
/// next layer; it shares its name record and its time warp (counted in the warp's holder
/// count). The object layer, parent, source and reference links are plain pointers.
///
/// Nodes are created with `KFCurveNodeCreate` or `KFCurveNodeCreateWithChannels` and ended
/// with `KFCurveNodeDestroy`. A tree is used by one thread at a time and takes no lock.

#include "animation/KFCurveNodeType.h"
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "system/KTime.h"

#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

class KFCurve;
class KFCurveNode;
class KPqxFile;
class KPqxMatrix;
class KPqxQuaternion;
struct KFCurveNodeCallbackRecord;

/// The name, user name and data type of a node, shared by reference count between a node, the
/// nodes made from it by the sharing constructor and the nodes linked to it by `SetSourceNode`.
struct KFCurveNodeNameRecord
{
    KString mName;
    KString mUserName;
    KFCurveNodeType *mType = nullptr;
    int32_t mReferenceCount = 0;
};

/// Called with the node, its callback record (whose pending bits hold the events) and the user
/// data given with the callback.
using KFCurveNodeCallback = void (*)(KFCurveNode *pNode, KFCurveNodeCallbackRecord *pRecord, void *pUserData);

/// The callbacks of a node and the changes gathered for them.
struct KFCurveNodeCallbackRecord
{
    /// The OR of the change events since the last delivery.
    uint32_t mPendingEvents = 0;
    /// The notifications since the last delivery.
    int32_t mPendingCount = 0;
    /// Cleared together with the two above; not read by the node.
    uint64_t mPendingWord = 0;
    KPqxArray<KFCurveNodeCallback> mCallbacks;
    /// One per callback, same index.
    KPqxArray<void *> mUserData;
    uint8_t mEnabled = 1;
    /// Deliveries under way: a callback may remove callbacks, the last one included, while the
    /// record is walked, so the record is freed only once the outermost delivery ends.
    int32_t mDeliveryDepth = 0;
};

class KFCurveNode
{
public:
    /// Flag bits.
    enum : uint32_t
    {
        /// Stored and reported only.
        eFlag01 = 0x01,
        /// `IsAnimated` is true when set and the node has a curve.
        eAnimated = 0x02,
        /// Adding a child does not set its parent, removing one does not reset it, and `Clear`
        /// removes children without destroying them.
        eChildrenNotOwned = 0x08,
        /// Stored and reported only.
        eFlag10 = 0x10,
        /// Stored and reported only; set at construction.
        eFlag20 = 0x20,
        /// Layer ids given to the node's operations are honoured; when clear every id reads 0
        /// and no layer is created. Set at construction.
        eLayered = 0x40,
        /// The cached values hold at every time.
        eCacheAllTimes = 0x80,
        eInitialFlags = eFlag20 | eLayered
    };

    /// Layer types: how a layer node blends over the nodes before it.
    enum : int
    {
        eLayerUndefined = 0,
        eLayerAdditive = 1,
        eLayerRotation = 2,
        eLayerMultiplicative = 3,
        eLayerQuaternion = 4
    };

    /// Change events handed to `NotifyChange`.
    enum : uint32_t
    {
        eEventAnimated = 1,
        eEventDestroyed = 2,
        eEventCurve = 4,
        eEventTimeWarp = 8,
        eEventLayers = 16
    };

    /// Candidate and cache states.
    enum : int
    {
        eCandidateEvaluated = 1,
        eCandidateSet = 2,
        eCandidateInLayer = 3,
        eCacheInvalid = 1,
        eCacheValid = 2
    };

    /// Values the node caches.
    static constexpr int kCacheSize = 4;

    /// A node with a new name record; then `SetLayerType`(layer type) and the layer id.
    KFCurveNode(const char *pName, const char *pUserName, KFCurveNodeType *pType, int pLayerType = 0,
                int pLayerId = 0);
    /// Shares the source's name record; no children, curve or layers; the source's layer type,
    /// rotation order, quaternion mode and cache.
    explicit KFCurveNode(KFCurveNode *pSource);
    KFCurveNode(const KFCurveNode &) = delete;
    KFCurveNode &operator=(const KFCurveNode &) = delete;
    /// Raises event 2, frees the callbacks, clears the node, leaves its parent's children and
    /// releases the name record.
    virtual ~KFCurveNode();

    // The child tree.
    /// Removes every child (destroying owned ones), destroys the curve, releases the next layer
    /// and the time warp.
    virtual void Clear();
    /// Appends; sets the child's parent unless the children are not owned. The new index.
    virtual int AddChild(KFCurveNode *pNode);
    /// Takes the child out of the array without destroying it.
    virtual void RemoveChild(int pIndex);
    /// Takes the child out and destroys it.
    virtual void DeleteChild(int pIndex);
    virtual int GetChildCount() const;
    /// Null for an index out of range.
    virtual KFCurveNode *GetChild(int pIndex) const;
    virtual bool IsChild(const KFCurveNode *pNode, bool pRecursive) const;
    virtual KFCurveNode *FindChildByType(const KFCurveNodeType *pType) const;
    /// −1 when the node is no child.
    virtual int FindChildIndex(const KFCurveNode *pNode) const;
    /// The index of the first child of that name, ignoring case; −1 when none.
    virtual int FindChildByName(const char *pName) const;
    virtual void SetParent(KFCurveNode *pNode);
    virtual KFCurveNode *GetParent() const;
    /// Inserts before the first child whose name is not smaller (ignoring case); the parent is
    /// not set. The index.
    virtual int AddChildSorted(KFCurveNode *pNode);

    // Names and type.
    const char *GetName() const;
    const char *GetUserName() const;
    void SetUserName(const char *pUserName);
    KFCurveNodeType *GetType() const;
    /// Empty without a type.
    const char *GetTypeName() const;
    KFCurveNodeNameRecord *GetNameRecord() const { return mNameRecord; }
    /// Shares the record (null lets go of the current one).
    void ShareNameRecord(KFCurveNodeNameRecord *pRecord);
    /// Shares the source's name record, and child i that of the source's child i; null only
    /// clears the link.
    void SetSourceNode(KFCurveNode *pSource);
    KFCurveNode *GetSourceNode() const { return mSourceNode; }
    /// A link to the node itself is stored as null; recursive links child i to the node's
    /// child i.
    void SetReferenceNode(KFCurveNode *pNode, bool pRecursive = false);
    KFCurveNode *GetReferenceNode() const { return mReferenceNode; }
    /// The last node of the reference links (the node itself without one).
    KFCurveNode *GetReferenceRoot();

    // The curve.
    KFCurve *GetCurve() const { return mCurve; }
    /// Stores the curve with event 4; answers the previous curve, or null when the curve was
    /// already the node's or the previous one was destroyed as asked.
    KFCurve *SetCurve(KFCurve *pCurve, bool pDestroyOld = false);
    /// Destroys the previous curve and stores this one (event 4); nothing when it is the same.
    void ReplaceCurve(KFCurve *pCurve);
    /// Gives every leaf without a curve a new empty one.
    void CreateCurves();
    /// False when some leaf of the tree has no curve.
    bool HasCurves() const;
    /// False, nothing changed, without a curve or when the lock is to be respected and held.
    bool SetPreExtrapolation(int pMode, bool pRespectLock = false);
    bool SetPreExtrapolationCount(int pCount, bool pRespectLock = false);
    bool SetPostExtrapolation(int pMode, bool pRespectLock = false);
    bool SetPostExtrapolationCount(int pCount, bool pRespectLock = false);
    /// The curve's three-float colour; false without a curve.
    bool GetCurveColor(float *pOutColor) const;
    /// Nothing without a curve.
    void SetCurveColor(const float *pColor);

    // Tree helpers.
    /// Depth-first by name ignoring case; "T", "R" and "S" also find the "Lcl Translation",
    /// "Lcl Rotation" and "Lcl Scaling" types.
    KFCurveNode *FindRecursive(const char *pName) const;
    KFCurveNode *FindRecursive(const KFCurveNodeType *pType) const;
    /// Takes the node out of the children and destroys it.
    void DeleteChildNode(KFCurveNode *pNode);
    /// The child of that name, or a new one without type; with a new empty curve when asked and
    /// missing.
    KFCurveNode *FindOrCreateChild(const char *pName, bool pCreateCurve);
    /// The "X", "Y" and "Z" curves of the translation, rotation and scaling nodes; true only
    /// when all nine exist.
    bool GetTRSCurves(KFCurve **pOutTranslation, KFCurve **pOutRotation, KFCurve **pOutScaling) const;

    // Layers.
    int GetLayerType() const { return mLayerType; }
    /// Switching a three-channel rotation node to quaternions adds the "W" channel; switching a
    /// quaternion node back to rotation removes it.
    void SetLayerType(int pLayerType);
    int GetLayerId() const { return mLayerId; }
    void SetLayerId(int pLayerId) { mLayerId = pLayerId; }
    /// The id when the node is layered, else 0.
    int EffectiveLayerId(int pLayerId) const { return (mFlags & eLayered) ? pLayerId : 0; }
    KFCurveNode *GetNextLayer() const { return mNextLayer; }
    /// Links the node (nothing when unchanged), destroying the previous one when asked; event 16
    /// on the object layer. Null with false detaches without destroying.
    void SetNextLayer(KFCurveNode *pNode, bool pDestroyOld = false);
    KFCurveNode *GetObjectLayer() const { return mObjectLayer; }
    void SetObjectLayer(KFCurveNode *pNode) { mObjectLayer = pNode; }
    /// The nodes holding this node as their time warp.
    int GetHolderCount() const { return mHolderCount; }
    int IncHolderCount() { return ++mHolderCount; }
    int DecHolderCount() { return --mHolderCount; }
    KFCurveNode *GetTimeWarp() const { return mTimeWarp; }
    /// Holds the node as time warp (event 8) and releases the previous one. False, nothing
    /// changed, for a node whose evaluation would reach this node.
    bool SetTimeWarp(KFCurveNode *pNode);
    int GetRotationOrder() const { return mRotationOrder; }
    /// On this node and every node after it in its chain.
    void SetRotationOrder(int pOrder);
    uint16_t GetQuaternionInterpolation() const { return mQuaternionInterpolation; }
    /// On this node and the nodes after it; resets the caches and raises event 16 on the object
    /// layer.
    void SetQuaternionInterpolation(uint16_t pMode);

    // Layer chain (the node on which they are called is normally the object layer).
    /// The node of the chain with that id; null once an id is greater.
    KFCurveNode *FindLayer(int pLayerId);
    /// Null for 0; else the last node whose next layer is absent or not below the id.
    KFCurveNode *FindLayerBefore(int pLayerId);
    KFCurveNode *GetLayer(int pLayerId);
    /// Inserts the layer when absent and asked.
    KFCurveNode *GetLayer(int pLayerId, bool pCreate);
    /// A new next layer of the node's structure with empty curves holding the neutral value;
    /// null when the node is not layered.
    KFCurveNode *CreateLayer(int pLayerId, bool pDestroyOld);
    /// A layer of that id at its place in the chain; nothing when it exists.
    void InsertLayer(int pLayerId);
    /// Unlinks the layer (never 0); destroys it when asked (null) or answers it.
    KFCurveNode *RemoveLayer(int pLayerId, bool pDestroy);
    /// The layer of that id (inserted when absent) copies the source; the layer.
    KFCurveNode *CopyToLayer(int pLayerId, KFCurveNode *pSource);

    // Copying.
    /// A node of the same structure; layer id −1 keeps the node's own.
    KFCurveNode *Clone(bool pShare, bool pCopyKeys, bool pCreateCurves, int pLayerId);
    KFCurveNode *Clone(bool pShare) { return Clone(pShare, true, false, -1); }
    /// The cache, the curve (moved or copied), the layer type, and children pairwise.
    void CopyFrom(KFCurveNode *pSource, bool pMoveCurves);
    void CopyFromWithLayers(KFCurveNode *pSource, bool pMoveCurves);
    /// The chain after this node gets exactly the source's layer ids and contents.
    void CopyLayers(KFCurveNode *pSource, bool pMoveCurves);
    /// A new node with the keys in [start, stop].
    KFCurveNode *CopyRange(KTime pStart, KTime pStop);
    /// `CopyRange`, with the layers copied whole.
    KFCurveNode *CopyRangeWithLayers(KTime pStart, KTime pStop);

    // Keys of the tree.
    /// The keys of every curve of the tree (and of the following layers when asked).
    int GetKeyCount(bool pWithLayers = false) const;
    /// The offsets, whole turns plus a half turn when flipped, that carry the source triple (or
    /// its flipped equivalent in the node's rotation order) next to the destination; true when
    /// flipped.
    bool GetRotationOffset(double pOffset[3], const double pSource[3], const double pDestination[3]) const;
    /// The source tree's keys in [start, stop] replace this tree's over [start, stop] moved by the
    /// time offset. Rotations stay continuous at both ends (by whole or flipped turns);
    /// quaternion channels keep their norms at both ends. The options are those of
    /// `KFCurve::ReplaceKeys` (exact interval, fill).
    void Replace(KFCurveNode *pSource, KTime pStart, KTime pStop, bool pOptionA, bool pOptionB,
                 KTime pTimeOffset = KTime());

    // Evaluation. Value buffers hold the node's layout: its curve value first, then every
    // child's values in order (a quaternion node on the object layer gives three Euler angles
    // in place of its four channels). `ValueBufferSize` values always suffice.
    /// The values at the time (warped), blended with the layers after the node; the position
    /// after the last value written. With the cache, the node's cache answers and is refreshed.
    double *Evaluate(double *pValues, KTime pTime, int *pKeyHint = nullptr, bool pUseCache = false);
    double *EvaluateCached(double *pValues, KTime pTime, int *pKeyHint = nullptr)
    {
        return Evaluate(pValues, pTime, pKeyHint, true);
    }
    /// Depth-first curve values without warp, layers or cache.
    double *EvaluateCurves(double *pValues, KTime pTime, int *pKeyHint = nullptr);
    /// The values of the layer node of that id in the chain, unblended; nothing when the chain
    /// has no such layer.
    double *EvaluateLayer(double *pValues, KTime pTime, int pLayerId, int *pKeyHint = nullptr);
    /// The same through the curves' candidates, with rotations cached.
    double *EvaluateLayerCandidate(double *pValues, KTime pTime, int pLayerId, int *pKeyHint = nullptr);
    /// The values the layer must hold so that the blend of the chain gives the wanted values.
    void ComputeLayerValue(double *pValues, const double *pWanted, KTime pTime, int pLayerId,
                           int *pKeyHint = nullptr);
    /// Over the chain from this node: the values of every layer other than the id added (or
    /// multiplied) into the buffer element by element.
    void AccumulateAdditive(double *pValues, KTime pTime, int pLayerId);
    void AccumulateMultiplicative(double *pValues, KTime pTime, int pLayerId);
    /// The rotation of every layer before (after) the id, in chain order, applied after the
    /// matrix: matrix := R · matrix.
    void AccumulateRotationBefore(KPqxMatrix &pMatrix, KTime pTime, int pLayerId);
    void AccumulateRotationAfter(KPqxMatrix &pMatrix, KTime pTime, int pLayerId);
    /// q := q ⊗ l for every layer before (after) the id, in chain order.
    void AccumulateQuaternionBefore(KPqxQuaternion &q, KTime pTime, int pLayerId);
    void AccumulateQuaternionAfter(KPqxQuaternion &q, KTime pTime, int pLayerId);
    /// The three angles of the "X", "Y" and "Z" channels, interpolated through quaternions by
    /// the node's quaternion mode; the position after them.
    double *EvaluateRotation(double *pValues, KTime pTime, int *pKeyHint = nullptr, bool pUseCache = false);
    /// The key quaternions around segment [i, j] relative to key i, and key i's rotation; false
    /// when the node has no three channels with curves.
    bool GetKeyQuaternions(int pI, int pJ, KTime pPrevTime, KTime pITime, KTime pJTime, KTime pNextTime,
                           KPqxQuaternion &pPrev, KPqxQuaternion &pQI, KPqxQuaternion &pQJ, KPqxQuaternion &pNext,
                           KPqxMatrix &pReference);
    /// The four control quaternions of the segment around the time, in absolute orientation;
    /// false, nothing written, off the keys or with mode 0.
    bool GetQuaternionBezierPoints(KTime pTime, KPqxQuaternion &p0, KPqxQuaternion &p1, KPqxQuaternion &p2,
                                   KPqxQuaternion &p3);
    /// Resets the cache of the layer of that id and its descendants (and of every following
    /// layer when asked, last to first): curve candidates cleared, both states 1, time none.
    void ResetCache(int pLayerId, bool pWithLayers);
    bool IsCacheValid() const { return mCacheState == eCacheValid; }
    /// The cached values in the layout when the cache is valid; the position after them.
    double *GetCachedValues(double *pValues) const;
    void GetCache(double *pValues, KTime &pTime) const;
    int GetCandidateState() const { return mCandidateState; }
    void SetCandidateState(int pState) { mCandidateState = pState; }
    int GetCacheState() const { return mCacheState; }
    void SetCacheState(int pState) { mCacheState = pState; }
    KTime GetCacheTime() const { return mCacheTime; }
    void SetCacheTime(KTime pTime) { mCacheTime = pTime; }
    const double *GetCacheValues() const { return mCacheValues; }
    void SetCacheValues(const double *pValues);
    int GetCacheSize() const { return kCacheSize; }
    /// The neutral values of the layer type, one per value of the node (none for other types).
    void GetNeutralValues(double *pBuffer) const;
    /// The node's value count: its child count, or 1 for a leaf with a curve.
    int GetValueCount() const;
    /// The values the layout writes.
    int GetLayoutCount() const;
    /// A buffer size that holds the layout and any four-value blend.
    int ValueBufferSize() const;

    // Flags, locking and notification.
    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t pFlags) { mFlags = pFlags; }
    bool GetFlag(uint32_t pBit) const { return (mFlags & pBit) != 0; }
    void SetFlag(uint32_t pBit, bool pOn) { mFlags = pOn ? mFlags | pBit : mFlags & ~pBit; }
    bool IsLayered() const { return (mFlags & eLayered) != 0; }
    /// On the node and its descendants.
    void SetLayered(bool pOn);
    bool IsAnimated() const { return (mFlags & eAnimated) && mCurve; }
    /// Sets or clears the animated bit (on the children and the layers when asked, or on one
    /// channel alone); event 1 on this node.
    void SetAnimated(bool pOn, bool pChildren = false, bool pLayers = false, int pChannel = -1);
    /// Count over the node, its descendants and its layer chain.
    void Lock();
    void Unlock();
    bool IsLocked() const { return mLockCount != 0; }
    int GetLockCount() const { return mLockCount; }
    void AddCallback(KFCurveNodeCallback pCallback, void *pUserData);
    /// Removes the last matching pair; the record goes once no callback remains.
    void RemoveCallback(KFCurveNodeCallback pCallback, void *pUserData);
    KFCurveNodeCallbackRecord *GetCallbackRecord() const { return mCallbackRecord; }
    /// Gathers the event bits and calls the callbacks, last to first, when enabled.
    void NotifyChange(uint32_t pEvents);
    /// Enabling with notifications pending calls every callback once, first to last.
    void SetCallbackEnabled(bool pOn);
    /// True without callbacks.
    bool IsCallbackEnabled() const;
    void ClearPendingEvents();
    int GetChangeCount() const { return mChangeCount; }

    // Statistics over the curves of the tree.
    /// Curves, keys, and the smallest and largest key counts (the largest and the smallest
    /// 32-bit values without curves).
    void GetKeyStatistics(int &pOutCurveCount, int &pOutKeyCount, int &pOutMinKeys, int &pOutMaxKeys) const;
    int GetCurveChangeCount() const;
    int GetCurveChangeCountWithLayers() const;
    /// Some curve has evenly spaced keys no further apart than the period and a plain auto key
    /// after its first.
    bool HasUniformAutoKeys(KTime pPeriod) const;

    // Keys and key spans over the curves of the tree. A channel mask is an optional byte array:
    // the node's own curve reads byte 0 of the mask it is given and child i is given the mask
    // from byte i on, skipped when that byte is 0; null selects every curve.
    /// Every curve gets a cubic auto key (0x2108, weights one third) at the time with the next
    /// value, depth-first. The position after the values used.
    const double *KeyAdd(KTime pTime, const double *pValues);
    /// Removes the key at the time from every selected curve: the fractional key index counts
    /// as a key when it lies less than the tolerance (in key-index units) from its nearest
    /// integer, only an exact integer with tolerance 0. Resets the object layer's caches when a
    /// key went; true then.
    bool KeyRemove(KTime pTime, const uint8_t *pChannelMask = nullptr, double pTolerance = 0.0);
    /// Every curve of the tree loses its keys strictly between the two times.
    void KeyRemoveBetween(KTime pStart, KTime pStop);
    /// 2 when every selected curve has a key at the time (by the tolerance rule of `KeyRemove`)
    /// whose value lies in [low, high], 1 when some do, 0 when none; 2 when no curve is selected.
    int IsKey(KTime pTime, int *pKeyHint = nullptr, const uint8_t *pChannelMask = nullptr, double pTolerance = 0.0,
              double pLowValue = -1e300, double pHighValue = 1e300);
    /// The greatest key time below the time over the selected curves; the time when none.
    KTime GetPrevKeyTime(KTime pTime, const uint8_t *pChannelMask = nullptr) const;
    /// The smallest key time above the time (with the following layers when asked); the time
    /// when none.
    KTime GetNextKeyTime(KTime pTime, const uint8_t *pChannelMask = nullptr, bool pWithLayers = false) const;
    /// The keys of child `channel` and its descendants, in this node and every following layer.
    int GetChannelKeyCount(int pChannel) const;
    /// The smallest first-key time of the selected curves (and the following layers when
    /// asked); the minus-infinite time when none has keys.
    KTime GetFirstKeyTime(const uint8_t *pChannelMask = nullptr, bool pWithLayers = false) const;
    /// The greatest last-key time; the infinite time when none has keys.
    KTime GetLastKeyTime(const uint8_t *pChannelMask = nullptr, bool pWithLayers = false) const;
    /// The first and last key times over the tree and its layers; infinite and minus-infinite
    /// when no curve has keys.
    void GetAnimationInterval(KTime &pOutStart, KTime &pOutStop) const;
    /// Widens the span to the keys of the tree and its layers; false, unchanged, without keys.
    bool ExtendAnimationInterval(KTime &pStart, KTime &pStop) const;
    /// The curves' default values, depth-first; the position after the values.
    double *GetDefaultValues(double *pValues) const;
    const double *SetDefaultValues(const double *pValues);
    /// Every curve appends a key at the end with the next value (a curve whose last key is later
    /// refuses it and the others go on); with unrolling, the children's values are first made
    /// continuous with the previous key. The position after the values used.
    const double *AppendKeys(KTime pTime, const double *pValues, bool pUnrollRotation = false);
    /// True when the tree (and its other layers when asked) holds a key and every key's
    /// interpolation bits share a bit with the mask.
    bool HasOnlyInterpolation(uint32_t pInterpolationMask, bool pWithLayers) const;

    /// Composes the accumulated value with a layer value by the node's layer type; the output
    /// may be the accumulated buffer.
    void ComposeLayerValue(double *pOut, const double *pAccumulated, const double *pLayerValue) const;
    /// The inverse of the value under the node's layer type.
    void InvertLayerValue(double *pOut, const double *pValue) const;
    /// Composes into the buffer, in chain order, the value of every layer node from this one on
    /// whose id is listed (every one without a list), each by its own layer type; no layer after
    /// the list's last id. The buffer holds the identity for a fresh result.
    void EvaluateLayerStack(double *pValues, KTime pTime, const std::vector<int> *pLayerIds = nullptr,
                            size_t pListPosition = 0, int *pKeyHint = nullptr);
    /// The value this layer must hold so that the layers below, it and the layers above compose
    /// to the wanted value; an Euler result is moved next to the previous value (when given and
    /// the rotation order is not 12).
    void SolveLayerValue(double *pOut, const double *pWanted, KTime pTime, const std::vector<KFCurveNode *> &pBelow,
                         const std::vector<KFCurveNode *> &pAbove, const double *pPrevious) const;
    /// The exact merge of the source's stepped layers into this empty node of its shape: at every
    /// key time of the source's chain in [start, stop] a constant key holding the composite value.
    void MergeConstantLayers(KFCurveNode *pSource, KTime pStart, KTime pStop);
    /// For a node without a curve and with three children: the angles made continuous with the
    /// raw values at the previous key (copied for rotation order 12). Nothing otherwise.
    void ClosestEulerToPreviousKey(double *pOut, const double *pValues, KTime pTime);

    // Candidates: values wanted at a time, held in the object layer's cache, turned into the
    // value a layer must hold and finally keyed. Buffers hold `ValueBufferSize` values.
    /// Holds the values as candidates (on the object layer only; other layers return the values
    /// untouched). Keyless channels take the layer value as default value at once. The position
    /// after the values used.
    const double *SetCandidate(KTime pTime, const double *pValues, int pLayerId = 0);
    /// Writes the values as curve candidates into the layer node of that id, made when missing.
    const double *SetCandidateOnLayer(KTime pTime, const double *pValues, int pLayerId);
    /// Turns a pending candidate of the object layer into candidates of the layer.
    void ApplyCandidateToLayer(int pLayerId);
    /// Keys the candidates (or, with neutral, the layer type's neutral value) into the layer;
    /// resets the object layer's caches in every case. True.
    bool KeyCandidate(int *pKeyHint, int pLayerId, const uint8_t *pChannelMask, bool pUseNeutral,
                      uint32_t pInterpolation, uint32_t pTangentMode, uint32_t pKeyOption1, bool pKeyOption2,
                      KTime pTime = KTime(KTime::kInfinite), double pTolerance = 0.0);
    /// Every selected curve of the layer node of that id keys its candidate.
    void CandidateKeyOnLayer(int *pKeyHint, int pLayerId, const uint8_t *pChannelMask, uint32_t pInterpolation,
                             uint32_t pTangentMode, uint32_t pKeyOption1, bool pKeyOption2, KTime pTime,
                             double pTolerance);
    /// The curves' candidate values depth-first and the last curve's candidate time; the
    /// position after the values.
    double *GetCandidates(double *pValues, KTime &pOutTime) const;
    /// The candidates of the layer of that id (applying a pending one first), or the layer value
    /// of a pending candidate past the chain's end; the neutral values and null when the id is
    /// not in the chain.
    double *GetLayerCandidateValues(double *pValues, KTime &pOutTime, int pLayerId);

    // Evaluation state.
    /// Records the candidates, caches, default values and layer ids of the node, its children
    /// and its layer chain into the snapshot (made with `KFCurveNodeStateCreate`).
    void SaveState(struct KFCurveNodeState *pSnapshot) const;
    /// Brings the recorded state back; from layer 0 with removal asked, the layers made since
    /// are unlinked and destroyed.
    void RestoreState(const struct KFCurveNodeState *pSnapshot, bool pRemoveExtraLayers);

    // File storage: one "Channel" field per node, its block holding the user name, time-warp
    // id, curve, child channels, layer id, layer type and the next layer's "LayerChannel".
    // The curve options and key version go to the curve's own storage unchanged.

    /// Writes the node as one field of the name: short names "T", "R", "S" for the local
    /// transform types when asked; defaults only writes only the curves' "Default" fields and
    /// no layers. True.
    bool WriteToFile(KPqxFile *pFile, bool pDefaultsOnly = false, bool pShortNames = false, bool pNoUserName = false,
                     const char *pFieldName = "Channel", bool pCurveOption = false, int pKeyVersion = 4008);
    /// Reads the block of the current field into the node, then fixes the layer type by the
    /// node's kind. True.
    bool ReadFromFile(KPqxFile *pFile, bool pCurveOptionA = false, bool pCreateChannels = true,
                      bool pCurveOptionB = false);
    /// Reads the next "Channel" field of the current block into the matching child of the
    /// parent or a new node; null when none is left.
    static KFCurveNode *ReadChannel(KPqxFile *pFile, KFCurveNode *pParent, bool pCurveOptionA, bool pCreateChannels,
                                    bool pCurveOptionB);
    /// A new top-level node from the next "Channel" field; null when none is left.
    static KFCurveNode *ReadNewChannel(KPqxFile *pFile, bool pCurveOptionA = false, bool pCurveOptionB = false);
    /// Reads the next "Channel" field into this node, whose name and user name become the
    /// field's value; false when there is none.
    bool ReadNamedChannel(KPqxFile *pFile, bool pCurveOptionA = false, bool pCreateChannels = true,
                          bool pCurveOptionB = false);
    /// A "LayerChannel" field read into a new next layer sharing the node's names; null when
    /// absent.
    KFCurveNode *ReadLayerChannel(KPqxFile *pFile, bool pCurveOptionA = false);
    /// "LayerID", "LayerType", "LayerChannel" and "TimeWarpID" of the current block, then the
    /// layer type fix-ups.
    void ReadLayerFields(KPqxFile *pFile, bool pCurveOptionA = false);
    /// A non-empty "UserName" field becomes the user name.
    void ReadUserName(KPqxFile *pFile);

    /// A node of the names and type; null when it or its name record could not be had.
    static KFCurveNode *NewNode(const char *pName, const char *pUserName, KFCurveNodeType *pType, int pLayerType,
                                int pLayerId);

private:
    /// Calls every callback once (last to first or first to last), then clears the pending
    /// events; frees the record when the callbacks removed every callback.
    void DeliverCallbacks(KFCurveNodeCallbackRecord *pRecord, bool pLastFirst);
    /// The fields of a node's block after its curve: channels, layer chain, time warp.
    void ReadBlockFields(KPqxFile *pFile, bool pCurveOptionA, bool pCreateChannels, bool pCurveOptionB);
    void ReadTimeWarpId(KPqxFile *pFile);
    /// The layer type by the node's kind, and the correction of version-4000 sections.
    void FixLayerTypeAfterReading(KPqxFile *pFile);

    /// The same count step over the node, its descendants and its chain.
    void AddToLockCount(int pStep);
    /// Destroys a next layer or time warp that nothing holds any more.
    static void ReleaseHeld(KFCurveNode *pNode);
    /// Whether evaluating this node (its warp, children and layers) reaches the target.
    bool ReachesInEvaluation(const KFCurveNode *pTarget) const;
    /// The neutral value of the layer type for value i.
    double NeutralValue(int pIndex) const;
    void ReleaseNameRecord();
    /// Adds a child made for this node; one the array cannot take is destroyed.
    void AddOrDestroyChild(KFCurveNode *pChild);
    /// The time the curves are read at: the warp's first value in seconds, when there is one.
    KTime WarpedTime(KTime pTime, bool pUseCache);
    /// Whether the node keeps its values in its cache (object layer, at most four values).
    bool KeepsCache() const;
    /// Blends the next layer's values into the node's (or into the quaternion).
    void BlendNextLayer(double *pValues, KPqxQuaternion *pQuaternion, KTime pTime, bool pUseCache);
    double *EvaluateLayerValues(double *pValues, KTime pTime, int pLayerId, int *pKeyHint, bool pCandidate);
    /// Every child evaluated by itself, written in order.
    double *EvaluateChannels(double *pValues, KTime pTime, int *pKeyHint, bool pUseCache);
    /// Rotation of three angles in the node's order.
    void AnglesToMatrix(const double *pAngles, KPqxMatrix &pMatrix) const;

    uint16_t mQuaternionInterpolation = 0;
    KFCurveNodeNameRecord *mNameRecord = nullptr;
    uint32_t mFlags = eInitialFlags;
    int32_t mHolderCount = 0;
    KPqxArray<KFCurveNode *> mChildren;
    KFCurve *mCurve = nullptr;
    KFCurveNode *mTimeWarp = nullptr;
    KFCurveNode *mNextLayer = nullptr;
    KFCurveNode *mObjectLayer = nullptr;
    KFCurveNode *mSourceNode = nullptr;
    KFCurveNode *mReferenceNode = nullptr;
    KFCurveNode *mParent = nullptr;
    int32_t mLayerType = 0;
    int32_t mLayerId = 0;
    int32_t mChangeCount = 0;
    int32_t mRotationOrder = 0;
    int32_t mCandidateState = eCandidateEvaluated;
    int32_t mCacheState = eCacheInvalid;
    double mCacheValues[kCacheSize] = {};
    KTime mCacheTime = KTime(KTime::kInfinite);
    KFCurveNodeCallbackRecord *mCallbackRecord = nullptr;
    int32_t mLockCount = 0;
};

/// The evaluation state of one node of a tree and of its layer chain.
struct KFCurveNodeState
{
    int32_t mCandidateState = 0;
    int32_t mCacheState = 0;
    double mCacheValues[KFCurveNode::kCacheSize] = {};
    KTime mCacheTime = KTime(0);
    double mCurveCandidateValue = 0.0;
    double mCurveDefaultValue = 0.0;
    KTime mCurveCandidateTime = KTime(0);
    /// One record per child, every child recorded.
    std::vector<KFCurveNodeState *> mChildren;
    KFCurveNodeState *mNextLayer = nullptr;
    int32_t mLayerId = 0;
};

/// The number of keys of the curve with a time below the time (the index of the first key at
/// or after it).
int KFCurveCountKeysBefore(const KFCurve &pCurve, int64_t pTime);

/// A zeroed snapshot; null without memory.
KFCurveNodeState *KFCurveNodeStateCreate();
/// Destroys the snapshot with its child and next-layer records; null is ignored.
void KFCurveNodeStateDestroy(KFCurveNodeState *pSnapshot);

/// A node of the name and type; the user name is the name, empty for the "TimeWarp" type.
/// Null without memory.
KFCurveNode *KFCurveNodeCreate(const char *pName, KFCurveNodeType *pType, int pLayerType = 0, int pLayerId = 0);
/// The type found by name (none when no type has it).
KFCurveNode *KFCurveNodeCreate(const char *pName, const char *pUserName, const char *pTypeName, int pLayerType = 0,
                               int pLayerId = 0);
/// A node of the type with one child per component ("X", "Y", "Z", then " ") when it has
/// more than one; rotation types get layer type 2, scaling types 3, others 1. No curve.
KFCurveNode *KFCurveNodeCreateWithChannels(KFCurveNodeType *pType, const char *pName);
/// Null is ignored.
void KFCurveNodeDestroy(KFCurveNode *pNode);

} // namespace pqxsdk_2012_0
