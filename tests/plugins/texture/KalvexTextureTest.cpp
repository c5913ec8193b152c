/*
 * Checks the texture class the kernel hands out: sizes and bit depths, video memory accounting,
 * the live flag, preferences, refused requests and the scene record. Much of it turns on where the
 * pixels are, which Location reports as 0 for none, 1 for an OpenGL texture and 2 for an image in
 * main memory. A live texture creates its pixels in OpenGL, one that is not live in an image.
 * Tests that need OpenGL first require the shared view. Memory use is compared with a value taken
 * at the start of the test, because the kernel's counter covers more than one texture.
 */
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"

#include "texture/KalvexTexture.h"

#include "Color.h"
#include "Kernel.h"
#include "Plugin.h"
#include "RenderTarget.h"

#include "objectmodel/XStream.h"
#include "support/ExpectError.h"

#include <QtCore/QLibrary>
#include <QtCore/QTemporaryDir>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// Sets a preference of the plug-in for the lifetime of the object.
class PreferenceSetting
{
public:
    // The old value is read in the initialiser list, before the body sets the new one. The
    // preference is not owned and must outlive this object.
    PreferenceSetting(AttributeInstance<bool> *pPreference, bool bValue)
        : m_pPreference(pPreference), m_bBefore(pPreference->Value())
    {
        m_pPreference->SetValue(bValue, 1);
    }
    // Runs also when a failed ASSERT leaves the test early, so a changed preference can't leak
    // into later tests.
    ~PreferenceSetting() { m_pPreference->SetValue(m_bBefore, 1); }

private:
    AttributeInstance<bool> *m_pPreference;
    bool m_bBefore;
};

} // namespace

TEST(KalvexTexture, IsThePreferredTextureAndRegistersItsPreferences)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTexture = test::NewTexture();
    ASSERT_NE(dynamic_cast<KalvexTexture *>(pTexture.get()), nullptr);
    EXPECT_EQ(pTexture->RuntimeClass()->DisplayName(), QStringLiteral("texture"));
    EXPECT_EQ(pTexture->Location(), 0u);
    EXPECT_TRUE(pTexture->IsLive());
    // Asserted, not just expected, because the next lines dereference the pointer.
    ASSERT_NE(KalvexTexture::s_pUsePot, nullptr);
    EXPECT_FALSE(KalvexTexture::s_pUsePot->Value());
    EXPECT_FALSE(KalvexTexture::s_pUsePot->Visible());
    EXPECT_TRUE(KalvexTexture::s_pConvertFloat32ToFloat16->Value());
    EXPECT_FALSE(KalvexTexture::s_pConvertFloat32ToFloat16->Visible());
    EXPECT_TRUE(KalvexTexture::s_pTextureFiltering->Value());
    EXPECT_TRUE(KalvexTexture::s_pTextureFiltering->Visible());
    EXPECT_EQ(KalvexTexture::s_pTextureFiltering->Category(), QStringLiteral("Render"));
}

// Needs no OpenGL view, since it only looks at the registered class and the plug-in records.
TEST(KalvexTexture, LoadsAsAPluginLibraryAsTheLoaderWill)
{
    // Opened by path, the library the test links is the same object: one record, one class.
    QLibrary cLibrary(QStringLiteral(KALVEX_PLUGIN_DIR "/Texture.kvp"));
    ASSERT_TRUE(cLibrary.load()) << cLibrary.errorString().toStdString();
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("KalvexTexture")), KalvexTexture::StaticClass());
    int iRecords = 0;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Texture"))
        {
            ++iRecords;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("Default Texture Class Implementation"));
            EXPECT_NE(cPlugin.m_pInitialize, nullptr);
        }
    // A second copy of the library would have added a record of its own and made this 2.
    EXPECT_EQ(iRecords, 1);
}

