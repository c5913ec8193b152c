#pragma once
/// \file KFCurveFilterGimbleKiller.h
/// The gimbal killer, "Gimble Killer": unrolls the three curves of a rotation node and, where
/// two keys are still far apart, inserts keys along the shortest rotation between them.
///
/// The correction itself is not available in this build: a rotation that could be corrected
/// is left unchanged and the filter answers false with a text that says so.

#include "animation/KFCurveFilter.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterGimbleKiller : public KFCurveFilter
{
public:
    /// Key sync on, the interval open.
    KFCurveFilterGimbleKiller();

    /// Only three rotation curves can be corrected: false.
    bool Apply(KFCurve &pCurve) override;
    /// The three curves of one rotation; false.
    bool Apply(KFCurve **pCurves, int pCount) override;
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// Key sync on, the interval open.
    void Reset() override;

    /// Synchronise the keys of the three rotation curves first.
    bool GetKeySync() const { return mKeySync; }
    void SetKeySync(bool pOn) { mKeySync = pOn; }

private:
    bool mKeySync = true;
};

} // namespace pqxsdk_2012_0
