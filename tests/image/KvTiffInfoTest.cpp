// The tag record of TIFF files: its "not read" values, the tags it reads and the names of
// compression schemes and sample formats.
#include "image/KvTiffInfo.h"

#include "FileTools.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <tiffio.h>

using namespace kalvex;

namespace {

// Returning 1 tells libtiff that the message has been handled, so it is not passed on to the
// global handlers and the test output stays quiet.
int Silent(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

// Returns null if the file can't be opened; otherwise the caller has to close the handle with
// TIFFClose.
TIFF *OpenSilently(const QString &sFile, const char *pMode)
{
    TIFFOpenOptions *pOptions = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(pOptions, &Silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(pOptions, &Silent, nullptr);
    TIFF *pFile = TIFFOpenExt(sFile.toLocal8Bit().constData(), pMode, pOptions);
    // libtiff copies the handlers into the handle while opening, so the options can be freed at
    // once, whether or not the open succeeded.
    TIFFOpenOptionsFree(pOptions);
    return pFile;
}

// The expected values are written as positional lists, so the order of these members is part of
// each test case. Moving one would silently shift the meaning of the lists.
struct Fields
{
    uint32_t m_iWidth, m_iHeight, m_iDepth;
    uint16_t m_iSamples, m_iSampleFormat, m_iBits, m_iCompression, m_iDataType, m_iOrientation, m_iPhotometric, m_iPlanar;
};

void ExpectFields(const KvTiffInfo &c, const Fields &e, const char *pWhat)
{
    // The checks below don't stop at a failure, and several stages share them; the trace names the
    // stage in each message.
    SCOPED_TRACE(pWhat);
    EXPECT_EQ(c.width(), e.m_iWidth);
    EXPECT_EQ(c.height(), e.m_iHeight);
    EXPECT_EQ(c.depth(), e.m_iDepth);
    EXPECT_EQ(c.samplesPerPixel(), e.m_iSamples);
    EXPECT_EQ(c.sampleFormat(), e.m_iSampleFormat);
    EXPECT_EQ(c.bitsPerSample(), e.m_iBits);
    EXPECT_EQ(c.compression(), e.m_iCompression);
    EXPECT_EQ(c.dataType(), e.m_iDataType);
    EXPECT_EQ(c.orientation(), e.m_iOrientation);
    EXPECT_EQ(c.photometric(), e.m_iPhotometric);
    EXPECT_EQ(c.planarConfig(), e.m_iPlanar);
}

} // namespace

TEST(KvTiffInfo, FieldsKeepTheirNotReadValuesUntilATagDeliversThem)
{
    // Most fields use 65535 for "not read", but samples per pixel, sample format and data type
    // start at 1. For those three a 1 can't be told from a value that was read.
    const Fields cNotRead{65535, 65535, 65535, 1, 1, 65535, 65535, 1, 65535, 65535, 65535};
    KvTiffInfo cInfo;
    ExpectFields(cInfo, cNotRead, "constructed");

    // A file being written has no tags yet but the compression libtiff sets (none, 1); its
    // data type libtiff reports as 0 (no sample format yet).
    QTemporaryDir cDir;
    TIFF *pEmpty = OpenSilently(cDir.filePath(QStringLiteral("empty.tif")), "w");
    ASSERT_NE(pEmpty, nullptr);
    cInfo.readTiffFields(pEmpty);
    TIFFClose(pEmpty);
    // Against the constructed record only two fields change: compression from 65535 to 1 and data
    // type from 1 to 0.
    ExpectFields(cInfo, {65535, 65535, 65535, 1, 1, 65535, 1, 0, 65535, 65535, 65535}, "no tags");

    // A 3 × 2 grey float file without orientation; then one without a sample-format tag,
    // read into the same record, which is reset first.
    const QString sFloat = cDir.filePath(QStringLiteral("float.tif"));
    const QString sPlain = cDir.filePath(QStringLiteral("plain.tif"));
    // The pixel data is passed as hex digits, two per byte: 3 × 2 pixels of 4 bytes make 24 bytes,
    // hence 48 zeros.
    test::RunTool(KALVEX_PYTHON, {QStringLiteral(KALVEX_TIFF_FIXTURE), sFloat, QStringLiteral("3"), QStringLiteral("2"),
                                  QStringLiteral("1"), QStringLiteral("32"), QStringLiteral("3"), QStringLiteral("1"),
                                  QStringLiteral("1"), QString(48, QLatin1Char('0'))});
    // Three samples of 8 bits for 2 × 1 pixels need 6 bytes, the 12 digits at the end. The 0 where
    // the float file passes 3 stands for leaving the sample-format tag out.
    test::RunTool(KALVEX_PYTHON, {QStringLiteral(KALVEX_TIFF_FIXTURE), sPlain, QStringLiteral("2"), QStringLiteral("1"),
                                  QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("2"),
                                  QStringLiteral("1"), QStringLiteral("010203040506")});
    TIFF *pFloat = OpenSilently(sFloat, "r");
    // Stops here if the fixture is missing or unreadable, since both reading and closing need a
    // valid handle.
    ASSERT_NE(pFloat, nullptr);
    cInfo.readTiffFields(pFloat);
    TIFFClose(pFloat);
    // libtiff derives the data type of float samples from the sample format: 3.
    ExpectFields(cInfo, {3, 2, 65535, 1, 3, 32, 1, 3, 65535, 1, 1}, "float file");
    TIFF *pPlain = OpenSilently(sPlain, "r");
    ASSERT_NE(pPlain, nullptr);
    cInfo.readTiffFields(pPlain);
    TIFFClose(pPlain);
    // The sample format is 1 again and not the 3 of the float file, which shows that reading
    // resets the record. Without the reset a missing tag would keep the previous file's value.
    ExpectFields(cInfo, {2, 1, 65535, 3, 1, 8, 1, 0, 65535, 2, 1}, "no sample format");
}

TEST(KvTiffInfo, NamesOfCompressionsAndSampleFormats)
{
    // The record is never filled from a file: the names depend on the code passed in, not on the
    // tags held.
    const KvTiffInfo cInfo;
    // Texts are compared exactly, including the blanks inside the brackets; some codes have a
    // description and others only the constant's name. The unknown codes 99 and 0 give an empty
    // string.
    const std::pair<uint16_t, const char *> aCompressions[] = {
        {1, "No compression ( COMPRESSION_NONE )"},
        {2, "CCITT modified Huffman RLE ( COMPRESSION_CCITTRLE )"},
        {3, "CCITT Group 3 fax encoding ( COMPRESSION_CCITTFAX3 )"},
        {4, "CCITT Group 4 fax encoding ( COMPRESSION_CCITTFAX4 )"},
        {5, "LZW ( COMPRESSION_LZW )"},
        {6, "Old JPEG ( COMPRESSION_OJPEG )"},
        {7, "JPEG ( COMPRESSION_JPEG )"},
        {8, "Deflate ('Adobe-style') ( COMPRESSION_ADOBE_DEFLATE )"},
        {32766, "COMPRESSION_NEXT"},
        {32771, "COMPRESSION_CCITTRLEW"},
        {32773, "PackBits compression, aka Macintosh RLE ( COMPRESSION_PACKBITS )"},
        {32809, "COMPRESSION_THUNDERSCAN"},
        {32895, "COMPRESSION_IT8CTPAD"},
        {32896, "COMPRESSION_IT8LW"},
        {32897, "COMPRESSION_IT8MP"},
        {32898, "COMPRESSION_IT8BL"},
        {32908, "COMPRESSION_PIXARFILM"},
        {32909, "COMPRESSION_PIXARLOG"},
        {32946, "COMPRESSION_DEFLATE"},
        {32947, "COMPRESSION_DCS"},
        {34661, "COMPRESSION_JBIG"},
        {34676, "COMPRESSION_SGILOG"},
        {34677, "COMPRESSION_SGILOG24"},
        {34712, "COMPRESSION_JP2000"},
        {99, ""},
        {0, ""},
    };
    for (const auto &[iCode, pText] : aCompressions)
        EXPECT_EQ(cInfo.compressionName(iCode), QString::fromLatin1(pText)) << iCode;
    // Unknown codes behave differently here: they come back as their decimal number, so 99 gives
    // "99" where the compression lookup gives nothing.
    const std::pair<uint16_t, const char *> aSampleFormats[] = {
        {1, "unsigned integer data ( SAMPLEFORMAT_UINT )"},
        {2, "two's complement signed integer data ( SAMPLEFORMAT_INT )"},
        {3, "IEEE floating point data ( SAMPLEFORMAT_IEEEFP )"},
        {4, "undefined data format ( SAMPLEFORMAT_VOID )"},
        {5, "SAMPLEFORMAT_COMPLEXINT"},
        {6, "SAMPLEFORMAT_COMPLEXIEEEFP"},
        {99, "99"},
        {0, "0"},
    };
    for (const auto &[iCode, pText] : aSampleFormats)
        EXPECT_EQ(cInfo.sampleFormatName(iCode), QString::fromLatin1(pText)) << iCode;
}