TEST(KalvexTexture, SizesFormatsAndVideoMemory)
{
    KALVEX_REQUIRE_GL_VIEW();
    // Other textures may already be counted, so the checks below work with the difference from
    // this value.
    const long long iStart = Kernel()->VideoMemoryUsage();
    struct Case
    {
        int m_iFormat;
        unsigned m_iBitDepth;
        long long m_iReported; // bytes per texel counted × 1024 × 1024
    };
    // 1024 × 1024 texels × 4 channels is 4194304 bytes at one byte a channel and 8388608 at two,
    // although Create is asked for a single channel.
    for (const Case &cCase : {Case{0, 8, 4194304}, Case{3, 16, 8388608}})
    {
        auto pTexture = test::NewTexture();
        pTexture->Create(1024, 1024, 1, static_cast<enum Image::Format>(cCase.m_iFormat));
        EXPECT_EQ(pTexture->BitDepth(), cCase.m_iBitDepth);
        EXPECT_EQ(pTexture->GPUMemoryUsageInBytes(), cCase.m_iReported) << "four channels whatever the count";
        EXPECT_EQ(Kernel()->VideoMemoryUsage(), iStart + cCase.m_iReported);
        EXPECT_NE(pTexture->OpenGLName(), 0u);
        EXPECT_EQ(pTexture->Location(), 1u);

        // 0 × 0 pixels empty the texture and release its memory.
        pTexture->Create(0, 0, 4, static_cast<enum Image::Format>(cCase.m_iFormat));
        EXPECT_EQ(pTexture->Width(), 0u);
        EXPECT_EQ(pTexture->GPUMemoryUsageInBytes(), 0);
        EXPECT_EQ(Kernel()->VideoMemoryUsage(), iStart);
        // Filled again so that the texture holds memory when it goes out of scope at the end of
        // the round. The check after the loop then covers its deletion.
        pTexture->Create(16, 16, 4, static_cast<enum Image::Format>(cCase.m_iFormat));
        EXPECT_GT(Kernel()->VideoMemoryUsage(), iStart);
    }
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), iStart) << "deleting a texture releases its memory";

    // Depth formats.
    for (const auto &[iFormat, iBits] : {std::pair{5, 16u}, std::pair{6, 24u}})
    {
        auto pDepth = test::NewTexture();
        pDepth->Create(32, 32, 1, static_cast<enum Image::Format>(iFormat));
        EXPECT_NE(pDepth->OpenGLName(), 0u);
        EXPECT_EQ(pDepth->BitDepth(), iBits);
    }
    EXPECT_EQ(test::ViewGL().glGetError(), GLenum(GL_NO_ERROR));
}

// With the preference on, each side grows to the next power of two, 300 to 512 and 200 to 256,
// while the requested size is kept beside it.
TEST(KalvexTexture, PowersOfTwoKeepTheRequestedSize)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTexture = test::NewTexture();
    auto *pKalvex = dynamic_cast<KalvexTexture *>(pTexture.get());
    {
        PreferenceSetting cPot(KalvexTexture::s_pUsePot, true);
        pTexture->Create(300, 200, 4, Image::e8integer);
        EXPECT_EQ(pTexture->Width(), 512u);
        EXPECT_EQ(pTexture->Height(), 256u);
        EXPECT_EQ(pKalvex->RequestedWidth(), 300u);
        EXPECT_EQ(pKalvex->RequestedHeight(), 200u);
        // Drawing into it covers the requested part.
        ASSERT_TRUE(pTexture->SetAsRenderTarget());
        GLint aViewport[4] = {};
        test::ViewGL().glGetIntegerv(GL_VIEWPORT, aViewport);
        // The viewport follows the requested 300 × 200 and not the 512 × 256 that was allocated.
        EXPECT_EQ(aViewport[2], 300);
        EXPECT_EQ(aViewport[3], 200);
        // Pairs with SetAsRenderTarget and must run before the texture is created anew below.
        pTexture->RestoreRenderTarget();
    }
    // The preference has its old value again at the end of the block, so the same texture now gets
    // exactly the size asked for.
    pTexture->Create(300, 200, 4, Image::e8integer);
    EXPECT_EQ(pTexture->Width(), 300u) << "llvmpipe has non-power-of-two textures";
    EXPECT_EQ(pTexture->Height(), 200u);
}

TEST(KalvexTexture, TooLargeForTheHardwareIsRefusedBeforeAnythingChanges)
{
    KALVEX_REQUIRE_GL_VIEW();
    GLint iLimit = 0;
    test::ViewGL().glGetIntegerv(GL_MAX_TEXTURE_SIZE, &iLimit);
    auto pTexture = test::NewTexture();
    // A small valid texture comes first, so that there is a size and a memory count which the
    // refused call could damage.
    pTexture->Create(8, 8, 4, Image::e8integer);
    const long long iBefore = Kernel()->VideoMemoryUsage();
    // One texel over the limit in width only. With a limit of 16384 the message reads 16385 x 4
    // against 16384 x 16384, as the second argument fills both places.
    test::ExpectError([&] { pTexture->Create(unsigned(iLimit) + 1, 4, 4, Image::e8integer); },
                      QStringLiteral("Texture of %1 x 4 pixels exceeds the graphics hardware limit of %2 x %2")
                          .arg(iLimit + 1)
                          .arg(iLimit),
                      "KalvexTexture::Create");
    EXPECT_EQ(pTexture->Width(), 8u);
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), iBefore);
}

TEST(KalvexTexture, TextureThatIsNotLiveHoldsAnImageFilledWithTheColour)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTexture = test::NewTexture();
    pTexture->SetLive(false);
    const long long iBefore = Kernel()->VideoMemoryUsage();
    // Two channels lie outside 0 to 1 on purpose: 1.5 has to end as 255 and -1.0 as 0. The live
    // flag was cleared before this call, so the colour goes into an image and no video memory is
    // counted.
    pTexture->Create(4, 3, 4, Image::e8integer, Color(1.5f, 0.5f, -1.0f, 1.0f));
    EXPECT_EQ(pTexture->Location(), 2u);
    EXPECT_EQ(pTexture->OpenGLName(), 0u);
    // There is no OpenGL texture to bind, and Activate says so by returning false.
    EXPECT_FALSE(pTexture->Activate());
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), iBefore);
    pTexture->CheckValidity();
    const Image *pImage = pTexture->AsImage();
    ASSERT_NE(pImage, nullptr);
    // The cast is needed because PixelsOf takes an image that is not const; it only reads the
    // pixels.
    std::vector<unsigned char> aPixels = test::PixelsOf(*const_cast<Image *>(pImage));
    ASSERT_EQ(aPixels.size(), 4u * 3u * 4u);
    for (size_t i = 0; i < aPixels.size(); i += 4) // clamped, × 255, truncated: 0.5 gives 127
        ASSERT_EQ((std::array<int, 4>{aPixels[i], aPixels[i + 1], aPixels[i + 2], aPixels[i + 3]}),
                  (std::array<int, 4>{255, 127, 0, 255}));
}

