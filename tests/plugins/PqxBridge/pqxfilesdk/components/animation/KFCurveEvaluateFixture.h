#pragma once
// Curves built key by key from hand-made attribute records, and the double-precision oracles the
// evaluation tests compare with: the Hermite basis, the cubic Bezier and bisection on a weighted
// segment's time curve.
#include "KFCurveFixture.h"

#include <cmath>

namespace pqxsdk_2012_0::test {

inline KTime Seconds(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

/// A key description: flags, data 0 and 1, weights and velocities as values.
inline KFCurveKeyAttribute CurveAttribute(uint32_t pFlags, float pData0 = 0.0f, float pData1 = 0.0f,
                                          float pRightWeight = 1.0f / 3.0f, float pNextLeftWeight = 1.0f / 3.0f)
{
    KFCurveKeyAttribute lAttribute{};
    lAttribute.mFlags = pFlags;
    lAttribute.mData[0] = pData0;
    lAttribute.mData[1] = pData1;
    lAttribute.SetDataFloat(2, pRightWeight);
    lAttribute.SetDataFloat(3, pNextLeftWeight);
    return lAttribute;
}

/// Cubic user keys: data 0 the right derivative, data 1 the next key's left one.
constexpr uint32_t kCubicUser = 0x408;
constexpr uint32_t kCubicAuto = 0x108;
constexpr uint32_t kBothWeighted = 0x3000000;

struct CurveKey
{
    double mSeconds;
    float mValue;
    KFCurveKeyAttribute mAttribute;
};

/// Adds the keys and gives each its description.
inline void SetCurveKeys(KFCurve &pCurve, std::initializer_list<CurveKey> pKeys)
{
    pCurve.ClearKeys();
    for (const CurveKey &lKey : pKeys)
        pCurve.AddKey(Seconds(lKey.mSeconds), LinearKey(Seconds(lKey.mSeconds), lKey.mValue));
    int i = 0;
    for (const CurveKey &lKey : pKeys)
        pCurve.SetKeyAttribute(i++, lKey.mAttribute);
}

inline double HermiteOracle(double pFrom, double pRightSlope, double pTo, double pLeftSlope, double pSeconds,
                            double s)
{
    const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
    return h00 * pFrom + h10 * pRightSlope * pSeconds + h01 * pTo + h11 * pLeftSlope * pSeconds;
}

inline double BezierOracle(double p0, double p1, double p2, double p3, double u)
{
    const double v = 1.0 - u;
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

/// The weighted segment's value at fraction s: bisection for X(u) = s, then the value Bezier.
inline double WeightedOracle(double pFrom, double pRightSlope, double pTo, double pLeftSlope, double pSeconds,
                             double pRightWeight, double pLeftWeight, double s)
{
    double lLow = 0.0, lHigh = 1.0;
    for (int k = 0; k < 200; ++k) {
        const double lMiddle = 0.5 * (lLow + lHigh);
        (BezierOracle(0.0, pRightWeight, 1.0 - pLeftWeight, 1.0, lMiddle) < s ? lLow : lHigh) = lMiddle;
    }
    const double u = 0.5 * (lLow + lHigh);
    return BezierOracle(pFrom, pFrom + pRightSlope * pSeconds * pRightWeight, pTo - pLeftSlope * pSeconds * pLeftWeight,
                        pTo, u);
}

class KFCurveEvaluate : public KFCurveKeys
{
};

class KFCurveTangents : public KFCurveKeys
{
};

} // namespace pqxsdk_2012_0::test
