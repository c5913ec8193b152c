#include "Kernel.h"
#include "ScratchCopy.h"

#include "GLTestContext.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>


using kalvex::ScratchCopy;
using kalvex::test::GLTestContext;

namespace {

// A texture of one level made with glTexImage2D, as the texture plug-in makes them.
struct SourceTexture
{
    GLsizei m_iSide;
    GLenum m_eInternalFormat;
    GLenum m_eType;
    size_t m_iChannelBytes;
    GLint m_iMinFilter = GL_LINEAR; ///< a mipmap filter leaves one level incomplete
};

GLuint MakeTexture(QOpenGLFunctions_4_5_Compatibility &cGL, const SourceTexture &cSource, const void *pTexels)
{
    GLuint iTexture = 0;
    cGL.glGenTextures(1, &iTexture);
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    cGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(cSource.m_eInternalFormat), cSource.m_iSide, cSource.m_iSide, 0, GL_RGBA,
                     cSource.m_eType, pTexels);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, cSource.m_iMinFilter);
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    return iTexture;
}

// Level 0 as raw channel values of the source's type, 4 per texel, rows from the first uploaded.
std::vector<uint16_t> Texels(QOpenGLFunctions_4_5_Compatibility &cGL, GLuint iTexture, const SourceTexture &cSource)
{
    std::vector<uint16_t> aTexels(size_t(cSource.m_iSide * cSource.m_iSide) * 4);
    std::vector<uint8_t> aBytes(aTexels.size() * cSource.m_iChannelBytes);
    cGL.glGetTextureImage(iTexture, 0, GL_RGBA, cSource.m_eType, GLsizei(aBytes.size()), aBytes.data());
    for (size_t i = 0; i < aTexels.size(); ++i)
        aTexels[i] = cSource.m_iChannelBytes == 1 ? aBytes[i] : uint16_t(aBytes[2 * i] | aBytes[2 * i + 1] << 8);
    return aTexels;
}

// Distinct channel values: bytes, or finite half floats given by their bits.
std::vector<uint8_t> Pattern(const SourceTexture &cSource)
{
    const size_t iValues = size_t(cSource.m_iSide * cSource.m_iSide) * 4;
    std::vector<uint8_t> aBytes(iValues * cSource.m_iChannelBytes);
    for (size_t i = 0; i < iValues; ++i)
    {
        const unsigned iValue = unsigned(i * 2654435761u >> 7) % (cSource.m_iChannelBytes == 1 ? 256u : 0x7b00u);
        aBytes[i * cSource.m_iChannelBytes] = uint8_t(iValue);
        if (cSource.m_iChannelBytes == 2)
            aBytes[i * 2 + 1] = uint8_t(iValue >> 8);
    }
    return aBytes;
}

} // namespace

