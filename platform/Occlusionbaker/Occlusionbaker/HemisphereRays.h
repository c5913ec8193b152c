#pragma once
// The ray set of the ambient-occlusion component: a cosine-weighted Hammersley set about a
// normal, turned per texel.

#include "Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kalvex::hemisphere {

/// The bits of i mirrored about the binary point: the second Hammersley coordinate.
inline float RadicalInverse(uint32_t i)
{
    i = (i << 16) | (i >> 16);
    i = ((i & 0x55555555u) << 1) | ((i & 0xAAAAAAAAu) >> 1);
    i = ((i & 0x33333333u) << 2) | ((i & 0xCCCCCCCCu) >> 2);
    i = ((i & 0x0F0F0F0Fu) << 4) | ((i & 0xF0F0F0F0u) >> 4);
    i = ((i & 0x00FF00FFu) << 8) | ((i & 0xFF00FF00u) >> 8);
    return float(double(i) * (1.0 / 4294967296.0));
}

/// n directions about +z, cosine-weighted: the Hammersley point (x, y) maps to radius √x and
/// angle 2πy on the disc below the hemisphere; x is taken at the middle of its cell so that
/// no ray lies in the tangent plane.
inline std::vector<Vector> CosineRays(unsigned n)
{
    std::vector<Vector> a(n);
    for (unsigned i = 0; i < n; ++i)
    {
        const float x = (float(i) + 0.5f) / float(n), fAngle = 6.28318531f * RadicalInverse(i);
        const float r = std::sqrt(x);
        a[i] = Vector(r * std::cos(fAngle), r * std::sin(fAngle), std::sqrt(std::max(0.0f, 1.0f - x)));
    }
    return a;
}

/// Two unit directions across the unit normal N, turned about it by an angle hashed from the
/// texel's layout word (neighbouring words get unrelated angles).
inline void TurnedFrame(const Vector &N, uint32_t iWord, Vector &outU, Vector &outV)
{
    const Vector cAcross = std::fabs(N.x) < 0.9f ? Vector(1.0f, 0.0f, 0.0f) : Vector(0.0f, 1.0f, 0.0f);
    Vector T = cAcross - N * (cAcross | N);
    T = T * (1.0f / T.Length());
    const Vector B = N & T;
    iWord ^= iWord >> 16;
    iWord *= 0x7FEB352Du;
    iWord ^= iWord >> 15;
    iWord *= 0x846CA68Bu;
    iWord ^= iWord >> 16;
    const float fTurn = 6.28318531f * float(double(iWord) * (1.0 / 4294967296.0));
    const float c = std::cos(fTurn), s = std::sin(fTurn);
    outU = T * c + B * s;
    outV = B * c - T * s;
}

} // namespace kalvex::hemisphere
