#include "MixerGLFixture.h"


#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <pixman.h>

#include <algorithm>
#include <cmath>

using namespace kalvex;
using test::PassPictures;
using test::Picture;
namespace paint = kalvex::test::paint;

namespace {

constexpr int s_iSize = 64;

// Mixes one pass of the pictures into a new 64 × 64 target and reads it back.
Picture MixPass(TextureSetMixer &cMixer, const PassPictures &cPass, int iBlendMode)
{
    std::vector<GLuint> aTextures;
    auto Name = [&](const Picture *pPicture) -> int {
        if (!pPicture)
            return 0;
        aTextures.push_back(test::UploadPicture(*pPicture));
        return int(aTextures.back());
    };
    cMixer.SetBufferMode(cPass.bufferBlendMode, cPass.parameters.data());
    for (unsigned i = 0; i < 2; ++i)
        cMixer.SetLayerData(i, Name(cPass.source[i]), cPass.weight[i], Name(cPass.mask[i]), cPass.maskWeight[i]);
    cMixer.SetPaintBuffer(Name(cPass.buffer), cPass.buffer ? cPass.bufferMode : -1);
    cMixer.SetBlendMode(iBlendMode);
    auto pTarget = test::TargetTexture(s_iSize, s_iSize);
    cMixer.Mix(pTarget.get(), s_iSize, s_iSize, Image::e8integer);
    Picture cResult = test::ReadPicture(pTarget->OpenGLName());
    test::ViewGL().glDeleteTextures(GLsizei(aTextures.size()), aTextures.data());
    return cResult;
}

bool Near(const paint::Colour &cReference, const uint8_t *pGot, double fTolerance)
{
    for (size_t c = 0; c < 4; ++c)
        if (std::fabs(double(cReference[c]) * 255.0 - double(pGot[c])) > fTolerance + 0.5)
            return false;
    return true;
}

// The texel with every colour and alpha of slot 0 moved by d0 and of slot 1 by d1 (kept in
// 0 … 1).
paint::Texel Nudged(paint::Texel cTexel, float d0, float d1)
{
    for (int i = 0; i < 2; ++i)
        for (float &f : cTexel.aSlots[i].colour)
            f = std::clamp(f + (i == 0 ? d0 : d1), 0.0f, 1.0f);
    return cTexel;
}

// The count of texels farther from the reference than the tolerance (in 8-bit steps). A texel
// on a mode's threshold (Hard Mix at C_b + C_s = 1, Darker Color at equal luminance, Dissolve
// at its hash) may fall to either side in the card's arithmetic: it matches when the reference
// of inputs nudged by 1e-4 either way agrees.
int TexelsOffReference(const Picture &cGot, const PassPictures &cPass, int iBlendMode, double fTolerance,
                       std::string *pFirst = nullptr)
{
    int iOff = 0;
    for (int y = 0; y < cGot.height; ++y)
        for (int x = 0; x < cGot.width; ++x)
        {
            const paint::Texel cTexel = test::ReferenceTexel(cPass, iBlendMode, x, y);
            const uint8_t *pGot = cGot.at(x, y);
            bool bNear = Near(paint::MixTexel(cTexel), pGot, fTolerance);
            const float d = 1e-4f;
            for (const auto &[d0, d1] : {std::pair{d, d}, std::pair{-d, -d}, std::pair{d, -d}, std::pair{-d, d}})
                bNear = bNear || Near(paint::MixTexel(Nudged(cTexel, d0, d1)), pGot, fTolerance);
            if (bNear)
                continue;
            if (iOff++ == 0 && pFirst)
            {
                const paint::Colour c = paint::MixTexel(cTexel);
                *pFirst = testing::PrintToString(std::array<int, 2>{x, y}) + " got " +
                          testing::PrintToString(std::array<int, 4>{pGot[0], pGot[1], pGot[2], pGot[3]}) + " want " +
                          testing::PrintToString(c);
            }
        }
    return iOff;
}

// Slot 0 a gradient, slot 1 seeded noise, both with partial alpha; the mask a gradient of its own.
struct BlendFixtures
{
    Picture m_cBackdrop = test::GradientPicture(s_iSize, 40, 255);
    Picture m_cSource = test::NoisePicture(s_iSize, 17, 0, 255);
    Picture m_cMask = test::NoisePicture(s_iSize, 29, 0, 255);
};

pixman_op_t PixmanOperator(int iBlendMode)
{
    switch (iBlendMode)
    {
    case 0: return PIXMAN_OP_OVER;
    case 2: return PIXMAN_OP_DARKEN;
    case 3: return PIXMAN_OP_MULTIPLY;
    case 4: return PIXMAN_OP_COLOR_BURN;
    case 7: return PIXMAN_OP_LIGHTEN;
    case 8: return PIXMAN_OP_SCREEN;
    case 9: return PIXMAN_OP_COLOR_DODGE;
    case 12: return PIXMAN_OP_OVERLAY;
    case 13: return PIXMAN_OP_SOFT_LIGHT;
    case 14: return PIXMAN_OP_HARD_LIGHT;
    case 19: return PIXMAN_OP_DIFFERENCE;
    case 20: return PIXMAN_OP_EXCLUSION;
    case 23: return PIXMAN_OP_HSL_HUE;
    case 24: return PIXMAN_OP_HSL_SATURATION;
    case 25: return PIXMAN_OP_HSL_COLOR;
    case 26: return PIXMAN_OP_HSL_LUMINOSITY;
    default: return PIXMAN_OP_CLEAR;
    }
}

// The pass composited by pixman on premultiplied float images: slot 1 over slot 0 with the
// slot's weight and mask folded into pixman's mask image; premultiplied results. Pixman's float
// combiners of the four HSL operators scale green twice by the mask and blue not at all, so
// for those the coverage is folded into the source itself, which is the same composite.
std::vector<float> PixmanPass(const PassPictures &cPass, pixman_op_t eOperator)
{
    const bool bCoverageInSource = eOperator >= PIXMAN_OP_HSL_HUE && eOperator <= PIXMAN_OP_HSL_LUMINOSITY;
    const size_t n = size_t(s_iSize) * size_t(s_iSize);
    std::vector<float> aDestination(n * 4), aSource(n * 4), aMask(n * 4);
    for (int y = 0; y < s_iSize; ++y)
        for (int x = 0; x < s_iSize; ++x)
        {
            const size_t i = (size_t(y) * size_t(s_iSize) + size_t(x)) * 4;
            const paint::Colour b = cPass.source[0]->Colour(x, y);
            const paint::Colour s = cPass.source[1]->Colour(x, y);
            const float fBackdropAlpha = b[3] * cPass.weight[0];
            float fCoverage = cPass.weight[1];
            if (cPass.mask[1])
            {
                const paint::Colour m = cPass.mask[1]->Colour(x, y);
                const float fMask = 1.0f + (paint::Luminance(m[0], m[1], m[2]) - 1.0f) * m[3];
                fCoverage *= 1.0f - cPass.maskWeight[1] * (1.0f - fMask);
            }
            const float fSourceAlpha = s[3] * (bCoverageInSource ? fCoverage : 1.0f);
            const float fMask = bCoverageInSource ? 1.0f : fCoverage;
            for (size_t c = 0; c < 3; ++c)
            {
                aDestination[i + c] = b[c] * fBackdropAlpha;
                aSource[i + c] = s[c] * fSourceAlpha;
                aMask[i + c] = fMask;
            }
            aDestination[i + 3] = fBackdropAlpha;
            aSource[i + 3] = fSourceAlpha;
            aMask[i + 3] = fMask;
        }
    const int iStride = s_iSize * 4 * int(sizeof(float));
    auto MakeImage = [&](std::vector<float> &aData) {
        return pixman_image_create_bits(PIXMAN_rgba_float, s_iSize, s_iSize, reinterpret_cast<uint32_t *>(aData.data()),
                                        iStride);
    };
    pixman_image_t *pDestination = MakeImage(aDestination);
    pixman_image_t *pSource = MakeImage(aSource);
    pixman_image_t *pMask = MakeImage(aMask);
    pixman_image_composite32(eOperator, pSource, pMask, pDestination, 0, 0, 0, 0, 0, 0, s_iSize, s_iSize);
    pixman_image_unref(pMask);
    pixman_image_unref(pSource);
    pixman_image_unref(pDestination);
    return aDestination;
}

// Texels whose premultiplied colour differs from pixman's by more than the tolerance.
int TexelsOffPixman(const Picture &cGot, const std::vector<float> &aPixman, double fTolerance)
{
    int iOff = 0;
    for (int y = 0; y < s_iSize; ++y)
        for (int x = 0; x < s_iSize; ++x)
        {
            const uint8_t *p = cGot.at(x, y);
            const size_t i = (size_t(y) * size_t(s_iSize) + size_t(x)) * 4;
            const double a = p[3] / 255.0;
            bool bNear = std::fabs(a - double(aPixman[i + 3])) * 255.0 <= fTolerance;
            for (size_t c = 0; c < 3; ++c)
                bNear = bNear && std::fabs(p[c] / 255.0 * a - double(aPixman[i + c])) * 255.0 <= fTolerance;
            iOff += bNear ? 0 : 1;
        }
    return iOff;
}

} // namespace

