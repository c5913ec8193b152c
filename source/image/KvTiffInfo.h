#pragma once
// The basic tags of an open TIFF file, and the names of its compression and sample format.

#include <QtCore/QMap>
#include <QtCore/QString>

#include <cstdint>

struct tiff;

namespace kalvex {

/// The tags a reader needs to choose its path. Every field holds its "not read" value until
/// `readTiffFields` delivers it: 65535 for the sizes and codes, 1 for the samples per pixel,
/// the sample format (unsigned integers) and the data type.
/// Thread-safety: an object belongs to one thread; objects on several threads are independent.
class KvTiffInfo
{
public:
    KvTiffInfo();

    /// Resets every field, then reads the tags; a missing tag keeps its reset value and is
    /// reported to the file's message handler.
    void readTiffFields(struct tiff *pFile);

    uint32_t width() const { return m_iWidth; }
    uint32_t height() const { return m_iHeight; }
    uint32_t depth() const { return m_iDepth; }
    uint16_t samplesPerPixel() const { return m_iSamplesPerPixel; }
    uint16_t sampleFormat() const { return m_iSampleFormat; }
    uint16_t bitsPerSample() const { return m_iBitsPerSample; }
    uint16_t compression() const { return m_iCompression; }
    uint16_t dataType() const { return m_iDataType; }
    uint16_t orientation() const { return m_iOrientation; }
    uint16_t photometric() const { return m_iPhotometric; }
    uint16_t planarConfig() const { return m_iPlanarConfig; }

    /// The compression's text, empty for a code the table lacks.
    QString compressionName(uint16_t iCode) const;
    /// The sample format's text, the code in decimal for one the table lacks.
    QString sampleFormatName(uint16_t iCode) const;

private:
    void reset();

    uint32_t m_iWidth;
    uint32_t m_iHeight;
    uint32_t m_iDepth;
    uint16_t m_iSamplesPerPixel;
    uint16_t m_iSampleFormat;
    uint16_t m_iBitsPerSample;
    uint16_t m_iCompression;
    uint16_t m_iDataType;
    uint16_t m_iOrientation;
    uint16_t m_iPhotometric;
    uint16_t m_iPlanarConfig;
    QMap<uint16_t, QString> m_aCompressionNames;
    QMap<uint16_t, QString> m_aSampleFormatNames;
};

} // namespace kalvex
