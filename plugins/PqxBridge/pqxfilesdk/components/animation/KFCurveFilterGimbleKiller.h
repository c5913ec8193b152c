#pragma once
/// \file KFCurveFilterGimbleKiller.h
/// The gimbal killer, "Gimble Killer": unrolls the three curves of a rotation node and, where
/// two keys are still far apart, inserts keys along the shortest rotation between them, so
/// that the Euler curves follow the rotation the shortest way. Written keys are cubic auto
/// with zero derivatives.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterGimbleKiller : public KFCurveFilter
{
public:
    /// Key sync on, the interval open.
    KFCurveFilterGimbleKiller();

    /// Only three rotation curves can be corrected: false.
    bool Apply(KFCurve &pCurve) override;
    /// The X, Y and Z curves of one rotation, through a temporary rotation node.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// A rotation node of three channels, in its own rotation order.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Key sync on, the interval open.
    void Reset() override;

    /// Synchronise the keys of the three rotation curves first.
    bool GetKeySync() const { return mKeySync; }
    void SetKeySync(bool pOn) { mKeySync = pOn; }
    /// The most keys inserted into one curve; past it the remaining source keys are written as
    /// they are. 100,000 unless changed (not touched by `Reset`).
    int GetMaxInsertedKeys() const { return mMaxInsertedKeys; }
    void SetMaxInsertedKeys(int pCount) { mMaxInsertedKeys = pCount < 0 ? 0 : pCount; }

private:
    bool mKeySync = true;
    int mMaxInsertedKeys = 100000;
};

} // namespace pqxsdk_2012_0
