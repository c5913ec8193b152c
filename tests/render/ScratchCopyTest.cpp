/*
 * Checks ScratchCopy::Copy, which copies a rectangle of a texture into a scratch texture and
 * returns that texture's name, or 0 when there is nothing to copy. The first test fills a source
 * with a pattern, overwrites the scratch with a known poison, copies again and reads everything
 * back, so both missing and surplus texels show. The second follows which copies share a scratch
 * texture and how the kernel's video memory count rises and falls. The OpenGL work needs the
 * GLTestContext to be current.
 */
#include "Kernel.h"
#include "ScratchCopy.h"

#include "support/gl/GLCompare.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"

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
    // Has to agree with m_eType: 1 for GL_UNSIGNED_BYTE, 2 for GL_HALF_FLOAT. Pattern sizes its
    // buffer by this value while OpenGL reads the buffer by the type, so a value too small would
    // make it read past the end.
    size_t m_iChannelBytes;
    GLint m_iMinFilter = GL_LINEAR; ///< a mipmap filter leaves one level incomplete
};

// Needs a current context, and the caller owns the returned name. Null texels allocate the storage
// but leave its contents undefined.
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

// Distinct channel values: bytes, or finite half floats given by their bits.
std::vector<uint8_t> Pattern(const SourceTexture &cSource)
{
    const size_t iValues = size_t(cSource.m_iSide * cSource.m_iSide) * 4;
    std::vector<uint8_t> aBytes(iValues * cSource.m_iChannelBytes);
    for (size_t i = 0; i < iValues; ++i)
    {
        // Multiplying by a large odd number scatters neighbouring indices. The remainder keeps
        // half floats below 0x7c00, where infinities and NaNs begin; a NaN would not compare equal
        // to itself. Index 1 gives 20737779, which becomes 243 as a byte and 0x48f3 as a half
        // float.
        const unsigned iValue = unsigned(i * 2654435761u >> 7) % (cSource.m_iChannelBytes == 1 ? 256u : 0x7b00u);
        // Low byte first, which matches how OpenGL reads half floats on a little-endian host.
        aBytes[i * cSource.m_iChannelBytes] = uint8_t(iValue);
        if (cSource.m_iChannelBytes == 2)
            aBytes[i * 2 + 1] = uint8_t(iValue >> 8);
    }
    return aBytes;
}

// The scratch texture as it was poisoned, read as bytes and as floats (exact for half floats).
struct Poisoned
{
    kalvex::test::Pixels<uint8_t> m_cBytes;
    kalvex::test::Pixels<float> m_cFloats;

    // The unnamed argument just selects the overload, so that a template can ask for the reading
    // that fits its texel type.
    const kalvex::test::Pixels<uint8_t> &Of(uint8_t) const { return m_cBytes; }
    const kalvex::test::Pixels<float> &Of(float) const { return m_cFloats; }
};

// The scratch holds the source's texels inside the rectangle and the poison everywhere else.
template <typename T>
testing::AssertionResult CopiedInsideOnly(GLuint iSource, GLuint iScratch, const Poisoned &cPoisoned, const QRect &cCopied)
{
    // Builds the whole expected image, then compares all of the scratch with it. Texels are looked
    // up at the same coordinates in both textures, so the copy must keep their position and not
    // move them to the origin.
    const kalvex::test::Pixels<T> cSource = kalvex::test::TexImage<T>(iSource, GL_RGBA);
    kalvex::test::Pixels<T> cExpected = cPoisoned.Of(T());
    // QRect's bottom and right are the last row and column inside, hence the inclusive loops:
    // QRect(40, 0, 24, 25) covers columns 40 to 63 and rows 0 to 24.
    for (int y = cCopied.top(); y <= cCopied.bottom(); ++y)
        for (int x = cCopied.left(); x <= cCopied.right(); ++x)
            for (int c = 0; c < 4; ++c)
                cExpected.at(x, y, c) = cSource.at(x, y, c);
    return kalvex::test::PixelsMatch(kalvex::test::TexImage<T>(iScratch, GL_RGBA), cExpected, 0.0, "scratch");
}

} // namespace

