// Read-backs into images: the bands through pixel buffers and the whole-texture fallback, the
// region asked for, the state left behind on every path, depth textures, the empty texture,
// and the words logged for a framebuffer that cannot be read.
#include "support/gl/GLCallRecorder.h"
#include "support/gl/GLCompare.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"
#include "TextureTestPatterns.h"

#include "texture/FrameBufferObject.h"
#include "texture/KalvexTexture.h"
#include "texture/TextureRows.h"

#include "Kernel.h"

#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <QtCore/QRegularExpression>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

using namespace kalvex;
using texture::GLTransfer;

namespace {

// A texture holding the pattern in 8-bit RGBA, with the pattern's image.
struct PatternTexture
{
    explicit PatternTexture(unsigned iSize, unsigned iChannels = 4)
        : m_pImage(test::NewImage(iSize, iSize, iChannels, 0)), m_pTexture(test::NewTexture())
    {
        test::FillPattern(*m_pImage);
        m_pTexture->CopyFrom(m_pImage.get());
    }
    test::Pixels<uint8_t> Expected() const
    {
        const std::vector<unsigned char> aPixels = test::PixelsOf(*m_pImage);
        return test::PixelsOfMemory<uint8_t>(aPixels.data(), m_pImage->xSize(), m_pImage->ySize(), m_pImage->cSize());
    }
    std::unique_ptr<Image> m_pImage;
    std::unique_ptr<Texture> m_pTexture;
};

test::Pixels<uint8_t> PixelsOfImage(Image &cImage)
{
    const std::vector<unsigned char> aPixels = test::PixelsOf(cImage);
    return test::PixelsOfMemory<uint8_t>(aPixels.data(), cImage.xSize(), cImage.ySize(), cImage.cSize());
}

// The rows each recorded glReadPixels read, as (first row, rows); every call must span the
// columns given.
std::vector<std::pair<int, int>> ReadBands(const test::GLCallRecorder &cRecorder, int x, int iWidth)
{
    std::vector<std::pair<int, int>> aBands;
    for (const GLTransfer &cRead : cRecorder.Calls(GLTransfer::ReadPixels))
    {
        EXPECT_EQ(cRead.x, x);
        EXPECT_EQ(cRead.width, iWidth);
        aBands.emplace_back(cRead.y, cRead.height);
    }
    return aBands;
}

// Gives the tests the protected release of the OpenGL texture.
class EmptiedTexture : public KalvexTexture
{
public:
    using KalvexTexture::Free;
};

} // namespace

TEST(TextureReadBack, BandHeightFollowsTheChannelSize)
{
    struct Case
    {
        int m_iBytes;
        int m_iHeight;
        int m_iDivisor;
        int m_iRows;
    };
    const Case aCases[] = {
        {1, 4096, 1, 2048}, {2, 4096, 1, 1024}, {4, 4096, 1, 512}, // by channel size
        {1, 300, 1, 300},   {4, 100, 1, 100},                      // at most the region's height
        {1, 256, 16, 128},  {4, 4096, 16, 128}, {2, 4096, 4, 256}, // the 128-texel floor
    };
    for (const Case &c : aCases)
        EXPECT_EQ(texture::ReadBackBandRows(c.m_iBytes, c.m_iHeight, c.m_iDivisor), c.m_iRows)
            << c.m_iBytes << " bytes, " << c.m_iHeight << " rows, divisor " << c.m_iDivisor;
}

TEST(TextureReadBack, PixelBuffersReadBandsAndSmallTexturesReadAtOnce)
{
    KALVEX_REQUIRE_GL_VIEW();
    struct Case
    {
        unsigned m_iSize;
        std::vector<std::pair<int, int>> m_aBands;
        size_t m_iWholeReads;
    };
    for (const Case &cCase : {Case{256, {{0, 128}, {128, 128}}, 0}, Case{64, {}, 1}})
    {
        SCOPED_TRACE(testing::Message() << cCase.m_iSize << " texels a side");
        PatternTexture cTexture(cCase.m_iSize);
        test::GLCallRecorder cRecorder;
        cRecorder.hooks.bandDivisor = 16;
        auto pRead = test::NewImage(1, 1, 4, 0);
        cTexture.m_pTexture->CopyTo(pRead.get(), false, nullptr, PixelDescriptor::eRGBA);
        EXPECT_EQ(ReadBands(cRecorder, 0, int(cCase.m_iSize)), cCase.m_aBands);
        EXPECT_EQ(cRecorder.Calls(GLTransfer::GetTexImage).size(), cCase.m_iWholeReads);
        EXPECT_TRUE(test::PixelsMatch(PixelsOfImage(*pRead), cTexture.Expected()));
    }
}

