// The time shift-and-scale filter: keys moved by a shift, then scaled about time zero.
#include "geometryconversion/KPqxAnimCurveFilterTSS.h"

#include "animation/KPqxAnimCurves.h"

#include <cmath>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const cTimeShiftScaleMessages[] = {"No key", "Left unchanged"};

} // namespace

KTime KPqxTruncatedSeconds(double pSeconds)
{
    const double lTicks = std::trunc(pSeconds * double(KTime::kTicksPerSecond));
    // 2^63 as a double; every whole double below it converts.
    constexpr double cLimit = 9223372036854775808.0;
    if (std::isnan(lTicks))
        return KTime(0);
    if (lTicks >= cLimit)
        return KTime(KTime::kInfinite);
    if (lTicks <= -cLimit)
        return KTime(KTime::kMinusInfinite);
    return KTime(int64_t(lTicks));
}

KPqxAnimCurveFilterTSS::KPqxAnimCurveFilterTSS()
{
    SetErrorStringTable(cTimeShiftScaleMessages, int(std::size(cTimeShiftScaleMessages)));
}

KPqxAnimCurveFilterTSS::~KPqxAnimCurveFilterTSS() = default;

const char *KPqxAnimCurveFilterTSS::GetName() const
{
    return "TimeShiftAndScaleFilter";
}

void KPqxAnimCurveFilterTSS::Reset()
{
    KPqxAnimCurveFilter::Reset();
    mShift = KTime(0);
    mScale = 1.0;
}

bool KPqxAnimCurveFilterTSS::ApplyToCurve(KPqxAnimCurve &pCurve)
{
    const bool lScales = mScale > 0.0 && mScale != 1.0;
    if (mShift.Get() == 0 && !lScales) {
        mError.SetLastErrorID(1);
        mError.SetLastErrorText("TimeShiftAndScaleFilter, No key were changed by filter.");
        return false;
    }
    const int lCount = pCurve.GetKeyCount();
    if (lCount == 0) {
        mError.SetLastErrorID(0);
        mError.SetLastErrorText("TimeShiftAndScaleFilter, No key to be filtered.");
        return false;
    }
    pCurve.BeginKeyModify();
    for (int i = 0; i < lCount; ++i) {
        // The sum stops at the ends of the tick range instead of overflowing.
        KTime lTime = pCurve.GetKeyTime(i) + mShift;
        if (lScales)
            lTime = KPqxTruncatedSeconds(lTime.ToSeconds() * mScale);
        pCurve.SetKeyTime(i, lTime);
    }
    pCurve.EndKeyModify();
    return false;
}

} // namespace pqxsdk_2012_0
