// TIFF files: every integer and float format round-trips byte for byte in 1 to 4 channels,
// tiffinfo and ImageMagick read what we write, rows keep the store's order, layouts without
// an exact form load as 8-bit RGBA, and failed saves keep the previous file.
#include "ImageStore/ImageStore.h"

#include "Error.h"

#include "image/QKvTiff.h"
#include "support/ExpectError.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

// Runs a tool to its end and returns what it wrote to standard output. The checks here do not stop
// the test, so after a failure the result may be empty or cut short; callers that index into it
// assert its size first.
QByteArray TiffTool(const char *pProgram, const QStringList &aArguments)
{
    QProcess cProcess;
    cProcess.start(QString::fromLocal8Bit(pProgram), aArguments);
    EXPECT_TRUE(cProcess.waitForFinished(30000)) << pProgram;
    EXPECT_EQ(cProcess.exitCode(), 0) << pProgram << ": " << cProcess.readAllStandardError().toStdString();
    return cProcess.readAllStandardOutput();
}

// Joins the rows from 0 upwards without any padding between them, so two images can be compared by
// their pixels alone, however their rows are laid out in memory.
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

// The test framework builds a new fixture for each test, so each one works in its own folder,
// which is removed with its files afterwards. Tests can therefore reuse file names without meeting
// one another's output.
class TiffImages : public testing::Test
{
protected:
    QString File(const char *pName) const { return m_cDir.filePath(QString::fromLatin1(pName)); }
    QTemporaryDir m_cDir;
};

} // namespace

