// Image files: fixtures made by ImageMagick load with the right layout and row order, files
// we write are what ImageMagick reads, round trips keep the pixels, and damaged files fail
// cleanly.
#include "ImageStore/ImageStore.h"

#include "Error.h"

#include "support/ExpectError.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

// Pictures pass between ImageStore and the ImageMagick command line tools in both directions, so
// that reading and writing are each judged by an independent program. A fixture gives each test
// its own temporary directory, and small helpers run a tool and return its printed text or fetch
// one pixel's raw bytes. Files store the top line first while row 0 of an image is the bottom one,
// so most checks choose pixels that would reveal a flip. Failure tests load into or save from an
// image and then check what remained of it.
QString RunTool(const char *pProgram, const QStringList &aArguments)
{
    QProcess cProcess;
    cProcess.start(QString::fromLocal8Bit(pProgram), aArguments);
    // False means the tool did not start or ran longer than 30 seconds. EXPECT is used because
    // gtest's ASSERT macros cannot return from a function that has a result.
    EXPECT_TRUE(cProcess.waitForFinished(30000)) << pProgram;
    EXPECT_EQ(cProcess.exitCode(), 0) << pProgram << ": " << cProcess.readAllStandardError().toStdString();
    // Trimming drops the line end a tool may print, so callers can compare the text exactly.
    return QString::fromLocal8Bit(cProcess.readAllStandardOutput()).trimmed();
}

QString Convert(const QStringList &aArguments)
{
    return RunTool(KALVEX_CONVERT, aArguments);
}

// "width height depth channels" as ImageMagick reads the file.
QString Identify(const QString &sFile)
{
    return RunTool(KALVEX_IDENTIFY, {QStringLiteral("-format"), QStringLiteral("%w %h %z %[channels]"), sFile});
}

// Gives the stored bytes, not channel values: a 16-bit channel appears as two numbers, so a blue
// 16-bit RGB pixel reads 0, 0, 0, 0, 255, 255. With channels of just 0 or full scale the expected
// bytes are the same for either byte order.
std::vector<int> PixelBytes(const Image &cImage, int iX, int iY)
{
    const int iPixel = cImage.getDescriptor().BytesPerPixel();
    const auto *p = static_cast<const unsigned char *>(cImage.Data(iY, true)) + iX * iPixel;
    return std::vector<int>(p, p + iPixel);
}

// gtest builds a new fixture object for each test, so files of one test cannot be seen by another,
// and QTemporaryDir deletes its directory when the object goes.
class ImageFiles : public testing::Test
{
protected:
    QString File(const char *pName) const { return m_cDir.filePath(QString::fromLatin1(pName)); }
    QTemporaryDir m_cDir;
};

} // namespace

