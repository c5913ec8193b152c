// A dab drawn on llvmpipe against a processor reference: one quad filling UV tile 0 with a
// 256 × 256 RGBA8 layer tile; the Paint Brush at half strength puts its colour over the layer
// under the dab and leaves every other texel as it was, and a second dab composes over the
// first; Paint Erase lowers alpha by the same
// coverage; Invert mixes the inverse of the layer as the stroke found it in by the coverage;
// after the stroke the view's GL state is back.
#include "PaintSceneFixture.h"

#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "texture/KalvexTexture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;

namespace {

constexpr int s_iSide = 256;
constexpr uint8_t s_aBase[4] = {51, 102, 153, 255};


/// A layer tile of the texture plug-in filled with the base colour.
std::unique_ptr<Texture> BaseTile(QOpenGLFunctions_4_5_Compatibility &gl)
{
    std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
    pTile->Create(s_iSide, s_iSide, 4, Image::e8integer);
    std::vector<uint8_t> aTexels(size_t(s_iSide) * s_iSide * 4);
    for (size_t i = 0; i < aTexels.size(); ++i)
        aTexels[i] = s_aBase[i % 4];
    gl.glBindTexture(GL_TEXTURE_2D, pTile->OpenGLName());
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s_iSide, s_iSide, GL_RGBA, GL_UNSIGNED_BYTE, aTexels.data());
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return pTile;
}

} // namespace

TEST(PigmentstrokeRenderGL, ADabPaintsOverTheLayerUnderItAndNothingElse)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &gl = cContext.GL();
    for (const char *pTool : {"Paint Brush", "Paint Erase", "Invert"})
    {
        SCOPED_TRACE(pTool);
        test::PaintSceneFixture f(1);
        f.m_pLevel->RecalculateNormals(true);
        const test::DataFolderScope cData;
        test::PaintTools cTools;
        std::unique_ptr<Texture> pTile = BaseTile(gl);
        f.m_cPool.m_aTiles.push_back(pTile.get());
        Pigmentstroke::DeleteDabImages();
        Pigmentstroke b;
        b.SetActiveConfiguration(cTools.Named(pTool));
        b.m_cPaintColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        b.m_fMaxBrushStrength = 100.0f;
        b.SetBrushStrength(50.0f);
        GLint aViewport[4] = {};
        gl.glGetIntegerv(GL_VIEWPORT, aViewport);

        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        const float fRadius = 0.25f;
        AxisAlignedBoundingBox cDirty;
        const SurfacePoint cPoint = f.Point(0, 0.5f, 0.5f);
        b.AddPatch(&cPoint, cPoint.WorldPosition(), fRadius, 1.0f, b.BrushStrength(), cDirty);
        ASSERT_TRUE(b.ProgramsUsable());
        ASSERT_EQ(b.m_aTiles.size(), 1u);
        const test::Pixels<uint8_t> cTexels = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);
        if (QLatin1String(pTool) == QLatin1String("Paint Brush"))
        {
            // A second dab composes over what the first one left, texel by texel.
            b.AddPatch(&cPoint, cPoint.WorldPosition(), fRadius, 1.0f, b.BrushStrength(), cDirty);
            const test::Pixels<uint8_t> cSecond = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);
            int iOff = 0;
            for (int y = 0; y < s_iSide; ++y)
                for (int x = 0; x < s_iSide; ++x)
                {
                    const float d = std::hypot((float(x) + 0.5f) / s_iSide - 0.5f, (float(y) + 0.5f) / s_iSide - 0.5f);
                    if (d > fRadius - 3.0f / s_iSide)
                        continue;
                    const float fCoverage = 0.5f * b.FalloffValue(d / fRadius);
                    const size_t i = (size_t(y) * s_iSide + size_t(x)) * 4;
                    const float aPaint[3] = {255.0f, 0.0f, 0.0f};
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(float(cSecond.values[i + size_t(c)]) -
                                     (fCoverage * aPaint[c] + (1.0f - fCoverage) * float(cTexels.values[i + size_t(c)]))) > 2.0f)
                            ++iOff;
                }
            EXPECT_EQ(iOff, 0) << "texels off the source-over of the second dab";
        }
        b.EndStroke();

        // After the stroke the view has its state back.
        EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
        EXPECT_EQ(test::Integer(GL_FRAMEBUFFER_BINDING), GLint(cContext.Framebuffer()));
        GLint aAfter[4] = {};
        gl.glGetIntegerv(GL_VIEWPORT, aAfter);
        EXPECT_TRUE(std::equal(aViewport, aViewport + 4, aAfter));
        EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));

        const bool bErase = QLatin1String(pTool) == QLatin1String("Paint Erase");
        const bool bInvert = QLatin1String(pTool) == QLatin1String("Invert");
        int iChecked = 0;
        int iFailures = 0;
        for (int y = 0; y < s_iSide; ++y)
            for (int x = 0; x < s_iSide; ++x)
            {
                const float u = (float(x) + 0.5f) / s_iSide;
                const float v = (float(y) + 0.5f) / s_iSide;
                const float d = std::hypot(u - 0.5f, v - 0.5f);
                const uint8_t *p = &cTexels.values[(size_t(y) * s_iSide + size_t(x)) * 4];
                if (d > fRadius + 3.0f / s_iSide)
                {
                    for (int c = 0; c < 4; ++c)
                        if (p[c] != s_aBase[c] && iFailures++ < 5)
                            ADD_FAILURE() << "outside, texel " << x << ", " << y << " channel " << c;
                    continue;
                }
                if (d > fRadius - 3.0f / s_iSide)
                    continue;
                const float fCoverage = 0.5f * b.FalloffValue(d / fRadius);
                float aExpected[4];
                for (int c = 0; c < 4; ++c)
                    aExpected[c] = float(s_aBase[c]) / 255.0f;
                if (bErase)
                    aExpected[3] *= 1.0f - fCoverage;
                else if (bInvert)
                    // mix(current, 1 − snapshot, coverage); the snapshot is the layer as it was.
                    for (int c = 0; c < 3; ++c)
                        aExpected[c] += fCoverage * (1.0f - 2.0f * aExpected[c]);
                else
                {
                    const float aPaint[3] = {1.0f, 0.0f, 0.0f};
                    for (int c = 0; c < 3; ++c)
                        aExpected[c] = fCoverage * aPaint[c] + (1.0f - fCoverage) * aExpected[c];
                }
                ++iChecked;
                for (int c = 0; c < 4; ++c)
                    if (std::abs(float(p[c]) - aExpected[c] * 255.0f) > 2.0f && iFailures++ < 5)
                        ADD_FAILURE() << "inside, texel " << x << ", " << y << " channel " << c << ": " << int(p[c])
                                      << " for " << aExpected[c] * 255.0f;
            }
        EXPECT_GT(iChecked, 1000);
        EXPECT_EQ(iFailures, 0);
        f.m_cPool.m_aTiles.clear();
    }
    Pigmentstroke::DeleteDabImages();
}
