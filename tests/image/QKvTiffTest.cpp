// The TIFF reader: display images match ImageMagick's 8-bit decode, 1-bit and 32-bit files
// take their own roads, float planes convert every sample format exactly, and damaged or
// oversized files give null or false.
#include "image/QKvTiff.h"

#include "FileTools.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace kalvex;
using test::RunTool;

namespace {

// Gives each test its own temporary directory, removed with the fixture, and the helpers that
// write a file there and read it back in either form. Tests reuse file names within their loops,
// so such a file lasts until the next case writes over it.
class TiffFiles : public testing::Test
{
protected:
    QString File(const QString &sName) const { return m_cDir.filePath(sName); }

    /// A hand-built file (see data/tiff_fixture.py): width, height, samples, bits, sample
    /// format (0: no tag), photometric, planar configuration, then the planes in hex.
    QString Fixture(const QString &sName, const QList<int> &aLayout, const QStringList &aPlanes)
    {
        // The script takes its arguments by position: output path, layout numbers, then one hex
        // string per plane.
        QStringList aArguments{QStringLiteral(KALVEX_TIFF_FIXTURE), File(sName)};
        for (int i : aLayout)
            aArguments << QString::number(i);
        RunTool(KALVEX_PYTHON, aArguments + aPlanes);
        return File(sName);
    }

    // Reads the display image and takes ownership of it; a null pointer means the reader gave no
    // image. The path goes to readTIFFImage here, while Planes hands it to the constructor.
    static std::unique_ptr<QImage> Display(const QString &sFile)
    {
        QKvTiff cReader(QString{});
        return std::unique_ptr<QImage>(cReader.readTIFFImage(sFile));
    }

    // Returns the result of readImage and leaves outPlanes as the reader left it, also on failure,
    // so a test can check both.
    static bool Planes(const QString &sFile, QKvTiff::Planes &outPlanes)
    {
        QKvTiff cReader(sFile);
        return cReader.readImage(outPlanes);
    }

    // Writes the floats as hex in memory order, four bytes each. The hand-written strings are
    // little-endian, as 0000c03f for 1.5, so the two agree on a little-endian host.
    static QString Hex(const std::vector<float> &aValues)
    {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(aValues.data()), qsizetype(aValues.size() * 4)).toHex());
    }

    QTemporaryDir m_cDir;
};

bool SameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, 4) == 0;
}

} // namespace

