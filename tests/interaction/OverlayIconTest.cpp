/*
 * Tests how an overlay icon is loaded from a file and placed on the screen. A texture class of its
 * own is registered, so each icon load hands its pixels to CopyFrom, which keeps their alpha in a
 * static list. The fixture empties that list and writes a small PNG before each test, and the
 * tests count the list's entries to tell a real load from one that was skipped. The placement test
 * needs no fixture and checks only matrix numbers.
 */
#include "ClassDesc.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Matrix.h"
#include "Texture.h"
#include "interaction/GUIInterface.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

namespace {

// Registered above the other textures: records every upload with the alpha of each pixel.
class IconTexture : public Texture
{
    KALVEX_DECLARE_CLASS(IconTexture)

public:
    void CopyFrom(Image *pSource) override
    {
        std::vector<float> aAlpha;
        for (unsigned y = 0; y < pSource->Height(); ++y)
            for (unsigned x = 0; x < pSource->Width(); ++x)
                aAlpha.push_back(pSource->ColorAt(x, y).a);
        // Pixels are stored row by row, so in the 3 × 2 icon pixel (x, y) has index y * 3 + x.
        s_aUploads.push_back(aAlpha);
    }
    static std::vector<std::vector<float>> s_aUploads;
};

std::vector<std::vector<float>> IconTexture::s_aUploads;

struct Icon : testing::Test
{
    Icon()
    {
        // The list is static and outlives a test, so without this the size checks would count
        // uploads of earlier tests.
        IconTexture::s_aUploads.clear();
        // Keeps the concrete image class linked.
        EXPECT_NE(ImageStore::StaticClass(), nullptr);
        // A 3 × 2 icon with alpha 200 and 100 in alternate pixels.
        QImage cImage(3, 2, QImage::Format_ARGB32);
        // Pixel (0, 0) gets 200 and (1, 0) gets 100, so a mix-up of pixels shows as well as a
        // wrong scale.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                cImage.setPixel(x, y, qRgba(10, 20, 30, (x + y) % 2 ? 100 : 200));
        EXPECT_TRUE(cImage.save(m_sFile));
    }

    test::ServiceFixture m_cServices;
    QTemporaryDir m_cFolder;
    // Must stay declared after m_cFolder, because members are initialised in declaration order and
    // the path is built from the folder.
    QString m_sFile = m_cFolder.filePath("icon.png");
    GUI::Interface::OverlayIcon m_cIcon;
};

} // namespace

ClassDesc IconTexture::s_cMyClass(Texture::StaticClass(), Texture::StaticClass(), QStringLiteral("OverlayIconTestTexture"),
                                  QStringLiteral("OverlayIconTestTexture"), &IconTexture::CreateInstances, 1000, 0);

TEST_F(Icon, LoadsOncePerFileAndAlphaAndScalesTheAlpha)
{
    EXPECT_FALSE(m_cIcon.m_bShown);
    m_cIcon.Load(m_sFile, 1.0f);
    ASSERT_EQ(IconTexture::s_aUploads.size(), 1u);
    EXPECT_TRUE(m_cIcon.m_bShown);
    EXPECT_EQ(m_cIcon.m_iWidth, 3);
    EXPECT_EQ(m_cIcon.m_iHeight, 2);
    ASSERT_NE(dynamic_cast<IconTexture *>(m_cIcon.m_pTexture), nullptr);
    const std::vector<float> aFull = IconTexture::s_aUploads[0];
    ASSERT_EQ(aFull.size(), 6u);
    // Cleared by hand, so the next check proves that a skipped load still shows the icon.
    m_cIcon.m_bShown = false;
    m_cIcon.Load(m_sFile, 1.0f);
    EXPECT_EQ(IconTexture::s_aUploads.size(), 1u) << "the same file and alpha are not loaded again";
    EXPECT_TRUE(m_cIcon.m_bShown);
    m_cIcon.Load(m_sFile, 0.5f);
    ASSERT_EQ(IconTexture::s_aUploads.size(), 2u);
    // The tolerance is one 8-bit step: 200 * 0.5 gives 100, and rounding may move it by one.
    for (size_t i = 0; i < aFull.size(); ++i)
        EXPECT_NEAR(IconTexture::s_aUploads[1][i], aFull[i] * 0.5f, 1.0f / 255.0f) << i;
    // Another file with the alpha of the last is faded too.
    const QString sCopy = m_cFolder.filePath("copy.png");
    ASSERT_TRUE(QFile::copy(m_sFile, sCopy));
    m_cIcon.Load(sCopy, 0.5f);
    ASSERT_EQ(IconTexture::s_aUploads.size(), 3u);
    EXPECT_EQ(IconTexture::s_aUploads[2], IconTexture::s_aUploads[1]);
}

TEST_F(Icon, AnUnreadableIconStaysHiddenWithoutReloading)
{
    m_cIcon.Load(m_sFile, 1.0f);
    test::LogCapture cLog;
    const QString sMissing = m_cFolder.filePath("missing.png");
    for (int i = 0; i < 2; ++i)
    {
        m_cIcon.Load(sMissing, 1.0f);
        EXPECT_FALSE(m_cIcon.m_bShown);
    }
    // The one upload is that of the readable icon.
    EXPECT_EQ(IconTexture::s_aUploads.size(), 1u);
    EXPECT_EQ(cLog.Text().count("Cannot load the cursor icon"), 1);
    m_cIcon.Load(m_sFile, 1.0f);
    EXPECT_TRUE(m_cIcon.m_bShown);
}

TEST(OverlayIconPlacement, ScalesToThePixelSizeAndMovesToTheCursor)
{
    GUI::Interface::OverlayIcon cIcon;
    cIcon.m_iWidth = 32;
    // 32 / 800 = 0.04 is the x scale, and 0.04 * 0.75 = 0.03 the y scale. The cursor at 0.25 gives
    // 2 * 0.25 - 1 = -0.5, plus 0.04 is -0.46; at 0.5 it gives 0 + 0.04.
    const Matrix m = GUI::Interface::OverlayIconPlacement(cIcon, 800, 0.75f, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(m(0, 0), 0.04f);
    EXPECT_FLOAT_EQ(m(1, 1), 0.03f);
    EXPECT_FLOAT_EQ(m(3, 0), -0.46f);
    EXPECT_FLOAT_EQ(m(3, 1), 0.04f);
    EXPECT_EQ(m(2, 2), 1.0f);
    EXPECT_EQ(m(3, 3), 1.0f);
}
