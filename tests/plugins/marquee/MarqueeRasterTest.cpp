// The distance raster of a marquee against hand-computed cells and brute-force references.
#include "marquee/MarqueeRaster.h"

#include "Vector.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

/// A polygon given in pixels, as view coordinates of a view of the size.
QVector<Vector> InPixels(const std::vector<std::pair<float, float>> &aPoints, unsigned w, unsigned h)
{
    QVector<Vector> a;
    for (const auto &p : aPoints)
        a.append(Vector(p.first / float(w), p.second / float(h), 0.0f));
    return a;
}

/// The inside cells of each row as text, "row: first-last first-last ...", rows with none left out.
std::vector<std::string> InsideRuns(const QVector<float> &aRaster, unsigned w, unsigned h)
{
    std::vector<std::string> aRows;
    for (unsigned r = 0; r < h; ++r)
    {
        std::string sRow;
        for (unsigned j = 0; j < w; ++j)
        {
            if (aRaster[qsizetype(r * w + j)] != 0.0f)
                continue;
            unsigned k = j;
            while (k + 1 < w && aRaster[qsizetype(r * w + k + 1)] == 0.0f)
                ++k;
            sRow.append(1, ' ').append(std::to_string(j)).append(1, '-').append(std::to_string(k));
            j = k;
        }
        if (!sRow.empty())
            aRows.push_back(std::to_string(r).append(1, ':').append(sRow));
    }
    return aRows;
}

std::vector<std::string> SameRuns(unsigned iFirstRow, unsigned iLastRow, const std::string &sRuns)
{
    std::vector<std::string> a;
    for (unsigned r = iFirstRow; r <= iLastRow; ++r)
        a.push_back(std::to_string(r) + ": " + sRuns);
    return a;
}

/// The exact distance from each cell's centre to the nearest inside cell's centre, over every
/// inside cell of the raster (0 inside).
std::vector<double> BruteForceDistances(const QVector<float> &aRaster, unsigned w, unsigned h)
{
    std::vector<std::pair<int, int>> aInside;
    for (unsigned i = 0; i < h; ++i)
        for (unsigned j = 0; j < w; ++j)
            if (aRaster[qsizetype(i * w + j)] == 0.0f)
                aInside.emplace_back(int(j), int(i));
    std::vector<double> aExact(size_t(w) * h);
    for (unsigned i = 0; i < h; ++i)
        for (unsigned j = 0; j < w; ++j)
        {
            double d2 = 1e300;
            for (const auto &c : aInside)
                d2 = std::min(d2, double(c.first - int(j)) * (c.first - int(j)) + double(c.second - int(i)) * (c.second - int(i)));
            aExact[size_t(i) * w + j] = std::sqrt(d2);
        }
    return aExact;
}

/// The largest amount by which the raster exceeds the exact distance; fails where it falls below.
double LargestExcess(const QVector<float> &aRaster, unsigned w, unsigned h)
{
    const std::vector<double> aExact = BruteForceDistances(aRaster, w, h);
    double fLargest = 0.0;
    for (size_t i = 0; i < aExact.size(); ++i)
    {
        const double d = aRaster[qsizetype(i)];
        EXPECT_GE(d, aExact[i] - 1e-5) << "cell " << i;
        fLargest = std::max(fLargest, d - aExact[i]);
    }
    return fLargest;
}

/// A seeded lasso of 3 to 40 points over the whole view, no point on a row's centre line.
QVector<Vector> RandomLasso(std::mt19937 &cRandom, unsigned h)
{
    std::uniform_int_distribution<int> cCount(3, 40);
    std::uniform_real_distribution<float> cCoordinate(0.0f, 1.0f);
    QVector<Vector> a;
    for (int n = cCount(cRandom); n > 0; --n)
    {
        // Two statements: the order in which a call's arguments are evaluated differs between
        // compilers, and with it the lassos. The draw for y comes first.
        const float fY = cCoordinate(cRandom);
        Vector p(cCoordinate(cRandom), fY, 0.0f);
        const float y = float(h) * p.y - 0.5f;
        if (y == std::floor(y))
            p.y = std::nextafter(p.y, 2.0f);
        a.append(p);
    }
    return a;
}

