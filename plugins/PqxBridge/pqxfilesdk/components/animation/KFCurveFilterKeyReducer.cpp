#include "animation/KFCurveFilterKeyReducer.h"

#include "animation/KFCurve.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cKeyReducerMessages[] = {"No key", "Left unchanged"};

} // namespace

KFCurveFilterKeyReducer::KFCurveFilterKeyReducer()
    : KFCurveFilter("Bezier Fit/Key Reducer", cKeyReducerMessages, int(std::size(cKeyReducerMessages)))
{
    Reset();
}

bool KFCurveFilterKeyReducer::Apply(KFCurve &pCurve)
{
    const int lCount = pCurve.GetKeyCount();
    if (lCount < 2) {
        mError.SetLastErrorWithText(1, "KeyReducer, No key were changed by filter.");
        return false;
    }
    const KTime lFirst = pCurve.GetKeyTime(0);
    const KTime lLast = pCurve.GetKeyTime(lCount - 1);
    const KTime lStart = mStart > lFirst ? mStart : lFirst;
    const KTime lStop = mStop < lLast ? mStop : lLast;
    if ((lStop - lStart).ToSeconds() <= 0.0) {
        mError.SetLastErrorWithText(1, "KeyReducer, Invalid Time Span. No key were changed by filter.");
        return false;
    }
    mError.SetLastErrorWithText(1, "KeyReducer, Key reduction is not available. No key were changed by filter.");
    return false;
}

bool KFCurveFilterKeyReducer::Apply(KFCurve **pCurves, int pCount)
{
    KFCurveFilter::Apply(pCurves, pCount);
    return false;
}

bool KFCurveFilterKeyReducer::Apply(KFCurveNode &pNode, bool pRecursive)
{
    KFCurveFilter::Apply(pNode, pRecursive);
    return false;
}

void KFCurveFilterKeyReducer::Reset()
{
    KFCurveFilter::Reset();
    mKeySync = false;
    mPrecision = 1.0;
}

} // namespace pqxsdk_2012_0
