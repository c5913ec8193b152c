#pragma once
/// \file KFCurveFilterKeyReducer.h
/// The key reducer, "Bezier Fit/Key Reducer": replaces the keys inside the interval by a subset
/// of them, made cubic with their former values and derivatives, so that the reduced curve stays
/// within a precision of every key it had there.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterKeyReducer : public KFCurveFilter
{
public:
    /// Precision 1, key sync off, the interval open.
    KFCurveFilterKeyReducer();

    /// False, changing nothing, for a curve of fewer than two keys and an interval that leaves
    /// no time between its keys (each with its own text, code 1).
    bool Apply(KFCurve &pCurve) override;
    /// Every curve, then with key sync on and more than one curve the key synchroniser over
    /// them; the answer is the reduction's.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// The node walk, then with key sync on and more than one child the key synchroniser over
    /// the node; the answer is the reduction's.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Precision 1, key sync off, the interval open.
    void Reset() override;

    double GetPrecision() const { return mPrecision; }
    void SetPrecision(double pPrecision) { mPrecision = pPrecision; }
    /// Synchronise the keys of the curves reduced together afterwards.
    bool GetKeySync() const { return mKeySync; }
    void SetKeySync(bool pOn) { mKeySync = pOn; }

private:
    template <typename Reduce, typename Synchronise>
    bool ReduceThenSynchronise(bool pSeveral, Reduce pReduce, Synchronise pSynchronise);

    double mPrecision = 1.0;
    bool mKeySync = false;
};

/// The span of the source's keys the reduction covers: [later of first key and start, earlier of
/// last key and stop]. False, with code 1 and its text in the holder, for fewer than two keys or
/// a span of no time.
bool KFCurveKeyReducerSpan(const KFCurve &pSource, KTime pStart, KTime pStop, KTime &pOutStart, KTime &pOutStop,
                           KPqxError &pError);

/// Fills the working curve (the source's settings, no keys) with the fewest of the source's keys
/// around [start, stop] that keep it within the precision of every source key there: the keys
/// enclosing the span first, then, interval by interval (the left one first), the key missed by
/// the most. Single precision computes the misses in floats.
void KFCurveFitKeys(KFCurve &pSource, KFCurve &pWorking, KTime pStart, KTime pStop, double pPrecision,
                    bool pSinglePrecision);

/// The target takes the copy's keys before the working curve, the working curve's keys, then the
/// copy's keys after it (`KFCurveFilter::MergeCurves`). When keys follow the working curve's
/// last key, that key becomes a user break key that keeps the fitted curve's left derivative and
/// the merged curve's shape after it: as an auto key between neighbours it would bend the last
/// fitted segment away from the keys it was fitted to.
void KFCurveMergeFittedKeys(KFCurve &pCopy, KFCurve &pWorking, KFCurve &pTarget);

} // namespace pqxsdk_2012_0
