#pragma once
/// \file KFCurveFilter.h
/// The base of the curve library's filters: objects that rewrite the keys of curves in place,
/// on one curve, on an array of curves or on a tree of curve nodes. A filter holds its display
/// name, the interval of times it may touch and an error holder over its own table of texts.
///
/// The virtual operations, in slot order: the destructor; `NeedsApply` on a curve, on an array
/// and on a curve node; `Apply` on the same three; `Reset`; `ReservedSlot`. Filters that add
/// virtual operations place them after `ReservedSlot`.

#include "fileio/KPqxError.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KFCurve;
class KFCurveNode;

class KFCurveFilter
{
public:
    /// The name is not copied, nor the table of texts: both must outlive the filter. The interval
    /// starts at 0 and 0; the filters open it in their constructors.
    KFCurveFilter(const char *pName, const char *const *pMessages, int pMessageCount);
    KFCurveFilter(const KFCurveFilter &) = delete;
    KFCurveFilter &operator=(const KFCurveFilter &) = delete;
    virtual ~KFCurveFilter() = default;

    /// True.
    virtual bool NeedsApply(KFCurve &pCurve);
    /// Asks the single-curve form of every non-null curve in order; true.
    virtual bool NeedsApply(KFCurve **pCurves, int pCount);
    /// With the recursive flag asks every child node first, in child order; then the array form
    /// with the node's own curve when it has one; true.
    virtual bool NeedsApply(KFCurveNode &pNode, bool pRecursive);

    /// True when the curve was filtered; false with the reason in the error holder.
    virtual bool Apply(KFCurve &pCurve) = 0;
    /// Every filter gives its own; the base body, which filters call explicitly, applies the
    /// single-curve form to every non-null curve in order and answers true: a curve that fails
    /// leaves its text in the error holder and the later curves are still filtered.
    virtual bool Apply(KFCurve **pCurves, int pCount) = 0;
    /// As the array form: the base body applies itself to every child node first when recursive,
    /// in child order, then the single-curve form to the node's own curve; true.
    virtual bool Apply(KFCurveNode &pNode, bool pRecursive) = 0;

    /// Opens the interval: the smallest time to the largest. Overrides call it and restore
    /// their own settings.
    virtual void Reset();
    virtual void ReservedSlot() {}

    const char *GetName() const { return mName; }
    const KTime &GetStartTime() const { return mStart; }
    void SetStartTime(KTime pTime) { mStart = pTime; }
    const KTime &GetStopTime() const { return mStop; }
    void SetStopTime(KTime pTime) { mStop = pTime; }

    /// The first key the interval reaches: the index found at the later of the start time and
    /// the first key's time, truncated, at least 0; −1 for a curve without keys.
    int GetStartKey(KFCurve &pCurve) const;
    /// The last key: the index found at the earlier of the stop time and the last key's time,
    /// truncated, at most the last index; −1 for a curve without keys.
    int GetStopKey(KFCurve &pCurve) const;

    KPqxError &GetError() { return mError; }
    const KPqxError &GetError() const { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

protected:
    const char *mName;
    KTime mStart;
    KTime mStop;
    KPqxError mError;
};

} // namespace pqxsdk_2012_0