// Every mode with slot 1 at full and half weight, without and with a mask, against the
// reference; the modes pixman has also against pixman.
TEST(TextureSetMixerGL, BlendModesMatchTheReferenceAndPixman)
{
    KALVEX_REQUIRE_GL_VIEW();
    const test::DataFolderScope cData;
    const BlendFixtures cFixtures;
    TextureSetMixer cMixer;
    int iPixmanChecks = 0;
    for (int iMode = 0; iMode < 27; ++iMode)
        for (float fWeight : {1.0f, 0.5f})
            for (bool bMask : {false, true})
            {
                PassPictures cPass;
                cPass.source[0] = &cFixtures.m_cBackdrop;
                cPass.source[1] = &cFixtures.m_cSource;
                cPass.weight[1] = fWeight;
                cPass.mask[1] = bMask ? &cFixtures.m_cMask : nullptr;
                cPass.maskWeight[1] = 0.75f;
                SCOPED_TRACE(testing::Message() << cMixer.BlendModeName(iMode).toStdString() << ", weight " << fWeight
                                                << (bMask ? ", mask" : ""));
                const Picture cGot = MixPass(cMixer, cPass, iMode);
                std::string sFirst;
                EXPECT_EQ(TexelsOffReference(cGot, cPass, iMode, 1.0, &sFirst), 0) << sFirst;
                const pixman_op_t eOperator = PixmanOperator(iMode);
                if (eOperator != PIXMAN_OP_CLEAR)
                {
                    EXPECT_EQ(TexelsOffPixman(cGot, PixmanPass(cPass, eOperator), 2.0), 0) << "pixman";
                    ++iPixmanChecks;
                }
            }
    EXPECT_EQ(iPixmanChecks, 16 * 4);
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

// The modes pixman lacks against ImageMagick's composite of the same opaque pictures, whose
// channel sums keep away from Hard Mix's threshold.
TEST(TextureSetMixerGL, ModesBeyondPixmanMatchImageMagick)
{
    KALVEX_REQUIRE_GL_VIEW();
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    const test::DataFolderScope cData;
    Picture cBackdrop = test::NoisePicture(s_iSize, 41, 255, 255);
    Picture cSource = test::NoisePicture(s_iSize, 43, 255, 255);
    for (size_t i = 0; i < cSource.texels.size(); ++i)
        if (i % 4 != 3 && std::abs(int(cBackdrop.texels[i]) + int(cSource.texels[i]) - 255) < 12)
            cSource.texels[i] = uint8_t((cSource.texels[i] + 40) % 256);
    auto Save = [&](const Picture &cPicture, const QString &sName) {
        QImage cImage(s_iSize, s_iSize, QImage::Format_RGB888);
        for (int y = 0; y < s_iSize; ++y)
            for (int x = 0; x < s_iSize; ++x)
                cImage.setPixel(x, y, qRgb(cPicture.at(x, y)[0], cPicture.at(x, y)[1], cPicture.at(x, y)[2]));
        const QString sPath = cFolder.filePath(sName);
        EXPECT_TRUE(cImage.save(sPath));
        return sPath;
    };
    const QString sBackdrop = Save(cBackdrop, QStringLiteral("backdrop.png"));
    const QString sSource = Save(cSource, QStringLiteral("source.png"));

    TextureSetMixer cMixer;
    const std::pair<int, const char *> aModes[] = {
        {5, "LinearBurn"}, {15, "VividLight"}, {16, "LinearLight"}, {17, "PinLight"}, {18, "HardMix"}};
    for (const auto &[iMode, pOperator] : aModes)
    {
        SCOPED_TRACE(pOperator);
        const QString sResult = cFolder.filePath(QStringLiteral("%1.png").arg(QLatin1String(pOperator)));
        const int iExit = QProcess::execute(QStringLiteral("convert"),
                                            {sBackdrop, sSource, QStringLiteral("-compose"), QLatin1String(pOperator),
                                             QStringLiteral("-composite"), sResult});
        ASSERT_EQ(iExit, 0) << "ImageMagick's convert did not run";
        const QImage cExpected = QImage(sResult).convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(cExpected.width(), s_iSize);

        PassPictures cPass;
        cPass.source[0] = &cBackdrop;
        cPass.source[1] = &cSource;
        const Picture cGot = MixPass(cMixer, cPass, iMode);
        int iOff = 0;
        for (int y = 0; y < s_iSize; ++y)
            for (int x = 0; x < s_iSize; ++x)
            {
                const QRgb cWanted = cExpected.pixel(x, y);
                const uint8_t *p = cGot.at(x, y);
                iOff += std::abs(p[0] - qRed(cWanted)) > 2 || std::abs(p[1] - qGreen(cWanted)) > 2 ||
                                std::abs(p[2] - qBlue(cWanted)) > 2 || p[3] != 255
                            ? 1
                            : 0;
            }
        EXPECT_EQ(iOff, 0);
    }
}

// Dissolve shows the source on a share of the texels equal to its coverage, in a fixed pattern.
TEST(TextureSetMixerGL, DissolveCoversItsShareInAFixedPattern)
{
    KALVEX_REQUIRE_GL_VIEW();
    const test::DataFolderScope cData;
    Picture cSource = test::NoisePicture(s_iSize, 5, 255, 255);
    for (size_t i = 3; i < cSource.texels.size(); i += 4)
        cSource.texels[i] = 77; // 0.302
    PassPictures cPass;
    cPass.source[1] = &cSource;
    TextureSetMixer cMixer;
    const Picture cFirst = MixPass(cMixer, cPass, 1);
    int iShown = 0;
    for (size_t i = 3; i < cFirst.texels.size(); i += 4)
        iShown += cFirst.texels[i] == 255 ? 1 : 0;
    EXPECT_NEAR(double(iShown) / double(s_iSize * s_iSize), 77.0 / 255.0, 0.02);

    TextureSetMixer cOther;
    EXPECT_EQ(MixPass(cOther, cPass, 1).texels, cFirst.texels);
}

// The paint buffer applied to slot 1's colour by erasing and by each effect (with and without
// the stroke's modifier), and to slot 1's mask, against the reference.
TEST(TextureSetMixerGL, PaintBufferFunctionsMatchTheReference)
{
    KALVEX_REQUIRE_GL_VIEW();
    const test::DataFolderScope cData;
    const Picture cBackdrop = test::NoisePicture(s_iSize, 61, 0, 255);
    const Picture cLayer = test::GradientPicture(s_iSize, 30, 255);
    const Picture cBuffer = test::NoisePicture(s_iSize, 67, 0, 255);
    const Picture cMask = test::NoisePicture(s_iSize, 71, 0, 255);
    struct Case
    {
        int m_iBufferBlendMode;
        float m_fModifier;
        float m_fHue;
        int m_iBufferMode;
    };
    std::vector<Case> aCases = {{0, 0, 200, 0}, {1000, 0, 200, 0}, {1000, 0, 200, 1}, {0, 0, 200, 1}};
    for (int iMode = 1001; iMode <= 1013; ++iMode)
        aCases.push_back({iMode, 0, 200, 0});
    for (int iMode : {1002, 1007, 1010, 1012})
        aCases.push_back({iMode, 1, 200, 0});
    aCases.push_back({1011, 0, -359.999f, 0}); // a grey paint colour has no hue

    TextureSetMixer cMixer;
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << "buffer blend mode " << cCase.m_iBufferBlendMode << ", modifier "
                                        << cCase.m_fModifier << ", hue " << cCase.m_fHue << ", on "
                                        << (cCase.m_iBufferMode ? "mask" : "colour"));
        PassPictures cPass;
        cPass.source[0] = &cBackdrop;
        cPass.source[1] = &cLayer;
        cPass.mask[1] = cCase.m_iBufferMode == 1 ? &cMask : nullptr;
        cPass.buffer = &cBuffer;
        cPass.bufferMode = cCase.m_iBufferMode;
        cPass.bufferBlendMode = cCase.m_iBufferBlendMode;
        cPass.parameters = {0.6f, cCase.m_fHue, 1.8f, 75.0f, cCase.m_fHue, cCase.m_fModifier, 0, 0,
                            1.8f, 0,            0,    0,     75.0f,        0,                 0, 0};
        const Picture cGot = MixPass(cMixer, cPass, 0);
        std::string sFirst;
        EXPECT_EQ(TexelsOffReference(cGot, cPass, 0, 1.0, &sFirst), 0) << sFirst;
    }
}
