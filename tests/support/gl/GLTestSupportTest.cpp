// The GL tests' reference: textures defined with raw OpenGL read back as a shader sees them,
// the readers leave the context's state as they found it, and the comparison counts, locates
// and pictures what differs.
#include "support/gl/GLCompare.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

// A 4 × 2 texture of the internal format from raw data; the caller deletes it.
GLuint RawTexture(QOpenGLFunctions_4_5_Compatibility &cGL, GLenum eInternal, GLenum eFormat, GLenum eType,
                  const void *pData)
{
    GLuint iTexture = 0;
    cGL.glGenTextures(1, &iTexture);
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    // Alignment 1 takes the rows of pData as packed with no padding, whatever the format;
    // afterwards it goes back to 4, the OpenGL default, not to a saved value. Only level 0 is
    // defined and the filters keep their defaults, which expect mipmaps, so a reader that samples
    // the texture has to bring its own filtering.
    cGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    cGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(eInternal), 4, 2, 0, eFormat, eType, pData);
    cGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    return iTexture;
}

TEST(GLTestSupport, DrawnTexelsAreWhatAShaderSamples)
{
    // The context has to outlive all calls through cGL, and GL() may only be called after the
    // check below, because it dereferences a pointer that is null when no context could be made.
    GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &cGL = cContext.GL();

    // Luminance and luminance-alpha come out as grey with alpha full or their own.
    const uint8_t aLuminance[8] = {0, 10, 20, 30, 40, 50, 60, 255};
    const GLuint iLuminance = RawTexture(cGL, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, aLuminance);
    const Pixels<uint8_t> cGrey = DrawnTexels<uint8_t>(iLuminance);
    ASSERT_EQ(cGrey.width, 4);
    ASSERT_EQ(cGrey.height, 2);
    // The index runs along the lower row first: i = 6 is texel (2, 1), which holds 60 and must
    // read back as 60, 60, 60, 255.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ((std::array<int, 4>{cGrey.at(i % 4, i / 4, 0), cGrey.at(i % 4, i / 4, 1), cGrey.at(i % 4, i / 4, 2),
                                      cGrey.at(i % 4, i / 4, 3)}),
                  (std::array<int, 4>{aLuminance[i], aLuminance[i], aLuminance[i], 255}))
            << "texel " << i;
    uint8_t aGreyAlpha[16];
    // The sixteen bytes 1, 17, … 241 all differ, so a swapped channel or texel shows. Texel (3, 1)
    // is the last pair, luminance 225 at index 14 and alpha 241 at index 15.
    for (int i = 0; i < 16; ++i)
        aGreyAlpha[i] = uint8_t(i * 16 + 1);
    const GLuint iGreyAlpha = RawTexture(cGL, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, aGreyAlpha);
    const Pixels<uint8_t> cGreyAlpha = DrawnTexels<uint8_t>(iGreyAlpha);
    EXPECT_EQ(cGreyAlpha.at(3, 1, 0), aGreyAlpha[14]);
    EXPECT_EQ(cGreyAlpha.at(3, 1, 2), aGreyAlpha[14]);
    EXPECT_EQ(cGreyAlpha.at(3, 1, 3), aGreyAlpha[15]);

    // 16-bit values keep all their bits; floats are not clamped.
    uint16_t aShorts[32];
    // The largest value is 31 × 2039 + 7 = 63216, so nothing wraps, and the low bytes vary, so a
    // pass through 8 bits on the way would change the values.
    for (int i = 0; i < 32; ++i)
        aShorts[i] = uint16_t(i * 2039 + 7);
    const GLuint iShorts = RawTexture(cGL, GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, aShorts);
    const Pixels<uint16_t> cShorts = DrawnTexels<uint16_t>(iShorts);
    EXPECT_EQ(cShorts.values, std::vector<uint16_t>(aShorts, aShorts + 32));
    float aFloats[32];
    // The values run from -4 to 19.25 in steps of 0.75, all exact in binary, so they can be
    // compared for equality; those below 0 and above 1 would show clamping.
    for (int i = 0; i < 32; ++i)
        aFloats[i] = float(i) * 0.75f - 4.0f;
    const GLuint iFloats = RawTexture(cGL, GL_RGBA32F, GL_RGBA, GL_FLOAT, aFloats);
    EXPECT_EQ(DrawnTexels<float>(iFloats).values, std::vector<float>(aFloats, aFloats + 32));

    // The raw read of the texture itself.
    const Pixels<uint16_t> cRaw = TexImage<uint16_t>(iShorts, GL_RGBA);
    EXPECT_EQ(cRaw.values, cShorts.values);

    const GLuint aTextures[] = {iLuminance, iGreyAlpha, iShorts, iFloats};
    cGL.glDeleteTextures(4, aTextures);
    // OpenGL keeps an error until it is asked for, so one check at the end also covers the calls
    // before it.
    EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLTestSupport, ReadersLeaveTheStateAsTheyFoundIt)
{
    GLTestContext cContext(8, 8);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &cGL = cContext.GL();
    const uint8_t aTexels[32] = {};
    const GLuint iTexture = RawTexture(cGL, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, aTexels);
    GLuint iBound = 0;
    cGL.glGenTextures(1, &iBound);
    // The state is set only after RawTexture, which itself resets the 2D binding. The values
    // differ from the defaults (unit 2 rather than 0, pack alignment 8 rather than 4, blending
    // on), so a reader that resets to defaults instead of restoring is caught too.
    cGL.glActiveTexture(GL_TEXTURE2);
    cGL.glBindTexture(GL_TEXTURE_2D, iBound);
    cGL.glViewport(1, 2, 3, 4);
    cGL.glPixelStorei(GL_PACK_ALIGNMENT, 8);
    cGL.glEnable(GL_BLEND);

    // The results are dropped, since only what the three readers do to the state counts here.
    DrawnTexels<uint8_t>(iTexture);
    FramebufferPixels<float>(0, 0, 2, 2);
    TexImage<uint8_t>(iTexture, GL_RGBA);

    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), GLint(cContext.Framebuffer()));
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(iBound));
    EXPECT_EQ(Integer(GL_PACK_ALIGNMENT), 8);
    // The test binds no program, so 0 is the state the readers found; anything else would be a
    // program one of them left behind.
    EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
    GLint aViewport[4] = {};
    cGL.glGetIntegerv(GL_VIEWPORT, aViewport);
    EXPECT_EQ((std::array<GLint, 4>{aViewport[0], aViewport[1], aViewport[2], aViewport[3]}),
              (std::array<GLint, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(cGL.glIsEnabled(GL_BLEND));
    cGL.glActiveTexture(GL_TEXTURE0);
    cGL.glDeleteTextures(1, &iTexture);
    cGL.glDeleteTextures(1, &iBound);
    EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
}

TEST(GLTestSupport, ComparisonCountsLocatesAndPicturesTheDifference)
{
    Pixels<uint8_t> cExpected{3, 2, 4, std::vector<uint8_t>(24, 100)};
    Pixels<uint8_t> cActual = cExpected;
    EXPECT_TRUE(PixelsMatch(cActual, cExpected));
    // Two pixels differ in one channel each: (2, 1) by 3 in green and (0, 1) by 1 in alpha. The
    // tolerances 3, 1 and 0 used below therefore leave none, one and both of them over.
    cActual.at(2, 1, 1) = 103;
    cActual.at(0, 1, 3) = 101;
    EXPECT_TRUE(PixelsMatch(cActual, cExpected, 3.0)) << "within the tolerance per channel";

    // A difference equal to the tolerance still passes, so with 1.0 the alpha change at (0, 1) is
    // not counted and the first pixel reported is (2, 1).
    const PixelDifference cDifference = Difference(cActual, cExpected, 1.0);
    EXPECT_EQ(cDifference.over, 1);
    EXPECT_EQ(cDifference.largest, 3.0);
    EXPECT_EQ(cDifference.firstX, 2);
    EXPECT_EQ(cDifference.firstY, 1);

    // With no tolerance both pixels count, and (0, 1) now comes before (2, 1) in the same row.
    const testing::AssertionResult cResult = PixelsMatch(cActual, cExpected, 0.0, "sample");
    ASSERT_FALSE(cResult);
    const std::string sMessage = cResult.message();
    EXPECT_NE(sMessage.find("2 pixels over the tolerance"), std::string::npos) << sMessage;
    EXPECT_NE(sMessage.find("first at (0, 1)"), std::string::npos) << sMessage;
    // The folder is taken as everything after "pictures in ", which is 12 characters long, so the
    // message must end with the path.
    const QString sFolder = QString::fromStdString(sMessage.substr(sMessage.find("pictures in ") + 12));
    for (const char *pPicture : {"sample-actual.png", "sample-expected.png", "sample-difference.png"})
        EXPECT_TRUE(QFileInfo::exists(QDir(sFolder).filePath(QLatin1String(pPicture)))) << pPicture;
    QDir(sFolder).removeRecursively();

    // Changes inside the rectangle are allowed, one outside it is found.
    Pixels<float> cBefore{4, 4, 1, std::vector<float>(16, 0.5f)};
    Pixels<float> cAfter = cBefore;
    cAfter.at(1, 1, 0) = 0.0f;
    cAfter.at(2, 2, 0) = 0.0f;
    // Both changed pixels, (1, 1) and (2, 2), lie in the rectangle given by 1, 1, 2, 2; the later
    // change at (3, 0) does not.
    EXPECT_TRUE(UnchangedOutside(cBefore, cAfter, 1, 1, 2, 2));
    cAfter.at(3, 0, 0) = 0.25f;
    const testing::AssertionResult cOutside = UnchangedOutside(cBefore, cAfter, 1, 1, 2, 2);
    EXPECT_FALSE(cOutside);
    QDir(QString::fromStdString(std::string(cOutside.message()).substr(std::string(cOutside.message()).find("pictures in ") + 12)))
        .removeRecursively();

    EXPECT_FALSE(PixelsMatch(Pixels<uint8_t>{2, 2, 4, std::vector<uint8_t>(16)}, cExpected)) << "different shapes";
}

} // namespace
} // namespace kalvex::test
