#include "animation/KFCurveFilterConstantKeyReducer.h"

#include "animation/KFCurve.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cConstantKeyReducerMessages[] = {"No key", "Left unchanged"};

} // namespace

KFCurveFilterConstantKeyReducer::KFCurveFilterConstantKeyReducer()
    : KFCurveFilter("Constant Key Reducer", cConstantKeyReducerMessages, int(std::size(cConstantKeyReducerMessages)))
{
    Reset();
}

bool KFCurveFilterConstantKeyReducer::Apply(KFCurve &pCurve)
{
    if (pCurve.GetKeyCount() == 0) {
        mError.SetLastErrorWithText(0, "ConstantKeyReducer, No key to be filtered.");
        return false;
    }
    mError.SetLastErrorWithText(
        1, "ConstantKeyReducer, Constant key reduction is not available. No key were changed by filter.");
    return false;
}

bool KFCurveFilterConstantKeyReducer::Apply(KFCurve **pCurves, int pCount)
{
    KFCurveFilter::Apply(pCurves, pCount);
    return false;
}

bool KFCurveFilterConstantKeyReducer::Apply(KFCurveNode &pNode, bool pRecursive)
{
    KFCurveFilter::Apply(pNode, pRecursive);
    return false;
}

void KFCurveFilterConstantKeyReducer::Reset()
{
    KFCurveFilter::Reset();
    mValueTolerance = 0.009;
    mStoredTolerance = 0.009;
    mTranslationTolerance = 0.00009;
    mRotationTolerance = 0.009;
    mScalingTolerance = 0.004;
    mDefaultTolerance = 0.009;
    mKeepFirstAndLastKeys = false;
    mKeepOneKey = false;
    mPureAutoKeysOnly = true;
}

} // namespace pqxsdk_2012_0
