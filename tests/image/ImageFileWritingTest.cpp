// Pictures written to files: TIFF through our own writer (read back by libtiff's tools and
// ImageMagick), other formats through Qt, and names no writer knows refused with nothing
// left behind.
#include "image/ImageFileWriting.h"

#include "FileTools.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace kalvex;
using test::RunTool;

TEST(ImageFileWriting, TiffAndOtherFormatsAreWrittenAndUnknownOnesRefused)
{
    QTemporaryDir cDir;
    // Opaque and transparent pictures with distinct red and blue.
    QImage cOpaque(5, 3, QImage::Format_RGB32);
    QImage cTransparent(5, 3, QImage::Format_ARGB32);
    for (int iY = 0; iY < 3; ++iY)
        for (int iX = 0; iX < 5; ++iX)
        {
            cOpaque.setPixel(iX, iY, qRgb(40 * iX, 90 * iY, 200 - 30 * iX));
            cTransparent.setPixel(iX, iY, qRgba(40 * iX, 90 * iY, 200 - 30 * iX, 60 + 40 * iX));
        }
    const struct
    {
        const char *m_pName;
        const QImage *m_pImage;
        const char *m_pTiffInfo; // what tiffinfo must say, or nothing for other formats
    } aCases[] = {
        {"view.tif", &cOpaque, "Samples/Pixel: 3"},
        {"hires.tiff", &cTransparent, "Extra Samples: 1<unassoc-alpha>"},
        {"view.png", &cTransparent, nullptr},
        {"view.bmp", &cOpaque, nullptr},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const QString sFile = cDir.filePath(QString::fromLatin1(c.m_pName));
        ASSERT_TRUE(SaveImageFile(*c.m_pImage, sFile));
        if (c.m_pTiffInfo)
        {
            EXPECT_TRUE(RunTool(KALVEX_TIFFINFO, {sFile}).Text().contains(QString::fromLatin1(c.m_pTiffInfo)));
        }
        const QByteArray aBack =
            RunTool(KALVEX_CONVERT, {sFile, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")}).m_aOutput;
        ASSERT_EQ(aBack.size(), 5 * 3 * 4);
        for (int iY = 0; iY < 3; ++iY)
            for (int iX = 0; iX < 5; ++iX)
            {
                const QRgb iPixel = c.m_pImage->pixel(iX, iY);
                const auto *p = reinterpret_cast<const uchar *>(aBack.constData()) + (iY * 5 + iX) * 4;
                const int aExpected[4] = {qRed(iPixel), qGreen(iPixel), qBlue(iPixel), qAlpha(iPixel)};
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(int(p[k]), aExpected[k]) << iX << " " << iY << " " << k;
            }
    }

    // No writer for the suffix, no suffix, or a folder that does not exist: false, no file.
    const QStringList aBefore = QDir(cDir.path()).entryList(QDir::Files);
    for (const QString &sName : {QStringLiteral("view.xyz"), QStringLiteral("view"), QStringLiteral("no/folder/view.tif"),
                                 QStringLiteral("no/folder/view.png")})
        EXPECT_FALSE(SaveImageFile(cOpaque, cDir.filePath(sName))) << sName.toStdString();
    EXPECT_FALSE(SaveImageFile(QImage(), cDir.filePath(QStringLiteral("null.png"))));
    EXPECT_EQ(QDir(cDir.path()).entryList(QDir::Files), aBefore);
}
