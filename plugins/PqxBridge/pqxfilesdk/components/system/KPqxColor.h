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
        , mAlpha(pAlpha < 0.0 ? 0.0 : pAlpha > 1.0 ? 1.0 : pAlpha)
    {
    }

    double mRed = 0.0;
    double mGreen = 0.0;
    double mBlue = 0.0;
    double mAlpha = 1.0;
};

} // namespace pqxsdk_2012_0