TEST(TextureReadBack, ARectangleReadsOnlyItsRegion)
{
    KALVEX_REQUIRE_GL_VIEW();
    PatternTexture cTexture(256);
    const test::Pixels<uint8_t> cExpected = cTexture.Expected();
    const test::Pixels<uint8_t> cBlank{256, 256, 4, std::vector<uint8_t>(size_t(256) * 256 * 4)};
    test::GLCallRecorder cRecorder;
    cRecorder.hooks.bandDivisor = 16;

    // Inside: only the rectangle's columns and rows are read, in bands from its first row.
    auto pRead = test::NewImage(1, 1, 4, 0);
    const ImgTile cArea(32, 48, 100, 150);
    cTexture.m_pTexture->CopyTo(pRead.get(), false, &cArea, PixelDescriptor::eRGBA);
    EXPECT_EQ(ReadBands(cRecorder, 32, 100), (std::vector<std::pair<int, int>>{{48, 128}, {176, 22}}));
    const test::Pixels<uint8_t> cRead = PixelsOfImage(*pRead);
    EXPECT_TRUE(test::UnchangedOutside(cBlank, cRead, 32, 48, 100, 150));
    test::Pixels<uint8_t> cInside = cBlank;
    for (int y = 48; y < 198; ++y)
        for (int x = 32; x < 132; ++x)
            for (int c = 0; c < 4; ++c)
                cInside.at(x, y, c) = cExpected.at(x, y, c);
    EXPECT_TRUE(test::PixelsMatch(cRead, cInside));

    // Reaching past the texture: the part inside it.
    cRecorder.Clear();
    const ImgTile cPast(200, -10, 100, 40);
    cTexture.m_pTexture->CopyTo(pRead.get(), false, &cPast, PixelDescriptor::eRGBA);
    EXPECT_EQ(ReadBands(cRecorder, 200, 56), (std::vector<std::pair<int, int>>{{0, 30}}));

    // Outside: nothing is read.
    cRecorder.Clear();
    const ImgTile cOutside(300, 300, 10, 10);
    cTexture.m_pTexture->CopyTo(pRead.get(), false, &cOutside, PixelDescriptor::eRGBA);
    EXPECT_TRUE(cRecorder.transfers.empty());
}

// A target that already has the read-back's layout keeps its memory: each band goes straight
// into its rows, the pixels around a rectangle stay as they were, and a tiled target is read
// in runs of rows that lie together in its memory.
TEST(TextureReadBack, ATargetOfTheLayoutIsReadInPlace)
{
    KALVEX_REQUIRE_GL_VIEW();
    PatternTexture cTexture(256);
    const test::Pixels<uint8_t> cPattern = cTexture.Expected();
    struct Case
    {
        bool m_bTiled;
        std::vector<std::pair<int, int>> m_aBands;
    };
    for (const Case &cCase : {Case{false, {{48, 128}, {176, 22}}}, Case{true, {{48, 80}, {128, 48}, {176, 22}}}})
    {
        SCOPED_TRACE(cCase.m_bTiled ? "tiled" : "untiled");
        auto pRead = test::NewImage(1, 1, 4, 0);
        pRead->Create(256, 256, 4, Image::e8integer, cCase.m_bTiled, PixelDescriptor::eRGBA);
        const unsigned char aFill[4] = {9, 9, 9, 9};
        pRead->fillTile(pRead->getBounds(), aFill, nullptr);
        const void *pBlock = pRead->Data(-1, true);
        test::GLCallRecorder cRecorder;
        cRecorder.hooks.bandDivisor = 16;
        const ImgTile cArea(32, 48, 100, 150);
        cTexture.m_pTexture->CopyTo(pRead.get(), cCase.m_bTiled, &cArea, PixelDescriptor::eRGBA);

        EXPECT_EQ(ReadBands(cRecorder, 32, 100), cCase.m_aBands);
        for (const GLTransfer &cRead : cRecorder.Calls(GLTransfer::ReadPixels))
            EXPECT_EQ(cRead.data, static_cast<const unsigned char *>(pRead->Data(cRead.y, true)) + cRead.x * 4);
        EXPECT_EQ(pRead->Data(-1, true), pBlock);
        test::Pixels<uint8_t> cExpected{256, 256, 4, std::vector<uint8_t>(size_t(256) * 256 * 4, 9)};
        for (int y = 48; y < 198; ++y)
            for (int x = 32; x < 132; ++x)
                for (int c = 0; c < 4; ++c)
                    cExpected.at(x, y, c) = cPattern.at(x, y, c);
        EXPECT_TRUE(test::PixelsMatch(PixelsOfImage(*pRead), cExpected));
    }
}

