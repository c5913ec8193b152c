// The classic chooser's colour value and its HSV/RGB conversions.
#include "gui/brushes/colour/Colour.h"

#include <algorithm>
#include <cmath>

void Colour::setAxes(int iKind0, int iMax0, int iKind1, int iMax1, int iKind2, int iMax2)
{
    axisKinds[0] = iKind0;
    axisMaxima[0] = iMax0;
    axisKinds[1] = iKind1;
    axisMaxima[1] = iMax1;
    setSliderAxis(iKind2, iMax2);
}

void Colour::setSliderAxis(int iKind, int iMax)
{
    axisKinds[2] = iKind;
    axisMaxima[2] = iMax;
}

int Colour::axisKind(int i) const
{
    // An index outside 0 to 2 reads as NoChannel, which makes channel() return 0 and setChannel()
    // do nothing.
    return i >= 0 && i < 3 ? axisKinds[i] : NoChannel;
}

int Colour::axisMax(int i) const
{
    return i >= 0 && i < 3 ? axisMaxima[i] : 0;
}

int Colour::channel(int i) const
{
    switch (axisKind(i))
    {
    case Hue: return color.hue();
    case Saturation: return color.saturation();
    case Value: return color.value();
    case Red: return color.red();
    case Green: return color.green();
    case Blue: return color.blue();
    default: return 0;
    }
}

void Colour::setChannel(int iValue, int i)
{
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    const int iClamped = std::clamp(iValue, 0, std::max(0, axisMax(i)));
    switch (axisKind(i))
    {
    case Hue: color.setHsv(iClamped, color.saturation(), color.value(), 255); break;
    case Saturation: color.setHsv(color.hue(), iClamped, color.value(), 255); break;
    // A grey has hue −1 in QColor, and setHsv() accepts that value, so it can be passed back as
    // read.
    case Value: color.setHsv(color.hue(), color.saturation(), iClamped, 255); break;
    case Red: color.setRed(iClamped); break;
    case Green: color.setGreen(iClamped); break;
    case Blue: color.setBlue(iClamped); break;
    default: break;
    }
}

QColor Colour::stripColour(int iValue) const
{
    const int iClamped = std::clamp(iValue, 0, std::max(0, axisMax(2)));
    // Works on a copy. Saturation and value strips depend on the current colour, while the hue
    // strip runs at full saturation and value and the red, green and blue strips have the other
    // two channels at 0.
    QColor c = color;
    switch (axisKind(2))
    {
    case Hue: c.setHsv(iClamped, 255, 255, 255); break;
    case Saturation: c.setHsv(c.hue(), iClamped, c.value(), 255); break;
    case Value: c.setHsv(c.hue(), c.saturation(), iClamped, 255); break;
    case Red: c.setRgb(iClamped, 0, 0, 255); break;
    case Green: c.setRgb(0, iClamped, 0, 255); break;
    case Blue: c.setRgb(0, 0, iClamped, 255); break;
    default: break;
    }
    return c;
}

void Colour::hsvToRgb()
{
    // The hue is brought into [0, 360) first, so that a negative hue (a synced grey's −360)
    // still picks one of the six sectors.
    double dHue = std::isfinite(h) ? std::fmod(h, 360.0) : 0.0;
    if (dHue < 0)
        dHue += 360.0;
    // For h = 210, s = 0.5, v = 0.8 the sector is 3 and f is 0.5, so p = 0.4 and q = 0.6, giving
    // (0.4, 0.6, 0.8).
    const double dSector = std::floor(dHue / 60.0);
    const double f = dHue / 60.0 - dSector;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    // Adding 360 to a tiny negative hue can round to exactly 360, which is sector 6; the remainder
    // brings it back to 0.
    switch (int(dSector) % 6)
    {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
}

void Colour::rgbToHsv()
{
    const double dMax = std::max({r, g, b});
    const double dMin = std::min({r, g, b});
    v = dMax;
    // Black has no saturation, and the test avoids 0 / 0. Likewise, equal channels are handled
    // before the divisions by dMax − dMin.
    s = dMax == 0 ? 0 : 1 - dMin / dMax;
    if (dMax == dMin)
        h = 0;
    else if (dMax == r)
        h = 60 * (g - b) / (dMax - dMin) + (b > g ? 360 : 0);
    else if (dMax == g)
        h = 60 * (b - r) / (dMax - dMin) + 120;
    else
        h = 60 * (r - g) / (dMax - dMin) + 240;
}

void Colour::syncFromHsv()
{
    h = color.hueF() * 360.0;
    s = color.saturationF();
    v = color.valueF();
    hsvToRgb();
}

void Colour::syncFromRgb()
{
    r = color.red() / 255.0;
    g = color.green() / 255.0;
    b = color.blue() / 255.0;
    rgbToHsv();
}

void Colour::applyRgb()
{
    // Sets the colour opaque and leaves h, s and v as they are.
    color.setRgbF(float(r), float(g), float(b), 1.0f);
}

void Colour::setHsv(double dH, double dS, double dV)
{
    // The given hue is stored unreduced: 360 stays 360 here although the channels come out as for
    // 0.
    h = dH;
    s = dS;
    v = dV;
    hsvToRgb();
    applyRgb();
}

void Colour::setRgb(double dR, double dG, double dB)
{
    r = dR;
    g = dG;
    b = dB;
    rgbToHsv();
    applyRgb();
}