/// The inside mask of the polygon by the even-odd crossings of each row's centre line in
/// double precision, with the span rule: columns floor(a) to ceil(b) − 1 of each pair. Rows in
/// which a crossing lies within 1e-3 pixels of a pixel edge or of another crossing are
/// undecided (−1): float and double may place them apart.
std::vector<int> ReferenceMask(const QVector<Vector> &aPolygon, unsigned w, unsigned h)
{
    std::vector<int> aMask(size_t(w) * h, 0);
    const qsizetype n = aPolygon.size();
    for (unsigned r = 0; r < h; ++r)
    {
        const double g = r + 0.5;
        std::vector<double> aCrossings;
        for (qsizetype i = 0; i < n; ++i)
        {
            const Vector &a = aPolygon[i];
            const Vector &b = aPolygon[(i + 1) % n];
            const double x0 = double(float(w) * a.x), y0 = double(float(h) * a.y);
            const double x1 = double(float(w) * b.x), y1 = double(float(h) * b.y);
            if ((y0 < g) == (y1 < g))
                continue;
            aCrossings.push_back(x0 + (g - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(aCrossings.begin(), aCrossings.end());
        bool bUndecided = false;
        for (size_t k = 0; k < aCrossings.size(); ++k)
        {
            const double x = aCrossings[k];
            bUndecided |= std::abs(x - std::round(x)) < 1e-3;
            bUndecided |= k > 0 && x - aCrossings[k - 1] < 1e-3;
        }
        for (size_t k = 0; k + 1 < aCrossings.size(); k += 2)
            for (long j = std::max(0L, long(std::floor(aCrossings[k]))); j < std::min(long(w), long(std::ceil(aCrossings[k + 1]))); ++j)
                aMask[size_t(r) * w + size_t(j)] = 1;
        if (bUndecided)
            std::fill(aMask.begin() + long(r) * w, aMask.begin() + long(r + 1) * w, -1);
    }
    return aMask;
}

} // namespace

// The scan lines run through the pixel centres: a box from 20 to 40 pixels covers the
// centres 20.5 to 39.5, and the cell 6 columns right of the box holds 6.
TEST(MarqueeRaster, BoxCoversTheCentresItEncloses)
{
    QVector<float> aRaster;
    ASSERT_TRUE(detail::FillMarqueeRaster(InPixels({{20, 20}, {40, 20}, {40, 40}, {20, 40}}, 100, 100), 100, 100, aRaster));
    ASSERT_EQ(aRaster.size(), 100 * 100);
    EXPECT_EQ(InsideRuns(aRaster, 100, 100), SameRuns(20, 39, "20-39"));
    EXPECT_EQ(aRaster[30 * 100 + 45], 6.0f);
    // Diagonal neighbours of the corner: (41, 41) to (39, 39) is √8.
    EXPECT_FLOAT_EQ(aRaster[41 * 100 + 41], std::sqrt(8.0f));
    EXPECT_EQ(aRaster[99 * 100 + 99], float(std::sqrt(60.0 * 60.0 * 2.0)));
}

// How edges count on a row's centre line, on a 64 × 64 view in exact binary fractions.
TEST(MarqueeRaster, EdgesOnACentreLineCountByTheirRules)
{
    struct Case
    {
        const char *m_pName;
        std::vector<std::pair<float, float>> m_aPoints;
        std::vector<std::string> m_aRuns;
    };
    std::vector<std::string> aBoxRows = SameRuns(11, 19, "10-19");
    std::vector<std::string> aDiamond = {"10: 25-25", "11: 24-26", "12: 23-27", "13: 22-28", "14: 21-29", "15: 20-30",
                                         "16: 19-31", "17: 18-32", "18: 17-33", "19: 16-34", "20: 15-15 35-35",
                                         "21: 16-34", "22: 17-33", "23: 18-32", "24: 19-31", "25: 20-30", "26: 21-29",
                                         "27: 22-28", "28: 23-27", "29: 24-26", "30: 25-25"};
    const Case aCases[] = {
        // Row 10: the top edge on the line adds min(10, 20) = 10, the left edge its x 10 and the
        // right edge 20: the pair (10, 10) marks nothing and the unpaired 20 is ignored.
        {"top edge on a centre line", {{10, 10.5f}, {20, 10.5f}, {20, 20}, {10, 20}}, aBoxRows},
        {"the same, drawn the other way round", {{10, 10.5f}, {10, 20}, {20, 20}, {20, 10.5f}}, aBoxRows},
        // Corners on centre lines: both edges that end there count, so the top and bottom rows
        // hold the corner's pixel and the middle row only the two side corners.
        {"diamond with its corners on centre lines",
         {{25.25f, 10.5f}, {35.25f, 20.5f}, {25.25f, 30.5f}, {15.25f, 20.5f}},
         aDiamond},
    };
    for (const Case &c : aCases)
    {
        QVector<float> aRaster;
        ASSERT_TRUE(detail::FillMarqueeRaster(InPixels(c.m_aPoints, 64, 64), 64, 64, aRaster)) << c.m_pName;
        EXPECT_EQ(InsideRuns(aRaster, 64, 64), c.m_aRuns) << c.m_pName;
    }
}

// A marquee around no pixel centre leaves nothing inside, and every cell far away rather than
// at a distance made up from the unreached marker.
TEST(MarqueeRaster, MarqueeAroundNoCentreLeavesEveryCellUnreached)
{
    const QVector<Vector> aPolygons[] = {
        InPixels({{30.2f, 40.2f}}, 100, 100),                                 // one point
        InPixels({{30.2f, 40.2f}, {33.7f, 40.4f}}, 100, 100),                 // a line
        InPixels({{30.2f, 40.6f}, {39.8f, 40.6f}, {39.8f, 41.4f}}, 100, 100), // between two centre lines
        QVector<Vector>(),
    };
    for (const QVector<Vector> &aPolygon : aPolygons)
    {
        QVector<float> aRaster;
        EXPECT_FALSE(detail::FillMarqueeRaster(aPolygon, 100, 100, aRaster));
        ASSERT_EQ(aRaster.size(), 100 * 100);
        EXPECT_TRUE(std::all_of(aRaster.begin(), aRaster.end(), [](float d) { return d == detail::s_fUnreachedDistance; }));
    }
}

// Seeded lassos: the inside cells are those of the even-odd reference, and every distance is
// at least the exact distance to the nearest inside cell and exceeds it by a small bound.
TEST(MarqueeRaster, RandomLassosMatchTheReferences)
{
    // The largest excess over the exact distance, measured once on these seeded lassos
    // (0.2295 pixels), pinned.
    constexpr double fBound = 0.23;
    std::mt19937 cRandom(20261218);
    double fLargest = 0.0;
    int iUndecidedRows = 0;
    int iRows = 0;
    for (const auto &cSize : {std::pair<unsigned, unsigned>(100, 100), std::pair<unsigned, unsigned>(64, 48)})
        for (int iLasso = 0; iLasso < 12; ++iLasso)
        {
            const unsigned w = cSize.first, h = cSize.second;
            const QVector<Vector> aLasso = RandomLasso(cRandom, h);
            QVector<float> aRaster;
            if (!detail::FillMarqueeRaster(aLasso, w, h, aRaster))
                continue;
            const std::vector<int> aMask = ReferenceMask(aLasso, w, h);
            iRows += int(h);
            for (size_t i = 0; i < aMask.size(); ++i)
            {
                if (aMask[i] < 0)
                {
                    iUndecidedRows += i % w == 0;
                    continue;
                }
                EXPECT_EQ(aRaster[qsizetype(i)] == 0.0f, aMask[i] == 1) << w << "x" << h << " lasso " << iLasso << " cell " << i;
            }
            fLargest = std::max(fLargest, LargestExcess(aRaster, w, h));
        }
    EXPECT_LE(fLargest, fBound);
    EXPECT_LT(iUndecidedRows, iRows / 50) << "of " << iRows << " rows";
    std::printf("largest excess over the exact distance: %.4f pixels, %d rows undecided\n", fLargest, iUndecidedRows);
}

// On boxes the propagated distance is the exact one.
TEST(MarqueeRaster, BoxDistancesAreExact)
{
    const std::vector<std::pair<float, float>> aBoxes[] = {
        {{20, 20}, {40, 20}, {40, 40}, {20, 40}},
        {{0, 0}, {3, 0}, {3, 47}, {0, 47}},
        {{50.5f, 10.2f}, {63.9f, 10.2f}, {63.9f, 11.9f}, {50.5f, 11.9f}},
    };
    for (const auto &aBox : aBoxes)
    {
        QVector<float> aRaster;
        ASSERT_TRUE(detail::FillMarqueeRaster(InPixels(aBox, 64, 48), 64, 48, aRaster));
        EXPECT_LT(LargestExcess(aRaster, 64, 48), 1e-5);
    }
}

// A view large enough for the distance pass to run on several threads: the same raster as on
// one thread, with a box's distances where they belong.
TEST(MarqueeRaster, LargeViewsGiveTheSameRasterOnOneAndEightThreads)
{
    const unsigned w = 320, h = 240;
    std::mt19937 cRandom(20261230);
    const QVector<Vector> aPolygons[] = {InPixels({{100, 100}, {140, 100}, {140, 120}, {100, 120}}, w, h),
                                         RandomLasso(cRandom, h)};
    const int iThreads = omp_get_max_threads();
    for (const QVector<Vector> &aPolygon : aPolygons)
    {
        QVector<float> aOne, aEight;
        omp_set_num_threads(1);
        ASSERT_TRUE(detail::FillMarqueeRaster(aPolygon, w, h, aOne));
        omp_set_num_threads(8);
        ASSERT_TRUE(detail::FillMarqueeRaster(aPolygon, w, h, aEight));
        omp_set_num_threads(iThreads);
        EXPECT_EQ(aOne, aEight);
    }
    QVector<float> aBox;
    ASSERT_TRUE(detail::FillMarqueeRaster(aPolygons[0], w, h, aBox));
    EXPECT_EQ(aBox[110 * w + 120], 0.0f);
    EXPECT_EQ(aBox[110 * w + 146], 7.0f) << "seven columns right of the box's last column";
    EXPECT_EQ(aBox[0], float(std::sqrt(100.0 * 100.0 + 100.0 * 100.0))) << "the top left cell sees the box's corner";
}

// The raster keeps its memory between marquees of one view size.
TEST(MarqueeRaster, RasterIsResizedOnlyWhenThePixelCountChanges)
{
    QVector<float> aRaster;
    const QVector<Vector> aBox = InPixels({{2, 2}, {5, 2}, {5, 5}, {2, 5}}, 10, 10);
    const uint64_t iBefore = detail::MarqueeRasterAllocations();
    detail::FillMarqueeRaster(aBox, 10, 10, aRaster);
    detail::FillMarqueeRaster(aBox, 10, 10, aRaster);
    detail::FillMarqueeRaster(aBox, 20, 5, aRaster); // the same count of cells
    EXPECT_EQ(detail::MarqueeRasterAllocations(), iBefore + 1);
    detail::FillMarqueeRaster(aBox, 20, 10, aRaster);
    EXPECT_EQ(detail::MarqueeRasterAllocations(), iBefore + 2);
}