TEST(KalvexTexture, CreateWithAColourClearsThroughTheRenderTarget)
{
    KALVEX_REQUIRE_GL_VIEW();
    QOpenGLFunctions_4_5_Compatibility &cGL = test::ViewGL();
    // The clear binds a framebuffer of its own for a moment. Comparing the binding before and
    // after Create shows that the caller's one is put back.
    GLint iBefore = 0;
    cGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iBefore);
    auto pTexture = test::NewTexture();
    pTexture->Create(16, 8, 4, Image::e8integer, Color(0.0f, 1.0f, 0.0f, 1.0f));
    GLint iAfter = 0;
    cGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iAfter);
    EXPECT_EQ(iAfter, iBefore);
    // The 1 × 1 size is only a start: CopyTo gives the image the texture's 16 × 8 texels, which
    // the size check below relies on.
    auto pImage = test::NewImage(1, 1, 4, 0);
    pTexture->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
    const std::vector<unsigned char> aPixels = test::PixelsOf(*pImage);
    ASSERT_EQ(aPixels.size(), 16u * 8u * 4u);
    for (size_t i = 0; i < aPixels.size(); i += 4)
        ASSERT_EQ((std::array<int, 4>{aPixels[i], aPixels[i + 1], aPixels[i + 2], aPixels[i + 3]}),
                  (std::array<int, 4>{0, 255, 0, 255}));
}

TEST(KalvexTexture, UnsupportedRenderTargetFormatAndValidityRules)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pTexture = test::NewTexture();
    // Creating a texture in this format works; only drawing into it is refused.
    pTexture->Create(8, 8, 4, Image::e32integer);
    test::ExpectError([&] { pTexture->SetAsRenderTarget(); }, QStringLiteral("Unknown image format"),
                      "KalvexTexture::SetAsRenderTarget");

    // A live texture made not live while it keeps its OpenGL texture breaks the first rule.
    auto pOther = test::NewTexture();
    pOther->Create(8, 8, 4, Image::e8integer);
    pOther->CheckValidity();
    // SetLive changes the flag alone, so the texture is now marked not live while its OpenGL name
    // is still there.
    pOther->SetLive(false);
    test::ExpectError([&] { pOther->CheckValidity(); }, QStringLiteral("bad live state"), "KalvexTexture::CheckValidity");
    // Flag and texture agree again before the object is destroyed.
    pOther->SetLive(true);

    struct Case
    {
        bool m_bLive;
        unsigned m_iName;
        unsigned m_iLocation;
        const char *m_pProblem;
    };
    // Not live allows neither an OpenGL name (5, 2) nor the OpenGL location (0, 1). Live with a
    // name but pixels said to be in an image (5, 2) is the other fault. The last three are the
    // valid states: image, OpenGL texture and empty.
    for (const Case &cCase : {Case{false, 5, 2, "bad live state"}, Case{false, 0, 1, "bad live state"},
                              Case{true, 5, 2, "bad texture state"}, Case{false, 0, 2, nullptr},
                              Case{true, 5, 1, nullptr}, Case{true, 0, 0, nullptr}})
    {
        // The rule takes plain values, so combinations that no real texture is in can be tested as
        // well.
        const char *pProblem = KalvexTexture::ValidityProblem(cCase.m_bLive, cCase.m_iName, cCase.m_iLocation);
        EXPECT_STREQ(pProblem, cCase.m_pProblem) << cCase.m_bLive << " " << cCase.m_iName << " " << cCase.m_iLocation;
    }
}

TEST(KalvexTexture, SceneRecordKeepsTheLiveFlagAndNoPixels)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("texture.kvx"));
    {
        // The texture and the writing stream live in a block of their own, so the file is closed
        // before it is opened for reading.
        KalvexTexture cTexture;
        cTexture.SetLive(false);
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cTexture);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<Node> pRead(cStream.ReadPointer());
    ASSERT_TRUE(cStream.IsValid());
    auto *pTexture = dynamic_cast<KalvexTexture *>(pRead.get());
    ASSERT_NE(pTexture, nullptr);
    // A new texture is live, so false can only have come from the file.
    EXPECT_FALSE(pTexture->IsLive());
    EXPECT_EQ(pTexture->Location(), 0u) << "pixels come from the pool's tile files, not the record";
}
