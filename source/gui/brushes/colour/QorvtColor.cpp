/*
 * Converts colours between stored red, green, blue and alpha floats and the RGB, HSV, CMY, CMYK
 * and HSL models. The float forms of set and get hold the model formulas; the other set forms
 * scale and forward to them, and the other get forms pass through GetConverted. Since no model is
 * remembered, a hue is recomputed on each read, and a grey reads back with hue 0. Arithmetic may
 * leave components outside 0 to 1; the integer getters and toQColor clamp them on the way out.
 */
#include "gui/brushes/colour/QorvtColor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtGlobal>
#include <QtGui/QColor>

#include <algorithm>
#include <cmath>

QString QorvtTr(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("ColorPicker", pText, pComment);
}

namespace {

float Clamp01(float f)
{
    return std::clamp(f, 0.f, 1.f);
}

/// A value scaled to an integer range, clamped first (NaN counts as 0), rounded half away from zero.
template <typename T>
T ToInteger(float f, double dScale)
{
    double d = double(f) * dScale;
    // Written as a negated test because every comparison with NaN is false, so NaN lands here
    // together with zero and negative values.
    if (!(d > 0.))
        d = 0.;
    // A value of 0.5 scaled by 255 is 127.5 and gives 128; anything above 1 stops at the scale
    // itself, so the cast to T cannot overflow.
    return T(std::lround(std::min(d, dScale)));
}

/// Two values equal within a relative tolerance of the smaller magnitude.
bool RelativelyEqual(float x, float y)
{
    // Scaling by the smaller magnitude means that zero equals only zero, however small the other
    // value is.
    return std::fabs(x - y) <= 0.00001f * std::min(std::fabs(x), std::fabs(y));
}

// One channel of an HSL colour, from the low level m1, the high level m2 and the channel's
// position t on a hue circle of length 1. It rises over the first sixth, stays at m2 up to a half,
// falls until two thirds and stays at m1 for the rest. The caller shifts the hue by a third either
// way, so one wrap is enough.
float HslComponent(double m1, double m2, double t)
{
    if (t < 0.)
        t += 1.;
    if (t > 1.)
        t -= 1.;
    if (6. * t < 1.)
        return float(m1 + (m2 - m1) * 6. * t);
    if (2. * t < 1.)
        return float(m2);
    if (3. * t < 2.)
        return float(m1 + (m2 - m1) * (2. / 3. - t) * 6.);
    return float(m1);
}

} // namespace

QorvtColor::QorvtColor(unsigned char iRed, unsigned char iGreen, unsigned char iBlue, unsigned char iAlpha)
    : r(float(iRed) / 255.f), g(float(iGreen) / 255.f), b(float(iBlue) / 255.f), a(float(iAlpha) / 255.f)
{
}

QorvtColor::QorvtColor(Qt::GlobalColor eColor) : QorvtColor(QColor(eColor))
{
}

QorvtColor::QorvtColor(const QColor &cColor)
{
    float fRed, fGreen, fBlue, fAlpha;
    cColor.getRgbF(&fRed, &fGreen, &fBlue, &fAlpha);
    *this = QorvtColor(fRed, fGreen, fBlue, fAlpha);
}