TEST_F(TiffFiles, DisplayImagesMatchImageMagicksEightBitDecode)
{
    // A vertical gradient with two marked pixels, so that rows, columns and channels show.
    const QStringList aPicture{QStringLiteral("-size"), QStringLiteral("9x7"), QStringLiteral("gradient:#ff2000-#1040ff"),
                               QStringLiteral("-fill"), QStringLiteral("#00ff80"), QStringLiteral("-draw"),
                               QStringLiteral("point 2,1"), QStringLiteral("-fill"), QStringLiteral("#ffff00"),
                               QStringLiteral("-draw"), QStringLiteral("point 7,5"), QStringLiteral("-alpha"),
                               QStringLiteral("off")};
    const QStringList aEightBit{QStringLiteral("-depth"), QStringLiteral("8")};
    struct Case
    {
        const char *m_pName;
        QStringList m_aOptions;
        int m_iCompression;
        int m_iBits;
        int m_iTolerance;
    };
    // The larger numbers are TIFF compression codes: 1 none, 5 LZW, 7 JPEG, 8 Deflate, 32773
    // PackBits. The picture is smaller than a 16 × 16 tile, so the tiled file has a single tile
    // whose padding must not show. JPEG and 16-bit samples are allowed one step of difference per
    // channel.
    const Case aCases[] = {
        {"lzw", aEightBit + QStringList{QStringLiteral("-compress"), QStringLiteral("LZW")}, 5, 8, 0},
        {"deflate", aEightBit + QStringList{QStringLiteral("-compress"), QStringLiteral("Zip")}, 8, 8, 0},
        {"packbits", aEightBit + QStringList{QStringLiteral("-compress"), QStringLiteral("RLE")}, 32773, 8, 0},
        {"jpeg", aEightBit + QStringList{QStringLiteral("-compress"), QStringLiteral("JPEG")}, 7, 8, 1},
        {"tiled", aEightBit + QStringList{QStringLiteral("-define"), QStringLiteral("tiff:tile-geometry=16x16")}, 1, 8, 0},
        // Nine colours: ImageMagick writes a 4-bit palette.
        {"palette", aEightBit + QStringList{QStringLiteral("-type"), QStringLiteral("Palette")}, 1, 4, 0},
        {"grey2", {QStringLiteral("-colorspace"), QStringLiteral("Gray"), QStringLiteral("-depth"), QStringLiteral("2")}, 1, 2, 0},
        {"grey4", {QStringLiteral("-colorspace"), QStringLiteral("Gray"), QStringLiteral("-depth"), QStringLiteral("4")}, 1, 4, 0},
        {"rgb16", {QStringLiteral("-depth"), QStringLiteral("16")}, 1, 16, 1},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const QString sFile = File(QString::fromLatin1(c.m_pName) + QStringLiteral(".tif"));
        RunTool(KALVEX_CONVERT, aPicture + c.m_aOptions + QStringList{sFile});
        // The reference is decoded from the written file and not taken from the drawn picture, so
        // losses made in writing, as with JPEG, don't count against the reader.
        const QByteArray aReference =
            RunTool(KALVEX_CONVERT, {sFile, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgba:-")}).m_aOutput;
        // Four bytes per pixel, 252 in all; this also keeps the pointer arithmetic below inside
        // the buffer.
        ASSERT_EQ(aReference.size(), 9 * 7 * 4);
        // The reader is kept here and not hidden in Display, because info() is asked after the
        // read.
        QKvTiff cReader(QString{});
        std::unique_ptr<QImage> pImage(cReader.readTIFFImage(sFile));
        ASSERT_TRUE(pImage);
        // Shows that the file really has the compression and depth the case is about, since the
        // encoder may pick its own, as it does for the palette.
        EXPECT_EQ(cReader.info().compression(), c.m_iCompression);
        EXPECT_EQ(cReader.info().bitsPerSample(), c.m_iBits);
        ASSERT_EQ(pImage->format(), QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(pImage->size(), QSize(9, 7));
        int iWorst = 0;
        for (int iY = 0; iY < 7; ++iY)
            for (int iX = 0; iX < 9; ++iX)
            {
                const QRgb iPixel = pImage->pixel(iX, iY);
                // Rows follow each other without padding: pixel (2, 1) starts at (1 × 9 + 2) × 4 =
                // 44.
                const auto *pRef = reinterpret_cast<const uchar *>(aReference.constData()) + (iY * 9 + iX) * 4;
                const int aOurs[4] = {qRed(iPixel), qGreen(iPixel), qBlue(iPixel), qAlpha(iPixel)};
                for (int k = 0; k < 4; ++k)
                    iWorst = std::max(iWorst, std::abs(aOurs[k] - int(pRef[k])));
            }
        EXPECT_LE(iWorst, c.m_iTolerance);
    }
}

TEST_F(TiffFiles, OneBitFilesBecomeMonoImagesWithTheirPhotometricColours)
{
    // 32 × 1 pixels: the first byte's bits are 0, the rest 1.
    const QString sData = QStringLiteral("00ffffff");
    // Photometric 0 means white is zero, so the colour table gives white for bit 0 and black for
    // bit 1. Pixel 8 is the first one whose bit is 1. The second file has the same data with
    // photometric 1, and the colours swap.
    auto pWhiteIsZero = Display(Fixture(QStringLiteral("wz.tif"), {32, 1, 1, 1, 1, 0, 1}, {sData}));
    ASSERT_TRUE(pWhiteIsZero);
    EXPECT_EQ(pWhiteIsZero->format(), QImage::Format_Mono);
    EXPECT_EQ(pWhiteIsZero->color(0), 0xFFFFFFFFu);
    EXPECT_EQ(pWhiteIsZero->color(1), 0xFF000000u);
    EXPECT_EQ(pWhiteIsZero->pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pWhiteIsZero->pixel(8, 0), 0xFF000000u);
    auto pBlackIsZero = Display(Fixture(QStringLiteral("bz.tif"), {32, 1, 1, 1, 1, 1, 1}, {sData}));
    ASSERT_TRUE(pBlackIsZero);
    EXPECT_EQ(pBlackIsZero->pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(pBlackIsZero->pixel(8, 0), 0xFFFFFFFFu);
    // Not mono: RGB photometric; two samples per pixel make a scan line longer than the mono line.
    EXPECT_FALSE(Display(Fixture(QStringLiteral("rgb1.tif"), {32, 1, 1, 1, 1, 2, 1}, {sData})));
    // Two samples of one bit make 64 bits or 8 bytes a line, against 4 bytes for 32 mono pixels.
    EXPECT_FALSE(Display(Fixture(QStringLiteral("two1.tif"), {32, 1, 2, 1, 1, 1, 1}, {sData + sData})));
}

TEST_F(TiffFiles, ThirtyTwoBitGreyIsStretchedFromItsMinimum)
{
    // Grey g = |v| × 1048552 / (max − min) / 4096 + 0.5 − (min × … − 24): the minimum shows
    // as 24 and 0.25 of the range as trunc(63.99 + 24.5) = 88.
    struct Case
    {
        const char *m_pName;
        int m_iFormat;
        int m_iPhotometric;
        QString m_sData;
        std::vector<int> m_aGrey;
    };
    const uint32_t aUnsigned[4] = {0, 4194304, 8388608, 16777215}; // 0, 0.25, 0.5 and 1 of 2^24 − 1
    // The top of the range passes 255: 1.0 gives trunc(255.99 + 24.5) = 280, clamped to 255, and
    // 0.5 gives trunc(127.99 + 24.5) = 152. With white as zero the scale runs the other way, so
    // 0.25 counts as 0.75: trunc(191.99 + 24.5) = 216. A constant picture has max − min = 0 and
    // must still come out as 24 throughout.
    const Case aCases[] = {
        {"float", 3, 1, Hex({0.0f, 0.25f, 0.5f, 1.0f}), {24, 88, 152, 255}},
        {"unsigned", 1, 1, QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(aUnsigned), 16).toHex()), {24, 88, 152, 255}},
        {"constant", 3, 1, Hex({0.5f, 0.5f, 0.5f, 0.5f}), {24, 24, 24, 24}},
        {"white is zero", 3, 0, Hex({0.0f, 0.25f, 0.5f, 1.0f}), {255, 216, 152, 24}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        auto pImage = Display(Fixture(QStringLiteral("grey.tif"), {4, 1, 1, 32, c.m_iFormat, c.m_iPhotometric, 1}, {c.m_sData}));
        ASSERT_TRUE(pImage);
        for (int iX = 0; iX < 4; ++iX)
            EXPECT_EQ(pImage->pixel(iX, 0), qRgba(c.m_aGrey[iX], c.m_aGrey[iX], c.m_aGrey[iX], 255)) << iX;
    }
    // A grey sample plus alpha: the scan line holds more than the reader takes.
    EXPECT_FALSE(Display(Fixture(QStringLiteral("greyalpha.tif"), {2, 1, 2, 32, 3, 1, 1}, {Hex({0, 1, 0, 1})})));
}

TEST_F(TiffFiles, ThirtyTwoBitFloatRgbShowsMagnitudesRounded)
{
    // Planes hold v × 255, pixels |plane| + 0.5: 0.04 → 10.2 → 10, −0.02 → 5.1 → 5,
    // 0.5 → 127.5 → 128, 1.5 → 255. The same pixels in planes and compressed by tiffcp.
    const QString sContiguous = Fixture(QStringLiteral("rgb.tif"), {2, 1, 3, 32, 3, 2, 1},
                                        {Hex({0.04f, 0.8f, -0.02f, 1.5f, 0.001f, 0.5f})});
    // The same six values sorted by channel, one plane each for red, green and blue, where the
    // contiguous file goes pixel by pixel.
    const QString sSeparate = Fixture(QStringLiteral("separate.tif"), {2, 1, 3, 32, 3, 2, 2},
                                      {Hex({0.04f, 1.5f}), Hex({0.8f, 0.001f}), Hex({-0.02f, 0.5f})});
    const QString sCompressed = File(QStringLiteral("lzw.tif"));
    RunTool(KALVEX_TIFFCP, {QStringLiteral("-c"), QStringLiteral("lzw"), sContiguous, sCompressed});
    // Without this check a copy that stayed uncompressed would pass unnoticed.
    EXPECT_TRUE(RunTool(KALVEX_TIFFINFO, {sCompressed}).Text().contains(QStringLiteral("Compression Scheme: LZW")));
    for (const QString &sFile : {sContiguous, sSeparate, sCompressed})
    {
        SCOPED_TRACE(sFile.toStdString());
        auto pImage = Display(sFile);
        ASSERT_TRUE(pImage);
        // Green is 0.8 × 255 = 204. In the second pixel 1.5 gives 382.5, clamped to 255, and 0.001
        // gives 0.255 + 0.5, which truncates to 0.
        EXPECT_EQ(pImage->pixel(0, 0), qRgba(10, 204, 5, 255));
        EXPECT_EQ(pImage->pixel(1, 0), qRgba(255, 0, 128, 255));
    }
    // RGB photometric with one sample has no green and blue to show.
    EXPECT_FALSE(Display(Fixture(QStringLiteral("rgb1.tif"), {2, 1, 1, 32, 3, 2, 1}, {Hex({1, 2})})));
}

TEST_F(TiffFiles, FloatPlanesConvertEverySampleFormat)
{
    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char *m_pName;
        QList<int> m_aLayout; // width, height, samples, bits, format, photometric, planar
        QStringList m_aPlanes;
        // In these cases files of up to 8 bits per sample come back as four planes, with grey
        // repeated in the three colours and alpha 1. The deeper ones give one plane per sample and
        // no alpha.
        std::vector<std::vector<float>> m_aExpected; // per channel, rows one after the other
    };
    // 16-bit integers are divided by their largest value: 0080 is 0x8000 in little-endian order,
    // 32768 / 65535, and signed 0180 is -32767, which over 32767 gives -1. A 4-bit 5 is 5 × 17 =
    // 85 of 255. The 24-bit float has 1 sign, 7 exponent and 16 mantissa bits: 0x3F8000 has
    // exponent 63 − 63 = 0 and fraction 0.5, hence 1.5, and 0x000001 is 2^-62 × 2^-16 = 2^-78.
    const Case aCases[] = {
        {"16-bit unsigned", {3, 1, 1, 16, 1, 1, 1}, {QStringLiteral("ffff00000080")}, {{1.0f, 0.0f, 32768.0f / 65535.0f}}},
        {"16-bit unsigned without format", {2, 1, 1, 16, 0, 1, 1}, {QStringLiteral("ffff0000")}, {{1.0f, 0.0f}}},
        {"16-bit signed", {2, 1, 1, 16, 2, 1, 1}, {QStringLiteral("0180ff7f")}, {{-1.0f, 1.0f}}},
        {"16-bit half", {5, 1, 1, 16, 3, 1, 1}, {QStringLiteral("003c0100007c00fc007e")}, {{1.0f, 0x1p-24f, fInf, -fInf, fNaN}}},
        {"32-bit float", {2, 1, 1, 32, 3, 1, 1}, {QStringLiteral("0000c03f000010c0")}, {{1.5f, -2.25f}}},
        {"32-bit signed", {2, 1, 1, 32, 2, 1, 1}, {QStringLiteral("0000004000000080")}, {{0.5f, -1.0f}}},
        {"32-bit unsigned", {2, 1, 1, 32, 1, 1, 1}, {QStringLiteral("00000080ffffffff")}, {{0.5f, 1.0f}}},
        {"24-bit float", {5, 1, 1, 24, 3, 1, 1}, {QStringLiteral("00803f00000000008001000000007f")},
         {{1.5f, 0.0f, -0.0f, 0x1p-78f, fInf}}},
        {"32-bit float RGB", {2, 2, 3, 32, 3, 2, 1}, {Hex({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
         {{1, 4, 7, 10}, {2, 5, 8, 11}, {3, 6, 9, 12}}},
        {"32-bit float RGB in planes", {2, 2, 3, 32, 3, 2, 2}, {Hex({1, 2, 3, 4}), Hex({5, 6, 7, 8}), Hex({9, 10, 11, 12})},
         {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}},
        {"8-bit RGB", {2, 1, 3, 8, 1, 2, 1}, {QStringLiteral("0a141e28323c")},
         {{10 / 255.0f, 40 / 255.0f}, {20 / 255.0f, 50 / 255.0f}, {30 / 255.0f, 60 / 255.0f}, {1.0f, 1.0f}}},
        {"4-bit grey", {2, 1, 1, 4, 1, 1, 1}, {QStringLiteral("f5")}, {{1.0f, 85 / 255.0f}, {1.0f, 85 / 255.0f}, {1.0f, 85 / 255.0f}, {1.0f, 1.0f}}},
        {"2-bit grey", {4, 1, 1, 2, 1, 1, 1}, {QStringLiteral("1b")},
         {{0.0f, 85 / 255.0f, 170 / 255.0f, 1.0f}, {0.0f, 85 / 255.0f, 170 / 255.0f, 1.0f}, {0.0f, 85 / 255.0f, 170 / 255.0f, 1.0f}, {1, 1, 1, 1}}},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        QKvTiff::Planes aPlanes;
        ASSERT_TRUE(Planes(Fixture(QStringLiteral("planes.tif"), c.m_aLayout, c.m_aPlanes), aPlanes));
        const int iWidth = c.m_aLayout[0];
        const int iHeight = c.m_aLayout[1];
        // The counts of planes, rows and columns are asserted in turn, since the loops index right
        // after them and a wrong count would read out of range.
        ASSERT_EQ(aPlanes.size(), qsizetype(c.m_aExpected.size()));
        for (size_t k = 0; k < c.m_aExpected.size(); ++k)
        {
            ASSERT_EQ(aPlanes[k].size(), iHeight);
            for (int iY = 0; iY < iHeight; ++iY)
            {
                ASSERT_EQ(aPlanes[k][iY].size(), iWidth);
                // Planes are indexed by channel, row and column, while the expected values are one
                // flat list per channel: x = 1, y = 1 of a 2 × 2 file is entry 1 × 2 + 1 = 3.
                for (int iX = 0; iX < iWidth; ++iX)
                    EXPECT_PRED2(SameFloat, aPlanes[k][iY][iX], c.m_aExpected[k][size_t(iY * iWidth + iX)])
                        << "channel " << k << " at " << iX << ", " << iY;
            }
        }
    }
}

TEST_F(TiffFiles, DamagedAndOversizedFilesGiveNullOrFalse)
{
    // Each file must be refused by both ways of reading. 65535 × 65535 is 4294836225 pixels, more
    // than a signed 32-bit integer holds, and three 4-byte samples each bring that to about 51.5
    // GB. The short strip has 4 bytes where 4 × 4 × 4 = 64 are stated.
    struct Case
    {
        const char *m_pName;
        QList<int> m_aLayout;
        QString m_sData;
    };
    // A stated size of 65535 × 65535 with a few bytes behind it, a strip cut short, a width
    // of 0 and bit counts outside the readers' tables.
    const Case aCases[] = {
        {"huge 8-bit", {65535, 65535, 3, 8, 1, 2, 1}, QStringLiteral("00112233")},
        {"huge 32-bit float", {65535, 65535, 3, 32, 3, 2, 1}, QStringLiteral("00112233")},
        {"huge 32-bit grey", {65535, 65535, 1, 32, 3, 1, 1}, QStringLiteral("00112233")},
        {"huge 1-bit", {65535, 65535, 1, 1, 1, 1, 1}, QStringLiteral("00112233")},
        {"huge 16-bit", {65535, 65535, 1, 16, 1, 1, 1}, QStringLiteral("00112233")},
        {"short strip", {4, 4, 1, 32, 3, 1, 1}, QStringLiteral("0000803f")},
        {"zero width", {0, 4, 1, 8, 1, 1, 1}, QStringLiteral("00")},
        {"12-bit", {2, 1, 1, 12, 1, 1, 1}, QStringLiteral("000000")},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        const QString sFile = Fixture(QStringLiteral("bad.tif"), c.m_aLayout, {c.m_sData});
        EXPECT_FALSE(Display(sFile));
        // Starts with one plane in it, so the emptiness check shows that a failed read clears what
        // the caller passed in.
        QKvTiff::Planes aPlanes{{{1.0f}}};
        EXPECT_FALSE(Planes(sFile, aPlanes));
        EXPECT_TRUE(aPlanes.isEmpty());
    }
    QKvTiff::Planes aPlanes;
    EXPECT_FALSE(Planes(File(QStringLiteral("missing.tif")), aPlanes));
    EXPECT_FALSE(Display(File(QStringLiteral("missing.tif"))));
}
