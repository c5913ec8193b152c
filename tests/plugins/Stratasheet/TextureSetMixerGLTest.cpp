/*
 * These tests drive a TextureSetMixer in a real GL context and read the results back, either as
 * uniform values of its fragment program or as texels of the target texture. The setters are
 * checked without any drawing, so their values have to be in the program as soon as they return.
 * The later tests call Mix and look at the target size, the caller's GL state and the pixels
 * inside and outside a scissor box. Each test first asks for the shared view and then points the
 * data folder at the shader files, because the first build of the programs looks for them there.
 */
#include "MixerGLFixture.h"

#include "support/LogCapture.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

using namespace kalvex;
using test::PassPictures;
using test::Picture;
namespace paint = kalvex::test::paint;

namespace {

// Every parameter of the fragment program as its floats, in a fixed order; sampler units too.
std::vector<float> ParameterValues(const TextureSetMixer &cMixer)
{
    auto &cGL = test::ViewGL();
    const GLuint iProgram = cMixer.FragmentProgram();
    std::vector<float> aValues;
    // Each name adds sixteen floats whatever its type, so the result is 256 floats long for these
    // 16 names and two results can be compared position by position.
    for (const char *pName : {"aSource[0]", "aSource[1]", "aTransparency[0]", "aTransparency[1]", "aMask[0]", "aMask[1]",
                              "aMaskTransparency[0]", "aMaskTransparency[1]", "bUseMask[0]", "bUseMask[1]", "eMode",
                              "eBufferBlendMode", "cBuffer", "eBufferMode", "iLayerCount", "mBlendModeParameters"})
    {
        const GLint iLocation = cGL.glGetUniformLocation(iProgram, pName);
        // Sixteen floats hold the largest value read here, a 4x4 matrix. A name the program
        // doesn't have keeps its zeros, so it compares equal before and after.
        float aRead[16] = {};
        if (iLocation >= 0)
            cGL.glGetUniformfv(iProgram, iLocation, aRead);
        aValues.insert(aValues.end(), std::begin(aRead), std::end(aRead));
    }
    return aValues;
}

GLint Uniform(const TextureSetMixer &cMixer, const char *pName)
{
    auto &cGL = test::ViewGL();
    const GLint iLocation = cGL.glGetUniformLocation(cMixer.FragmentProgram(), pName);
    // A function that returns a value can't use ASSERT, so a missing parameter is reported here
    // and -12345 is returned, which none of the callers expects.
    EXPECT_GE(iLocation, 0) << pName;
    GLint iValue = -12345;
    if (iLocation >= 0)
        cGL.glGetUniformiv(cMixer.FragmentProgram(), iLocation, &iValue);
    return iValue;
}

} // namespace

TEST(TextureSetMixerGL, ParametersReachTheFragmentProgram)
{
    KALVEX_REQUIRE_GL_VIEW();
    const test::DataFolderScope cData;
    TextureSetMixer cMixer;
    cMixer.SetBlendMode(26);
    ASSERT_NE(cMixer.FragmentProgram(), 0u);
    EXPECT_EQ(Uniform(cMixer, "eMode"), 26);
    cMixer.SetLayerCount(2);
    EXPECT_EQ(Uniform(cMixer, "iLayerCount"), 2);
    // The fourth argument decides the mask switch: 9 turns bUseMask on for slot 1, and 0 turns it
    // off for slot 0 although the mask weight is 0.5 both times.
    cMixer.SetLayerData(1, 7, 0.25f, 9, 0.5f);
    EXPECT_EQ(Uniform(cMixer, "bUseMask[1]"), 1);
    cMixer.SetLayerData(0, 7, 0.25f, 0, 0.5f);
    EXPECT_EQ(Uniform(cMixer, "bUseMask[0]"), 0);

    // Slots above 1 change nothing.
    const std::vector<float> aBefore = ParameterValues(cMixer);
    // All four values differ from those given to slots 0 and 1, so a write that landed in either
    // of them would show in the comparison.
    cMixer.SetLayerData(2, 11, 0.75f, 12, 0.125f);
    EXPECT_EQ(ParameterValues(cMixer), aBefore);

    // Nothing is drawn in this test, so texture name 5 need not belong to a real texture.
    cMixer.SetPaintBuffer(5, 1);
    EXPECT_EQ(Uniform(cMixer, "eBufferMode"), 1);
}

