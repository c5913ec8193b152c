#pragma once
/// \file KPqxNodeEvalState.h
/// One node's evaluated transforms as the animation evaluator keeps them in its cache, with
/// the hints and curve nodes that let a repeated evaluation skip its look-ups.

#include "animation/KFCurveSegmentMemo.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxVector.h"
#include "scene/KPqxTransformParts.h"

#include <cstdint>
#include <memory>

namespace pqxsdk_2012_0 {

class KPqxAnimCurve;
class KPqxAnimCurveKFCurve;
class KPqxAnimCurveNode;
class KPqxAnimLayer;
class KPqxAnimStack;
class KPqxNode;
struct KPqxPropertyValue;
struct KPqxNodeTransformData;

/// A record a state makes on demand, which knows where its memory came from.
struct KPqxStateRecord
{
    /// Made in the memory of the evaluation cache's regions, which goes with the cache's
    /// entries; otherwise a heap block of its own.
    bool mInRegion = false;
};

/// Ends a record a state made on demand: a heap block is freed, a record in a region is only
/// ended. It holds nothing, so that a state's pointer to a record stays one word.
struct KPqxStateRecordRelease
{
    template <typename T>
    void operator()(T *pRecord) const
    {
        if (pRecord->mInRegion)
            pRecord->~T();
        else
            delete pRecord;
    }
};

/// The identity a new state's global transform starts as: copied, it costs a few moves, where
/// a matrix made afresh is cleared first and then set.
inline const KPqxAffineMatrix &KPqxNodeEvalStateIdentity()
{
    static const KPqxAffineMatrix cIdentity;
    return cIdentity;
}

struct KPqxNodeEvalState
{
    /// Zero vectors, identity transforms, the node's transform data and no hints.
    explicit KPqxNodeEvalState(KPqxNodeTransformData *pTransformData = nullptr)
        : mTransformData(pTransformData)
    {
    }

    /// After layers and limits; the rotation as Euler angles in degrees.
    KPqxVector4 mLocalTranslation{0.0, 0.0, 0.0, 0.0};
    KPqxVector4 mLocalRotation{0.0, 0.0, 0.0, 0.0};
    KPqxVector4 mLocalScaling{0.0, 0.0, 0.0, 0.0};
    /// The local transform of a node composed with a parent (the parent's inverse times the
    /// global transform), made at the first question for it after each computation, with the
    /// number of the computation it belongs to: a pass that asks for global transforms only
    /// composes none. A node without a parent answers its global transform.
    struct LocalOfChild
    {
        uint64_t mVersion = 0;
        KPqxAffineMatrix mTransform;
    };
    std::unique_ptr<LocalOfChild> mLocalOfChild;
    /// The node's pivot data, read while the node is evaluated.
    KPqxNodeTransformData *mTransformData;
    /// Positions of the parent's, the look-at target's and the up-vector node's entries.
    int32_t mParentIndexHint = -1;
    int32_t mTargetIndexHint = -1;
    int32_t mUpNodeIndexHint = -1;
    /// The node's change count when the state was last found current (beside the hints, in
    /// what would be padding).
    uint32_t mChangeCount = 0;
    /// The channels of a curve node as they were listed with it: how many, and for the first
    /// three the value record the channel's page look-up found, its first curve and that
    /// curve's key index hint. A walk of the channels costs more than the curves' evaluation.
    struct Channels
    {
        int mCount = 0;
        const KPqxPropertyValue *mRecord[3] = {};
        KPqxAnimCurve *mCurve[3] = {};
        int mKeyHint[3] = {};
        /// The curves as the key curves they are (null for another kind), for the read-ahead.
        const KPqxAnimCurveKFCurve *mKeyCurve[3] = {};
        /// The curves that are key curves of that class itself (whose evaluation no subclass
        /// replaced), sampled with the memo of the segment each sampled last.
        KPqxAnimCurveKFCurve *mSampled[3] = {};
        KFCurveSegmentMemo mMemo[3];
    };
    /// The curve nodes of "Lcl Translation", "Lcl Rotation" and "Lcl Scaling" in mLayer, with
    /// the change signal and page layout they were looked up at and their channels. Made at
    /// the first look-up, so that the states of nodes no layer reaches stay small.
    struct LayerCurves
    {
        KPqxAnimCurveNode *mTranslation = nullptr;
        KPqxAnimCurveNode *mRotation = nullptr;
        KPqxAnimCurveNode *mScaling = nullptr;
        KPqxAnimLayer *mLayer = nullptr;
        uint64_t mSignal = 0;
        uint64_t mLayout = 0;
        Channels mChannels[3];
    };
    std::unique_ptr<LayerCurves> mCurves;

