// A dab drawn on llvmpipe against a processor reference: one quad filling UV tile 0 with a
// 256 × 256 RGBA8 layer tile; the Paint Brush at half strength puts its colour over the layer
// under the dab and leaves every other texel as it was, and a second dab composes over the
// first; Paint Erase lowers alpha by the same coverage; Invert mixes the inverse of the layer
// as the stroke found it in by the coverage; a dab on a cylinder's UV seam paints both shells
// and past their borders; after the stroke, and after a view repaint within it, the view's GL
// state is back.
#include "PaintSceneFixture.h"

#include "Kernel.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "texture/KalvexTexture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

constexpr unsigned s_iAround = 16;
constexpr unsigned s_iRings = 4;

/// An open cylinder of radius 1 around z, height 1, 16 quads around and 4 up: vertex (a, r) is
/// r·16 + a at angle a·22.5°. Its texture coordinates have a seam at angle 0: column a lies at
/// u = 0.1 + 0.8·a ÷ 16 with a second column at u = 0.9 for the last quads, rows at
/// v = 0.1 + 0.8·r ÷ 4; 0.1 is 25.6 texels of 256, so texel 25 lies just outside the shell.
std::unique_ptr<XSubdivisionLevel> SeamedCylinder()
{
    test::PlainMesh m;
    for (unsigned r = 0; r <= s_iRings; ++r)
        for (unsigned a = 0; a < s_iAround; ++a)
        {
            const float fAngle = 2.0f * 3.14159265f * float(a) / float(s_iAround);
            m.m_aPositions.push_back(Vector(std::cos(fAngle), std::sin(fAngle), float(r) / float(s_iRings)));
        }
    auto Vertex = [](unsigned a, unsigned r) { return uint32_t(r * s_iAround + a % s_iAround); };
    for (unsigned r = 0; r < s_iRings; ++r)
        for (unsigned a = 0; a < s_iAround; ++a)
            m.m_aFaces.push_back({Vertex(a, r), Vertex(a + 1, r), Vertex(a + 1, r + 1), Vertex(a, r + 1)});
    std::unique_ptr<XSubdivisionLevel> pLevel = test::MakeLevel(m);
    pLevel->AddFaceComponent(Topology::compTCI);
    pLevel->SetTCCount((s_iAround + 1) * (s_iRings + 1));
    for (unsigned r = 0; r <= s_iRings; ++r)
        for (unsigned a = 0; a <= s_iAround; ++a)
            pLevel->VertexTC(r * (s_iAround + 1) + a) =
                TC(0.1f + 0.8f * float(a) / float(s_iAround), 0.1f + 0.8f * float(r) / float(s_iRings));
    for (unsigned r = 0; r < s_iRings; ++r)
        for (unsigned a = 0; a < s_iAround; ++a)
        {
            const unsigned f = r * s_iAround + a;
            const unsigned aCorners[4][2] = {{a, r}, {a + 1, r}, {a + 1, r + 1}, {a, r + 1}};
            for (unsigned k = 0; k < 4; ++k)
                pLevel->SetQuadTCI(f, k, aCorners[k][1] * (s_iAround + 1) + aCorners[k][0]);
        }
    return pLevel;
}

} // namespace