TEST_F(ImageFiles, ImageMagickFixturesLoadWithTheirLayoutAndRowOrder)
{
    // 2 × 3 pictures whose top-left pixel differs: the file's last scan line is row 0, so
    // that pixel is (0, 2) of the image.
    struct Case
    {
        const char *m_pName;
        // Placed between the size and the output file on the command line: first the canvas
        // colour, then the point drawn at the top left, then the encoding.
        QStringList m_aOptions;
        unsigned m_iChannels;
        enum Image::Format m_eFormat;
        // Raw bytes of the one pixel drawn at the file's top left.
        std::vector<int> m_aTopLeft;
        // Raw bytes of the canvas colour, which fills the other five pixels.
        std::vector<int> m_aOther;
    };
    // The PNG colour type is forced because ImageMagick may otherwise pick a smaller encoding that
    // fits the colours, which would change the channel count under test. The alpha 80 in
    // hexadecimal is the 128 expected below.
    const Case aCases[] = {
        {"grey.png", {QStringLiteral("xc:black"), QStringLiteral("-fill"), QStringLiteral("white"), QStringLiteral("-draw"),
                      QStringLiteral("point 0,0"), QStringLiteral("-define"), QStringLiteral("png:color-type=0")},
         1, Image::e8integer, {255}, {0}},
        {"rgb.png", {QStringLiteral("xc:red"), QStringLiteral("-fill"), QStringLiteral("blue"), QStringLiteral("-draw"),
                     QStringLiteral("point 0,0"), QStringLiteral("-define"), QStringLiteral("png:color-type=2")},
         3, Image::e8integer, {0, 0, 255}, {255, 0, 0}},
        {"rgba.png", {QStringLiteral("xc:#FF000080"), QStringLiteral("-fill"), QStringLiteral("#0000FFFF"), QStringLiteral("-draw"),
                      QStringLiteral("point 0,0"), QStringLiteral("-define"), QStringLiteral("png:color-type=6")},
         4, Image::e8integer, {0, 0, 255, 255}, {255, 0, 0, 128}},
        {"rgb16.png", {QStringLiteral("xc:red"), QStringLiteral("-fill"), QStringLiteral("blue"), QStringLiteral("-draw"),
                       QStringLiteral("point 0,0"), QStringLiteral("-define"), QStringLiteral("png:bit-depth=16"),
                       QStringLiteral("-define"), QStringLiteral("png:color-type=2")},
         3, Image::e16integer, {0, 0, 0, 0, 255, 255}, {255, 255, 0, 0, 0, 0}},
        {"rgb.bmp", {QStringLiteral("xc:red"), QStringLiteral("-fill"), QStringLiteral("blue"), QStringLiteral("-draw"),
                     QStringLiteral("point 0,0"), QStringLiteral("-type"), QStringLiteral("TrueColor")},
         3, Image::e8integer, {0, 0, 255}, {255, 0, 0}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        QStringList aArguments{QStringLiteral("-size"), QStringLiteral("2x3")};
        aArguments << c.m_aOptions << File(c.m_pName);
        Convert(aArguments);
        ImageStore cImage;
        cImage.Load(File(c.m_pName), 0);
        EXPECT_EQ(cImage.getBounds(), ImgTile(0, 0, 2, 3));
        EXPECT_EQ(cImage.ChannelCount(), c.m_iChannels);
        EXPECT_EQ(cImage.Format(), c.m_eFormat);
        EXPECT_EQ(PixelBytes(cImage, 0, 2), c.m_aTopLeft);
        // The neighbour on the same line tells a left-right flip from the right order, and the
        // pixel at (0, 0) below does so for top and bottom.
        EXPECT_EQ(PixelBytes(cImage, 1, 2), c.m_aOther);
        EXPECT_EQ(PixelBytes(cImage, 0, 0), c.m_aOther);
    }

    // JPEG (grey, as ImageMagick writes black and white): the upper half white, the lower
    // black, within the codec's loss.
    Convert({QStringLiteral("-size"), QStringLiteral("16x16"), QStringLiteral("xc:black"), QStringLiteral("-fill"),
             QStringLiteral("white"), QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 15,7"), File("halves.jpg")});
    ImageStore cJpeg;
    cJpeg.Load(File("halves.jpg"), 0);
    ASSERT_EQ(cJpeg.getBounds(), ImgTile(0, 0, 16, 16));
    EXPECT_EQ(cJpeg.ChannelCount(), 1u);
    EXPECT_GT(cJpeg.ValueAt(8u, 12u, 0u), 0.9f);
    EXPECT_LT(cJpeg.ValueAt(8u, 3u, 0u), 0.1f);
}

TEST_F(ImageFiles, SavedFilesAreWhatImageMagickReads)
{
    struct Case
    {
        const char *m_pName;
        unsigned m_iChannels;
        enum Image::Format m_eFormat;
        // The expected answer of Identify: width, height, bits per channel and colour channels.
        const char *m_pIdentified;
    };
    // The depth follows what the file type can hold: 32-bit float pixels end up as 16 bits in PNG,
    // and 16-bit grey as 8 bits in JPEG.
    const Case aCases[] = {
        {"grey.png", 1, Image::e8integer, "5 3 8 gray"},
        {"rgb.png", 3, Image::e8integer, "5 3 8 srgb"},
        {"rgba.png", 4, Image::e8integer, "5 3 8 srgba"},
        {"rgba16.png", 4, Image::e16integer, "5 3 16 srgba"},
        {"float.png", 3, Image::e32float, "5 3 16 srgb"},
        {"rgb.bmp", 3, Image::e8integer, "5 3 8 srgb"},
        {"rgb.jpg", 3, Image::e8integer, "5 3 8 srgb"},
        {"grey16.jpg", 1, Image::e16integer, "5 3 8 gray"},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        ImageStore cImage;
        cImage.Create(5, 3, c.m_iChannels, c.m_eFormat, true, PixelDescriptor::eRGBA);
        // Row 0 is bright and the two others dark, so a vertical flip changes what both readers
        // see. Alpha is kept at 1 so that it does not influence the colours.
        for (unsigned iY = 0; iY < 3; ++iY)
            for (unsigned iX = 0; iX < 5; ++iX)
                for (unsigned iChannel = 0; iChannel < c.m_iChannels; ++iChannel)
                    cImage.SetValueAt(iX, iY, iChannel, iChannel == 3 ? 1.0f : (iY == 0 ? 0.8f : 0.2f));
        cImage.Save(File(c.m_pName), true, nullptr, 0.0f, 0.0f, false);
        EXPECT_EQ(Identify(File(c.m_pName)), QString::fromLatin1(c.m_pIdentified));
        // Row 0 is the file's last scan line.
        const QString sBottom = RunTool(KALVEX_CONVERT, {File(c.m_pName), QStringLiteral("-format"),
                                                     QStringLiteral("%[fx:int(255*p{0,2}.g+0.5)]"), QStringLiteral("info:")});
        EXPECT_NEAR(sBottom.toInt(), 204, 3);

        ImageStore cBack;
        cBack.Load(File(c.m_pName), 0);
        ASSERT_EQ(cBack.getBounds(), cImage.getBounds());
        // JPEG needs the wide margin. The narrow one still covers 16-bit rounding of the float
        // image, where one step is about 0.000015.
        const bool bLossy = QByteArray(c.m_pName).endsWith(".jpg");
        for (unsigned iY = 0; iY < 3; ++iY)
            for (unsigned iX = 0; iX < 5; ++iX)
                EXPECT_NEAR(cBack.ValueAt(iX, iY, 0u), cImage.ValueAt(iX, iY, 0u), bLossy ? 0.05f : 0.0001f);
    }
}

TEST_F(ImageFiles, FailuresNameTheFileAndKeepTheImage)
{
    // This 2 × 2 image stands in the way of both failing loads; its bounds are checked after them.
    ImageStore cImage;
    cImage.Create(2, 2, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
    const QString sMissing = File("missing.png");
    test::ExpectError([&] { cImage.Load(sMissing, 0); }, QStringLiteral("Unable to load image file ") + sMissing,
                      "ImageStore::Load");
    QFile cText(File("text.png"));
    ASSERT_TRUE(cText.open(QIODevice::WriteOnly));
    cText.write("not a picture");
    // Closing flushes QFile's buffer; without it the load could meet an empty file instead of the
    // text.
    cText.close();
    test::ExpectError([&] { cImage.Load(File("text.png"), 0); },
                      QStringLiteral("Unable to load image file ") + File("text.png"), "ImageStore::Load");
    EXPECT_EQ(cImage.getBounds(), ImgTile(0, 0, 2, 2));

    // No format belongs to this extension, so the save has to fail without leaving a file of that
    // name.
    const QString sUnknown = File("picture.unknownformat");
    test::ExpectError([&] { cImage.Save(sUnknown, true, nullptr, 0.0f, 0.0f, false); },
                      QStringLiteral("Unable to save image file ") + sUnknown, "ImageStore::Save");
    EXPECT_FALSE(QFile::exists(sUnknown));
    // Create accepts two channels, but saving them as PNG is refused.
    ImageStore cTwoChannels;
    cTwoChannels.Create(2, 2, 2, Image::e8integer, false, PixelDescriptor::eRGBA);
    test::ExpectError([&] { cTwoChannels.Save(File("two.png"), true, nullptr, 0.0f, 0.0f, false); },
                      QStringLiteral("Unable to save image file ") + File("two.png"), "ImageStore::Save");
    // Create is not called, so there are no pixels to write.
    ImageStore cEmpty;
    test::ExpectError([&] { cEmpty.Save(File("empty.png"), true, nullptr, 0.0f, 0.0f, false); },
                      QStringLiteral("Unable to save image file ") + File("empty.png"), "ImageStore::Save");
}

TEST_F(ImageFiles, ExtensionsAreQtsReaderPatterns)
{
    ImageStore cImage;
    const QString sPatterns = cImage.SupportedExtensions(false, false, false, true, QStringLiteral(" "));
    const QStringList aPatterns = sPatterns.split(QLatin1Char(' '));
    for (const char *pPattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.tif", "*.tiff"})
        EXPECT_TRUE(aPatterns.contains(QLatin1String(pPattern))) << pPattern;
    // The framework's Image adds nothing, so all classes together answer the store's list.
    EXPECT_EQ(Image::AllSupportedExtensions(false, false, false, true, QStringLiteral(" ")), sPatterns);
    // One separator fewer than patterns means none stands at the start or end and no entry is
    // empty.
    EXPECT_EQ(cImage.SupportedExtensions(false, false, false, true, QStringLiteral(";")).count(QLatin1Char(';')),
              aPatterns.size() - 1);
}

TEST_F(ImageFiles, DescribedExtensionsNameTheFormatsSaveWrites)
{
    // With the third flag set the answer holds described entries instead of bare patterns. They
    // contain spaces and commas themselves, so the list is separated by semicolons here.
    const QStringList aEntries =
        ImageStore().SupportedExtensions(false, false, true, true, QStringLiteral(";")).split(QLatin1Char(';'));
    ASSERT_EQ(aEntries.size(), 12);
    EXPECT_EQ(aEntries.front(), QStringLiteral("TIFF [8 bit, RGB] *.tif"));
    EXPECT_EQ(aEntries.back(), QStringLiteral("PNG [16 bit, RGBA] *.png"));
    // Each entry's depth and channels are what Save keeps in a file of its extension.
    const struct
    {
        // The entry text must match the list exactly; its extension also names the file to write.
        const char *m_pEntry;
        enum Image::Format m_eFormat;
        unsigned m_iChannels;
    } aCases[] = {
        {"TIFF [16 bit Floating Point, RGB] *.tif", Image::e16float, 3},
        {"TIFF [32 bit, RGB] *.tif", Image::e32integer, 3},
        {"TIFF [32 bit Floating Point, RGBA] *.tif", Image::e32float, 4},
        {"PNG [16 bit, RGBA] *.png", Image::e16integer, 4},
        {"PNG [8 bit, RGB] *.png", Image::e8integer, 3},
    };
    for (const auto &c : aCases)
    {
        ASSERT_TRUE(aEntries.contains(QLatin1String(c.m_pEntry))) << c.m_pEntry;
        // The part after the last dot is the extension: "PNG [8 bit, RGB] *.png" gives
        // described.png. Cases with the same extension write to the same file, so each must be
        // loaded before the next one saves.
        const QString sFile = m_cDir.filePath(QStringLiteral("described.") + QString::fromLatin1(c.m_pEntry).section(QLatin1Char('.'), -1));
        ImageStore cImage;
        cImage.Create(2, 2, c.m_iChannels, c.m_eFormat, false, PixelDescriptor::eRGBA);
        cImage.Save(sFile, true, nullptr, 0.0f, 0.0f, c.m_iChannels == 4);
        ImageStore cRead;
        cRead.Load(sFile, 0);
        EXPECT_EQ(cRead.Format(), c.m_eFormat) << c.m_pEntry;
        EXPECT_EQ(cRead.ChannelCount(), c.m_iChannels) << c.m_pEntry;
    }
}

TEST_F(ImageFiles, DamagedFilesLoadOrFailCleanly)
{
    // Seeds of each format, then a bounded, reproducible run of damaged copies: flipped
    // bytes and cut-off files. Every load either succeeds with a consistent image or raises
    // the load error with the image as it was. The sanitizer build runs this under ASan/UBSan.
    ImageStore cSeed;
    // The formula below gives neighbouring pixels and channels different values, so the seed files
    // hold varied data rather than one flat colour.
    cSeed.Create(24, 20, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    for (unsigned iY = 0; iY < 20; ++iY)
        for (unsigned iX = 0; iX < 24; ++iX)
            for (unsigned c = 0; c < 4; ++c)
                cSeed.SetValueAt(iX, iY, c, float((iX * 7 + iY * 13 + c * 29) % 256) / 255.0f);
    // The fixed seed makes mt19937 deliver the same numbers on each run. The generator runs on
    // through all three formats, so an added draw or a changed order of names alters the damage
    // done afterwards.
    std::mt19937 cRandom(20261217);
    for (const char *pName : {"seed.png", "seed.bmp", "seed.jpg"})
    {
        cSeed.Save(File(pName), true, nullptr, 0.0f, 0.0f, false);
        QFile cFile(File(pName));
        ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
        const QByteArray aSeed = cFile.readAll();
        // Dropping the four letters of "seed" leaves the extension, so seed.png becomes
        // damaged.png.
        const QString sDamaged = File("damaged") + QString::fromLatin1(pName).mid(4);
        int iLoaded = 0, iFailed = 0;
        for (int iRun = 0; iRun < 150; ++iRun)
        {
            QByteArray aBytes = aSeed;
            // Runs 0, 3, 6 and so on, 50 of the 150, are cut to a length from 0 to one less than
            // the size, so at least one byte is missing. The other 100 get 1 to 8 random bytes at
            // random places, which may hit the same place twice or write the value already there.
            if (iRun % 3 == 0)
                aBytes.truncate(int(cRandom() % uint32_t(aBytes.size())));
            else
                for (int i = 0, n = 1 + int(cRandom() % 8); i < n; ++i)
                    aBytes[int(cRandom() % uint32_t(aBytes.size()))] = char(cRandom());
            QFile cOut(sDamaged);
            // Truncating matters because the same name is reused: the tail of a longer earlier
            // copy would otherwise follow a shorter one.
            ASSERT_TRUE(cOut.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cOut.write(aBytes);
            cOut.close();
            ImageStore cImage;
            // A fresh 3 × 3 image in each run lets the catch block tell whether a failed load
            // touched it.
            cImage.Create(3, 3, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
            try
            {
                cImage.Load(sDamaged, 0);
                ++iLoaded;
                ASSERT_TRUE(cImage.isAllocated());
                EXPECT_EQ(cImage.TotalBytes(), cImage.Width() * cImage.Height() * cImage.BytesPerPixel());
                // Walking all rows checks that each page behind the reported height exists, also
                // when damage changed the size in the header.
                for (int iRow = 0; iRow < int(cImage.Height()); ++iRow)
                    ASSERT_NE(cImage.Data(iRow, true), nullptr);
            }
            catch (Error *pError)
            {
                ++iFailed;
                // The message is read before Discard, after which the error must not be used.
                EXPECT_EQ(pError->Message(), QStringLiteral("Unable to load image file ") + sDamaged);
                pError->Discard();
                EXPECT_EQ(cImage.getBounds(), ImgTile(0, 0, 3, 3));
            }
        }
        // Without a single failure the damage would not be reaching the loader's error path, and
        // the test would prove little.
        EXPECT_GT(iFailed, 0) << pName;
        EXPECT_EQ(iLoaded + iFailed, 150);
    }
}

// Blue-first images are written red first in every format.
TEST_F(ImageFiles, BlueFirstImagesAreWrittenRedFirst)
{
    for (const char *pName : {"bgra.png", "bgra.psd", "bgra.tif", "bgra.bmp"})
    {
        SCOPED_TRACE(pName);
        ImageStore cImage;
        cImage.Create(2, 1, 4, Image::e8integer, false, PixelDescriptor::eBGRA);
        const uint8_t aPixels[8] = {10, 20, 200, 255, 30, 40, 100, 255}; // blue, green, red, alpha
        // Eight bytes fill row 0, two pixels of four channels, directly in the blue-first memory
        // order.
        std::memcpy(cImage.Data(0, true), aPixels, sizeof aPixels);
        cImage.Save(File(pName), false, nullptr, 0.0f, 0.0f, false);
        // The suffix [0] picks the first picture of the file, as a PSD can present several. The
        // output is red and blue of the first pixel, then red of the second: bytes 2, 0 and 6 of
        // the array. Written without reordering, the answer would be 10 200 30.
        EXPECT_EQ(Convert({File(pName) + QStringLiteral("[0]"), QStringLiteral("-depth"), QStringLiteral("8"),
                           QStringLiteral("-format"), QStringLiteral("%[fx:int(255*p{0,0}.r+0.5)] %[fx:int(255*p{0,0}.b+0.5)] "
                                                                     "%[fx:int(255*p{1,0}.r+0.5)]"),
                           QStringLiteral("info:")}),
                  QStringLiteral("200 10 100"));
    }
}
