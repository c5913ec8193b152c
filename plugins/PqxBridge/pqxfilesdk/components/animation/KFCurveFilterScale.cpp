/*
 * Multiplies a curve's default value and the values of its keys inside the interval by one factor.
 * The single-curve overload does the work and the other two reach it through the base class. A
 * fresh or reset filter has the factor 0, which counts as nothing to do, so the factor has to be
 * set before each first use.
 */
#include "animation/KFCurveFilterScale.h"

#include "animation/KFCurve.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cScaleMessages[] = {"No key", "Left unchanged"};

} // namespace

KFCurveFilterScale::KFCurveFilterScale()
    : KFCurveFilter("Filter Scale", cScaleMessages, int(std::size(cScaleMessages)))
{
    Reset();
}

bool KFCurveFilterScale::Apply(KFCurve &pCurve)
{
    if (mFactor == 0.0 || mFactor == 1.0) {
        mError.SetLastErrorWithText(1, "FilterScale, No key were changed by filter.");
        return false;
    }
    // Scaled ahead of the key test, so that a curve without keys still changes and answers true.
    pCurve.SetDefaultValue(float(pCurve.GetDefaultValue() * mFactor));
    if (pCurve.GetKeyCount() == 0)
        return true;
    const float lFactor = float(mFactor);
    const int lLast = GetStopKey(pCurve);
    for (int i = GetStartKey(pCurve); i <= lLast; ++i) {
        pCurve.SetKeyValue(i, pCurve.GetKeyValue(i) * lFactor);
        // Turned over, a slope the key stores itself must turn with its values.
        const bool lStoredSlopes =
            pCurve.GetKeyTangentMode(i) & (KFCurveKeyAttribute::eTangentUser | KFCurveKeyAttribute::eTangentAuto);
        // With a factor of −1, values 1 and 3 become −1 and −3: the rise is now a fall, and a
        // stored slope of 2 has to become −2.
        if (mFactor < 0.0 && pCurve.GetKeyInterpolation(i) == KFCurveKeyAttribute::eInterpolationCubic &&
            lStoredSlopes) {
            // Both slopes are read before either is written, so the second value does not depend
            // on the first write.
            const float lRight = pCurve.GetKeyRightDerivative(i);
            const float lLeft = pCurve.GetKeyLeftDerivative(i);
            pCurve.SetKeyRightDerivative(i, -lRight);
            pCurve.SetKeyLeftDerivative(i, -lLeft);
        }
    }
    return true;
}

bool KFCurveFilterScale::Apply(KFCurve **pCurves, int pCount)
{
    return KFCurveFilter::Apply(pCurves, pCount);
}

bool KFCurveFilterScale::Apply(KFCurveNode &pNode, bool pRecursive)
{
    return KFCurveFilter::Apply(pNode, pRecursive);
}

void KFCurveFilterScale::Reset()
{
    KFCurveFilter::Reset();
    mFactor = 0.0;
}

} // namespace pqxsdk_2012_0
