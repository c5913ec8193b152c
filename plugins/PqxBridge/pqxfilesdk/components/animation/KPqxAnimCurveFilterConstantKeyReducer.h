#pragma once
/// \file KPqxAnimCurveFilterConstantKeyReducer.h
/// The constant key reducer over animation curves, "Constant Key Reducer": the curve library's
/// reduction on the curves of keys behind animation curves, the values compared in double
/// precision. On a curve node the tolerance follows the channel's kind, read from the node's
/// curve-library mirror. The tolerances are the curve library's in single precision.

#include "animation/KFCurveFilterConstantKeyReducer.h"
#include "animation/KPqxAnimCurveFilter.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveFilterConstantKeyReducer : public KPqxAnimCurveFilter, public KFCurveConstantKeySettings
{
public:
    KPqxAnimCurveFilterConstantKeyReducer();

    const char *GetName() const override;
    /// Removes the constant runs of the span. False (error 0) only for a curve without keys.
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    /// Every channel curve with the tolerance of the node's channel kind. False, nothing
    /// changed, for a node without keys, with a quaternion mode or whose keys are all
    /// constant-interpolated.
    bool ApplyToCurveNode(KPqxAnimCurveNode &pNode) override;
    void Reset() override;
};

} // namespace pqxsdk_2012_0
