// The face texel copies on small float images: turns of quad blocks against a processor
// rotation, exact placement, filters, triangles and faces at the image border.
#include "Tintcarry/TexelCopy.h"

#include "Color.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace kalvex;

namespace {

// Creates the image through the kernel's class factory, then sets each pixel from fColour(x, y).
// The default 32-bit float format stores colours unrounded, which the exact comparisons below
// need; in an 8-bit image a colour comes back rounded.
std::unique_ptr<Image> NewImage(int w, int h, const std::function<Color(int, int)> &fColour,
                                enum Image::Format eFormat = Image::e32float)
{
    // The volatile pointer makes the compiler keep this reference to ImageStore, though nothing
    // reads the value.
    [[maybe_unused]] const ClassDesc *volatile pClass = ImageStore::StaticClass();
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Create(unsigned(w), unsigned(h), 4, eFormat, false, PixelDescriptor::eRGBA);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pImage->SetColorAt(unsigned(x), unsigned(y), fColour(x, y));
    return pImage;
}

/// A colour that names its pixel.
Color Named(int x, int y)
{
    // Pixel (3, 5) becomes (3, 5, 305, 1). Whole numbers this small are exact in a float, so a
    // copied pixel can be compared without a tolerance.
    return Color(float(x), float(y), float(x * 100 + y), 1.0f);
}

// Named gives no negative values, so a pixel that still holds this colour was not written.
const Color s_cMarker(-1.0f, -2.0f, -3.0f, -4.0f);

// Compares exactly. A NaN differs even from itself, so a pixel holding one counts as changed.
bool Same(const Color &a, const Color &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

TEST(TexelCopy, QuadBlocksTurnByTheDifferenceOfTheirOrientations)
{
    // One quarter turn maps target texel (i, j) to source texel (7 − j, i); k turns apply it k times.
    const auto fTurned = [](int k, int i, int j) {
        // Turning (0, 0) gives (7, 0) after one step, (7, 7) after two and (0, 7) after three.
        for (int n = 0; n < k; ++n)
        {
            // Keeps the old column, because i is overwritten before j needs it.
            const int t = i;
            i = 7 - j;
            j = t;
        }
        return std::pair{i, j};
    };
    auto pSource = NewImage(8, 8, Named);
    for (int so = 0; so < 4; ++so)
        for (int to = 0; to < 4; ++to)
        {
            auto pTarget = NewImage(8, 8, [](int, int) { return s_cMarker; });
            // Each side is given by corner, orientation and size, as fractions of its image. Both
            // blocks cover their whole image, so the orientations alone decide which texel lands
            // where.
            CopyQuadTexels(*pSource, 0.0f, 0.0f, so, 1.0f, 1.0f, *pTarget, 0.0f, 0.0f, to, 1.0f, 1.0f, tfNearest);
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                {
                    // Adding 4 keeps the remainder from going negative: source 3 and target 0 give
                    // 1 turn, where −3 % 4 would be −3 and fTurned would not turn at all.
                    const auto [x, y] = fTurned((to - so + 4) % 4, i, j);
                    ASSERT_TRUE(Same(pTarget->ColorAt(unsigned(i), unsigned(j)), Named(x, y)))
                        << "source " << so << " target " << to << " at " << i << "," << j;
                }
        }
}

TEST(TexelCopy, EightBitImagesGiveWhatTheirColoursGive)
{
    // 8-bit RGBA images are copied row by row: the same texels as through their colours.
    const auto fColour = [](int x, int y) { return Color(float(x * 16) / 255, float(y * 16) / 255, 0.2f, 1.0f); };
    auto pSource8 = NewImage(16, 16, fColour, Image::e8integer);
    // The float source takes the 8-bit image's rounded colours instead of calling fColour, so both
    // copies start from equal texels and the source's rounding can't count as a difference.
    auto pSource = NewImage(16, 16, [&](int x, int y) { return pSource8->ColorAt(unsigned(x), unsigned(y)); });
    for (int eFilter : {0, 1})
        for (int to : {0, 1, 3})
        {
            auto pTarget8 = NewImage(16, 16, [](int, int) { return Color(0, 0, 0, 0); }, Image::e8integer);
            auto pTarget = NewImage(16, 16, [](int, int) { return Color(0, 0, 0, 0); });
            // The block puts 8 source texels on 0.6 × 16 = 9.6 pixels, so samples fall between
            // texel centres, where the two filters differ.
            CopyQuadTexels(*pSource8, 0.1f, 0.2f, 0, 0.5f, 0.5f, *pTarget8, 0.25f, 0.25f, to, 0.6f, 0.6f, eFilter);
            CopyQuadTexels(*pSource, 0.1f, 0.2f, 0, 0.5f, 0.5f, *pTarget, 0.25f, 0.25f, to, 0.6f, 0.6f, eFilter);
            const float aTriangleFrom[3][2] = {{0.1f, 0.1f}, {0.9f, 0.2f}, {0.3f, 0.8f}};
            const float aTriangleTo[3][2] = {{0.6f, 0.0f}, {1.0f, 0.4f}, {0.7f, 1.0f}};
            // The quad ends at 0.85 across and the triangle begins at 0.6, so they overlap in
            // part. Both pairs of images must get the two copies in the same order.
            CopyTriangleTexels(*pSource8, aTriangleFrom, *pTarget8, aTriangleTo, eFilter);
            CopyTriangleTexels(*pSource, aTriangleFrom, *pTarget, aTriangleTo, eFilter);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                {
                    const Color a = pTarget8->ColorAt(unsigned(x), unsigned(y));
                    const Color b = pTarget->ColorAt(unsigned(x), unsigned(y));
                    // Storing a channel in 8 bits rounds it by at most half a step, 0.5 / 255. A
                    // larger gap means that the two paths picked or weighted texels differently.
                    for (unsigned k = 0; k < 4; ++k)
                        ASSERT_NEAR(a[k], b[k], 0.5f / 255) << "filter " << eFilter << " turn " << to << " at " << x << "," << y;
                }
        }
}

TEST(TexelCopy, QuadBlockWritesExactlyItsPixels)
{
    // A 16 × 16 block whose corner is the pixel position (31.5, 63.5) of a 128 × 128 image.
    auto pSource = NewImage(16, 16, Named);
    auto pTarget = NewImage(128, 128, [](int, int) { return s_cMarker; });
    // 32 / 128 is the left edge of pixel 32, and 16 / 128 spans 16 pixels, one for each source
    // texel.
    CopyQuadTexels(*pSource, 0.0f, 0.0f, 0, 1.0f, 1.0f, *pTarget, 32.0f / 128, 64.0f / 128, 0, 16.0f / 128, 16.0f / 128,
                   tfNearest);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const bool bInside = x >= 32 && x <= 47 && y >= 64 && y <= 79;
            const Color c = pTarget->ColorAt(unsigned(x), unsigned(y));
            // Fails both for a gap inside the block and for a pixel written beside it, such as
            // column 48.
            ASSERT_EQ(!Same(c, s_cMarker), bInside) << x << "," << y;
        }

    // A filter other than nearest or bilinear writes nothing.
    auto pUntouched = NewImage(16, 16, [](int, int) { return s_cMarker; });
    CopyQuadTexels(*pSource, 0.0f, 0.0f, 0, 1.0f, 1.0f, *pUntouched, 0.0f, 0.0f, 0, 1.0f, 1.0f, 2);
    const float aTriangle[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    CopyTriangleTexels(*pSource, aTriangle, *pUntouched, aTriangle, 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_TRUE(Same(pUntouched->ColorAt(unsigned(x), unsigned(y)), s_cMarker));
}

TEST(TexelCopy, BilinearFilterInterpolatesBetweenCentres)
{
    // Red holds the column and green the row, so a bilinear result reads directly as a position in
    // texels.
    auto pSource = NewImage(8, 8, [](int x, int y) { return Color(float(x), float(y), 0.0f, 1.0f); });
    // Same size and place: every source position is a pixel centre and comes back exactly.
    auto pSame = NewImage(8, 8, [](int, int) { return s_cMarker; });
    CopyQuadTexels(*pSource, 0.0f, 0.0f, 0, 1.0f, 1.0f, *pSame, 0.0f, 0.0f, 0, 1.0f, 1.0f, tfBilinear);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_TRUE(Same(pSame->ColorAt(unsigned(x), unsigned(y)), pSource->ColorAt(unsigned(x), unsigned(y))));
    // Half a texel across: the mean of the two neighbours.
    auto pShifted = NewImage(4, 4, [](int, int) { return s_cMarker; });
    // Half the source's width is 4 texels on 4 pixels, so the scale stays one to one. The first
    // pixel's centre lands 0.5 + 0.5 = 1 texel from the edge, midway between the centres of texels
    // 0 and 1, hence 0.5 in red.
    CopyQuadTexels(*pSource, 0.5f / 8, 0.0f, 0, 0.5f, 0.5f, *pShifted, 0.0f, 0.0f, 0, 1.0f, 1.0f, tfBilinear);
    EXPECT_FLOAT_EQ(pShifted->ColorAt(0u, 0u).r, 0.5f);
    EXPECT_FLOAT_EQ(pShifted->ColorAt(1u, 0u).r, 1.5f);
}

TEST(TexelCopy, TriangleWritesItsEdgesAndLeavesTheRestOfItsBox)
{
    auto pSource = NewImage(16, 16, Named);
    auto pTarget = NewImage(16, 16, [](int, int) { return s_cMarker; });
    // Corners at pixels (2, 2), (12, 2), (2, 12): the pixels with x + y ≤ 14 inside that box.
    const float aCorners[3][2] = {{2.5f / 16, 2.5f / 16}, {12.5f / 16, 2.5f / 16}, {2.5f / 16, 12.5f / 16}};
    CopyTriangleTexels(*pSource, aCorners, *pTarget, aCorners, tfNearest);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The slanted edge joins (12, 2) and (2, 12), where x + y is 14. Pixels on the edges
            // count as inside: (7, 7) is written, (8, 7) is not.
            const bool bInside = x >= 2 && y >= 2 && x + y <= 14;
            const Color c = pTarget->ColorAt(unsigned(x), unsigned(y));
            if (bInside)
                ASSERT_TRUE(Same(c, Named(x, y))) << x << "," << y;
            else
                ASSERT_TRUE(Same(c, s_cMarker)) << x << "," << y;
        }
    // The weights of a corner and of an edge's midpoint.
    const Vector p0(2, 2, 0), p1(12, 2, 0), p2(2, 12, 0);
    const Vector w0 = TriangleWeights(p0, p1, p2, p0);
    EXPECT_NEAR(w0.x, 1.0f, 1e-6f);
    EXPECT_NEAR(w0.y, 0.0f, 1e-6f);
    // (7, 7) lies midway between p1 and p2, so p0 has no weight and the other two share it
    // equally.
    const Vector wEdge = TriangleWeights(p0, p1, p2, Vector(7, 7, 0));
    EXPECT_NEAR(wEdge.x, 0.0f, 1e-6f);
    EXPECT_NEAR(wEdge.y, 0.5f, 1e-6f);
    EXPECT_NEAR(wEdge.z, 0.5f, 1e-6f);
}

TEST(TexelCopy, FacesAtTheBorderAndDegenerateTrianglesStayInsideTheImage)
{
    auto pSource = NewImage(8, 8, Named);
    struct Case
    {
        const char *name;
        std::function<void(Image &)> copy;
    };
    // The first quad spans pixel positions −2 to 2 on both axes, so just columns and rows 0 and 1
    // can be written. The second also reads past the source's border, up to 1.4.
    const Case aCases[] = {
        {"quad over the lower left border",
         [&](Image &t) { CopyQuadTexels(*pSource, 0, 0, 0, 1, 1, t, -0.25f, -0.25f, 0, 0.5f, 0.5f, tfBilinear); }},
        {"quad over the upper right border",
         [&](Image &t) { CopyQuadTexels(*pSource, 0.9f, 0.9f, 1, 0.5f, 0.5f, t, 0.8f, 0.8f, 3, 0.5f, 0.5f, tfBilinear); }},
        {"triangle beyond the image",
         [&](Image &t) {
             const float aFrom[3][2] = {{0, 0}, {1, 0}, {0, 1}};
             const float aTo[3][2] = {{-0.5f, -0.5f}, {1.5f, -0.5f}, {-0.5f, 1.5f}};
             CopyTriangleTexels(*pSource, aFrom, t, aTo, tfBilinear);
         }},
        {"degenerate triangle",
         [&](Image &t) {
             const float aFrom[3][2] = {{0, 0}, {1, 0}, {0, 1}};
             // The corners lie on one line, so the area is zero and weights divided by it would
             // not be finite.
             const float aTo[3][2] = {{0.2f, 0.2f}, {0.5f, 0.5f}, {0.8f, 0.8f}};
             CopyTriangleTexels(*pSource, aFrom, t, aTo, tfBilinear);
         }},
    };
    for (const Case &c : aCases)
    {
        auto pTarget = NewImage(8, 8, [](int, int) { return s_cMarker; });
        c.copy(*pTarget);
        int iWritten = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                const Color v = pTarget->ColorAt(unsigned(x), unsigned(y));
                for (int k = 0; k < 4; ++k)
                    ASSERT_TRUE(std::isfinite(v[unsigned(k)])) << c.name;
                if (!Same(v, s_cMarker))
                {
                    ++iWritten;
                    // Reads beyond the source take its edge texels.
                    ASSERT_GE(v.r, 0.0f) << c.name;
                    // Red is the source column, 0 to 7 here, and blending edge texels can't leave
                    // that range.
                    ASSERT_LE(v.r, 7.0f) << c.name;
                }
            }
        // QByteArray compares the text, where == on two char pointers would compare addresses. The
        // other faces must write something, or a copy that skipped every face at the border would
        // pass.
        if (QByteArray(c.name) == "degenerate triangle")
            EXPECT_EQ(iWritten, 0);
        else
            EXPECT_GT(iWritten, 0) << c.name;
    }
}
