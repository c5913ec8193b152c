#pragma once
/// \file KFCurveFilterUnroll.h
/// The unroll filter, "Unroll Filter": makes the three curves of a rotation node continuous by
/// replacing each key's angles with the equivalent angles nearest to the key before.
///
/// The unrolling itself is not available in this build: a rotation that could be unrolled is
/// left unchanged and the filter answers false with a text that says so.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterUnroll : public KFCurveFilter
{
public:
    /// Precision and path test from the process-wide defaults (`GetUnrollPrecision`,
    /// `GetUnrollPathTest`), rotation order 0, the interval open.
    KFCurveFilterUnroll();

    /// Only rotation nodes can be unrolled: false.
    bool Apply(KFCurve &pCurve) override;
    /// The three curves of one rotation; false.
    bool Apply(KFCurve **pCurves, int pCount) override;
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Precision and path test from the process-wide defaults again, rotation order 0, the
    /// interval open.
    void Reset() override;

    /// The value the path test must reach, used only with the path test.
    double GetPrecision() const { return mPrecision; }
    void SetPrecision(double pPrecision) { mPrecision = pPrecision; }
    /// With it, an unrolled key becomes the reference of the next only when its path quality
    /// reaches the precision.
    bool GetCheckPathQuality() const { return mCheckPathQuality; }
    void SetCheckPathQuality(bool pOn) { mCheckPathQuality = pOn; }
    int GetRotationOrder() const { return mRotationOrder; }
    void SetRotationOrder(int pOrder) { mRotationOrder = pOrder; }

private:
    // Set by `Reset`.
    double mPrecision;
    bool mCheckPathQuality;
    int mRotationOrder;
};

} // namespace pqxsdk_2012_0