// A dab on the cylinder's UV seam paints both shells, and the strips past each shell's border
// paint the texels just outside it (what the view's filtering reads at the seam).
TEST(PigmentstrokeRenderGL, ADabOnAUVSeamPaintsBothShellsAndPastTheirBorders)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &gl = cContext.GL();
    test::PaintSceneFixture f(SeamedCylinder());
    f.m_pPreferences->paintbleeddistance.SetValue(1.0f, Attribute::tfSilent); // 0.001 in UV
    f.m_pLevel->RecalculateNormals(true);
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    std::unique_ptr<Texture> pTile = BaseTile(gl);
    f.m_cPool.m_aTiles.push_back(pTile.get());
    Pigmentstroke::DeleteDabImages();
    {
        Pigmentstroke b;
        b.SetActiveConfiguration(cTools.Named("Paint Brush"));
        b.m_cPaintColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        b.m_fMaxBrushStrength = 100.0f;
        b.SetBrushStrength(100.0f);
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        // Face 16 (ring 1, the first quad after the seam) at its seam edge, half way up.
        const SurfacePoint cPoint = f.Point(16, 0.0f, 0.5f);
        AxisAlignedBoundingBox cDirty;
        b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.3f, 1.0f, b.BrushStrength(), cDirty);
        b.EndStroke();
    }
    const test::Pixels<uint8_t> cTexels = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);
    // The row of texels at the dab's height: v = 0.1 + 0.8 · 1.5 ÷ 4 = 0.4.
    const int y = int(0.4f * float(s_iSide));
    auto Painted = [&](int x) { return cTexels.at(x, y, 0) > s_aBase[0] + 20; };
    struct Case
    {
        int x;
        bool bPainted;
        const char *pWhat;
    } aCases[] = {
        {26, true, "the shell after the seam, inside"},      {25, true, "just outside that shell"},
        {229, true, "the shell before the seam, inside"},    {230, true, "just outside that shell"},
        {20, false, "well outside the first shell"},         {236, false, "well outside the last shell"},
        {128, false, "the far side of the cylinder"}};
    for (const Case &c : aCases)
        EXPECT_EQ(Painted(c.x), c.bPainted) << c.pWhat << ", texel " << c.x << " red " << int(cTexels.at(c.x, y, 0));
    Pigmentstroke::DeleteDabImages();
}

namespace {

/// The state the view draws with: no blending, units 0 to 5 without texture or coordinate
/// array, its own frame buffer and viewport.
void ExpectViewState(QOpenGLFunctions_4_5_Compatibility &gl, const test::GLTestContext &cContext, const GLint *pViewport,
                     const char *pWhen)
{
    SCOPED_TRACE(pWhen);
    EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
    for (int iUnit = 0; iUnit < 6; ++iUnit)
    {
        gl.glActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
        gl.glClientActiveTexture(GLenum(GL_TEXTURE0 + iUnit));
        EXPECT_EQ(test::Integer(GL_TEXTURE_BINDING_2D), 0) << "unit " << iUnit;
        EXPECT_FALSE(gl.glIsEnabled(GL_TEXTURE_COORD_ARRAY)) << "unit " << iUnit;
    }
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glClientActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(test::Integer(GL_FRAMEBUFFER_BINDING), GLint(cContext.Framebuffer()));
    GLint aViewport[4] = {};
    gl.glGetIntegerv(GL_VIEWPORT, aViewport);
    EXPECT_TRUE(std::equal(pViewport, pViewport + 4, aViewport));
    EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace

// A view repaint in the middle of a stroke gets the view's state; the next dab sets the paint
// state up again and paints.
TEST(PigmentstrokeRenderGL, ARepaintInTheMiddleOfAStrokeGetsTheViewsStateBack)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &gl = cContext.GL();
    test::PaintSceneFixture f(2);
    f.m_pLevel->RecalculateNormals(true);
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    std::unique_ptr<Texture> pTile = BaseTile(gl);
    f.m_cPool.m_aTiles.push_back(pTile.get());
    Pigmentstroke::DeleteDabImages();
    GLint aViewport[4] = {};
    gl.glGetIntegerv(GL_VIEWPORT, aViewport);
    {
        Pigmentstroke b;
        b.SetActiveConfiguration(cTools.Named("Paint Brush"));
        b.m_cPaintColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
        b.m_fMaxBrushStrength = 100.0f;
        b.SetBrushStrength(50.0f);
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        AxisAlignedBoundingBox cDirty;
        const SurfacePoint cFirst = f.Point(0);
        b.AddPatch(&cFirst, cFirst.WorldPosition(), 0.4f, 1.0f, b.BrushStrength(), cDirty);
        const test::Pixels<uint8_t> cAfterFirst = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);

        Kernel()->m_eRedrawBegin.Trigger();
        ExpectViewState(gl, cContext, aViewport, "after a repaint in the stroke");

        const SurfacePoint cSecond = f.Point(3);
        b.AddPatch(&cSecond, cSecond.WorldPosition(), 0.4f, 1.0f, b.BrushStrength(), cDirty);
        const test::Pixels<uint8_t> cAfterSecond = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);
        EXPECT_NE(cAfterSecond.values, cAfterFirst.values) << "the dab after the repaint painted";
        b.EndStroke();
        ExpectViewState(gl, cContext, aViewport, "after the stroke");
    }
    Pigmentstroke::DeleteDabImages();
}