TEST(ScratchCopy, CopiesTheTexelsUnderTheRectangleBitForBitAndNothingElse)
{
    struct Case
    {
        SourceTexture m_cSource;
        QRect m_cRectangle;
        QRect m_cCopied; ///< the rectangle clipped to the texture
    };
    // Eight-bit textures are made with the unsized GL_RGBA, as the texture plug-in makes them.
    const Case aCases[] = {
        {{128, GL_RGBA, GL_UNSIGNED_BYTE, 1}, QRect(10, 20, 50, 30), QRect(10, 20, 50, 30)},
        {{64, GL_RGBA16F, GL_HALF_FLOAT, 2, GL_LINEAR_MIPMAP_LINEAR}, QRect(40, -5, 40, 30), QRect(40, 0, 24, 25)},
    };
    GLTestContext cContext;
    ASSERT_TRUE(cContext.IsCurrent());
    auto &cGL = cContext.GL();
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_cSource.m_eInternalFormat);
        const SourceTexture &cSource = cCase.m_cSource;
        const std::vector<uint8_t> aPattern = Pattern(cSource);
        const GLuint iSource = MakeTexture(cGL, cSource, aPattern.data());
        const long long iUsage = kalvex::Kernel()->VideoMemoryUsage();

        // The first copy makes the scratch texture; then it is poisoned and copied into again.
        const GLuint iScratch = ScratchCopy::Copy(iSource, cCase.m_cRectangle);
        ASSERT_NE(iScratch, 0u);
        EXPECT_EQ(kalvex::Kernel()->VideoMemoryUsage() - iUsage,
                  (long long)(cSource.m_iSide * cSource.m_iSide) * 4 * (long long)cSource.m_iChannelBytes);
        const uint8_t aPoison[8] = {0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a};
        cGL.glClearTexImage(iScratch, 0, GL_RGBA, cSource.m_eType, aPoison);
        EXPECT_EQ(ScratchCopy::Copy(iSource, QRect(5, 5, 0, 7)), 0u) << "an empty rectangle";
        EXPECT_EQ(ScratchCopy::Copy(iSource, QRect(-20, 0, 10, 10)), 0u) << "a rectangle outside the texture";
        EXPECT_EQ(ScratchCopy::Copy(iSource, cCase.m_cRectangle), iScratch);

        const std::vector<uint16_t> aSource = Texels(cGL, iSource, cSource);
        const std::vector<uint16_t> aScratch = Texels(cGL, iScratch, cSource);
        const uint16_t iPoison = cSource.m_iChannelBytes == 1 ? 0x5a : 0x5a5a;
        int iWrong = 0;
        for (int y = 0; y < cSource.m_iSide; ++y)
            for (int x = 0; x < cSource.m_iSide; ++x)
                for (size_t c = 0; c < 4; ++c)
                {
                    const size_t i = (size_t(y * cSource.m_iSide + x)) * 4 + c;
                    const uint16_t iExpected = cCase.m_cCopied.contains(x, y) ? aSource[i] : iPoison;
                    if (aScratch[i] != iExpected && ++iWrong <= 3)
                        ADD_FAILURE() << "texel " << x << "," << y << " channel " << c << ": " << aScratch[i]
                                      << " instead of " << iExpected;
                }
        EXPECT_EQ(iWrong, 0);
        GLint iMaxLevel = 0;
        cGL.glGetTextureParameteriv(iSource, GL_TEXTURE_MAX_LEVEL, &iMaxLevel);
        EXPECT_EQ(iMaxLevel, 1000) << "the source's levels as they were";
        cGL.glDeleteTextures(1, &iSource);
    }
    EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ScratchCopy, KeepsOneTexturePerSizeAndFormatUntilTheContextEnds)
{
    const long long iUsage = kalvex::Kernel()->VideoMemoryUsage();
    {
        GLTestContext cContext;
        ASSERT_TRUE(cContext.IsCurrent());
        auto &cGL = cContext.GL();
        const GLuint iLarge = MakeTexture(cGL, {128, GL_RGBA8, GL_UNSIGNED_BYTE, 1}, nullptr);
        const GLuint iOtherLarge = MakeTexture(cGL, {128, GL_RGBA8, GL_UNSIGNED_BYTE, 1}, nullptr);
        const GLuint iSmall = MakeTexture(cGL, {64, GL_RGBA8, GL_UNSIGNED_BYTE, 1}, nullptr);
        const GLuint iLargeHalf = MakeTexture(cGL, {128, GL_RGBA16F, GL_HALF_FLOAT, 2}, nullptr);

        const GLuint iScratch = ScratchCopy::Copy(iLarge, QRect(0, 0, 8, 8));
        EXPECT_EQ(ScratchCopy::Copy(iOtherLarge, QRect(100, 100, 28, 28)), iScratch) << "same size and format";
        const GLuint iSmallScratch = ScratchCopy::Copy(iSmall, QRect(0, 0, 64, 64));
        const GLuint iHalfScratch = ScratchCopy::Copy(iLargeHalf, QRect(0, 0, 1, 1));
        EXPECT_EQ(ScratchCopy::Copy(iSmall, QRect(1, 1, 2, 2)), iSmallScratch);
        for (GLuint iEach : {iScratch, iSmallScratch, iHalfScratch})
            EXPECT_NE(iEach, 0u);
        EXPECT_NE(iSmallScratch, iScratch) << "another size";
        EXPECT_NE(iHalfScratch, iScratch) << "another format";
        EXPECT_EQ(kalvex::Kernel()->VideoMemoryUsage() - iUsage, 128 * 128 * 4 + 64 * 64 * 4 + 128 * 128 * 8);

        EXPECT_EQ(ScratchCopy::Copy(0, QRect(0, 0, 8, 8)), 0u) << "no texture";
        EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
    }
    EXPECT_EQ(kalvex::Kernel()->VideoMemoryUsage(), iUsage) << "released with the context";
}
