// The texel copies of quad and triangle faces between two images.
#include "TexelCopy.h"

#include "Color.h"
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

/// The texel at (column, row), both clamped into the image.
Color ClampedTexel(Image &cImage, int c, int r)
{
    const int w = std::max(cImage.xSize(), 1);
    const int h = std::max(cImage.ySize(), 1);
    return cImage.ColorAt(unsigned(std::clamp(c, 0, w - 1)), unsigned(std::clamp(r, 0, h - 1)));
}

/// The source colour at the pixel position with the filter (0 or 1).
Color Sample(Image &cSource, float c, float r, int eFilter)
{
    if (eFilter == tfNearest)
        return ClampedTexel(cSource, RoundToPixel(c), RoundToPixel(r));
    const float c0 = std::floor(c);
    const float r0 = std::floor(r);
    const float fc = c - c0;
    const float fr = r - r0;
    const int ic = int(c0);
    const int ir = int(r0);
    return ClampedTexel(cSource, ic, ir) * ((1.0f - fc) * (1.0f - fr)) +
           ClampedTexel(cSource, ic + 1, ir) * (fc * (1.0f - fr)) + ClampedTexel(cSource, ic, ir + 1) * ((1.0f - fc) * fr) +
           ClampedTexel(cSource, ic + 1, ir + 1) * (fc * fr);
}

/// The face coordinates (x, y) seen from a layout turned by the orientation.
void FromTarget(int iOrientation, float x, float y, float &p, float &q)
{
    switch (iOrientation)
    {
    case 0: p = x, q = y; return;
    case 1: p = 1.0f - y, q = x; return;
    case 2: p = 1.0f - x, q = 1.0f - y; return;
    case 3: p = y, q = 1.0f - x; return;
    default: p = 0.0f, q = 0.0f; return;
    }
}

void ToSource(int iOrientation, float p, float q, float &s, float &t)
{
    switch (iOrientation)
    {
    case 0: s = p, t = q; return;
    case 1: s = q, t = 1.0f - p; return;
    case 2: s = 1.0f - p, t = 1.0f - q; return;
    case 3: s = 1.0f - q, t = p; return;
    default: s = 0.0f, t = 0.0f; return;
    }
}

} // namespace

int RoundToPixel(float x)
{
    return int(x + 0.5f);
}

Vector TriangleWeights(const Vector &p0, const Vector &p1, const Vector &p2, const Vector &cPoint)
{
    const Vector e1 = p1 - p0;
    const Vector e2 = p2 - p0;
    const Vector n = e2 & e1;
    const Vector a = (e1 & n).Normalized();
    const Vector b = (n & e2).Normalized();
    const Vector c = ((p2 - p1) & n).Normalized();
    return Vector(((cPoint - p1) | c) / ((p0 - p1) | c), ((cPoint - p0) | b) / (e1 | b), ((cPoint - p0) | a) / (e2 | a));
}

void CopyQuadTexels(Image &cSource, float fSourceU, float fSourceV, int iSourceOrientation, float fSourceWidth,
                    float fSourceHeight, Image &cTarget, float fTargetU, float fTargetV, int iTargetOrientation,
                    float fTargetWidth, float fTargetHeight, int eFilter)
{
    if (eFilter != tfNearest && eFilter != tfBilinear)
        return;
    const float sw = float(cSource.xSize());
    const float sh = float(cSource.ySize());
    const float dw = float(cTarget.xSize());
    const float dh = float(cTarget.ySize());
    const float su = fSourceU * sw - 0.5f;
    const float sv = fSourceV * sh - 0.5f;
    const float du = fTargetU * dw - 0.5f;
    const float dv = fTargetV * dh - 0.5f;
    const bool bSourceTurned = iSourceOrientation == 1 || iSourceOrientation == 3;
    const bool bTargetTurned = iTargetOrientation == 1 || iTargetOrientation == 3;
    const float sx = (bSourceTurned ? fSourceHeight : fSourceWidth) * sw;
    const float sy = (bSourceTurned ? fSourceWidth : fSourceHeight) * sh;
    const float dx = (bTargetTurned ? fTargetHeight : fTargetWidth) * dw;
    const float dy = (bTargetTurned ? fTargetWidth : fTargetHeight) * dh;
    if (!(dx > 0.0f) || !(dy > 0.0f) || cSource.xSize() <= 0 || cSource.ySize() <= 0)
        return;

    // Only the pixels inside the destination image are written.
    const int iColumnEnd = std::min(RoundToPixel(du + dx), cTarget.xSize());
    const int iRowEnd = std::min(RoundToPixel(dv + dy), cTarget.ySize());
    for (int i = std::max(RoundToPixel(du), 0); i < iColumnEnd; ++i)
        for (int j = std::max(RoundToPixel(dv), 0); j < iRowEnd; ++j)
        {
            float p, q, s, t;
            FromTarget(iTargetOrientation, (float(i) - du) / dx, (float(j) - dv) / dy, p, q);
            ToSource(iSourceOrientation, p, q, s, t);
            cTarget.SetColorAt(unsigned(i), unsigned(j), Sample(cSource, su + s * sx, sv + t * sy, eFilter));
        }
}

