/*
 * Runs edge bleeding and anti-aliasing directly on a small rasterised tile and checks which texels
 * each one touches. RasterisedTile sizes the layout and has it process one quad, which leaves face
 * indices in the texels. EdgeBleeder then spreads those indices, while the anti-aliaser reports
 * each sample it wants through ProcessTexel, which a recording subclass logs. Both post-processes
 * are handed that layout, so the quad has to be rasterised before either runs.
 */
#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/PostProcessor.h"

#include "Color.h"
#include "support/LogCapture.h"
#include "support/TestLevels.h"
#include "TargetMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// An operation whose image layout has rasterised one quad with the given UV corners on a
/// W × H tile, outside a run (nothing is handed over).
struct RasterisedTile
{
    RasterisedTile(int W, int H, float u0, float v0, float u1, float v1)
    {
        m_pLayout = dynamic_cast<ImageLayout *>(m_cMapper.Layout());
        m_pLayout->m_iWidth.SetValue(W, Attribute::tfSilent);
        m_pLayout->m_iHeight.SetValue(H, Attribute::tfSilent);
        // With the layout's own bleed at zero, the coverage the tests start from is that of the
        // quad alone.
        m_pLayout->m_iEdgeBleed.SetValue(0, Attribute::tfSilent);
        m_pQuad = MakeLevel(Grid(1, 1));
        SetVertexTCs(*m_pQuad, {TC(u0, v0), TC(u1, v0), TC(u0, v1), TC(u1, v1)});
        m_pLayout->ProcessSurfaces({m_pQuad.get()});
    }
    Mapper m_cMapper;
    ImageLayout *m_pLayout;
    std::unique_ptr<XSubdivisionLevel> m_pQuad;
};

// Counts every requested sample but keeps the coordinates of texel (10, 20) alone, the one the
// test paints white.
class RecordingAntiAliaser : public AntiAliaser
{
public:
    using AntiAliaser::AntiAliaser;
    void ProcessTexel(float a, float b, unsigned iColumn, unsigned iRow, unsigned iSample) override
    {
        if (iColumn == 10 && iRow == 20)
            m_aSamples.emplace_back(a, b, iSample);
        ++m_iCalls;
    }
    std::vector<std::tuple<float, float, unsigned>> m_aSamples;
    int m_iCalls = 0;
};

} // namespace

TEST(EdgeBleeder, EachPassCoversTheRingAroundTheCoveredTexels)
{
    // Texels 3 and 4 of an 8 × 8 tile are covered in both directions.
    RasterisedTile t(8, 8, 0.375f, 0.375f, 0.625f, 0.625f);
    // A texel counts as covered while its face index lies below the first mark value. The scan
    // goes row by row, and the expected lists are built in the same order because vector
    // comparison depends on it.
    const auto Covered = [&] {
        std::vector<std::pair<unsigned, unsigned>> a;
        for (unsigned y = 0; y < 8; ++y)
            for (unsigned x = 0; x < 8; ++x)
                if (t.m_pLayout->FaceIndexAt(x, y) < ImageLayout::s_iFirstMark)
                    a.emplace_back(x, y);
        return a;
    };
    std::vector<std::pair<unsigned, unsigned>> aSquare;
    for (unsigned y = 3; y <= 4; ++y)
        for (unsigned x = 3; x <= 4; ++x)
            aSquare.emplace_back(x, y);
    ASSERT_EQ(Covered(), aSquare);
    EdgeBleeder(t.m_pLayout, 0).Process(8, 8);
    EXPECT_EQ(Covered(), aSquare) << "no pass, no change";
    // Works on the same tile, which the zero-pass call left unchanged. One pass grows the square
    // 3..4 to 2..5, from 4 texels to 16.
    EdgeBleeder(t.m_pLayout, 1).Process(8, 8);
    std::vector<std::pair<unsigned, unsigned>> aRing;
    for (unsigned y = 2; y <= 5; ++y)
        for (unsigned x = 2; x <= 5; ++x)
            aRing.emplace_back(x, y);
    EXPECT_EQ(Covered(), aRing) << "the ring around, corners included";
}

TEST(AntiAliaser, EdgeTexelsGetSamplesOnACircleInsideThem)
{
    test::LogCapture cLog;
    RasterisedTile t(32, 32, 0.0f, 0.0f, 1.0f, 1.0f);
    Component *pDisplacement = t.m_cMapper.ComponentByClassName(QStringLiteral("DisplacementMap"));
    ASSERT_NE(pDisplacement, nullptr);
    pDisplacement->m_bEnabled.SetValue(true, Attribute::tfSilent);
    auto *pUtilizer = dynamic_cast<ImageUtilizer *>(pDisplacement->m_pUtilizer);
    ASSERT_NE(pUtilizer, nullptr);
    pUtilizer->m_pImage->Create(32, 32, 1, Image::e32float, false, PixelDescriptor::MemoryChannelOrder(1));
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 32; ++x)
            pUtilizer->m_pImage->SetColorAt(x, y, Color(0.0f, 0.0f, 0.0f, 1.0f));
    // One white texel on black gives a single known spot of contrast, away from the image border
    // so that it has all four neighbours.
    pUtilizer->m_pImage->SetColorAt(10, 20, Color(1.0f, 1.0f, 1.0f, 1.0f));

    RecordingAntiAliaser cNone(t.m_pLayout, 0, 0.01f);
    cNone.Process(32, 32);
    EXPECT_EQ(cNone.m_iCalls, 0);

    RecordingAntiAliaser cFour(t.m_pLayout, 4, 0.01f);
    cFour.Process(32, 32);
    ASSERT_EQ(cFour.m_aSamples.size(), 4u);
    const float fStep = 6.283f / 4.0f;
    for (unsigned k = 0; k < 4; ++k)
    {
        // The angle goes to sin and cos as radians. For k = 0 it is 30, so the sample lies at
        // (10.5 − 0.395) / 32 ≈ 0.3158 and (20.5 + 0.062) / 32 ≈ 0.6426. A radius of 0.4 around
        // the centre stays inside the texel, whose half width is 0.5.
        const float fAngle = float(k) * fStep + 30.0f;
        EXPECT_NEAR(std::get<0>(cFour.m_aSamples[k]), (10.5f + 0.4f * std::sin(fAngle)) / 32.0f, 1e-6f) << k;
        EXPECT_NEAR(std::get<1>(cFour.m_aSamples[k]), (20.5f + 0.4f * std::cos(fAngle)) / 32.0f, 1e-6f) << k;
        EXPECT_EQ(std::get<2>(cFour.m_aSamples[k]), k + 1);
    }
    // The texel and its four neighbours are edges: 5 texels × 4 samples.
    EXPECT_EQ(cFour.m_iCalls, 20);
    // 5 / 1024 is about 0.49 %, which the log shows as 0%.
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Anti-aliasing: 0%\n"))) << "5 of 1024 texels";
}
