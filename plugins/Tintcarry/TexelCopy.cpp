// The texel copies of quad and triangle faces between two images.
#include "TexelCopy.h"

#include "Color.h"
#include "Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kalvex {

namespace {

/// The texel at (column, row), both clamped into the image.
Color ClampedTexel(Image &cImage, int c, int r)
{
    // At least 1, so that the upper bound of the clamp never falls below 0.
    const int w = std::max(cImage.xSize(), 1);
    const int h = std::max(cImage.ySize(), 1);
    return cImage.ColorAt(unsigned(std::clamp(c, 0, w - 1)), unsigned(std::clamp(r, 0, h - 1)));
}

/// The source colour at the pixel position with the filter (0 or 1).
Color Sample(Image &cSource, float c, float r, int eFilter)
{
    // Every other value is read as bilinear; the two copy functions turn away unknown filters
    // before they get here.
    if (eFilter == tfNearest)
        return ClampedTexel(cSource, RoundToPixel(c), RoundToPixel(r));
    // Floor keeps the fractions within 0 … 1 for negative positions too. At c = -0.5 the columns
    // are -1 and 0 with half the weight each; both clamp to column 0, so the edge texel comes out
    // unchanged.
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

/// Direct access to rows first … last of an untiled 8-bit RGBA image, so that a block is
/// copied without a call per texel; unusable (`ok` false) for other images or more rows.
struct Rgba8Rows
{
    // Bounds the pointer array, which lies inside the object and so needs no allocation per face.
    static constexpr int s_iMaxRows = 1024;

    Rgba8Rows(Image &cImage, int iFirst, int iLast)
        : first(std::max(iFirst, 0)), last(std::min(iLast, cImage.ySize() - 1)), width(cImage.xSize())
    {
        // Every condition guards the pointer arithmetic in At: one byte per channel, four channels
        // per texel, rows in one piece, and no more rows than the array holds.
        ok = cImage.Format() == Image::e8integer && cImage.getDescriptor().pixel.channels == 4 && !cImage.Tiled() &&
             last - first < s_iMaxRows;
        for (int r = first; ok && r <= last; ++r)
        {
            // The loop ends at the first row without data, and the caller then takes the slower
            // path through ColorAt and SetColorAt.
            rows[size_t(r - first)] = static_cast<uint8_t *>(cImage.Data(r, false));
            ok = rows[size_t(r - first)] != nullptr;
        }
    }
    /// The texel (c, r), clamped into the rows and the width.
    uint8_t *At(int c, int r) const
    {
        // Rows are stored relative to `first`, and a texel takes 4 bytes, so column 5 starts at
        // byte 20.
        return rows[size_t(std::clamp(r, first, last) - first)] + size_t(std::clamp(c, 0, width - 1)) * 4;
    }
    /// The source colour at the pixel position with the filter, as ClampedTexel and Sample do.
    void Sample(float c, float r, int eFilter, uint8_t *pOut) const
    {
        if (eFilter == tfNearest)
        {
            std::memcpy(pOut, At(RoundToPixel(c), RoundToPixel(r)), 4);
            return;
        }
        const float c0 = std::floor(c);
        const float r0 = std::floor(r);
        const float fc = c - c0;
        const float fr = r - r0;
        const int ic = int(c0);
        const int ir = int(r0);
        // The clamp in At lets the right and lower neighbours fall outside the image, where they
        // repeat the edge texel.
        const uint8_t *p00 = At(ic, ir), *p10 = At(ic + 1, ir), *p01 = At(ic, ir + 1), *p11 = At(ic + 1, ir + 1);
        for (int k = 0; k < 4; ++k)
        {
            const float v = float(p00[k]) * ((1.0f - fc) * (1.0f - fr)) + float(p10[k]) * (fc * (1.0f - fr)) +
                            float(p01[k]) * ((1.0f - fc) * fr) + float(p11[k]) * (fc * fr);
            // The half is added after the clamp, so the cast rounds to nearest and cannot
            // overflow: 127.6 becomes 128, and 255.5 is cut to 255.
            pOut[k] = uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f);
        }
    }

    bool ok = false;
    // The first and last row, already limited to the image.
    int first;
    int last;
    int width;
    std::array<uint8_t *, s_iMaxRows> rows{};
};

/// The source rows a block starting at the pixel row r0 and reaching over fExtent rows reads,
/// with face coordinates up to fSlack outside 0 … 1 (destination texels at the block's edge).
std::pair<int, int> SourceRows(float r0, float fExtent, float fSlack)
{
    // One row for the lower neighbour of the bilinear filter, plus the part of the block that the
    // slack reaches. With r0 = 10, an extent of 32 and a slack of 1/32 the margin is 2, which
    // gives rows 8 … 44.
    const float fMargin = 1.0f + fSlack * std::fabs(fExtent);
    const float a = std::min(r0, r0 + fExtent) - fMargin;
    const float b = std::max(r0, r0 + fExtent) + fMargin;
    // Limited before the cast, since a float outside the range of int has no defined conversion.
    // Rgba8Rows then cuts the range to the image.
    const float fLow = std::clamp(std::floor(a), -1.0f, 1e8f);
    const float fHigh = std::clamp(std::ceil(b), -1.0f, 1e8f);
    return {int(fLow), int(fHigh)};
}

/// The face coordinates (x, y) seen from a layout turned by the orientation.
void FromTarget(int iOrientation, float x, float y, float &p, float &q)
{
    // Each case is undone by the same case of ToSource, so equal orientations on both sides leave
    // a position unchanged. For orientation 1, (0.25, 0) gives p = 1, q = 0.25, and ToSource(1)
    // returns (0.25, 0).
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
    // For a source of orientation 0, the p = 1, q = 0.25 from a target of orientation 1 is used as
    // it is: the target's lower edge reads the source's right edge.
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
    // The cast drops the fraction towards 0, so 2.5 gives 3, while values from just above -1.5 up
    // to 0 all give 0.
    return int(x + 0.5f);
}

Vector TriangleWeights(const Vector &p0, const Vector &p1, const Vector &p2, const Vector &cPoint)
{
    const Vector e1 = p1 - p0;
    const Vector e2 = p2 - p0;
    // The normal of the triangle's plane; crossing it with an edge gives a direction in the plane
    // at right angles to that edge.
    const Vector n = e2 & e1;
    const Vector a = (e1 & n).Normalized();
    const Vector b = (n & e2).Normalized();
    const Vector c = ((p2 - p1) & n).Normalized();
    // Each weight is the point's distance from the opposite edge divided by the corner's own
    // distance from it, so signs and lengths cancel. For (0, 0), (4, 0), (0, 4) and the point (1,
    // 1) the weights are 0.5, 0.25 and 0.25. A triangle without area would divide by 0, so the
    // caller rules it out first.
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
    // The half texel moves from image fractions to texel centres: the centre of texel 0 is at 0.5
    // / width and must come out as 0.
    const float su = fSourceU * sw - 0.5f;
    const float sv = fSourceV * sh - 0.5f;
    const float du = fTargetU * dw - 0.5f;
    const float dv = fTargetV * dh - 0.5f;
    const bool bSourceTurned = iSourceOrientation == 1 || iSourceOrientation == 3;
    const bool bTargetTurned = iTargetOrientation == 1 || iTargetOrientation == 3;
    // The lengths follow the face's own edges. After an odd number of quarter turns the edge from
    // corner 0 to 1 runs along v, so the two change places before they are scaled by the image's
    // width and height.
    const float sx = (bSourceTurned ? fSourceHeight : fSourceWidth) * sw;
    const float sy = (bSourceTurned ? fSourceWidth : fSourceHeight) * sh;
    const float dx = (bTargetTurned ? fTargetHeight : fTargetWidth) * dw;
    const float dy = (bTargetTurned ? fTargetWidth : fTargetHeight) * dh;
    // Written as a negation so that a NaN extent is refused along with zero and negative ones; the
    // loops divide by dx and dy.
    if (!(dx > 0.0f) || !(dy > 0.0f) || cSource.xSize() <= 0 || cSource.ySize() <= 0)
        return;

    // Only the pixels inside the destination image are written.
    const int iColumnStart = std::max(RoundToPixel(du), 0);
    const int iRowStart = std::max(RoundToPixel(dv), 0);
    // Start and end are rounded alike, so blocks that share an edge neither overlap nor leave a
    // gap. For u = 0.25, a width of 0.25 and 64 columns, du is 15.5 and the columns are 16 … 31; a
    // block at u = 0.5 begins with 32.
    const int iColumnEnd = std::min(RoundToPixel(du + dx), cTarget.xSize());
    const int iRowEnd = std::min(RoundToPixel(dv + dy), cTarget.ySize());
    if (iColumnStart >= iColumnEnd || iRowStart >= iRowEnd)
        return;
    // Rounding can put the first pixel up to half a texel before the block's edge, so face
    // coordinates may leave 0 … 1 slightly. A slack of one target texel, in face coordinates,
    // covers that.
    const auto [iFirst, iLast] = SourceRows(sv, sy, 1.0f / std::min(dx, dy));
    const Rgba8Rows cFrom(cSource, iFirst, iLast);
    const Rgba8Rows cTo(cTarget, iRowStart, iRowEnd - 1);
    // Both images must offer direct rows. Otherwise the loop below does the same mapping through
    // colour calls, so a change to the mapping belongs in both loops.
    if (cFrom.ok && cTo.ok)
    {
        for (int j = iRowStart; j < iRowEnd; ++j)
            for (int i = iColumnStart; i < iColumnEnd; ++i)
            {
                float p, q, s, t;
                // With du = 15.5 and dx = 16, column 16 has the face coordinate 0.03125. For
                // unturned layouts and a source block 32 texels wide from su = -0.5, it reads
                // position 0.5, the average of columns 0 and 1 under bilinear.
                FromTarget(iTargetOrientation, (float(i) - du) / dx, (float(j) - dv) / dy, p, q);
                ToSource(iSourceOrientation, p, q, s, t);
                cFrom.Sample(su + s * sx, sv + t * sy, eFilter, cTo.At(i, j));
            }
        return;
    }
    for (int i = iColumnStart; i < iColumnEnd; ++i)
        for (int j = iRowStart; j < iRowEnd; ++j)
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
        // Target corners are snapped to whole pixels, so faces sharing a corner agree on its
        // pixel. Source corners keep their fractions for the filter.
        aTarget[k] = Vector(float(RoundToPixel(aTargetUV[k][0] * float(w) - 0.5f)),
                            float(RoundToPixel(aTargetUV[k][1] * float(h) - 0.5f)), 0.0f);
        aFrom[k] = Vector(aSourceUV[k][0] * float(cSource.xSize()) - 0.5f, aSourceUV[k][1] * float(cSource.ySize()) - 0.5f,
                          0.0f);
    }
    // A triangle without area has no interior, and its weights would not be numbers.
    const Vector e1 = aTarget[1] - aTarget[0];
    const Vector e2 = aTarget[2] - aTarget[0];
    // This is twice the area of the snapped triangle, so a small face whose corners fall on one
    // pixel or one line is skipped too.
    if (std::fabs(e1.x * e2.y - e1.y * e2.x) < 1e-6f)
        return;

