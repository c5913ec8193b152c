/*
 * Copies the basic tags of an open TIFF file into plain fields and turns compression and sample
 * format codes into text. The constructor fills the two name tables once; a reset touches only the
 * fields, so lookups work before a read and across reads. A read starts from the reset values and
 * overwrites those whose tags the file has, with a warning through libtiff for each one it lacks.
 */
#include "image/KvTiffInfo.h"

#include <tiffio.h>

namespace kalvex {

namespace {

constexpr uint16_t s_iNotRead = 65535;
constexpr const char *s_pModule = "KvTiffInfo::readTiffFields";
constexpr const char *s_pMissingTag = "The image does not contain the tag \"%s\"";

// TIFFGetField takes untyped variable arguments and writes through the pointer it gets, so the
// field's type must be the one libtiff uses for the tag: 32 bits for width, length and depth, 16
// bits for the others read here. A narrower field would let it overwrite neighbouring members.
template <class T>
void ReadTag(TIFF *pFile, uint32_t iTag, const char *pName, T &outField)
{
    if (!TIFFGetField(pFile, iTag, &outField))
        TIFFWarningExtR(pFile, s_pModule, s_pMissingTag, pName);
}

} // namespace

KvTiffInfo::KvTiffInfo()
{
    reset();
    const struct
    {
        uint16_t m_iCode;
        const char *m_pText;
    } aCompressions[] = {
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
    };
    // fromLatin1 copies the text, so the maps do not depend on the local tables.
    for (const auto &c : aCompressions)
        m_aCompressionNames.insert(c.m_iCode, QString::fromLatin1(c.m_pText));
    const char *const aSampleFormats[] = {
        "unsigned integer data ( SAMPLEFORMAT_UINT )",
        "two's complement signed integer data ( SAMPLEFORMAT_INT )",
        "IEEE floating point data ( SAMPLEFORMAT_IEEEFP )",
        "undefined data format ( SAMPLEFORMAT_VOID )",
        "SAMPLEFORMAT_COMPLEXINT",
        "SAMPLEFORMAT_COMPLEXIEEEFP",
    };
    // TIFF numbers sample formats from 1, hence the shift: index 2 is stored under code 3,
    // floating point. The bound 6 has to match the number of texts above.
    for (uint16_t i = 0; i < 6; ++i)
        m_aSampleFormatNames.insert(uint16_t(i + 1), QString::fromLatin1(aSampleFormats[i]));
}

void KvTiffInfo::reset()
{
    m_iWidth = s_iNotRead;
    m_iHeight = s_iNotRead;
    m_iDepth = s_iNotRead;
    m_iSamplesPerPixel = 1;
    m_iSampleFormat = 1;
    m_iBitsPerSample = s_iNotRead;
    m_iCompression = s_iNotRead;
    m_iDataType = 1;
    m_iOrientation = s_iNotRead;
    m_iPhotometric = s_iNotRead;
    m_iPlanarConfig = s_iNotRead;
}

void KvTiffInfo::readTiffFields(TIFF *pFile)
{
    // Without this, a tag missing here would keep the value of a file read earlier.
    reset();
    ReadTag(pFile, TIFFTAG_IMAGEWIDTH, "TIFFTAG_IMAGEWIDTH", m_iWidth);
    ReadTag(pFile, TIFFTAG_IMAGELENGTH, "TIFFTAG_IMAGELENGTH", m_iHeight);
    ReadTag(pFile, TIFFTAG_IMAGEDEPTH, "TIFFTAG_IMAGEDEPTH", m_iDepth);
    ReadTag(pFile, TIFFTAG_COMPRESSION, "TIFFTAG_COMPRESSION", m_iCompression);
    ReadTag(pFile, TIFFTAG_SAMPLESPERPIXEL, "TIFFTAG_SAMPLESPERPIXEL", m_iSamplesPerPixel);
    ReadTag(pFile, TIFFTAG_ORIENTATION, "TIFFTAG_ORIENTATION", m_iOrientation);
    ReadTag(pFile, TIFFTAG_PHOTOMETRIC, "TIFFTAG_PHOTOMETRIC", m_iPhotometric);
    ReadTag(pFile, TIFFTAG_PLANARCONFIG, "TIFFTAG_PLANARCONFIG", m_iPlanarConfig);
    ReadTag(pFile, TIFFTAG_SAMPLEFORMAT, "TIFFTAG_SAMPLEFORMAT", m_iSampleFormat);
    ReadTag(pFile, TIFFTAG_BITSPERSAMPLE, "TIFFTAG_BITSPERSAMPLE", m_iBitsPerSample);
    // libtiff derives the data type from the sample format when the tag is absent.
    if (!TIFFGetField(pFile, TIFFTAG_DATATYPE, &m_iDataType))
    {
        TIFFWarningExtR(pFile, s_pModule, s_pMissingTag, "TIFFTAG_DATATYPE");
        // A failure of this second attempt is reported as an error but not returned, so the caller
        // hears of it only through the message handler.
        if (!TIFFGetFieldDefaulted(pFile, TIFFTAG_DATATYPE, &m_iDataType))
            TIFFErrorExtR(pFile, s_pModule, s_pMissingTag, "TIFFTAG_DATATYPE");
    }
}

QString KvTiffInfo::compressionName(uint16_t iCode) const
{
    // An unknown code yields a null string; value() adds no entry to the map.
    return m_aCompressionNames.value(iCode);
}

QString KvTiffInfo::sampleFormatName(uint16_t iCode) const
{
    return m_aSampleFormatNames.value(iCode, QString::number(iCode));
}

} // namespace kalvex
