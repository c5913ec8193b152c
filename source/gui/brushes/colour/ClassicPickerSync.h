#pragma once
// After a picker set a channel of the 8-bit colour, the doubles follow it from the model of
// the strip's channel: RGB for a red, green or blue strip, HSV otherwise.

#include "gui/brushes/colour/Colour.h"

inline void RefreshDoubles(Colour &c)
{
    const int iKind = c.axisKind(2);
    if (iKind == Colour::Red || iKind == Colour::Green || iKind == Colour::Blue)
        c.syncFromRgb();
    else
        c.syncFromHsv();
}