// A texture that keeps its image beside the OpenGL texture: a rectangle of the image's bounds
// reads the whole texture.
TEST(TextureReadBack, TheImageBoundsReadTheWholeTexture)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pImage = test::NewImage(256, 256, 4, 0);
    test::FillPattern(*pImage);
    auto pTexture = test::NewTexture();
    pTexture->Create(256, 256, 4, Image::e8integer);
    pTexture->ReplaceWith(pImage.get()); // uploads, and keeps the image as the memory copy
    ASSERT_EQ(pTexture->Location(), 1u);
    test::GLCallRecorder cRecorder;
    cRecorder.hooks.bandDivisor = 16;
    auto pRead = test::NewImage(1, 1, 4, 0);
    const ImgTile cBounds = pImage->getBounds();
    pTexture->CopyTo(pRead.get(), false, &cBounds, PixelDescriptor::eRGBA);
    EXPECT_EQ(ReadBands(cRecorder, 0, 256), (std::vector<std::pair<int, int>>{{0, 128}, {128, 128}}));
    EXPECT_TRUE(test::PixelsMatch(PixelsOfImage(*pRead), PixelsOfImage(*pImage)));
}

// Pixel buffers, the fallback, a buffer that cannot be mapped, a framebuffer reported
// incomplete, a rectangle outside: each gives the texels and leaves the framebuffer binding
// as it was and the pack alignment at 4.
TEST(TextureReadBack, EveryPathRestoresTheFramebufferAndPackAlignment)
{
    KALVEX_REQUIRE_GL_VIEW();
    QOpenGLFunctions_4_5_Compatibility &cGL = test::ViewGL();
    PatternTexture cLarge(256);
    PatternTexture cSmall(64);
    // Three channels go through the pixel buffer (narrowed from the four OpenGL delivers);
    // four-channel targets take the texels straight and map no buffer.
    PatternTexture cNarrowed(256, 3);
    struct Case
    {
        const char *m_pPath;
        PatternTexture *m_pTexture;
        bool m_bFailMapping;
        std::optional<GLenum> m_eStatus;
        bool m_bOutside;
        size_t m_iWholeReads;
    };
    const Case aCases[] = {
        {"pixel buffers", &cLarge, false, std::nullopt, false, 0},
        {"small texture", &cSmall, false, std::nullopt, false, 1},
        {"narrowed through pixel buffers", &cNarrowed, false, std::nullopt, false, 0},
        {"mapping fails", &cNarrowed, true, std::nullopt, false, 1},
        {"framebuffer incomplete", &cLarge, false, GL_FRAMEBUFFER_UNSUPPORTED, false, 1},
        {"rectangle outside", &cLarge, false, std::nullopt, true, 0},
    };
    GLuint iOwn = 0;
    cGL.glGenFramebuffers(1, &iOwn);
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pPath);
        test::LogCapture cLog;
        test::GLCallRecorder cRecorder;
        cRecorder.hooks.bandDivisor = 16;
        cRecorder.hooks.failBufferMapping = cCase.m_bFailMapping;
        cRecorder.hooks.framebufferStatus = cCase.m_eStatus;
        cGL.glBindFramebuffer(GL_FRAMEBUFFER, iOwn);
        cGL.glPixelStorei(GL_PACK_ALIGNMENT, 8);
        auto pRead = test::NewImage(1, 1, 4, 0);
        const ImgTile cOutside(400, 0, 8, 8);
        cCase.m_pTexture->m_pTexture->CopyTo(pRead.get(), false, cCase.m_bOutside ? &cOutside : nullptr,
                                             PixelDescriptor::eRGBA);
        EXPECT_EQ(test::Integer(GL_FRAMEBUFFER_BINDING), GLint(iOwn));
        EXPECT_EQ(test::Integer(GL_PACK_ALIGNMENT), 4);
        EXPECT_EQ(test::Integer(GL_PIXEL_PACK_BUFFER_BINDING), 0);
        EXPECT_EQ(cRecorder.Calls(GLTransfer::GetTexImage).size(), cCase.m_iWholeReads);
        if (!cCase.m_bOutside)
        {
            EXPECT_TRUE(test::PixelsMatch(PixelsOfImage(*pRead), cCase.m_pTexture->Expected()));
        }
        EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
    }
    cGL.glBindFramebuffer(GL_FRAMEBUFFER, test::SharedViewContext()->defaultFramebufferObject());
    cGL.glDeleteFramebuffers(1, &iOwn);
}