// A buffer blend mode equal to the stored one builds nothing; another one builds both programs
// again, resetting the paint buffer. The effect parameters arrive column by column.
TEST(TextureSetMixerGL, OnlyANewBufferModeRebuildsThePrograms)
{
    KALVEX_REQUIRE_GL_VIEW();
    const test::DataFolderScope cData;
    TextureSetMixer cMixer;
    // The first call builds the programs even for mode 0; only the second call finds an equal mode
    // already stored.
    cMixer.SetBufferMode(0);
    EXPECT_EQ(cMixer.ProgramBuilds(), 1u);
    cMixer.SetBufferMode(0);
    EXPECT_EQ(cMixer.ProgramBuilds(), 1u);

    // This moves eBufferMode to 0, so the -1 read after the rebuild can only come from the reset.
    cMixer.SetPaintBuffer(5, 0);
    // The values 0.5 to 15.5 are all different and exact in a float. A transposed upload would
    // therefore put 4.5 where 1.5 belongs, and plain equality is enough for the check.
    std::array<float, 16> aParameters;
    for (size_t i = 0; i < aParameters.size(); ++i)
        aParameters[i] = float(i) + 0.5f;
    cMixer.SetBufferMode(1012, aParameters.data());
    EXPECT_EQ(cMixer.ProgramBuilds(), 2u);
    ASSERT_NE(cMixer.FragmentProgram(), 0u);
    EXPECT_EQ(Uniform(cMixer, "eBufferMode"), -1);
    EXPECT_EQ(Uniform(cMixer, "eBufferBlendMode"), 1012);
    auto &cGL = test::ViewGL();
    float aRead[16] = {};
    cGL.glGetUniformfv(cMixer.FragmentProgram(),
                       cGL.glGetUniformLocation(cMixer.FragmentProgram(), "mBlendModeParameters"), aRead);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(aRead[i], aParameters[i]) << i;
    // Leaving out the parameters doesn't count as a new mode, so the count stays at 2.
    cMixer.SetBufferMode(1012);
    EXPECT_EQ(cMixer.ProgramBuilds(), 2u);
}

