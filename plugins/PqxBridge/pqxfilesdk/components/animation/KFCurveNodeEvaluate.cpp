// The values of a curve node at a time: its curve first, then its children's values in order,
// each channel evaluated on its own.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The values `Evaluate` writes for the tree: one per curve.
int CountCurveNodeTreeValues(const KFCurveNode *pNode)
{
    int lCount = pNode->GetCurve() ? 1 : 0;
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        lCount += CountCurveNodeTreeValues(pNode->GetChild(i));
    return lCount;
}

} // namespace

double *KFCurveNode::Evaluate(double *pValues, KTime pTime, int *pKeyHint, bool pUseCache)
{
    int lLocalHint = 0;
    int *lHint = pKeyHint ? pKeyHint : &lLocalHint;
    KTime lTime = pTime;
    if (mTimeWarp) {
        // The warp's first value, in seconds, is the time the curves are read at.
        std::vector<double> lWarped(size_t(CountCurveNodeTreeValues(mTimeWarp)) + 1, 0.0);
        int lWarpHint = 0;
        mTimeWarp->Evaluate(lWarped.data(), pTime, &lWarpHint, pUseCache);
        lTime.SetSeconds(lWarped[0]);
    }
    double *lOut = pValues;
    if (mCurve)
        *lOut++ = double(pUseCache ? mCurve->EvaluateCached(lTime, lHint) : mCurve->Evaluate(lTime, lHint));
    for (int i = 0; i < GetChildCount(); ++i)
        lOut = GetChild(i)->Evaluate(lOut, lTime, lHint, pUseCache);
    return lOut;
}

double *KFCurveNode::EvaluateCurves(double *pValues, KTime pTime, int *pKeyHint)
{
    int lLocalHint = 0;
    int *lHint = pKeyHint ? pKeyHint : &lLocalHint;
    double *lOut = pValues;
    if (mCurve)
        *lOut++ = double(mCurve->Evaluate(pTime, lHint));
    for (int i = 0; i < GetChildCount(); ++i)
        lOut = GetChild(i)->EvaluateCurves(lOut, pTime, lHint);
    return lOut;
}

void KFCurveNode::ResetCache(int, bool)
{
    // The evaluation cache is not used yet: evaluation reads the curves every time.
}

} // namespace pqxsdk_2012_0
