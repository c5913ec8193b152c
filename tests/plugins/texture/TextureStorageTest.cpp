// The storage a live texture gets on the card: its size under the power-of-two rule, the
// memory reported for it, its internal format per format and channel count, its filters and
// wrapping, and the formats no texture can hold.
#include "support/gl/GLCallRecorder.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"
#include "TextureTestPatterns.h"

#include "texture/KalvexTexture.h"
#include "texture/RenderBuffer.h"

#include "Kernel.h"

#include "support/ExpectError.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Format numbers that Create takes, cast to Image::Format. They match the rows of the internal
// format table further down and leave out 2, 8 and 9, which a live texture refuses, so a change to
// one of the three lists concerns the others.
const std::vector<int> &AcceptedFormats()
{
    static const std::vector<int> s_aFormats = {0, 1, 3, 4, 5, 6, 7};
    return s_aFormats;
}

} // namespace

TEST(TextureStorage, PowersOfTwoDefineTheStorageAndItsMemory)
{
    KALVEX_REQUIRE_GL_VIEW();
    // The kernel's counter may already hold memory of other textures, so the checks compare
    // differences from this value.
    const long long iStart = Kernel()->VideoMemoryUsage();
    auto pTexture = test::NewTexture();
    {
        // The preference is in force for this one Create and goes back at the end of the block.
        // 300 x 200 is rounded up to 512 x 256, which at four bytes a texel makes 524288 bytes.
        test::PreferenceSetting cPot(KalvexTexture::s_pUsePot, true);
        pTexture->Create(300, 200, 4, Image::e8integer);
    }
    EXPECT_EQ(test::TexLevelParameter(pTexture->OpenGLName(), GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(test::TexLevelParameter(pTexture->OpenGLName(), GL_TEXTURE_HEIGHT), 256);
    EXPECT_EQ(pTexture->GPUMemoryUsageInBytes(), 524288);
    EXPECT_EQ(Kernel()->VideoMemoryUsage() - iStart, 524288) << "what reached the kernel";

    // Without the preference, a driver without non-power-of-two textures rounds as well.
    test::GLCallRecorder cRecorder;
    cRecorder.hooks.hiddenExtensions = {QStringLiteral("GL_ARB_texture_non_power_of_two")};
    // Defines the same texture again. The total stays at 524288 instead of doubling, which shows
    // that the earlier storage is taken off the count when it is replaced.
    pTexture->Create(300, 200, 4, Image::e8integer);
    EXPECT_EQ(pTexture->Width(), 512u);
    EXPECT_EQ(test::TexLevelParameter(pTexture->OpenGLName(), GL_TEXTURE_HEIGHT), 256);
    EXPECT_EQ(Kernel()->VideoMemoryUsage() - iStart, 524288);
    // With the extension visible again the size is kept as asked, 300 x 200 x 4 = 240000 bytes.
    // This relies on the power-of-two preference having been off before the test and on a driver
    // that has the extension.
    cRecorder.hooks.hiddenExtensions.clear();
    pTexture->Create(300, 200, 4, Image::e8integer);
    EXPECT_EQ(test::TexLevelParameter(pTexture->OpenGLName(), GL_TEXTURE_WIDTH), 300);
    EXPECT_EQ(Kernel()->VideoMemoryUsage() - iStart, 300 * 200 * 4);
}

TEST(TextureStorage, EveryFormatGivesBackItsMemory)
{
    KALVEX_REQUIRE_GL_VIEW();
    const long long iStart = Kernel()->VideoMemoryUsage();
    for (bool bLive : {true, false})
        for (int iFormat : AcceptedFormats())
        {
            SCOPED_TRACE(testing::Message() << "format " << iFormat << (bLive ? ", live" : ", not live"));
            auto pTexture = test::NewTexture();
            pTexture->SetLive(bLive);
            pTexture->Create(64, 32, 4, static_cast<enum Image::Format>(iFormat));
            EXPECT_EQ(pTexture->Location(), bLive ? 1u : 2u);
            // Compares two booleans: a live texture must raise the count, and one that is not live
            // must leave it untouched.
            EXPECT_EQ(Kernel()->VideoMemoryUsage() > iStart, bLive);
            // Destroys the texture before the count is read. As the start value is taken once,
            // before the loops, memory kept by one format fails in its own pass, named by the
            // trace.
            pTexture.reset();
            EXPECT_EQ(Kernel()->VideoMemoryUsage(), iStart);
        }
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TextureStorage, InternalFormatByFormatAndChannelCount)
{
    KALVEX_REQUIRE_GL_VIEW();
    struct Case
    {
        int m_iFormat;
        GLenum m_aInternal[4]; // 1, 2, 3 and 4 channels
    };
    // The depth rows repeat one value because the channel count has no influence on a depth
    // format's storage.
    const Case aCases[] = {
        {0, {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA}},
        {1, {GL_LUMINANCE16, GL_LUMINANCE16_ALPHA16, GL_RGB16, GL_RGBA16}},
        {3, {GL_LUMINANCE16F_ARB, GL_LUMINANCE_ALPHA16F_ARB, GL_RGB16F, GL_RGBA16F}},
        {4, {GL_LUMINANCE32F_ARB, GL_LUMINANCE_ALPHA32F_ARB, GL_RGB32F, GL_RGBA32F}},
        {5, {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16}},
        {6, {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24}},
        {7, {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32}},
    };
    for (const Case &cCase : aCases)
        for (unsigned iChannels = 1; iChannels <= 4; ++iChannels)
        {
            auto pTexture = test::NewTexture();
            pTexture->Create(16, 8, iChannels, static_cast<enum Image::Format>(cCase.m_iFormat));
            // Channel counts start at 1 and the array at 0: format 1 with 3 channels is checked
            // against m_aInternal[2], GL_RGB16.
            EXPECT_EQ(test::TexLevelParameter(pTexture->OpenGLName(), GL_TEXTURE_INTERNAL_FORMAT),
                      GLint(cCase.m_aInternal[iChannels - 1]))
                << "format " << cCase.m_iFormat << ", " << iChannels << " channels";
        }
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

TEST(TextureStorage, FilteringFollowsThePreferenceAtConstruction)
{
    KALVEX_REQUIRE_GL_VIEW();
    for (bool bFiltering : {true, false})
    {
        std::unique_ptr<Texture> pTexture;
        {
            // Spans the construction alone, so the texture can pick up the value under test only
            // there.
            test::PreferenceSetting cFiltering(KalvexTexture::s_pTextureFiltering, bFiltering);
            pTexture = test::NewTexture();
        }
        // Changing the preference afterwards does not reach a texture already made.
        test::PreferenceSetting cOther(KalvexTexture::s_pTextureFiltering, !bFiltering);
        auto pImage = test::NewImage(8, 8, 4, 0);
        // Both ways of defining a texture run on the same object, Create first. The lambdas are
        // wrapped in std::function because a braced list needs elements of one type.
        for (const auto &fDefine : {std::function<void()>([&] { pTexture->Create(8, 8, 4, Image::e8integer); }),
                                    std::function<void()>([&] { pTexture->CopyFrom(pImage.get()); })})
        {
            fDefine();
            const GLuint iName = pTexture->OpenGLName();
            const GLint iFilter = bFiltering ? GL_LINEAR : GL_NEAREST;
            // OpenGL starts a texture with a mipmapped minifying filter and repeat wrapping, so
            // these values can only come from an explicit setting.
            EXPECT_EQ(test::TexParameter(iName, GL_TEXTURE_MIN_FILTER), iFilter);
            EXPECT_EQ(test::TexParameter(iName, GL_TEXTURE_MAG_FILTER), iFilter);
            EXPECT_EQ(test::TexParameter(iName, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
            EXPECT_EQ(test::TexParameter(iName, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
        }
    }
}

// A live texture of a format no OpenGL texture holds is refused before anything is made.
TEST(TextureStorage, LiveFormatsWithoutStorageAreRefused)
{
    KALVEX_REQUIRE_GL_VIEW();
    const long long iStart = Kernel()->VideoMemoryUsage();
    for (int iFormat : {2, 8, 9})
    {
        // A new texture for each format, so that name 0 and location 0 afterwards show that the
        // refused Create left nothing behind.
        auto pTexture = test::NewTexture();
        test::ExpectError([&] { pTexture->Create(8, 8, 4, static_cast<enum Image::Format>(iFormat)); },
                          QStringLiteral("Unknown image format"), "KalvexTexture::Create");
        EXPECT_EQ(pTexture->OpenGLName(), 0u);
        EXPECT_EQ(pTexture->Location(), 0u);
        EXPECT_EQ(Kernel()->VideoMemoryUsage(), iStart);
    }
}

// Lowered hardware limits refuse what is above them before anything is made.
TEST(TextureStorage, LoweredHardwareLimitsAreHonoured)
{
    KALVEX_REQUIRE_GL_VIEW();
    test::GLCallRecorder cRecorder;
    cRecorder.hooks.maxTextureSize = 256;
    cRecorder.hooks.maxRenderbufferSize = 128;
    auto pTexture = test::NewTexture();
    // Exactly at the limit, which is still accepted.
    pTexture->Create(256, 256, 4, Image::e8integer);
    // Forgets the transfers of the accepted Create, so the empty list below speaks for the refused
    // one alone.
    cRecorder.Clear();
    // One texel too wide, with a height well inside the limit: a single side is enough for the
    // refusal.
    test::ExpectError([&] { pTexture->Create(257, 4, 4, Image::e8integer); },
                      QStringLiteral("Texture of 257 x 4 pixels exceeds the graphics hardware limit of 256 x 256"),
                      "KalvexTexture::Create");
    EXPECT_TRUE(cRecorder.transfers.empty());
    // The refusal comes before the old storage is given up, so the texture still has its earlier
    // width.
    EXPECT_EQ(pTexture->Width(), 256u);

    texture::RenderBuffer cBuffer(0);
    // Renderbuffers have a limit of their own, 128 here: this size just fits, and 129 x 16 fails
    // although a texture of that size would pass.
    cBuffer.Set(GL_RGBA8, 128, 128);
    test::ExpectError([&] { cBuffer.Set(GL_RGBA8, 129, 16); },
                      QStringLiteral("Renderbuffer::Renderbuffer() ERROR:\n\tSize too big (129,16)\n"),
                      "RenderBuffer::Set");
}
