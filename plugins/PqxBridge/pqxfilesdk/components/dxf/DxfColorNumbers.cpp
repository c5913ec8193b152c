// The colour number nearest to an RGB colour, by hue, shade and paleness.
#include "dxf/DxfColorNumbers.h"

namespace pqxsdk_2012_0 {

namespace {

constexpr int cDxfBlack = 250;

/// The number of an exactly named colour or grey; 0 for any other colour.
int DxfExactColor(double r, double g, double b)
{
    struct Named
    {
        double mRgb[3];
        int mNumber;
    };
    static constexpr Named cNamed[] = {
        {{1, 0, 0}, 1},         {{1, 1, 0}, 2},         {{0, 1, 0}, 3},         {{0, 1, 1}, 4},
        {{0, 0, 1}, 5},         {{1, 0, 1}, 6},         {{1, 1, 1}, 7},         {{0.502, 0.502, 0.502}, 8},
        {{0.753, 0.753, 0.753}, 9}, {{0, 0, 0}, cDxfBlack}};
    for (const Named &lNamed : cNamed)
        if (r == lNamed.mRgb[0] && g == lNamed.mRgb[1] && b == lNamed.mRgb[2])
            return lNamed.mNumber;
    return 0;
}

/// The grey of a colour whose components are close to each other, by their average.
int DxfGreyNumber(double pAverage)
{
    static constexpr double cBounds[] = {0.4, 0.53, 0.66, 0.8, 0.93};
    int lNumber = cDxfBlack;
    for (double lBound : cBounds) {
        if (pAverage < lBound)
            return lNumber;
        ++lNumber;
    }
    return lNumber;
}

enum EDxfComponent
{
    eDxfRed,
    eDxfGreen,
    eDxfBlue
};

} // namespace

int RgbToDxfColor(double pRed, double pGreen, double pBlue)
{
    if (const int lExact = DxfExactColor(pRed, pGreen, pBlue))
        return lExact;
    const double lRgb[3] = {pRed, pGreen, pBlue};
    // The largest component, ties going to red, then green; then the smallest of the others.
    const EDxfComponent lLargest = pRed >= pGreen && pRed >= pBlue ? eDxfRed : pGreen >= pBlue ? eDxfGreen : eDxfBlue;
    EDxfComponent lSmallest;
    if (lLargest == eDxfRed)
        lSmallest = pGreen >= pBlue ? eDxfBlue : eDxfGreen;
    else if (lLargest == eDxfGreen)
        lSmallest = pRed >= pBlue ? eDxfBlue : eDxfRed;
    else
        lSmallest = pRed >= pGreen ? eDxfGreen : eDxfRed;
    const EDxfComponent lMiddle = EDxfComponent(3 - lLargest - lSmallest);
    const double P = lRgb[lLargest], Q = lRgb[lMiddle], R = lRgb[lSmallest];
    if (!(P > 0.0))
        return cDxfBlack;
    const double s = R / P;
    if (s > 0.8)
        return DxfGreyNumber((pRed + pGreen + pBlue) / 3.0);

    const double t = Q / P;
    const double u = 1.0 - s;
    // Base numbers per step of the middle component, for red, green and blue largest, each
    // with the other two components as the middle one in turn.
    struct HueStep
    {
        double mEighths;
        int mBase[3][2];
    };
    static constexpr HueStep cSteps[] = {{5, {{40, 220}, {60, 120}, {200, 140}}},
                                         {3, {{30, 230}, {70, 110}, {190, 150}}},
                                         {1, {{20, 240}, {80, 100}, {180, 160}}}};
    int lBase;
    if (t > s + u * 7.0 / 8.0) {
        lBase = lSmallest == eDxfBlue ? 50 : lSmallest == eDxfRed ? 130 : 210;
    } else {
        static constexpr int cPrimaries[3] = {10, 90, 170};
        lBase = cPrimaries[lLargest];
        // Which of the two other components is the middle one: red largest lists green
        // first, green largest red first, blue largest red first.
        static constexpr EDxfComponent cFirstMiddle[3] = {eDxfGreen, eDxfRed, eDxfRed};
        const int lColumn = lMiddle == cFirstMiddle[lLargest] ? 0 : 1;
        for (const HueStep &lStep : cSteps)
            if (t > s + u * lStep.mEighths / 8.0) {
                lBase = lStep.mBase[lLargest][lColumn];
                break;
            }
    }
    int lShade = 8;
    if (P > 0.85)
        lShade = 0;
    else if (P > 0.6)
        lShade = 2;
    else if (P > 0.4)
        lShade = 4;
    else if (P > 0.2)
        lShade = 6;
    return lBase + lShade + (s > 0.2 ? 1 : 0);
}

} // namespace pqxsdk_2012_0
