#pragma once
/// \file KFCurveSegmentMemo.h
/// A caller's memo of the curve segment it sampled last (see `KFCurve::Evaluate`).

#include <cstdint>

namespace pqxsdk_2012_0 {

class KFCurve;

/// What `KFCurve::Evaluate` with a memo keeps of the segment between two keys it evaluated
/// last: the keys' times, the seconds between them and what the segment's interpolation reads of
/// them, with the curve's counts they stand for. A caller keeps one per curve it samples.
struct KFCurveSegmentMemo
{
    const KFCurve *mCurve = nullptr;
    int32_t mUpdateCounter = 0;
    int32_t mKeyCount = 0;
    uint64_t mSegmentDrops = 0;
    /// The segment's lower key; −1 while the memo holds none.
    int32_t mLow = -1;
    /// 0 constant (mControls[0] the value), 1 linear (the two keys' values), 2 cubic, 3 weighted cubic.
    int32_t mKind = 0;
    int64_t mLowTime = 0;
    int64_t mHighTime = 0;
    double mSeconds = 0.0;
    /// The values of the kind, the control values of a cubic segment, and its weights.
    float mControls[4] = {};
    float mWeights[2] = {};
};

/// The key index of a time within a segment, kept by a caller that samples many curves at one
/// time: curves whose segments lie between the same key times share it, which spares each the
/// divisions (the index is a function of the time, the segment's times and its lower key).
struct KFCurveSegmentIndex
{
    int64_t mTime = 0;
    int64_t mLowTime = 0;
    int64_t mHighTime = 0;
    /// The segment's lower key; −1 while none is kept.
    int32_t mLow = -1;
    double mIndex = 0.0;
};

} // namespace pqxsdk_2012_0