void CopyTriangleTexels(Image &cSource, const float aSourceUV[3][2], Image &cTarget, const float aTargetUV[3][2],
                        int eFilter)
{
    if (eFilter != tfNearest && eFilter != tfBilinear)
        return;
    const int w = cTarget.xSize();
    const int h = cTarget.ySize();
    if (w <= 0 || h <= 0 || cSource.xSize() <= 0 || cSource.ySize() <= 0)
        return;
    Vector aTarget[3];
    Vector aFrom[3];
    for (int k = 0; k < 3; ++k)
    {
        aTarget[k] = Vector(float(RoundToPixel(aTargetUV[k][0] * float(w) - 0.5f)),
                            float(RoundToPixel(aTargetUV[k][1] * float(h) - 0.5f)), 0.0f);
        aFrom[k] = Vector(aSourceUV[k][0] * float(cSource.xSize()) - 0.5f, aSourceUV[k][1] * float(cSource.ySize()) - 0.5f,
                          0.0f);
    }
    // A triangle without area has no interior, and its weights would not be numbers.
    const Vector e1 = aTarget[1] - aTarget[0];
    const Vector e2 = aTarget[2] - aTarget[0];
    if (std::fabs(e1.x * e2.y - e1.y * e2.x) < 1e-6f)
        return;

    int iLowX = int(std::min({aTarget[0].x, aTarget[1].x, aTarget[2].x}));
    int iHighX = int(std::max({aTarget[0].x, aTarget[1].x, aTarget[2].x}));
    int iLowY = int(std::min({aTarget[0].y, aTarget[1].y, aTarget[2].y}));
    int iHighY = int(std::max({aTarget[0].y, aTarget[1].y, aTarget[2].y}));
    if (iLowX > 2)
        iLowX -= 2;
    if (iHighX < w - 2)
        iHighX += 2;
    if (iLowY > 2)
        iLowY -= 2;
    if (iHighY < h - 2)
        iHighY += 2;
    // Clipped to the image: corners beyond it must not write outside.
    iLowX = std::max(iLowX, 0);
    iLowY = std::max(iLowY, 0);
    iHighX = std::min(iHighX, w);
    iHighY = std::min(iHighY, h);
    for (int c = iHighX - 1; c >= iLowX; --c)
        for (int r = iHighY - 1; r >= iLowY; --r)
        {
            const Vector cWeights = TriangleWeights(aTarget[0], aTarget[1], aTarget[2], Vector(float(c), float(r), 0.0f));
            // A pixel on an edge has a weight of 0 up to rounding, and is written.
            constexpr float fEdge = -1e-5f;
            if (!(cWeights.x >= fEdge) || !(cWeights.y >= fEdge) || !(cWeights.z >= fEdge))
                continue;
            const Vector cFrom = aFrom[0] * cWeights.x + aFrom[1] * cWeights.y + aFrom[2] * cWeights.z;
            cTarget.SetColorAt(unsigned(c), unsigned(r), Sample(cSource, cFrom.x, cFrom.y, eFilter));
        }
}

} // namespace kalvex