    /// What a child's composition takes from mGlobalTransform: its rotation without the scale
    /// and its 3x3 part times that rotation's transpose, kept with the 3x3 part they were taken
    /// from. Both depend on nothing else, so a later global transform with the same 3x3 part
    /// (one that only moved, say) answers them without the decomposition's trigonometry.
    /// Made when a child asks for them a second time after they were taken into the cache's
    /// shared record (see `KPqxAnimEvalStateCache::SharedParts`): the states of nodes without
    /// children (most of a tree) stay without, and so do those whose children are computed one
    /// after another, as in a first pass over a tree made level by level.
    struct GlobalParts : KPqxStateRecord
    {
        bool mKept = false;
        /// New at each taking, unique in the process: a composition noted with it is one
        /// with these parts.
        uint64_t mNumber = 0;
        KPqxMatrix3x3 mOf;
        KPqxMatrix3x3 mRotation;
        KPqxMatrix3x3 mScale;
    };
    mutable std::unique_ptr<GlobalParts, KPqxStateRecordRelease> mGlobalParts;

    /// The rotation matrix of the local rotation (pivot data applied) the last computation
    /// took, with what it was taken from: the angles' bits, the pivot set, the transform data's
    /// flags it reads, and the change signal (its pre- and post-rotation change only with a
    /// change count). A node whose rotation stands still (one that only moves, say) is spared
    /// the conversion's trigonometry. Made at the state's second computation, like the record
    /// of the composition below: a first pass over a large tree keeps no rotation, and its
    /// states stay a few lines shorter.
    struct KeptRotation : KPqxStateRecord
    {
        double mAngles[4] = {};
        uint64_t mSignal = 0;
        int32_t mPivotSet = -1;
        int32_t mOrderCode = 0;
        uint32_t mRotationFlags = 0;
        bool mPivotActive = false;
        bool mLimitSpace = false;
        /// New at each taking, unique in the process.
        uint64_t mNumber = 0;
        KPqxMatrix3x3 mMatrix;
    };
    std::unique_ptr<KeptRotation, KPqxStateRecordRelease> mKeptRotation;

    /// The global rotation and scale parts the last composition with a parent took from the
    /// kept rotation, the parent's parts (by their numbers), the local scaling's bits and the
    /// inherit type: a node whose rotation and scaling stand still under a parent whose 3x3
    /// part does is spared the products, the global transform's own among them.
    struct KeptComposition
    {
        uint64_t mRotationNumber = 0;
        uint64_t mPartsNumber = 0;
        double mScaling[4] = {};
        int32_t mInheritType = -1;
        KPqxMatrix3x3 mRotation;
        KPqxMatrix3x3 mScale;
        /// mScale · mRotation: the 3x3 part of the global transform they compose.
        KPqxMatrix3x3 mComposed;
    };
    /// Made at the state's second computation: a state computed once keeps none, so that a
    /// first pass over a large tree writes no copy of what it just composed.
    std::unique_ptr<KeptComposition> mKeptComposition;

    /// The lines the last computation of the state read elsewhere (the node, its value
    /// records and transform data, the curve nodes, channels, curves and keys): in a pass over
    /// the entries in order they are asked for a few states ahead, so that they arrive while
    /// the states before are computed. Addresses only, never read through: one gone stale
    /// costs a wasted read, nothing else.
    struct ReadAheadList
    {
        static constexpr int cCapacity = 31;
        int mCount = 0;
        const void *mLines[cCapacity] = {};
        /// The change signal, page layout and first channel's key hint (by fours) the list was
        /// made at: it is made again only once one of them moved.
        uint64_t mSignal = 0;
        uint64_t mLayout = 0;
        int mKey = -1;
    };
    static constexpr int cReadAheadCapacity = ReadAheadList::cCapacity;

    // What the evaluator notes to tell whether a clean state still answers.
    /// The number of this computation (unique in the cache).
    uint64_t mVersion = 0;
    /// The states the global transform was composed from, with their numbers then.
    const KPqxNodeEvalState *mParentState = nullptr;
    const KPqxNodeEvalState *mTargetState = nullptr;
    const KPqxNodeEvalState *mUpNodeState = nullptr;
    uint64_t mParentVersion = 0;
    uint64_t mTargetVersion = 0;
    uint64_t mUpNodeVersion = 0;
    // The change signal when the state was last found current, the pivot set and target flag
    // it was computed with and the mark of a computation under way are kept in the cache's
    // key of the entry, which a look-up of a current state reads without the state.
    /// The value records of a state whose last computation read nothing else but the node,
    /// the first lines of its transform data and the shared defaults (no layer, pivot, limit
    /// or rotation data): the first record's address and the others' distances from it, noted
    /// at every computation. A pass over such states in order asks for these with the node's
    /// and transform data's lines, so that even the second pass finds them on the way, without
    /// a list of its own. Null when the state needs its list, or a distance does not fit.
    /// Addresses only, never read through.
    const void *mFirstRecord = nullptr;
    int32_t mRecordDistance[3] = {};
    /// The parts a child composes with were taken once into the cache's shared record rather
    /// than one of the state's own (in what would be padding): a state asked for them again,
    /// once the shared record holds another state's parts, gets its own record.
    mutable bool mPartsShared = false;
    /// Made at the second computation of a state that reads more than the above: a state
    /// computed once is read ahead of by nothing, and a first pass over a large tree writes no
    /// list for each node.
    std::unique_ptr<ReadAheadList> mReadAhead;

