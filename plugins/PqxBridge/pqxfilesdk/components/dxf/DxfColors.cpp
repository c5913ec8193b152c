// The 255 colours of DXF colour numbers.
#include "dxf/DxfColors.h"

namespace pqxsdk_2012_0 {

namespace {

// The levels (0 to 4, a quarter each) of the rising and the falling component along the hue
// circle, eight hues between two primaries.
constexpr int cDxfHueHigh[8] = {4, 4, 4, 4, 4, 3, 2, 1};
constexpr int cDxfHueRising[8] = {0, 1, 2, 3, 4, 4, 4, 4};
constexpr double cDxfShades[5] = {1.0, 0.65, 0.5, 0.3, 0.15};

} // namespace

bool DxfColorToRgb(int pNumber, double *ioRgb)
{
    static constexpr double cNamed[7][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}};
    if (pNumber < 1 || pNumber > 255)
        return false;
    if (pNumber <= 7) {
        for (int c = 0; c < 3; ++c)
            ioRgb[c] = cNamed[pNumber - 1][c];
        return true;
    }
    if (pNumber <= 9 || pNumber >= 250) {
        const double lGrey = pNumber == 8 ? 0.502 : pNumber == 9 ? 0.753 : (pNumber % 10) * 0.134 + 0.33;
        ioRgb[0] = ioRgb[1] = ioRgb[2] = lGrey;
        return true;
    }
    // From red through yellow to green, from green through cyan to blue, from blue through
    // magenta back to red: which component is high, which rises and which is off.
    int lLevels[3] = {0, 0, 0};
    if (pNumber < 90) {
        const int j = (pNumber - 10) / 10;
        lLevels[0] = cDxfHueHigh[j];
        lLevels[1] = cDxfHueRising[j];
    } else if (pNumber < 170) {
        const int j = (pNumber - 90) / 10;
        lLevels[1] = cDxfHueHigh[j];
        lLevels[2] = cDxfHueRising[j];
    } else {
        const int j = (pNumber - 170) / 10;
        lLevels[0] = cDxfHueRising[j];
        lLevels[2] = cDxfHueHigh[j];
    }
    const double lShade = cDxfShades[(pNumber % 10) / 2];
    for (int c = 0; c < 3; ++c) {
        const double lValue = pNumber % 2 ? 0.5 + lLevels[c] * 0.125 : lLevels[c] * 0.25;
        ioRgb[c] = lValue * lShade;
    }
    return true;
}

} // namespace pqxsdk_2012_0