TEST_F(TiffImages, EveryFormatRoundTripsExactlyAndOthersReadIt)
{
    // Pairs a format with the lines tiffinfo has to print for it. The sample format line is needed
    // because the 16-bit and the 32-bit sizes each exist as integer and as float.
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
    // The fixed seed makes a failure repeatable.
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
                // Random bytes can form NaNs in the float formats, and a NaN is unequal to itself.
                // That is why the images are compared as bytes further down and not as channel
                // values.
                for (unsigned i = 0; i < 5 * cSaved.BytesPerPixel(); ++i)
                    p[i] = static_cast<unsigned char>(cRandom());
            }
            // The same name is used for each case, so from the second case on the save also has to
            // replace an existing file.
            cSaved.Save(File("round.tif"), false, nullptr, 0, 0, false);
            const QString sInfo = QString::fromLocal8Bit(TiffTool(KALVEX_TIFFINFO, {File("round.tif")}));
            EXPECT_TRUE(sInfo.contains(QLatin1String(f.m_pBits))) << sInfo.toStdString();
            EXPECT_TRUE(sInfo.contains(QLatin1String(f.m_pSampleFormat))) << sInfo.toStdString();
            EXPECT_TRUE(sInfo.contains(QStringLiteral("Samples/Pixel: %1").arg(iChannels)));
            EXPECT_TRUE(sInfo.contains(QStringLiteral("AdobeDeflate")));
            // The last channel of a 2- or 4-channel image is declared as unassociated alpha; files
            // with 1 or 3 channels must not mention any.
            EXPECT_EQ(sInfo.contains(QStringLiteral("unassoc-alpha")), iChannels == 2 || iChannels == 4);
            EXPECT_EQ(TiffTool(KALVEX_IDENTIFY, {QStringLiteral("-format"), QStringLiteral("%w %h"), File("round.tif")}), QByteArray("5 3"));

            // Loading into an empty store means that format and channel count can come from
            // nowhere but the file.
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
    // Row 0 holds 20 and row 1 holds 10, while the raw output, from the top scan line down, is 10
    // and then 20: 0x0a, 0x14.
    EXPECT_EQ(TiffTool(KALVEX_CONVERT, {File("rows.tif"), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("gray:-")}),
              QByteArray("\x0a\x14", 2));

    ImageStore cBlueFirst;
    cBlueFirst.Create(1, 1, 3, Image::e16integer, false, PixelDescriptor::eBGRA);
    const uint16_t aPixel[3] = {100, 200, 300}; // blue, green, red
    std::memcpy(cBlueFirst.Data(0, true), aPixel, sizeof aPixel);
    cBlueFirst.Save(File("bgr.tif"), false, nullptr, 0, 0, false);
    ImageStore cLoaded;
    cLoaded.Load(File("bgr.tif"), 0);
    // The blue-first order does not survive the round trip. The file holds red first and the
    // loaded store says so, which turns 100, 200, 300 into 300, 200, 100.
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
    // Neither layout has a store format of its own: one holds indices into a colour table, the
    // other single bits.
    for (const QStringList &aOptions : {QStringList{QStringLiteral("-type"), QStringLiteral("Palette")},
                                        QStringList{QStringLiteral("-monochrome"), QStringLiteral("-depth"), QStringLiteral("1")}})
    {
        SCOPED_TRACE(aOptions.join(QLatin1Char(' ')).toStdString());
        TiffTool(KALVEX_CONVERT, aPicture + aOptions + QStringList{File("other.tif")});
        // The reference is decoded from the file just written, not from the source picture, so
        // colours lost to the palette or to one bit are lost on both sides of the comparison.
        const QByteArray aReference =
            TiffTool(KALVEX_CONVERT, {File("other.tif"), QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
        ImageStore cImage;
        cImage.Load(File("other.tif"), 0);
        // These have to stop the test on failure, because the loop below reads 16 bytes per row: 4
        // pixels of 4 channels.
        ASSERT_EQ(cImage.ChannelCount(), 4u);
        EXPECT_EQ(cImage.Format(), Image::e8integer);
        ASSERT_EQ(aReference.size(), 4 * 3 * 4);
        // iY counts from the top as the reference does; the store's row for it is 2 - iY.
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
    // The bytes of a good file, against which the file is compared after the failed saves.
    const QByteArray aKept = cKept.readAll();
    cKept.close();

    // This depth format cannot be saved as TIFF. The save is aimed at the good file to show that
    // it fails without truncating or replacing it.
    ImageStore cDepth;
    cDepth.Create(2, 2, 1, Image::eDepth5, false, PixelDescriptor::eRGBA);
    test::ExpectError([&] { cDepth.Save(File("kept.tif"), false, nullptr, 0, 0, false); },
                      QStringLiteral("Unable to save image file ") + File("kept.tif"), "ImageStore::Save");
    // Here the folder does not exist, so the failure comes from the path and not from the image.
    test::ExpectError([&] { cImage.Save(File("no/folder/x.tif"), false, nullptr, 0, 0, false); },
                      QStringLiteral("Unable to save image file ") + File("no/folder/x.tif"), "ImageStore::Save");
    ASSERT_TRUE(cKept.open(QIODevice::ReadOnly));
    EXPECT_EQ(cKept.readAll(), aKept);
    // With a single name in the listing, the failed saves have left no partial or temporary file
    // behind.
    EXPECT_EQ(QDir(m_cDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.tif")});

    // A file cut in half leaves the image as it was.
    QFile cCut(File("cut.tif"));
    ASSERT_TRUE(cCut.open(QIODevice::WriteOnly));
    cCut.write(aKept.left(aKept.size() / 2));
    cCut.close();
    // The target differs from the file in width, height, channel count and format, so a load that
    // changed it before failing would show in the checks below.
    ImageStore cTarget;
    cTarget.Create(3, 1, 4, Image::e16float, false, PixelDescriptor::eRGBA);
    test::ExpectError([&] { cTarget.Load(File("cut.tif"), 0); }, QStringLiteral("Unable to load image file ") + File("cut.tif"),
                      "ImageStore::Load");
    EXPECT_EQ(cTarget.getBounds(), ImgTile(0, 0, 3, 1));
    EXPECT_EQ(cTarget.Format(), Image::e16float);
}

// Alpha as the file declares it: both the store (unassociated samples) and the display
// image (premultiplied) agree with ImageMagick's reading, also through libtiff's RGBA
// decoder (tiled files).
TEST_F(TiffImages, AssociatedAndUnassociatedAlphaReadAsImageMagickReadsThem)
{
    // Alpha grows with the column, from 0.15 at column 0 to about 0.86 at column 8. It stays well
    // above zero, which the division by alpha in the tolerance below depends on; the smallest
    // value is about 38 of 255.
    const QStringList aPicture{QStringLiteral("-size"),
                               QStringLiteral("9x4"),
                               QStringLiteral("gradient:rgb(250,120,30)-rgb(20,90,200)"),
                               QStringLiteral("-alpha"),
                               QStringLiteral("set"),
                               QStringLiteral("-channel"),
                               QStringLiteral("A"),
                               QStringLiteral("-fx"),
                               QStringLiteral("0.15+0.8*i/w"),
                               QStringLiteral("+channel"),
                               QStringLiteral("-depth"),
                               QStringLiteral("8")};
    const QStringList aGrey{QStringLiteral("-colorspace"), QStringLiteral("Gray")};
    // Makes the file hold colours already multiplied by alpha, so the store has to divide them
    // again to keep unassociated samples.
    const QStringList aAssociated{QStringLiteral("-define"), QStringLiteral("tiff:alpha=associated")};
    // One 16 × 16 tile is larger than the 9 × 4 picture, so the readers also have to leave out the
    // tile's unused part.
    const QStringList aTiled{QStringLiteral("-define"), QStringLiteral("tiff:tile-geometry=16x16")};
    const struct
    {
        const char *m_pName;
        QStringList m_aOptions;
        unsigned m_iChannels; // as the store keeps them; 0: refused
    } aCases[] = {
        {"grey_unassociated", aGrey, 2},
        {"grey_associated", aGrey + aAssociated, 2},
        {"rgb_unassociated", {}, 4},
        {"rgb_associated", aAssociated, 4},
        // libtiff's decoder garbles these: both readers refuse them.
        {"grey_associated_tiled", aGrey + aAssociated + aTiled, 0},
        {"rgb_unassociated_tiled", aTiled, 4},
        {"rgb_associated_tiled", aAssociated + aTiled, 4},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const QString sFile = File(c.m_pName) + QStringLiteral(".tif");
        TiffTool(KALVEX_CONVERT, aPicture + c.m_aOptions + QStringList{sFile});
        const QByteArray aReference =
            TiffTool(KALVEX_CONVERT, {sFile, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")});
        ASSERT_EQ(aReference.size(), 9 * 4 * 4);
        ImageStore cImage;
        // Refusal has two forms: the store raises an error that names the file, and the display
        // reader returns null. There are no pixels to compare after that.
        if (c.m_iChannels == 0)
        {
            test::ExpectError([&] { cImage.Load(sFile, 0); }, QStringLiteral("Unable to load image file ") + sFile);
            EXPECT_EQ(std::unique_ptr<QImage>(QKvTiff(QString{}).readTIFFImage(sFile)), nullptr);
            continue;
        }
        cImage.Load(sFile, 0);
        ASSERT_EQ(cImage.ChannelCount(), c.m_iChannels);
        ASSERT_EQ(cImage.Format(), Image::e8integer);
        // The braces make this an object; with empty parentheses after QString it would declare a
        // function.
        QKvTiff cReader(QString{});
        const std::unique_ptr<QImage> pDisplay(cReader.readTIFFImage(sFile));
        ASSERT_TRUE(pDisplay);
        // The scan lines are read as QRgb words below, which is valid for a 32-bit format such as
        // this.
        ASSERT_EQ(pDisplay->format(), QImage::Format_ARGB32_Premultiplied);
        for (int iY = 0; iY < 4; ++iY)
            for (int iX = 0; iX < 9; ++iX)
            {
                // The reference and the display image start at the top row, the store at the
                // bottom one, hence 3 - iY for the store alone.
                const auto *pRef = reinterpret_cast<const uchar *>(aReference.constData()) + (iY * 9 + iX) * 4;
                const auto *pOurs = static_cast<const uchar *>(static_cast<const Image &>(cImage).Data(3 - iY, true)) +
                                    iX * int(c.m_iChannels);
                const int iAlpha = pRef[3];
                // Alpha is the last channel in both the 2- and the 4-channel layout. It is not
                // scaled by anything, so it must match exactly in the store and in the display
                // image.
                ASSERT_EQ(pOurs[c.m_iChannels - 1], iAlpha) << iX << " " << iY;
                const QRgb iShown = reinterpret_cast<const QRgb *>(pDisplay->constScanLine(iY))[iX];
                ASSERT_EQ(qAlpha(iShown), iAlpha) << iX << " " << iY;
                const int aShown[3] = {qRed(iShown), qGreen(iShown), qBlue(iShown)};
                for (int k = 0; k < 3; ++k)
                {
                    // Unassociated samples read straight into the store are exact. Where
                    // colour went through premultiplied bytes (the file's own, or libtiff's
                    // decoder for tiled files) the unassociated value is found to within
                    // half a step of 255 / alpha; the display image holds premultiplied bytes.
                    const bool bStraight = c.m_iChannels == 2 || !QByteArray(c.m_pName).endsWith("tiled");
                    const bool bExact = bStraight && QByteArray(c.m_pName).contains("unassociated");
                    // Grey files have one colour channel, compared in turn with the reference's
                    // equal red, green and blue.
                    const int iColour = pOurs[c.m_iChannels == 2 ? 0 : k];
                    // The allowed error grows as alpha falls, since fewer premultiplied steps are
                    // left to tell colours apart: at alpha 38 it is 1 + 128 / 38 = 4, above 128 it
                    // is 1.
                    ASSERT_NEAR(iColour, pRef[k], bExact ? 0 : 1 + 128 / iAlpha) << iX << " " << iY << " " << k;
                    // Premultiplies the reference, with 127 added to round to the nearest: 250 at
                    // alpha 38 gives (9500 + 127) / 255 = 37.
                    ASSERT_NEAR(aShown[k], (pRef[k] * iAlpha + 127) / 255, 1) << iX << " " << iY << " " << k;
                }
            }
    }
}

// Every orientation tag: the store and the display image show the same picture, mirrored or
// turned as the tag says.
TEST_F(TiffImages, BothReadersHonourTheOrientationAlike)
{
    // Red at the first pixel of the first scan line, green beside it.
    const QStringList aPicture{QStringLiteral("-size"),  QStringLiteral("3x2"),
                               QStringLiteral("xc:rgb(10,20,30)"), QStringLiteral("-fill"),
                               QStringLiteral("rgb(200,0,0)"), QStringLiteral("-draw"),
                               QStringLiteral("point 0,0"), QStringLiteral("-fill"),
                               QStringLiteral("rgb(0,200,0)"), QStringLiteral("-draw"),
                               QStringLiteral("point 1,0"), QStringLiteral("-depth"),
                               QStringLiteral("8"), QStringLiteral("-alpha"), QStringLiteral("off")};
    // Where the red and the green pixel show, as (column, row from the top); the column-first
    // orientations turn the 3 × 2 picture into a 2 × 3 one.
    const struct
    {
        const char *m_pOrientation;
        int m_iX, m_iY, m_iGreenX, m_iGreenY;
    } aCases[] = {{"TopLeft", 0, 0, 1, 0}, {"TopRight", 2, 0, 1, 0}, {"BottomRight", 2, 1, 1, 1}, {"BottomLeft", 0, 1, 1, 1},
                  {"LeftTop", 0, 0, 0, 1}, {"RightTop", 1, 0, 1, 1}, {"RightBottom", 1, 2, 1, 1}, {"LeftBottom", 0, 2, 0, 1}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pOrientation);
        const QString sFile = File(c.m_pOrientation) + QStringLiteral(".tif");
        // The orient option sets the tag and leaves the pixels in place, so turning the picture is
        // left to the readers.
        TiffTool(KALVEX_CONVERT, aPicture + QStringList{QStringLiteral("-orient"), QString::fromLatin1(c.m_pOrientation), sFile});
        ImageStore cImage;
        cImage.Load(sFile, 0);
        ASSERT_EQ(cImage.ChannelCount(), 3u);
        QKvTiff cReader(QString{});
        const std::unique_ptr<QImage> pDisplay(cReader.readTIFFImage(sFile));
        ASSERT_TRUE(pDisplay);
        const int iWidth = int(cImage.Width()), iHeight = int(cImage.Height());
        ASSERT_EQ(pDisplay->size(), QSize(iWidth, iHeight));
        // Holds for 3 × 2 and for 2 × 3 alike. Which of the two it is follows from the mark
        // positions checked at the end of the loop.
        EXPECT_EQ(iWidth * iHeight, 6);
        for (int iY = 0; iY < iHeight; ++iY)
            for (int iX = 0; iX < iWidth; ++iX)
            {
                // iY counts from the top, so the store's row is mirrored. The rows are read as 3
                // bytes per pixel, as the channel check above makes sure.
                const auto *pOurs = static_cast<const uchar *>(static_cast<const Image &>(cImage).Data(iHeight - 1 - iY, true)) + iX * 3;
                const QRgb iShown = pDisplay->pixel(iX, iY);
                EXPECT_EQ(QList<int>({pOurs[0], pOurs[1], pOurs[2]}), QList<int>({qRed(iShown), qGreen(iShown), qBlue(iShown)}))
                    << iX << " " << iY;
            }
        // Takes its row from the top, like the positions in the table, and turns it into the
        // store's row.
        const auto Sample = [&](int iX, int iY, int k) {
            return static_cast<const uchar *>(static_cast<const Image &>(cImage).Data(iHeight - 1 - iY, true))[iX * 3 + k];
        };
        // Agreement between the readers alone would not show that both applied the tag correctly,
        // so the marks are also looked up at their known places. The background has red 10 and
        // green 20, so 200 cannot come from it.
        EXPECT_EQ(Sample(c.m_iX, c.m_iY, 0), 200);
        EXPECT_EQ(Sample(c.m_iGreenX, c.m_iGreenY, 1), 200);
    }
}

// Each of the eight orientations, in the layouts kept exactly and in one that goes through
// libtiff's decoder: the image is the picture ImageMagick shows once it applies the tag.
TEST_F(TiffImages, EveryOrientationLoadsAsImageMagickOrientsIt)
{
    // The gradient runs from top to bottom, so its rows are uniform and a left-right mirror would
    // go unnoticed. The two points break that symmetry.
    const QStringList aPicture{QStringLiteral("-size"), QStringLiteral("5x3"), QStringLiteral("gradient:rgb(250,120,30)-rgb(20,90,200)"),
                               QStringLiteral("-fill"), QStringLiteral("rgb(5,60,110)"), QStringLiteral("-draw"),
                               QStringLiteral("point 0,0 point 4,1"), QStringLiteral("-alpha"), QStringLiteral("off")};
    const struct
    {
        const char *m_pName;
        QStringList m_aOptions;
        unsigned m_iChannels;
        unsigned m_iBytes; // per sample
    } aLayouts[] = {
        {"rgb8", {QStringLiteral("-depth"), QStringLiteral("8")}, 3, 1},
        {"rgb16", {QStringLiteral("-depth"), QStringLiteral("16")}, 3, 2},
        {"palette", {QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("-type"), QStringLiteral("Palette")}, 4, 1},
    };
    // The order is that of the tag values 1 to 8. The width and height chosen below from o < 4
    // depend on it.
    const char *aOrientations[] = {"TopLeft", "TopRight", "BottomRight", "BottomLeft", "LeftTop", "RightTop", "RightBottom", "LeftBottom"};
    for (const auto &c : aLayouts)
        for (int o = 0; o < 8; ++o)
        {
            SCOPED_TRACE(testing::Message() << c.m_pName << " " << aOrientations[o]);
            const QString sFile = File("oriented.tif");
            // All cases share one name. Without the removal, a failed conversion would leave the
            // previous case's picture to be loaded and compared.
            QFile::remove(sFile);
            TiffTool(KALVEX_CONVERT, aPicture + c.m_aOptions +
                                         QStringList{QStringLiteral("-orient"), QString::fromLatin1(aOrientations[o]), sFile});
            // Orientations 5 to 8 turn the picture: 3 wide and 5 high.
            const int iWidth = o < 4 ? 5 : 3, iHeight = o < 4 ? 3 : 5;
            // The auto-orient option applies the tag, so the reference is already upright. It is
            // written with as many channels as the store keeps, so that both can be indexed alike.
            const QByteArray aReference = TiffTool(
                KALVEX_CONVERT, {sFile, QStringLiteral("-auto-orient"), QStringLiteral("-depth"), QStringLiteral("8"),
                                 c.m_iChannels == 4 ? QStringLiteral("rgba:-") : QStringLiteral("rgb:-")});
            // Protects the indexing below but cannot tell 5 × 3 from 3 × 5, both 15 pixels; the
            // width and height checks do that.
            ASSERT_EQ(aReference.size(), iWidth * iHeight * int(c.m_iChannels));
            ImageStore cImage;
            cImage.Load(sFile, 0);
            ASSERT_EQ(int(cImage.Width()), iWidth);
            ASSERT_EQ(int(cImage.Height()), iHeight);
            ASSERT_EQ(cImage.ChannelCount(), c.m_iChannels);
            for (int iY = 0; iY < iHeight; ++iY)
            {
                const auto *pRow = static_cast<const uchar *>(static_cast<const Image &>(cImage).Data(iHeight - 1 - iY, true));
                for (int iX = 0; iX < iWidth; ++iX)
                    for (unsigned k = 0; k < c.m_iChannels; ++k)
                    {
                        // The high byte of a 16-bit sample is its 8-bit reading.
                        const size_t iAt = (size_t(iX) * c.m_iChannels + k) * c.m_iBytes + (c.m_iBytes - 1);
                        // Taking the high byte cuts, while scaling to 8 bits may round: 0x01FF has
                        // the high byte 1 but is nearest to 2. Hence the tolerance of 1. The cast
                        // to uchar keeps values from 128 up from turning negative where char is
                        // signed.
                        ASSERT_NEAR(int(pRow[iAt]), int(uchar(aReference[(iY * iWidth + iX) * int(c.m_iChannels) + int(k)])), 1)
                            << iX << " " << iY << " " << k;
                    }
            }
        }
}