    /// What a computation at another time takes from the last one, for a node whose
    /// rotation, scaling, pivots and layers stand still and whose translation alone the first
    /// layer's curves reach: the local transform is then the translation at the time added to
    /// the pivot offset, under the same 3x3 part, and the global one that composed with the
    /// parent's, whose 3x3 part must be the one noted here. Everything the last computation
    /// read that no curve reaches changes only with the change signal or the page layout
    /// (value writes, connections, transform data and limits raise the signal; a record taken
    /// or let go moves the layout): the record answers while both stand where it was made.
    /// The animated channels are those of the translation's curve node listed in mCurves; the
    /// others keep their values in mLocalTranslation, and the 3x3 part stays in
    /// mGlobalTransform. Made at the state's second computation, like the lists above, in the
    /// memory of the cache's regions: the records of a pass lie one after another in its order.
    struct alignas(64) Steady : KPqxStateRecord
    {
        // What a computation from the record reads, in its first three lines; the first one
        // holds the checks.
        /// The stack and pivot set the computation was made with, and the target flag.
        int32_t mPivotSet = -1;
        bool mApplyTarget = false;
        /// How many of the translation's channels have a curve (those in mSampled).
        int8_t mSampledCount = 0;
        /// The position of the parent's entry, as mParentIndexHint (which lies on another line
        /// of the state).
        int32_t mParentHint = -1;
        /// The change signal and page layout at the computation it was made after; 0: none.
        uint64_t mSignal = 0;
        uint64_t mLayout = 0;
        const KPqxAnimStack *mStack = nullptr;
        KPqxNode *mParent = nullptr;
        /// New at each making of the record, unique in the process: while the record answers,
        /// the state's 3x3 part is the one it had then (only a whole computation writes that
        /// part, and each one makes the record again or lets it go).
        uint64_t mPartNumber = 0;
        /// The parent record's number at which its state's 3x3 part was last found to be
        /// mParentPart (0: not yet): while that record answers with the number, the part is
        /// known to be the same without a look at it.
        uint64_t mParentPartNumber = 0;
        /// A channel of the translation and its first curve as the first layer's curve node
        /// lists them, with the key hint and the memo of the segment sampled last (the
        /// record's own: a whole computation keeps its own in mCurves).
        struct Sampled
        {
            KPqxAnimCurve *mCurve = nullptr;
            /// The curve when it is a key curve of that class itself, sampled with the memo.
            KPqxAnimCurveKFCurve *mKeyCurve = nullptr;
            int32_t mChannel = 0;
            int32_t mKeyHint = 0;
            KFCurveSegmentMemo mMemo;
        };
        /// The pivot offset added to the local translation; with the first channel, the
        /// second and third lines.
        double mOffset[3] = {};
        Sampled mSampled[3];
        /// The lines a computation from the record reads outside the state and the record's
        /// first lines, for the read-ahead of a pass that meets other states too (addresses
        /// only, never read through). A pass over such states alone finds them from the
        /// record's first lines.
        static constexpr int cLines = 8;
        alignas(64) const void *mLines[cLines] = {};
        /// The 3x3 part of the parent's global transform the state was composed with.
        double mParentPart[3][3] = {};
        /// The change signal at which a computation found the node outside what the record
        /// covers: it is not looked at again until the signal moves.
        uint64_t mRefused = 0;
        /// How many of mLines were noted.
        int32_t mLineCount = 0;
    };
    std::unique_ptr<Steady, KPqxStateRecordRelease> mSteady;

    /// Last, so that its translation row ends the state: a state kept in its node's block is
    /// placed so that the row and the node's note of its entry share one line, the only line
    /// of the node a query of a kept state reads.
    KPqxAffineMatrix mGlobalTransform{KPqxNodeEvalStateIdentity()};
};

} // namespace pqxsdk_2012_0
