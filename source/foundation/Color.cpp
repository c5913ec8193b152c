#include "Color.h"

#include <cstdint>
#include <xmmintrin.h>

namespace kalvex {
namespace {

// Truncation toward zero with the processor's conversion, so that a channel far outside
// 0..1 (or NaN) gives the processor's defined out-of-range value instead of undefined behaviour.
uint32_t TruncatedChannel(float fChannel)
{
    return uint32_t(_mm_cvtt_ss2si(_mm_set_ss(255.0f * fChannel)));
}

} // namespace

constinit const Color Color::black(0.0f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::gray(0.5f, 0.5f, 0.5f, 1.0f);
constinit const Color Color::red(1.0f, 0.0f, 0.0f, 1.0f);
constinit const Color Color::green(0.0f, 1.0f, 0.0f, 1.0f);
constinit const Color Color::blue(0.0f, 0.0f, 1.0f, 1.0f);
constinit const Color Color::white(1.0f, 1.0f, 1.0f, 1.0f);

Color::Color(const QColor &cColor)
    : r(float(cColor.redF())), g(float(cColor.greenF())), b(float(cColor.blueF())), a(1.0f)
{
}

QColor Color::ToQColor() const
{
    QColor cResult;
    cResult.setRgbF(r, g, b, 1.0f);
    return cResult;
}

Color::operator unsigned int() const
{
    // Unsigned arithmetic wraps where out-of-range channels overflow into the next byte.
    return TruncatedChannel(r) + 256u * TruncatedChannel(g) + 65536u * TruncatedChannel(b) +
           16777216u * TruncatedChannel(a);
}

} // namespace kalvex
