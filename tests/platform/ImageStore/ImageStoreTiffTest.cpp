// TIFF files: every integer and float format round-trips byte for byte in 1 to 4 channels,
// tiffinfo and ImageMagick read what we write, rows keep the store's order, layouts without
// an exact form load as 8-bit RGBA, and failed saves keep the previous file.
#include "ImageStore/ImageStore.h"

#include "Error.h"

#include "support/ExpectError.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace kalvex;

namespace {

QByteArray TiffTool(const char *pProgram, const QStringList &aArguments)
{
    QProcess cProcess;
    cProcess.start(QString::fromLocal8Bit(pProgram), aArguments);
    EXPECT_TRUE(cProcess.waitForFinished(30000)) << pProgram;
    EXPECT_EQ(cProcess.exitCode(), 0) << pProgram << ": " << cProcess.readAllStandardError().toStdString();
    return cProcess.readAllStandardOutput();
}

std::vector<unsigned char> TiffImageBytes(const Image &cImage)
{
    const size_t iRow = size_t(cImage.Width()) * cImage.getDescriptor().BytesPerPixel();
    std::vector<unsigned char> aBytes;
    for (int iY = 0; iY < int(cImage.Height()); ++iY)
    {
        const auto *p = static_cast<const unsigned char *>(cImage.Data(iY, true));
        aBytes.insert(aBytes.end(), p, p + iRow);
    }
    return aBytes;
}

class TiffImages : public testing::Test
{
protected:
    QString File(const char *pName) const { return m_cDir.filePath(QString::fromLatin1(pName)); }
    QTemporaryDir m_cDir;
};

} // namespace

TEST_F(TiffImages, EveryFormatRoundTripsExactlyAndOthersReadIt)
{
    struct Format
    {
        enum Image::Format m_eFormat;
        const char *m_pBits;
        const char *m_pSampleFormat;
    };
    const Format aFormats[] = {
        {Image::e8integer, "Bits/Sample: 8", "Sample Format: unsigned integer"},
        {Image::e16integer, "Bits/Sample: 16", "Sample Format: unsigned integer"},
        {Image::e32integer, "Bits/Sample: 32", "Sample Format: unsigned integer"},
        {Image::e16float, "Bits/Sample: 16", "Sample Format: IEEE floating point"},
        {Image::e32float, "Bits/Sample: 32", "Sample Format: IEEE floating point"},
    };
    std::mt19937 cRandom(35);
    for (const Format &f : aFormats)
        for (unsigned iChannels = 1; iChannels <= 4; ++iChannels)
        {
            SCOPED_TRACE(testing::Message() << "format " << int(f.m_eFormat) << ", channels " << iChannels);
            ImageStore cSaved;
            cSaved.Create(5, 3, iChannels, f.m_eFormat, false, PixelDescriptor::eRGBA);
            for (int iY = 0; iY < 3; ++iY)
            {
                auto *p = static_cast<unsigned char *>(cSaved.Data(iY, true));
                for (unsigned i = 0; i < 5 * cSaved.BytesPerPixel(); ++i)
                    p[i] = static_cast<unsigned char>(cRandom());
            }
            cSaved.Save(File("round.tif"), false, nullptr, 0, 0, false);
            const QString sInfo = QString::fromLocal8Bit(TiffTool(KALVEX_TIFFINFO, {File("round.tif")}));
            EXPECT_TRUE(sInfo.contains(QLatin1String(f.m_pBits))) << sInfo.toStdString();
            EXPECT_TRUE(sInfo.contains(QLatin1String(f.m_pSampleFormat))) << sInfo.toStdString();
            EXPECT_TRUE(sInfo.contains(QStringLiteral("Samples/Pixel: %1").arg(iChannels)));
            EXPECT_TRUE(sInfo.contains(QStringLiteral("AdobeDeflate")));
            EXPECT_EQ(sInfo.contains(QStringLiteral("unassoc-alpha")), iChannels == 2 || iChannels == 4);
            EXPECT_EQ(TiffTool(KALVEX_IDENTIFY, {QStringLiteral("-format"), QStringLiteral("%w %h"), File("round.tif")}), QByteArray("5 3"));

            ImageStore cLoaded;
            cLoaded.Load(File("round.tif"), 0);
            EXPECT_EQ(cLoaded.Format(), f.m_eFormat);
            EXPECT_EQ(cLoaded.ChannelCount(), iChannels);
            EXPECT_EQ(TiffImageBytes(cLoaded), TiffImageBytes(cSaved));
        }
}