// The alpha slot w is black in CMYK, which therefore leaves the stored alpha untouched; the other
// models store w as alpha.
void QorvtColor::set(int iModel, float x, float y, float z, float w)
{
    switch (iModel)
    {
    case RGB:
        r = x, g = y, b = z, a = w;
        return;
    case HSV:
    {
        // Any hue is brought into [0, 360) first, so that every hue gives a colour.
        double dHue = std::isfinite(x) ? std::fmod(double(x), 360.) : 0.;
        // fmod keeps the sign of its argument, so -30 stays -30 and becomes 330 here.
        if (dHue < 0.)
            dHue += 360.;
        // A tiny negative hue plus 360 can round to exactly 360, which is the circle's 0.
        if (dHue >= 360.)
            dHue = 0.;
        const float q = float(dHue / 60.);
        // The sector number picks which channel holds the full value z, which holds the floor p,
        // and which lies on a ramp between them. Hue 120 with saturation and value 1 gives q = 2,
        // f = 0, p = 0 and t2 = 0, so case 2 yields pure green.
        const int i = int(q);
        const float f = q - float(i);
        const float p = (1.f - y) * z;
        const float t1 = (1.f - f * y) * z;
        const float t2 = (1.f - (1.f - f) * y) * z;
        switch (i)
        {
        case 0: r = z, g = t2, b = p; break;
        case 1: r = t1, g = z, b = p; break;
        case 2: r = p, g = z, b = t2; break;
        case 3: r = p, g = t1, b = z; break;
        case 4: r = t2, g = p, b = z; break;
        default: r = z, g = p, b = t1; break;
        }
        a = w;
        return;
    }
    case CMY:
        r = 1.f - x, g = 1.f - y, b = 1.f - z, a = w;
        return;
    case CMYK:
        // Black is taken off each channel along with its ink: cyan 0.2 and black 0.3 leave red at
        // 0.5. Only the lower end is clamped.
        r = std::max(1.f - x - w, 0.f);
        g = std::max(1.f - y - w, 0.f);
        b = std::max(1.f - z - w, 0.f);
        return;
    default:
        qWarning("QorvtColor::set: %d", iModel);
    }
}

void QorvtColor::set(int iModel, double x, double y, double z, double w)
{
    set(iModel, float(x), float(y), float(z), float(w));
}

// HSV still expects degrees after the scaling, so a hue byte of 255 arrives as 1 degree.
void QorvtColor::set(int iModel, unsigned char x, unsigned char y, unsigned char z, unsigned char w)
{
    set(iModel, float(x) / 255.f, float(y) / 255.f, float(z) / 255.f, float(w) / 255.f);
}

void QorvtColor::set(int iModel, unsigned short x, unsigned short y, unsigned short z, unsigned short w)
{
    set(iModel, float(x) / 65535.f, float(y) / 65535.f, float(z) / 65535.f, float(w) / 65535.f);
}

void QorvtColor::get(int iModel, float *pX, float *pY, float *pZ, float *pW) const
{
    switch (iModel)
    {
    case RGB:
        *pX = r, *pY = g, *pZ = b, *pW = a;
        return;
    case HSV:
    {
        float fHue = 0.f;
        float fSaturation = 1.f;
        // The exact comparisons with v and m below are sound because both are copies of one of the
        // components.
        const float v = std::max({r, g, b});
        const float m = std::min({r, g, b});
        const float fDelta = v - m;
        if (std::fabs(v) > 0.00001f)
        {
            fSaturation = fDelta / v;
            if (fSaturation != 0.f && std::fabs(fDelta) > 0.00001f)
            {
                // The distance of each channel from the maximum, as a fraction of the spread: 0
                // for the largest channel, 1 for the smallest.
                const float rr = (v - r) / fDelta;
                const float gg = (v - g) / fDelta;
                const float bb = (v - b) / fDelta;
                float fSector;
                // The largest channel selects a third of the circle and the smallest the half
                // within it. For (1, 0.5, 0) gg is 0.5 and the sector 0.5, hue 30; for (1, 0, 0.5)
                // bb is 0.5 and the sector 5.5, hue 330.
                if (r == v)
                    fSector = g == m ? 5.f + bb : 1.f - gg;
                else if (g == v)
                    fSector = b == m ? 1.f + rr : 3.f - bb;
                else
                    fSector = r == m ? 3.f + gg : 5.f - rr;
                fHue = fSector * 60.f;
                if (fHue < 0.f)
                    fHue = float(double(fHue) + 360.);
                // Red with equal green and blue lands on sector 6: the circle's 0, never 360.
                if (fHue >= 360.f)
                    fHue -= 360.f;
            }
        }
        // Black has no meaningful saturation; this also overrides the ratio computed above for a
        // negative v.
        if (v < 0.00001f)
            fSaturation = 0.f;
        *pX = fHue, *pY = fSaturation, *pZ = v, *pW = a;
        return;
    }
    case CMY:
        *pX = 1.f - r, *pY = 1.f - g, *pZ = 1.f - b, *pW = a;
        return;
    case CMYK:
    {
        const float c = 1.f - r, m = 1.f - g, y = 1.f - b;
        // The ink shared by all three becomes black: (0.5, 0.25, 0) gives inks 0.5, 0.75 and 1, so
        // k is 0.5 and the result 0, 0.25, 0.5, 0.5. Setting those values restores the colour.
        const float k = std::min({1.f, c, m, y});
        *pX = c - k, *pY = m - k, *pZ = y - k, *pW = k;
        return;
    }
    default:
        qWarning("QorvtColor::get: %d", iModel);
    }
}

