#pragma once
/// \file KPqxAnimCurveFilterKeySync.h
/// The key synchroniser over animation curves, "FCurve Key Synchronizer": gives every curve of a
/// group a key at every time where any of them has one, each curve keeping its shape.

#include "animation/KPqxAnimCurveFilter.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveFilterKeySync : public KPqxAnimCurveFilter
{
public:
    KPqxAnimCurveFilterKeySync();

    const char *GetName() const override;
    /// A single curve has nothing to be synchronised with: false, and true, doing nothing.
    bool NeedsApplyToCurve(KPqxAnimCurve &pCurve) override;
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    /// True when the curves' key counts or key times differ, with that text in the error holder.
    bool NeedsApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
    /// Every curve gains a key at every key time of the others inside (start − 1 tick, stop].
    /// False for fewer than two curves.
    bool ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
};

} // namespace pqxsdk_2012_0
