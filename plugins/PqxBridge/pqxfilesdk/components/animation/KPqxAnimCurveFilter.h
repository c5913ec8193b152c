#pragma once
/// \file KPqxAnimCurveFilter.h
/// The base of the filters over the SDK's animation curves: objects that rewrite the keys of
/// animation curves in place, on one curve, an array of curves, the curves of a curve node, all
/// curves animating an object in a stack, or all curves of a stack. A filter holds the interval
/// of times it may touch and an error holder that each filter binds to its own table of texts.
///
/// The virtual operations, in slot order: the destructor; `GetName`; the needs-apply forms on a
/// curve, an array, a curve node, an object and a stack; the apply forms on the same five;
/// `Reset`; `ReservedSlot`. Filters that add virtual operations place them after `ReservedSlot`.
/// The larger targets gather their curves and hand them to the array form; they answer false,
/// without a message, for a curve node that is not animated, a null object or a null stack.

#include "core/memory/KPqxArray.h"
#include "fileio/KPqxError.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KFCurve;
class KPqxAnimCurve;
class KPqxAnimCurveNode;
class KPqxAnimStack;
class KPqxObject;

class KPqxAnimCurveFilter
{
public:
    /// The interval open, the error holder without a table.
    KPqxAnimCurveFilter();
    KPqxAnimCurveFilter(const KPqxAnimCurveFilter &) = delete;
    KPqxAnimCurveFilter &operator=(const KPqxAnimCurveFilter &) = delete;
    virtual ~KPqxAnimCurveFilter() = default;

    /// Null in the base.
    virtual const char *GetName() const;

    /// True.
    virtual bool NeedsApplyToCurve(KPqxAnimCurve &pCurve);
    /// Asks every non-null curve in order; true.
    virtual bool NeedsApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount);
    /// The array form on the node's curves, channel by channel.
    virtual bool NeedsApplyToCurveNode(KPqxAnimCurveNode &pNode);
    /// The array form on the curves animating the object in the stack's layers.
    virtual bool NeedsApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack);
    /// The array form on every curve of the stack.
    virtual bool NeedsApplyToAnimStack(KPqxAnimStack *pStack);

    /// True when the curve was filtered; false with the reason in the error holder.
    virtual bool ApplyToCurve(KPqxAnimCurve &pCurve) = 0;
    /// Applies the single-curve form to every non-null curve in order and answers true: a curve
    /// that fails leaves its text in the error holder and the later curves are still filtered.
    virtual bool ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount);
    virtual bool ApplyToCurveNode(KPqxAnimCurveNode &pNode);
    virtual bool ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack);
    virtual bool ApplyToAnimStack(KPqxAnimStack *pStack);

    /// Opens the interval. Overrides call it and restore their own settings.
    virtual void Reset();
    virtual void ReservedSlot() {}

    const KTime &GetStartTime() const { return mStart; }
    void SetStartTime(KTime pTime) { mStart = pTime; }
    const KTime &GetStopTime() const { return mStop; }
    void SetStopTime(KTime pTime) { mStop = pTime; }

    /// The first key the interval reaches: the floor of the index found at the later of the
    /// start time and the first key's time, at least 0; −1 for a curve without keys.
    int GetStartKey(KPqxAnimCurve &pCurve) const;
    /// The last key: the ceiling of the index found at the earlier of the stop time and the last
    /// key's time (the first key at or after it), at most the last index; −1 without keys.
    int GetStopKey(KPqxAnimCurve &pCurve) const;
    /// The curves of keys behind the non-null animation curves, in order, and their number.
    /// Nothing when either array is null.
    void GetKFCurves(KPqxAnimCurve **pCurves, int pCount, KFCurve **pOutCurves, int &pOutCount) const;

    KPqxError &GetError() { return mError; }
    const KPqxError &GetError() const { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

protected:
    /// Binds the error holder to the filter's table; it must outlive the filter.
    void SetErrorStringTable(const char *const *pMessages, int pCount) { mError.SetErrorStringTable(pMessages, pCount); }

    KTime mStart;
    KTime mStop;
    KPqxError mError;

private:
    /// A curve node, an object in a stack, or a stack.
    struct Target
    {
        KPqxAnimCurveNode *mNode;
        KPqxObject *mObject;
        KPqxAnimStack *mStack;
        bool mObjectTarget;
    };
    /// The target's curves into the array; false for a curve node that is not animated, a null
    /// object or a null stack.
    static bool Gather(const Target &pTarget, KPqxArray<KPqxAnimCurve *> &pCurves);
    /// The array forms on the target's curves; false when they cannot be gathered.
    bool NeedsApplyTo(const Target &pTarget);
    bool ApplyTo(const Target &pTarget);
};

/// Appends every curve of every channel of the curve node, channel by channel.
void KPqxAppendCurveNodeCurves(const KPqxAnimCurveNode &pNode, KPqxArray<KPqxAnimCurve *> &pCurves);

} // namespace pqxsdk_2012_0