namespace {

/// Reads the float form and hands the values on converted; nothing is written for an unknown model.
template <typename T, typename Convert>
void GetConverted(const QorvtColor &c, int iModel, T *pX, T *pY, T *pZ, T *pW, Convert fConvert)
{
    // Checked before the call because the float get writes nothing for an unknown model, and x to
    // w would then be converted uninitialised.
    if (iModel < QorvtColor::RGB || iModel > QorvtColor::CMYK)
    {
        qWarning("QorvtColor::get: %d", iModel);
        return;
    }
    float x, y, z, w;
    c.get(iModel, &x, &y, &z, &w);
    *pX = fConvert(x), *pY = fConvert(y), *pZ = fConvert(z);
    // The three-value forms pass a null pW and drop the fourth value.
    if (pW)
        *pW = fConvert(w);
}

float Same(float f)
{
    return f;
}
double Widen(float f)
{
    return f;
}
unsigned char Byte(float f)
{
    return ToInteger<unsigned char>(f, 255.);
}
unsigned short Word(float f)
{
    return ToInteger<unsigned short>(f, 65535.);
}

} // namespace

void QorvtColor::get(int iModel, double *pX, double *pY, double *pZ, double *pW) const
{
    GetConverted(*this, iModel, pX, pY, pZ, pW, Widen);
}

void QorvtColor::get(int iModel, unsigned char *pX, unsigned char *pY, unsigned char *pZ, unsigned char *pW) const
{
    GetConverted(*this, iModel, pX, pY, pZ, pW, Byte);
}

void QorvtColor::get(int iModel, unsigned short *pX, unsigned short *pY, unsigned short *pZ, unsigned short *pW) const
{
    GetConverted(*this, iModel, pX, pY, pZ, pW, Word);
}

void QorvtColor::get(int iModel, float *pX, float *pY, float *pZ) const
{
    // The type is given explicitly because T cannot be deduced from nullptr.
    GetConverted<float>(*this, iModel, pX, pY, pZ, nullptr, Same);
}

void QorvtColor::get(int iModel, double *pX, double *pY, double *pZ) const
{
    GetConverted<double>(*this, iModel, pX, pY, pZ, nullptr, Widen);
}

void QorvtColor::get(int iModel, unsigned char *pX, unsigned char *pY, unsigned char *pZ) const
{
    GetConverted<unsigned char>(*this, iModel, pX, pY, pZ, nullptr, Byte);
}

void QorvtColor::get(int iModel, unsigned short *pX, unsigned short *pY, unsigned short *pZ) const
{
    GetConverted<unsigned short>(*this, iModel, pX, pY, pZ, nullptr, Word);
}

void QorvtColor::setHsl(float fHue, float fSaturation, float fLightness)
{
    const float h = Clamp01(fHue), s = Clamp01(fSaturation), l = Clamp01(fLightness);
    // Black and greys return early without using the hue; alpha is kept on each path.
    if (l == 0.f)
    {
        r = g = b = 0.f;
        return;
    }
    if (s == 0.f)
    {
        r = g = b = l;
        return;
    }
    // The two levels average to the lightness: l = 0.75 with s = 1 gives m2 = 1 and m1 = 0.5,
    // while l = 0.25 gives 0.5 and 0.
    const double m2 = l <= 0.5f ? (1. + s) * l : double(l) + s - double(l) * s;
    const double m1 = 2. * l - m2;
    r = HslComponent(m1, m2, double(h) + 1. / 3.);
    g = HslComponent(m1, m2, h);
    b = HslComponent(m1, m2, double(h) - 1. / 3.);
}