    // The casts lose nothing, as the corners were rounded to whole pixels above.
    int iLowX = int(std::min({aTarget[0].x, aTarget[1].x, aTarget[2].x}));
    int iHighX = int(std::max({aTarget[0].x, aTarget[1].x, aTarget[2].x}));
    int iLowY = int(std::min({aTarget[0].y, aTarget[1].y, aTarget[2].y}));
    int iHighY = int(std::max({aTarget[0].y, aTarget[1].y, aTarget[2].y}));
    // Widening the box only adds pixels to test; the weights decide which of them are written.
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
    const float fFromLow = std::min({aFrom[0].y, aFrom[1].y, aFrom[2].y});
    const float fFromHigh = std::max({aFrom[0].y, aFrom[1].y, aFrom[2].y});
    // No slack is needed: inside the triangle the weights keep the source point between the lowest
    // and highest corner row, and the fixed margin of one row takes up the edge tolerance.
    const auto [iFirst, iLast] = SourceRows(fFromLow, fFromHigh - fFromLow, 0.0f);
    const Rgba8Rows cFrom(cSource, iFirst, iLast);
    const Rgba8Rows cTo(cTarget, iLowY, iHighY - 1);
    const bool bRows = cFrom.ok && cTo.ok;
    for (int c = iHighX - 1; c >= iLowX; --c)
        for (int r = iHighY - 1; r >= iLowY; --r)
        {
            const Vector cWeights = TriangleWeights(aTarget[0], aTarget[1], aTarget[2], Vector(float(c), float(r), 0.0f));
            // A pixel on an edge has a weight of 0 up to rounding, and is written.
            constexpr float fEdge = -1e-5f;
            // Negated comparisons, so a weight that is not a number also skips the pixel.
            if (!(cWeights.x >= fEdge) || !(cWeights.y >= fEdge) || !(cWeights.z >= fEdge))
                continue;
            // The target's weights applied to the source corners give the matching source point,
            // so corners map to corners and edges to edges.
            const Vector cPoint = aFrom[0] * cWeights.x + aFrom[1] * cWeights.y + aFrom[2] * cWeights.z;
            if (bRows)
                cFrom.Sample(cPoint.x, cPoint.y, eFilter, cTo.At(c, r));
            else
                cTarget.SetColorAt(unsigned(c), unsigned(r), Sample(cSource, cPoint.x, cPoint.y, eFilter));
        }
}

} // namespace kalvex
