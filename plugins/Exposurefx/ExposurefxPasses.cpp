// The tone mapper's frame: the luminance pyramid and its read-back, the adaptation, the glare
// source and the final pass.
#include "Exposurefx/Exposurefx.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/FullScreenPass.h"
#include "Texture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace kalvex {

namespace {

// The size is that of the texture being read, not of the target, and its inverse is the step from
// one texel to the next. Callers bind the program first.
void SetSourceSize(CgProgram &cProgram, Texture &cSource)
{
    const float w = float(cSource.Width()), h = float(cSource.Height());
    cProgram.SetVector2Parameter(QStringLiteral("resolution"), w, h);
    cProgram.SetVector2Parameter(QStringLiteral("inverseResolution"), 1.0f / w, 1.0f / h);
    cProgram.SetTexture(QStringLiteral("colorTexture"), cSource.OpenGLName());
}

} // namespace

int Exposurefx::LevelCount(unsigned iWidth, unsigned iHeight)
{
    // The integer form of floor(log2(m)): the single-precision quotient of logarithms misses
    // by one for some powers of two (8192).
    const unsigned m = std::min(iWidth, iHeight);
    // 1080 needs 11 bits and gives 10 levels; 1 gives none. Zero is handled apart because it would
    // give -1.
    return m == 0 ? 0 : int(std::bit_width(m)) - 1;
}

float Exposurefx::LargestGreen(const float *pRGB, size_t iTexels)
{
    float fLargest = -10000.0f;
    for (size_t i = 0; i < iTexels; ++i)
    {
        const float g = pRGB[i * 3 + 1];
        // A plain maximum would lose a NaN, since std::max keeps its first argument when the
        // comparison fails. Returning it at once lets Adapt discard the frame's measurement.
        if (!std::isfinite(g))
            return g;
        fLargest = std::max(fLargest, g);
    }
    return fLargest;
}

// Level i is the view shifted right by i + 1, so with LevelCount levels the shorter side of the
// last is 1: 1920 x 1080 starts at 960 x 540 and ends at 1 x 1, while 4096 x 1024 ends at 4 x 1.
// Levels are appended, so the list must be empty beforehand.
void Exposurefx::CreateLevels(int iCount, unsigned iWidth, unsigned iHeight)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    for (int i = 0; i < iCount; ++i)
    {
        Texture *pLevel = CreateTexture();
        pLevel->Create(iWidth >> (i + 1), iHeight >> (i + 1), 4, Image::e16float);
        if (pLevel->Activate() && pGL)
        {
            pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            // Clamping makes a read beyond the border return the edge texel rather than one from
            // the opposite side.
            pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            pLevel->Deactivate();
        }
        m_aLevels.append(pLevel);
    }
}

void Exposurefx::RebuildLevels(int iCount, unsigned iWidth, unsigned iHeight)
{
    ClearLevels();
    CreateLevels(iCount, iWidth, iHeight);
}

// Source and target must be different textures, because OpenGL leaves reading a texture while
// drawing into it undefined.
void Exposurefx::Pass(CgProgram &cProgram, Texture &cSource, Texture &cTarget)
{
    cProgram.Bind();
    SetSourceSize(cProgram, cSource);
    RenderToTexture(cTarget);
    cProgram.Unbind();
}

float Exposurefx::ReadLastLevel()
{
    // Requires at least one level; Process returns earlier when there is none.
    Texture &cLast = *m_aLevels.last();
    // Exactly the last level's texels: its size follows the view's shape.
    std::vector<float> aRGB(size_t(cLast.Width()) * cLast.Height() * 3, -10000.0f);
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL || aRGB.empty() || !cLast.Activate())
        return -10000.0f;
    // A row of RGB floats is a multiple of 12 bytes, so an alignment of 4 adds no padding and the
    // rows fill the vector exactly.
    pGL->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    pGL->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, aRGB.data());
    cLast.Deactivate();
    return LargestGreen(aRGB.data(), aRGB.size() / 3);
}

void Exposurefx::Adapt(float fMeasured)
{
    m_fMeasuredLuminance = fMeasured;
    // A colour buffer holding Inf or NaN would leave the adapted value NaN for good.
    if (!std::isfinite(fMeasured))
        return;
    // An adaption time of 1 moves a tenth of the way per frame: from 1 towards 3 gives 1.2. A
    // locked calibration makes the share 0 and the value stays put.
    const float r = CalibrationLocked() ? 0.0f : m_fAdaptionTime.Value() * 0.1f;
    const float a = m_fAdaptedLuminance;
    m_fAdaptedLuminance = (1.0f - r) * a + r * fMeasured;
    // Asks for another frame while the value still moves. The step is r times the remaining
    // distance, so r cancels out and redrawing stops once that distance is at most 0.001 times the
    // epsilon. With r = 0 nothing is requested.
    if (std::fabs(m_fAdaptedLuminance - a) > m_fAdaptionEpsilon.Value() * r * 0.001f)
        Kernel()->Redraw();
}

