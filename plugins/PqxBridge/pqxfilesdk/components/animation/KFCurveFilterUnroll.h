#pragma once
/// \file KFCurveFilterUnroll.h
/// The unroll filter, "Unroll Filter": makes the three curves of a rotation node continuous by
/// replacing each key's angles, in time order within the interval, with the equivalent angles
/// (whole turns, or the flipped triple) nearest to the key before. Keys after the interval move
/// by the same turns so that the curves stay continuous there.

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
    /// The X, Y and Z curves of one rotation in the filter's rotation order, through a
    /// temporary rotation node.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// A rotation node of three channels with curves, in its own rotation order. True also when
    /// a single key lies in the interval (nothing changes then).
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

/// A temporary rotation node "R" whose channels "X", "Y" and "Z" hold the three curves without
/// owning them (null without memory), and its release, which leaves the curves alone.
KFCurveNode *KFCurveNewRotationNode(KFCurve **pCurves);
void KFCurveReleaseRotationNode(KFCurveNode *pNode);

} // namespace pqxsdk_2012_0