// Without pixel buffers, a target whose memory is one block of four channels receives the
// texels straight from OpenGL; a target of fewer channels goes through a buffer.
TEST(TextureReadBack, TheFallbackReadsStraightIntoTheTargetsMemory)
{
    KALVEX_REQUIRE_GL_VIEW();
    for (unsigned iChannels : {4u, 3u})
    {
        SCOPED_TRACE(testing::Message() << iChannels << " channels");
        PatternTexture cTexture(64, iChannels);
        test::GLCallRecorder cRecorder;
        auto pRead = test::NewImage(1, 1, 4, 0);
        cTexture.m_pTexture->CopyTo(pRead.get(), false, nullptr, PixelDescriptor::eRGBA);
        const std::vector<GLTransfer> aReads = cRecorder.Calls(GLTransfer::GetTexImage);
        ASSERT_EQ(aReads.size(), 1u);
        EXPECT_EQ(aReads[0].data == pRead->Data(-1, true), iChannels == 4);
        EXPECT_TRUE(test::PixelsMatch(PixelsOfImage(*pRead), cTexture.Expected()));
    }
}

TEST(TextureReadBack, ADepthTextureReadsAsItsRawDepth)
{
    KALVEX_REQUIRE_GL_VIEW();
    QOpenGLFunctions_4_5_Compatibility &cGL = test::ViewGL();
    auto pDepth = test::NewTexture();
    pDepth->Create(64, 64, 1, Image::eDepth6);
    // Two depths: 0.75 on the left half, 0.25 elsewhere.
    pDepth->SetAsRenderTarget();
    cGL.glClearDepth(0.25);
    cGL.glClear(GL_DEPTH_BUFFER_BIT);
    cGL.glEnable(GL_SCISSOR_TEST);
    cGL.glScissor(0, 0, 32, 64);
    cGL.glClearDepth(0.75);
    cGL.glClear(GL_DEPTH_BUFFER_BIT);
    cGL.glDisable(GL_SCISSOR_TEST);
    cGL.glClearDepth(1.0);
    pDepth->RestoreRenderTarget();

    auto pRead = test::NewImage(1, 1, 4, 0);
    pDepth->CopyTo(pRead.get(), true, nullptr, PixelDescriptor::eRGBA);
    ASSERT_EQ(pRead->cSize(), 1);
    EXPECT_EQ(int(pRead->Format()), 5);
    const std::vector<unsigned char> aRead = test::PixelsOf(*pRead);
    const test::Pixels<uint16_t> cRaw = test::TexImage<uint16_t>(pDepth->OpenGLName(), GL_DEPTH_COMPONENT);
    EXPECT_TRUE(test::PixelsMatch(test::PixelsOfMemory<uint16_t>(aRead.data(), 64, 64, 1), cRaw));
    EXPECT_NE(cRaw.at(0, 0, 0), cRaw.at(63, 0, 0));
}

