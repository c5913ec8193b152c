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

#include <cstdint>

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

    // Utilities the filters share. They report through the utilities' own error holder, one per
    // thread (imports on two threads would otherwise overwrite each other's texts), over the
    // table "No key", "Multiple interpolation or tangeants types", "Multiple key count",
    // "Unsynched keys", "Left unchanged".

    /// The OR of every key's interpolation bits; the first key that differs from the keys before
    /// it records error 1. False, with kinds 0 and error 0, for a curve without keys.
    static bool GetInterpolationType(int &pKinds, KFCurve &pCurve);
    /// The same on the tangent-mode bits (0xF00).
    static bool GetTangentMode(int &pModes, KFCurve &pCurve);
    /// Counts the keys by kind: [0] constant, [1] linear, cubic by tangent mode [2] auto, [3] auto
    /// break, [4] user, [5] user break, [6] TCB; other kinds are not counted. True.
    static bool CountKeyKinds(KFCurve &pCurve, int (&pCounts)[7]);
    /// How far the time lies before the first key (after the last key); 0 when it does not, or
    /// without keys.
    static KTime TimeBeforeFirstKey(const KFCurve &pCurve, KTime pTime);
    static KTime TimeAfterLastKey(const KFCurve &pCurve, KTime pTime);
    /// Every key of the node's tree, children first, takes the interpolation and tangent mode.
    static void SetKeyKinds(int pInterpolation, int pTangentMode, KFCurveNode &pNode);
    /// Replaces the keys of [start, stop] by keys at start, start + period, … up to stop, valued
    /// by the curve there; open ends stop at the first and last key. With on-period a start off
    /// the period's multiples moves up to the next one, unless it lies within the first period.
    /// Nothing for an empty interval or a period below one tick; a grid above the sample cap
    /// records error 4 and changes nothing.
    static void ResampleRange(KFCurve &pCurve, KTime pPeriod, KTime pStart, KTime pStop, bool pOnPeriod);
    /// Fills the target with keys of the kind at start, start + period, … (and one at stop with
    /// the add-stop flag when the grid misses it), valued by the source; derivatives 0, weights
    /// one third. False, the target unchanged, for an empty interval, a period below one tick,
    /// or a grid above the sample cap (error 4 then).
    static bool ResampleFixed(KFCurve &pSource, KFCurve &pTarget, KTime pStart, KTime pStop, KTime pPeriod,
                              int pInterpolation, int pTangentMode, bool pAddStopKey);
    /// The same grid, each sample of the kind of the source key at or before it (TCB becoming
    /// auto, user keys taking the source's derivatives there), cubic auto outside the keys.
    static bool ResampleKeepingKinds(KFCurve &pSource, KFCurve &pTarget, KTime pStart, KTime pStop, KTime pPeriod,
                                     bool pAddStopKey);
    /// The target takes the base's keys before the replacement's first key, the replacement's
    /// keys, then the base's keys after its last key; base user keys at the seams keep the base's
    /// slopes there.
    static void MergeCurves(KFCurve &pBase, KFCurve &pReplacement, KFCurve &pTarget);
    /// The target becomes the source with every key of another interpolation resampled every
    /// step up to the next key (one sample at the key's own time for a step below one tick and
    /// for the last key), and cubic keys of another tangent mode rewritten or resampled.
    static KFCurve &ConvertKeyKinds(KFCurve &pSource, KFCurve &pTarget, int pInterpolation, int pTangentMode,
                                    KTime pStep);

    static KPqxError &GetUtilityError();
    static int GetUtilityLastErrorID();
    static const char *GetUtilityLastErrorString();
    /// The most samples one resampling may make; 10 million at start, held to [1, 2^30].
    static int64_t GetResampleSampleCap();
    static void SetResampleSampleCap(int64_t pCap);

protected:
    const char *mName;
    KTime mStart;
    KTime mStop;
    KPqxError mError;
};

} // namespace pqxsdk_2012_0