TEST(ScratchCopy, CopiesTheTexelsUnderTheRectangleBitForBitAndNothingElse)
{
    struct Case
    {
        SourceTexture m_cSource;
        QRect m_cRectangle;
        // In the second case columns 40 to 79 are cut at 63, leaving 24, and rows -5 to 24 start
        // at 0, leaving 25.
        QRect m_cCopied; ///< the rectangle clipped to the texture
    };
    // Eight-bit textures are made with the unsized GL_RGBA, as the texture plug-in makes them.
    const Case aCases[] = {
        {{128, GL_RGBA, GL_UNSIGNED_BYTE, 1}, QRect(10, 20, 50, 30), QRect(10, 20, 50, 30)},
        {{64, GL_RGBA16F, GL_HALF_FLOAT, 2, GL_LINEAR_MIPMAP_LINEAR}, QRect(40, -5, 40, 30), QRect(40, 0, 24, 25)},
    };
    // Both cases share this context. They differ in size and format, so the first copy of each has
    // to make a new scratch texture, which the memory check relies on.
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
        // The scratch is as large as the whole source, not the rectangle: 128 * 128 * 4 = 65536
        // bytes for the first case and 64 * 64 * 4 * 2 = 32768 for the second.
        EXPECT_EQ(kalvex::Kernel()->VideoMemoryUsage() - iUsage,
                  (long long)(cSource.m_iSide * cSource.m_iSide) * 4 * (long long)cSource.m_iChannelBytes);
        // Eight bytes make one texel of four half floats; for the byte texture OpenGL reads the
        // first four.
        const uint8_t aPoison[8] = {0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a, 0x5a};
        cGL.glClearTexImage(iScratch, 0, GL_RGBA, cSource.m_eType, aPoison);
        const Poisoned cPoisoned{kalvex::test::TexImage<uint8_t>(iScratch, GL_RGBA),
                                 kalvex::test::TexImage<float>(iScratch, GL_RGBA)};
        // The two refused copies come after the poisoning, so anything they wrote outside the
        // rectangle would be caught by the comparison below.
        EXPECT_EQ(ScratchCopy::Copy(iSource, QRect(5, 5, 0, 7)), 0u) << "an empty rectangle";
        EXPECT_EQ(ScratchCopy::Copy(iSource, QRect(-20, 0, 10, 10)), 0u) << "a rectangle outside the texture";
        EXPECT_EQ(ScratchCopy::Copy(iSource, cCase.m_cRectangle), iScratch);

        const bool bBytes = cSource.m_iChannelBytes == 1;
        // Half floats are compared as floats because reading them back as bytes would clamp and
        // round them.
        EXPECT_TRUE(bBytes ? CopiedInsideOnly<uint8_t>(iSource, iScratch, cPoisoned, cCase.m_cCopied)
                           : CopiedInsideOnly<float>(iSource, iScratch, cPoisoned, cCase.m_cCopied));
        // 1000 is OpenGL's initial value for this parameter, so the copy must leave it at that
        // even for the source whose mipmap filter lacks levels.
        EXPECT_EQ(kalvex::test::TexParameter(iSource, GL_TEXTURE_MAX_LEVEL), 1000) << "the source's levels as they were";
        cGL.glDeleteTextures(1, &iSource);
    }
    EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ScratchCopy, KeepsOneTexturePerSizeAndFormatUntilTheContextEnds)
{
    // Taken before the context exists, so that the last check can show the count returning to it.
    // The inner block ends the context in between.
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
        // Another source and another rectangle, yet the same scratch. A result therefore holds
        // only until the next copy from a texture of equal size and format.
        EXPECT_EQ(ScratchCopy::Copy(iOtherLarge, QRect(100, 100, 28, 28)), iScratch) << "same size and format";
        const GLuint iSmallScratch = ScratchCopy::Copy(iSmall, QRect(0, 0, 64, 64));
        const GLuint iHalfScratch = ScratchCopy::Copy(iLargeHalf, QRect(0, 0, 1, 1));
        // Going back to the small size after a copy in another format shows that several scratch
        // textures are kept side by side, not just the latest.
        EXPECT_EQ(ScratchCopy::Copy(iSmall, QRect(1, 1, 2, 2)), iSmallScratch);
        for (GLuint iEach : {iScratch, iSmallScratch, iHalfScratch})
            EXPECT_NE(iEach, 0u);
        EXPECT_NE(iSmallScratch, iScratch) << "another size";
        EXPECT_NE(iHalfScratch, iScratch) << "another format";
        // Five copies but three textures: 65536 + 16384 + 131072 = 212992 bytes. The half float
        // texture takes 8 bytes per texel.
        EXPECT_EQ(kalvex::Kernel()->VideoMemoryUsage() - iUsage, 128 * 128 * 4 + 64 * 64 * 4 + 128 * 128 * 8);

        EXPECT_EQ(ScratchCopy::Copy(0, QRect(0, 0, 8, 8)), 0u) << "no texture";
        EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
    }
    EXPECT_EQ(kalvex::Kernel()->VideoMemoryUsage(), iUsage) << "released with the context";
}