void QorvtColor::getHsl(float *pHue, float *pSaturation, float *pLightness) const
{
    const float fHi = std::max({r, g, b});
    const float fLo = std::min({r, g, b});
    *pLightness = (fHi + fLo) * 0.5f;
    const float fDelta = fHi - fLo;
    // A grey has no hue, and leaving here keeps the divisions by fDelta below away from zero.
    if (fDelta == 0.f)
    {
        *pHue = 0.f;
        *pSaturation = 0.f;
        return;
    }
    *pSaturation = *pLightness < 0.5f ? fDelta / (fHi + fLo) : fDelta / (2.f - fHi - fLo);
    // The half-spread term is the same in all three and cancels in the differences below. For (1,
    // 0.5, 0) dG is about 0.583 and dB 0.667, so the hue is 0.083, which is 30 degrees.
    const float dR = ((fHi - r) / 6.f + fDelta / 2.f) / fDelta;
    const float dG = ((fHi - g) / 6.f + fDelta / 2.f) / fDelta;
    const float dB = ((fHi - b) / 6.f + fDelta / 2.f) / fDelta;
    float fHue;
    if (RelativelyEqual(r, fHi))
        fHue = dB - dG;
    else if (RelativelyEqual(g, fHi))
        fHue = 1.f / 3.f + dR - dB;
    else
        fHue = 2.f / 3.f + dG - dR;
    // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.083 and wraps to 0.917.
    if (fHue < 0.f)
        fHue += 1.f;
    if (fHue > 1.f)
        fHue -= 1.f;
    *pHue = fHue;
}

QColor QorvtColor::toQColor() const
{
    return QColor::fromRgbF(Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(a));
}

bool QorvtColor::isClose(const QorvtColor &c, float fTolerance) const
{
    // A NaN component makes its comparison false, so such a colour is close to nothing, itself
    // included.
    return std::fabs(r - c.r) <= fTolerance && std::fabs(g - c.g) <= fTolerance && std::fabs(b - c.b) <= fTolerance;
}

QorvtColor &QorvtColor::operator+=(const QorvtColor &c)
{
    // Each component reads only its own counterpart, so c may be this same colour; the same holds
    // for the three operators that follow.
    r += c.r, g += c.g, b += c.b;
    return *this;
}

QorvtColor &QorvtColor::operator-=(const QorvtColor &c)
{
    r -= c.r, g -= c.g, b -= c.b;
    return *this;
}

QorvtColor &QorvtColor::operator*=(const QorvtColor &c)
{
    r *= c.r, g *= c.g, b *= c.b;
    return *this;
}

QorvtColor &QorvtColor::operator/=(const QorvtColor &c)
{
    // A zero divisor is not caught: the component becomes infinite, or NaN for 0 / 0, as in plain
    // float arithmetic.
    r /= c.r, g /= c.g, b /= c.b;
    return *this;
}

QorvtColor &QorvtColor::operator+=(float f)
{
    r += f, g += f, b += f;
    return *this;
}

QorvtColor &QorvtColor::operator-=(float f)
{
    r -= f, g -= f, b -= f;
    return *this;
}

QorvtColor &QorvtColor::operator*=(float f)
{
    r *= f, g *= f, b *= f;
    return *this;
}

QorvtColor &QorvtColor::operator/=(float f)
{
    r /= f, g /= f, b /= f;
    return *this;
}

QorvtColor &QorvtColor::operator^=(const QorvtColor &c)
{
    const auto Xor = [](float x, float y) {
        // The cast truncates, unlike the rounding of the byte getter: 0.5 becomes 127, and 1
        // combined with 0.5 is 255 ^ 127 = 128, stored as about 0.502.
        const int i = int(Clamp01(x) * 255.f) ^ int(Clamp01(y) * 255.f);
        return float(i & 0xFF) / 255.f;
    };
    r = Xor(r, c.r), g = Xor(g, c.g), b = Xor(b, c.b);
    return *this;
}

QorvtColor operator/(float f, const QorvtColor &c)
{
    return QorvtColor(f / c.r, f / c.g, f / c.b, c.a);
}
