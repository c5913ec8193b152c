#pragma once
/// \file KPqxColor.h
/// A colour of four doubles: red, green, blue and an alpha kept within [0, 1].

namespace pqxsdk_2012_0 {

class KPqxColor
{
public:
    /// Opaque black.
    KPqxColor() = default;
    KPqxColor(double pRed, double pGreen, double pBlue, double pAlpha = 1.0)
        : mRed(pRed)
        , mGreen(pGreen)
        , mBlue(pBlue)
        , mAlpha(Clamp(pAlpha))
    {
    }

    /// The value within 0..1 (NaN gives 0).
    static double Clamp(double pValue) { return pValue > 1.0 ? 1.0 : pValue >= 0.0 ? pValue : 0.0; }

    /// Stores each component clamped to 0..1.
    void Set(double pRed, double pGreen, double pBlue, double pAlpha = 1.0)
    {
        mRed = Clamp(pRed);
        mGreen = Clamp(pGreen);
        mBlue = Clamp(pBlue);
        mAlpha = Clamp(pAlpha);
    }
    void Set(const KPqxColor &pColor) { Set(pColor.mRed, pColor.mGreen, pColor.mBlue, pColor.mAlpha); }

    double mRed = 0.0;
    double mGreen = 0.0;
    double mBlue = 0.0;
    double mAlpha = 1.0;
};

} // namespace pqxsdk_2012_0