// A size of at least twice the target's in one direction re-creates it at powers of two; the
// pass keeps one framebuffer object and leaves the caller's state as it was.
TEST(TextureSetMixerGL, MixSizesTheTargetAndRestoresTheState)
{
    KALVEX_REQUIRE_GL_VIEW();
    const test::DataFolderScope cData;
    auto &cGL = test::ViewGL();
    TextureSetMixer cMixer;
    auto pTarget = test::TargetTexture(128, 128);
    // 250 is below 2 * 128 = 256, so the target keeps its width of 128. The 300 further down
    // passes that limit and is rounded up to 512, while the height of 128 stays.
    cMixer.Mix(pTarget.get(), 250, 128, Image::e8integer);
    EXPECT_EQ(pTarget->Width(), 128u);
    const uint32_t iFramebuffer = cMixer.FramebufferName();
    EXPECT_NE(iFramebuffer, 0u);
    cMixer.Mix(pTarget.get(), 300, 128, Image::e8integer);
    EXPECT_EQ(pTarget->Width(), 512u);
    EXPECT_EQ(pTarget->Height(), 128u);
    EXPECT_EQ(cMixer.FramebufferName(), iFramebuffer);

    // The caller's framebuffer, program, viewport and switches.
    GLuint iFramebufferOfCaller = 0;
    cGL.glGenFramebuffers(1, &iFramebufferOfCaller);
    // Binding to GL_FRAMEBUFFER sets the draw and the read binding together, which is why both are
    // checked after the pass.
    cGL.glBindFramebuffer(GL_FRAMEBUFFER, iFramebufferOfCaller);
    const GLuint iShader = cGL.glCreateShader(GL_FRAGMENT_SHADER);
    const char *pText = "void main() { gl_FragColor = vec4(1.0); }";
    cGL.glShaderSource(iShader, 1, &pText, nullptr);
    cGL.glCompileShader(iShader);
    const GLuint iProgram = cGL.glCreateProgram();
    cGL.glAttachShader(iProgram, iShader);
    cGL.glLinkProgram(iProgram);
    cGL.glUseProgram(iProgram);
    // Viewport, switches and matrix mode get values that differ from the GL defaults. With
    // defaults, a pass that merely reset the state would look like one that restores it.
    cGL.glViewport(3, 4, 50, 60);
    cGL.glEnable(GL_CULL_FACE);
    cGL.glEnable(GL_BLEND);
    cGL.glMatrixMode(GL_TEXTURE);

    cMixer.Mix(pTarget.get(), 512, 128, Image::e8integer);

    EXPECT_EQ(test::Integer(GL_DRAW_FRAMEBUFFER_BINDING), GLint(iFramebufferOfCaller));
    EXPECT_EQ(test::Integer(GL_READ_FRAMEBUFFER_BINDING), GLint(iFramebufferOfCaller));
    EXPECT_EQ(test::Integer(GL_CURRENT_PROGRAM), GLint(iProgram));
    GLint aViewport[4] = {};
    cGL.glGetIntegerv(GL_VIEWPORT, aViewport);
    EXPECT_EQ((std::array<GLint, 4>{aViewport[0], aViewport[1], aViewport[2], aViewport[3]}),
              (std::array<GLint, 4>{3, 4, 50, 60}));
    EXPECT_TRUE(cGL.glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(cGL.glIsEnabled(GL_BLEND));
    EXPECT_EQ(test::Integer(GL_MATRIX_MODE), GL_TEXTURE);
    EXPECT_EQ(cMixer.FramebufferName(), iFramebuffer);

    // The context is shared with other tests, so the changed state is put back by hand. The
    // program is unbound first, because GL only marks a program for deletion while it is in use.
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glDisable(GL_CULL_FACE);
    cGL.glDisable(GL_BLEND);
    cGL.glUseProgram(0);
    cGL.glDeleteProgram(iProgram);
    cGL.glDeleteShader(iShader);
    // A Qt view may render into a framebuffer object of its own, so its default is asked for
    // instead of binding 0.
    cGL.glBindFramebuffer(GL_FRAMEBUFFER, test::SharedView()->defaultFramebufferObject());
    cGL.glDeleteFramebuffers(1, &iFramebufferOfCaller);
    EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
}

// Slot 0 naming the target under a scissor box: inside, the blend of the target as it was;
// outside, the target untouched; the same inside as with the box over the whole target.
TEST(TextureSetMixerGL, MixingOntoTheTargetItselfReadsItAsItWas)
{
    KALVEX_REQUIRE_GL_VIEW();
    const test::DataFolderScope cData;
    auto &cGL = test::ViewGL();
    const int n = 64;
    const Picture cStart = test::NoisePicture(n, 83, 0, 255);
    const Picture cLayer = test::GradientPicture(n, 20, 255);
    const GLuint iLayer = test::UploadPicture(cLayer);
    TextureSetMixer cMixer;

    // Each run starts from a new target with the same noise, so the two results can differ only
    // through the scissor box.
    auto MixOnto = [&](const QRect &cBox) {
        auto pTarget = test::TargetTexture(n, n);
        test::WritePicture(pTarget->OpenGLName(), cStart);
        cMixer.SetLayerData(0, int(pTarget->OpenGLName()), 1.0f, 0, 1.0f);
        cMixer.SetLayerData(1, int(iLayer), 0.8f, 0, 1.0f);
        cMixer.SetBlendMode(3);
        cGL.glEnable(GL_SCISSOR_TEST);
        // The box counts texture rows here and again in the comparison loop, so no vertical flip
        // is needed. It covers x from 10 to 39 and y from 12 to 31.
        cGL.glScissor(cBox.x(), cBox.y(), cBox.width(), cBox.height());
        cMixer.Mix(pTarget.get(), n, n, Image::e8integer);
        cGL.glDisable(GL_SCISSOR_TEST);
        return test::ReadPicture(pTarget->OpenGLName());
    };
    const QRect cBox(10, 12, 30, 20);
    const Picture cBoxed = MixOnto(cBox);
    const Picture cWhole = MixOnto(QRect(0, 0, n, n));

    // The expected colours are computed on the CPU from the same pictures, with the same weight of
    // 0.8 and blend mode 3. The source for slot 0 is the start picture, not the target after the
    // pass.
    PassPictures cPass;
    cPass.source[0] = &cStart;
    cPass.source[1] = &cLayer;
    cPass.weight[1] = 0.8f;
    int iInsideOff = 0;
    int iOutsideChanged = 0;
    int iUnlikeWhole = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const uint8_t *p = cBoxed.at(x, y);
            if (cBox.contains(x, y))
            {
                const paint::Colour c = paint::MixTexel(test::ReferenceTexel(cPass, 3, x, y));
                // The tolerance absorbs rounding to bytes: an expected 0.5 is 127.5, so 126 to 129
                // pass and 125 fails. The other two comparisons are exact, since they compare
                // stored bytes.
                for (size_t i = 0; i < 4; ++i)
                    iInsideOff += std::fabs(double(c[i]) * 255.0 - p[i]) > 1.5 ? 1 : 0;
                iUnlikeWhole += std::equal(p, p + 4, cWhole.at(x, y)) ? 0 : 1;
            }
            else
                iOutsideChanged += std::equal(p, p + 4, cStart.at(x, y)) ? 0 : 1;
        }
    // Counting first gives one failure with a total instead of one for each of the 4096 texels.
    EXPECT_EQ(iInsideOff, 0);
    EXPECT_EQ(iOutsideChanged, 0);
    EXPECT_EQ(iUnlikeWhole, 0);
    cGL.glDeleteTextures(1, &iLayer);
    EXPECT_EQ(cGL.glGetError(), GLenum(GL_NO_ERROR));
}

// Without its shader files the mixer logs the missing file once and draws nothing.
TEST(TextureSetMixerGL, AMissingShaderFileIsLoggedAndNothingIsDrawn)
{
    KALVEX_REQUIRE_GL_VIEW();
    QTemporaryDir cEmpty;
    ASSERT_TRUE(cEmpty.isValid());
    const test::DataFolderScope cData(cEmpty.path());
    test::LogCapture cLog;
    const Picture cStart = test::NoisePicture(16, 3, 0, 255);
    auto pTarget = test::TargetTexture(16, 16);
    test::WritePicture(pTarget->OpenGLName(), cStart);
    TextureSetMixer cMixer;
    // Three calls in a row need the programs, yet one build and one log entry are expected: a
    // failed build must be remembered and not tried again.
    cMixer.SetBlendMode(3);
    cMixer.SetLayerCount(2);
    cMixer.Mix(pTarget.get(), 16, 16, Image::e8integer);
    EXPECT_EQ(test::ReadPicture(pTarget->OpenGLName()).texels, cStart.texels);
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Effects/texturemixer.bin")), 1) << cLog.Text().toStdString();
    EXPECT_EQ(cMixer.ProgramBuilds(), 1u);
}
