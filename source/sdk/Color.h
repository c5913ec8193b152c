#pragma once
/// \file Color.h
/// The RGBA float colour of materials, brushes, lights and attributes.

#include <QtGui/QColor>

#include <type_traits>

namespace kalvex {

/// Red, green, blue and alpha as floats; 0 to 1 is the normal range, not enforced.
/// Conversions to and from `QColor` always treat the colour as opaque: the alpha of a QColor
/// is not read, and the QColor made from a `Color` has alpha 1.
/// Thread-safety: a value; concurrent reads are safe, writes need the caller's care.
class Color
{
public:
    float r, g, b, a;

    /// Opaque named colours, constant-initialised (usable by any static initialiser).
    static const Color black; ///< (0, 0, 0, 1)
    static const Color gray;  ///< (0.5, 0.5, 0.5, 1)
    static const Color red;   ///< (1, 0, 0, 1)
    static const Color green; ///< (0, 1, 0, 1)
    static const Color blue;  ///< (0, 0, 1, 1)
    static const Color white; ///< (1, 1, 1, 1)

    constexpr Color(float fR = 1.0f, float fG = 1.0f, float fB = 1.0f, float fA = 1.0f) : r(fR), g(fG), b(fB), a(fA) {}
    Color(const Color &) = default;
    Color &operator=(const Color &) = default;
    /// Red, green and blue of the QColor; alpha 1 whatever the QColor's alpha.
    Color(const QColor &cColor);

    Color &Set(float fR, float fG, float fB, float fA)
    {
        r = fR;
        g = fG;
        b = fB;
        a = fA;
        return *this;
    }

    /// An opaque QColor from r, g and b.
    QColor ToQColor() const;
    operator QColor() const { return ToQColor(); }
    /// Packed 8-bit channels, red in the low byte and alpha in the high byte. Each channel
    /// is trunc(255·c), not clamped; the four are added, not or-ed, in 32-bit arithmetic.
    /// Explicit, so that arithmetic on a colour never silently turns into integer arithmetic.
    explicit operator unsigned int() const;

    /// The channels r, g, b, a; no range check.
    operator const float *() const { return &r; }
    float &operator[](unsigned int i) { return (&r)[i]; }
    float operator[](unsigned int i) const { return (&r)[i]; }

    /// Scales r, g and b; alpha is unchanged (brightening keeps the coverage).
    Color &operator*=(float fS)
    {
        r *= fS;
        g *= fS;
        b *= fS;
        return *this;
    }
    /// All four channels times fS (unlike `*=`).
    Color operator*(float fS) const { return Color(r * fS, g * fS, b * fS, a * fS); }
    /// All four channels times the reciprocal of fS.
    Color operator/(float fS) const { return *this * (1.0f / fS); }
    Color operator*(const Color &cC) const { return Color(r * cC.r, g * cC.g, b * cC.b, a * cC.a); }
    Color &operator*=(const Color &cC) { return *this = *this * cC; }
    Color operator+(const Color &cC) const { return Color(r + cC.r, g + cC.g, b + cC.b, a + cC.a); }
    Color &operator+=(const Color &cC) { return *this = *this + cC; }
    Color operator-(const Color &cC) const { return Color(r - cC.r, g - cC.g, b - cC.b, a - cC.a); }

    bool operator==(const Color &cC) const { return r == cC.r && g == cC.g && b == cC.b && a == cC.a; }
    bool operator!=(const Color &cC) const { return !(*this == cC); }

    /// (1 − f)·c + f·this on all four channels: f = 1 gives this colour, f = 0 gives c.
    Color Mix(const Color &cC, float fF) const
    {
        const float fG = 1.0f - fF;
        return Color(fG * cC.r + fF * r, fG * cC.g + fF * g, fG * cC.b + fF * b, fG * cC.a + fF * a);
    }
    /// 0.299·r + 0.587·g + 0.114·b; alpha ignored.
    float Luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

static_assert(std::is_trivially_copyable_v<Color> && sizeof(Color) == 4 * sizeof(float),
              "Color is stored and copied as four raw floats");

} // namespace kalvex
