#pragma once
/// \file KFCurveFilterMatrixConverter.h
/// The matrix converter, "FCurve Matrix Converter": re-expresses the translation, rotation and
/// scaling curves of a transform node ("T", "R", "S" with "X", "Y", "Z" curves) after the
/// matrices around them change, from a source chain of thirteen matrices to a destination
/// chain of thirteen others. The curves are sampled at the resampling period; afterwards the
/// rotation can be unrolled and resampled and constant keys reduced.

#include "animation/KFCurveFilter.h"
#include "animation/KFCurveMatrixConversion.h"

namespace pqxsdk_2012_0 {

class KFCurveFilterMatrixConverter : public KFCurveFilter, public KFCurveMatrixConversion
{
public:
    /// Identity sets, period 0, orders 0, the five options on, force off, the interval open.
    KFCurveFilterMatrixConverter();

    /// A single curve cannot be converted: false, error 2.
    bool Apply(KFCurve &pCurve) override;
    /// Nine curves (translation, rotation and scaling, x, y, z each) converted with the
    /// destination set as stored and no pass after; error 3 for another count.
    bool Apply(KFCurve **pCurves, int pCount) override;
    /// The node's "T", "R" and "S" curves through the inverted destination set, then the
    /// unroll and resampling of "R" and the constant key reducer as the options say. Equal sets
    /// and orders without force answer false (error 1) but still run those passes; a missing
    /// curve or a conversion that cannot run answers false before anything changes.
    bool Apply(KFCurveNode &pNode, bool pRecursive) override;
    /// The five options on, the open interval, and every matrix of both sets counted as the
    /// identity again (their values stay); the period, the orders and force stay.
    void Reset() override;

private:
    /// The conversion of nine curves through temporary copies, which are gone afterwards.
    bool Convert(KFCurve *const pCurves[9]);
};

} // namespace pqxsdk_2012_0