TEST(TextureReadBack, ATextureOnTheCardWithoutItsNameIsEmpty)
{
    KALVEX_REQUIRE_GL_VIEW();
    EmptiedTexture cTexture;
    cTexture.Create(16, 16, 4, Image::e8integer);
    cTexture.Free();
    ASSERT_EQ(cTexture.Location(), 1u);
    auto pRead = test::NewImage(1, 1, 4, 0);
    test::ExpectError([&] { cTexture.CopyTo(pRead.get(), false, nullptr, PixelDescriptor::eRGBA); },
                      QStringLiteral("Called on an empty texture"), "KalvexTexture::CopyTo");
}

// One table of words for framebuffer statuses: the read-back logs them with "Texture: " and
// its line, the framebuffer object's check without either.
TEST(TextureReadBack, FramebufferStatusesAreLoggedInWords)
{
    KALVEX_REQUIRE_GL_VIEW();
    struct Case
    {
        GLenum m_eStatus;
        const char *m_pWords; // null: nothing logged
    };
    const Case aCases[] = {
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "Framebuffer incomplete: No attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "Framebuffer incomplete: Missing attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, "Framebuffer incomplete: Missing dimensions"},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, "Framebuffer incomplete: Missing format"},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, "Framebuffer incomplete: Missing drawbuffer"},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, "Framebuffer incomplete: Missing readbuffer"},
        {GL_FRAMEBUFFER_UNSUPPORTED, "Framebuffer unsupported"},
        {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, "Framebuffer incomplete (Multisample)"},
        {0x1234, "Unknown framebuffer object error%1 (code: 0x1234)"},
        {0x12, "Unknown framebuffer object error%1 (code: 0x0012)"},
        {GL_FRAMEBUFFER_COMPLETE, nullptr},
        {0, nullptr},
    };
    PatternTexture cTexture(128);
    const QRegularExpression cLine(QStringLiteral(" \\(at line \\d+\\)"));
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << cCase.m_eStatus);
        test::GLCallRecorder cRecorder;
        cRecorder.hooks.framebufferStatus = cCase.m_eStatus;
        test::LogCapture cLog;
        auto pRead = test::NewImage(1, 1, 4, 0);
        cTexture.m_pTexture->CopyTo(pRead.get(), false, nullptr, PixelDescriptor::eRGBA);
        QString sLogged = cLog.Text();
        if (!cCase.m_pWords)
        {
            EXPECT_TRUE(sLogged.isEmpty()) << sLogged.toStdString();
            EXPECT_TRUE(texture::FramebufferStatusText(cCase.m_eStatus).isEmpty());
            continue;
        }
        QString sWords = QString::fromLatin1(cCase.m_pWords);
        const bool bUnknown = sWords.contains(QStringLiteral("%1"));
        // The line part sits after the words, before the code of an unknown status.
        const QRegularExpressionMatch cMatch = cLine.match(sLogged);
        ASSERT_TRUE(cMatch.hasMatch()) << sLogged.toStdString();
        const QString sExpected = QStringLiteral("Texture: ") +
                                  (bUnknown ? sWords.arg(cMatch.captured()) : sWords + cMatch.captured());
        EXPECT_TRUE(sLogged.startsWith(sExpected)) << sLogged.toStdString() << " / " << sExpected.toStdString();
        EXPECT_TRUE(test::PixelsMatch(PixelsOfImage(*pRead), cTexture.Expected())) << "read without pixel buffer";

        cLog.Clear();
        EXPECT_EQ(texture::FrameBufferObject::CheckStatus(), cCase.m_eStatus);
        EXPECT_EQ(cLog.Text().trimmed(), bUnknown ? sWords.arg(QString()) : sWords);
    }
}