TEST_F(TiffImages, RowsKeepTheStoresOrderAndBlueFirstImagesAreWrittenRedFirst)
{
    // Row 0 is the file's last scan line, both ways.
    ImageStore cGrey;
    cGrey.Create(1, 2, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
    *static_cast<unsigned char *>(cGrey.Data(0, true)) = 20;
    *static_cast<unsigned char *>(cGrey.Data(1, true)) = 10;
    cGrey.Save(File("rows.tif"), false, nullptr, 0, 0, false);
    EXPECT_EQ(TiffTool(KALVEX_CONVERT, {File("rows.tif"), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("gray:-")}),
              QByteArray("\x0a\x14", 2));

    ImageStore cBlueFirst;
    cBlueFirst.Create(1, 1, 3, Image::e16integer, false, PixelDescriptor::eBGRA);
    const uint16_t aPixel[3] = {100, 200, 300}; // blue, green, red
    std::memcpy(cBlueFirst.Data(0, true), aPixel, sizeof aPixel);
    cBlueFirst.Save(File("bgr.tif"), false, nullptr, 0, 0, false);
    ImageStore cLoaded;
    cLoaded.Load(File("bgr.tif"), 0);
    EXPECT_EQ(cLoaded.channelOrder(), PixelDescriptor::eRGBA);
    uint16_t aRead[3];
    std::memcpy(aRead, cLoaded.Data(0, true), sizeof aRead);
    EXPECT_EQ(std::vector<uint16_t>(aRead, aRead + 3), (std::vector<uint16_t>{300, 200, 100}));
}

TEST_F(TiffImages, OtherLayoutsLoadAsEightBitRgba)
{
    // A palette file and a 1-bit file, against ImageMagick's own decode, rows reversed.
    const QStringList aPicture{QStringLiteral("-size"), QStringLiteral("4x3"), QStringLiteral("gradient:red-blue"),
                               QStringLiteral("-alpha"), QStringLiteral("off"), QStringLiteral("-depth"), QStringLiteral("8")};
    for (const QStringList &aOptions : {QStringList{QStringLiteral("-type"), QStringLiteral("Palette")},
                                        QStringList{QStringLiteral("-monochrome"), QStringLiteral("-depth"), QStringLiteral("1")}})
    {
        SCOPED_TRACE(aOptions.join(QLatin1Char(' ')).toStdString());
        TiffTool(KALVEX_CONVERT, aPicture + aOptions + QStringList{File("other.tif")});
        const QByteArray aReference =
            TiffTool(KALVEX_CONVERT, {File("other.tif"), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
        ImageStore cImage;
        cImage.Load(File("other.tif"), 0);
        ASSERT_EQ(cImage.ChannelCount(), 4u);
        EXPECT_EQ(cImage.Format(), Image::e8integer);
        ASSERT_EQ(aReference.size(), 4 * 3 * 4);
        for (int iY = 0; iY < 3; ++iY)
            EXPECT_EQ(QByteArray(static_cast<const char *>(static_cast<const Image &>(cImage).Data(2 - iY, true)), 16),
                      aReference.mid(iY * 16, 16))
                << iY;
    }
}

TEST_F(TiffImages, FailedLoadsAndSavesChangeNothing)
{
    ImageStore cImage;
    cImage.Create(2, 2, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
    cImage.Save(File("kept.tif"), false, nullptr, 0, 0, false);
    QFile cKept(File("kept.tif"));
    ASSERT_TRUE(cKept.open(QIODevice::ReadOnly));
    const QByteArray aKept = cKept.readAll();
    cKept.close();

    ImageStore cDepth;
    cDepth.Create(2, 2, 1, Image::eDepth5, false, PixelDescriptor::eRGBA);
    test::ExpectError([&] { cDepth.Save(File("kept.tif"), false, nullptr, 0, 0, false); },
                      QStringLiteral("Unable to save image file ") + File("kept.tif"), "ImageStore::Save");
    test::ExpectError([&] { cImage.Save(File("no/folder/x.tif"), false, nullptr, 0, 0, false); },
                      QStringLiteral("Unable to save image file ") + File("no/folder/x.tif"), "ImageStore::Save");
    ASSERT_TRUE(cKept.open(QIODevice::ReadOnly));
    EXPECT_EQ(cKept.readAll(), aKept);
    EXPECT_EQ(QDir(m_cDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.tif")});

    // A file cut in half leaves the image as it was.
    QFile cCut(File("cut.tif"));
    ASSERT_TRUE(cCut.open(QIODevice::WriteOnly));
    cCut.write(aKept.left(aKept.size() / 2));
    cCut.close();
    ImageStore cTarget;
    cTarget.Create(3, 1, 4, Image::e16float, false, PixelDescriptor::eRGBA);
    test::ExpectError([&] { cTarget.Load(File("cut.tif"), 0); }, QStringLiteral("Unable to load image file ") + File("cut.tif"),
                      "ImageStore::Load");
    EXPECT_EQ(cTarget.getBounds(), ImgTile(0, 0, 3, 1));
    EXPECT_EQ(cTarget.Format(), Image::e16float);
}
