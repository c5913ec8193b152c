// The pixel rules of the coverage and shading masks, on words of RGBA bytes.
#include "app/RenderMasks.h"

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::detail {
namespace {

constexpr uint32_t Pixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

TEST(RenderMasks, CoverageAlphaDropsByTheLargestBrightening)
{
    struct Case
    {
        uint32_t m_iBlack, m_iWhite, m_iExpected;
    };
    const Case aCases[] = {
        // 255 − (60 − 10) = 205.
        {Pixel(10, 20, 30, 255), Pixel(60, 20, 30, 0), Pixel(10, 20, 30, 205)},
        // 5 − 10 wraps to a huge difference, 255 − huge wraps to 260: the alpha stays.
        {Pixel(10, 20, 30, 255), Pixel(5, 200, 200, 0), Pixel(10, 20, 30, 255)},
        // The black render's own alpha is the ceiling.
        {Pixel(0, 0, 0, 100), Pixel(0, 0, 0, 255), Pixel(0, 0, 0, 100)},
        // Fully brighter: nothing covers.
        {Pixel(0, 0, 0, 255), Pixel(255, 255, 255, 255), Pixel(0, 0, 0, 0)},
    };
    for (const Case &c : aCases)
        EXPECT_EQ(CoveragePixel(c.m_iBlack, c.m_iWhite), c.m_iExpected) << std::hex << c.m_iBlack << " " << c.m_iWhite;
}

TEST(RenderMasks, ShadingAlphaIsTheLargestDarkening)
{
    EXPECT_EQ(ShadingPixel(Pixel(100, 100, 100, 255), Pixel(160, 150, 100, 255)), Pixel(0, 0, 0, 60));
    EXPECT_EQ(ShadingPixel(Pixel(100, 100, 100, 0), Pixel(160, 150, 100, 255)), Pixel(100, 100, 100, 0));
    EXPECT_EQ(ShadingPixel(Pixel(200, 100, 100, 255), Pixel(160, 100, 90, 255)), 0u);
}

TEST(RenderMasks, RowLoopsApplyTheRuleToEveryPixel)
{
    // More rows than one chunk of 256, so several threads share the coverage loop.
    const int iWidth = 3;
    const int iHeight = 600;
    std::vector<uint32_t> aBlack(size_t(iWidth * iHeight), Pixel(10, 20, 30, 255));
    std::vector<uint32_t> aWhite(aBlack.size(), Pixel(60, 20, 30, 255));
    std::vector<uint32_t *> aBlackRows;
    std::vector<const uint32_t *> aWhiteRows;
    for (int y = 0; y < iHeight; ++y)
    {
        aBlackRows.push_back(&aBlack[size_t(y * iWidth)]);
        aWhiteRows.push_back(&aWhite[size_t(y * iWidth)]);
    }
    ApplyCoverage(aBlackRows.data(), aWhiteRows.data(), iWidth, iHeight);
    for (uint32_t iPixel : aBlack)
        ASSERT_EQ(iPixel, Pixel(10, 20, 30, 205));

    ApplyShading(aBlackRows.data(), aWhiteRows.data(), iWidth, iHeight);
    // Lit (10, 20, 30) below flat (60, 20, 30) by 50.
    for (uint32_t iPixel : aBlack)
        ASSERT_EQ(iPixel, Pixel(0, 0, 0, 50));
}

} // namespace
} // namespace kalvex::detail