void Exposurefx::Process(ViewPortState &cState)
{
    // This and the other early returns leave m_pColor untouched, which is what passes the colour
    // through.
    if (!LoadWhenDue() || !cState.m_pColor)
        return;
    bool bBuilt = true;
    for (const std::unique_ptr<CgProgram> &pProgram : m_aPrograms)
        bBuilt = bBuilt && pProgram && pProgram->Program();
    if (!bBuilt)
    {
        if (!m_bBrokenReported)
            Kernel()->Log(QStringLiteral("Exposurefx: the tone-mapping programs could not be built; the view is shown "
                                         "without tone mapping\n"));
        // Never cleared again, so the message is logged once per filter and not in every frame.
        m_bBrokenReported = true;
        return;
    }
    Texture &cColor = *cState.m_pColor;
    const unsigned W = cColor.Width(), H = cColor.Height();
    const int L = LevelCount(W, H);
    // A view shorter than 2 pixels has no level to measure.
    if (L < 1)
        return;
    if (!m_pOutput)
        m_pOutput = CreateTexture();
    const enum Image::Format eOutput = cState.m_bFloatColor ? Image::e16float : Image::e8integer;
    // The size test catches a resize that keeps the level count, such as 1920 x 1080 to 1900 x
    // 1080. The count test catches a pyramid that ClearLevels has emptied.
    if (m_pOutput->Width() != W || m_pOutput->Height() != H || m_pOutput->Format() != eOutput || m_aLevels.size() != L)
    {
        m_pOutput->Create(W, H, 4, eOutput);
        RebuildLevels(L, W, H);
    }
    m_pOutput->SetLocation(1);
    CgProgram::DisableProfile(m_eVertexProfile);
    if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions())
    {
        // Depth testing, blending or culling left on by earlier drawing could reject or mix the
        // full-screen passes.
        pGL->glDisable(GL_DEPTH_TEST);
        pGL->glDisable(GL_BLEND);
        pGL->glDisable(GL_CULL_FACE);
    }

    // The first pass turns the colour into luminance in level 0, and each later one reduces the
    // level before it: with L = 3, colour to 0, 0 to 1, 1 to 2.
    for (int i = 0; i < L; ++i)
        Pass(i == 0 ? *m_aPrograms[Luminance] : *m_aPrograms[MinMax], i == 0 ? cColor : *m_aLevels[i - 1], *m_aLevels[i]);
    // The read-back has to come before the downscale loop, which draws over the same levels.
    // Adapting here also lets the final pass use this frame's value.
    Adapt(ReadLastLevel());

    // L is at least 1 here, so the clamp is valid; a setting of 5 on a view with 3 levels uses 3.
    const int n = std::clamp(m_iLevelCount.Value(), 1, L);
    CgProgram &cDownscale = *m_aPrograms[Downscale];
    cDownscale.Bind();
    for (int i = 0; i < n; ++i)
    {
        SetSourceSize(cDownscale, i == 0 ? cColor : *m_aLevels[i - 1]);
        RenderToTexture(*m_aLevels[i]);
    }
    cDownscale.Unbind();

    // The last level the loop wrote, hence the coarsest copy of the colour, is the glare source.
    Texture &g = *m_aLevels[n - 1];
    CgProgram &cGamma = *m_aPrograms[Gamma];
    cGamma.Bind();
    cGamma.SetScalarParameter(QStringLiteral("inverseGamma"), 1.0f / m_fGamma.Value());
    // The floor of 1e-6 keeps the division finite when the maximum or the adapted luminance is
    // zero, as after a long black stretch. A maximum of 1 and an adapted value of 2 scale the
    // colour by 0.5.
    cGamma.SetScalarParameter(QStringLiteral("inverseLuminanceMax"),
                              1.0f / std::max(1e-6f, m_fLuminanceMax.Value() * m_fAdaptedLuminance));
    cGamma.SetScalarParameter(QStringLiteral("glareScale"), m_fGlareScale.Value());
    cGamma.SetScalarParameter(QStringLiteral("glareBias"), m_fGlareBias.Value());
    const float gw = float(g.Width()), gh = float(g.Height());
    cGamma.SetVector2Parameter(QStringLiteral("downscaledTextureResolution"), gw, gh);
    cGamma.SetVector2Parameter(QStringLiteral("inverseDownscaledTextureResolution"), 1.0f / gw, 1.0f / gh);
    cGamma.SetTexture(QStringLiteral("colorTexture"), cColor.OpenGLName());
    cGamma.SetTexture(QStringLiteral("downscaledColorTexture"), g.OpenGLName());
    RenderToTexture(*m_pOutput);
    cGamma.Unbind();
    // The filter keeps ownership of the texture it hands on here.
    cState.m_pColor = m_pOutput;
}

} // namespace kalvex
