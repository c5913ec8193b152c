#pragma once
// A TIFF reader for the image browser: display images and float channel planes.

#include "image/KvTiffInfo.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class QImage;
struct tiff;

namespace kalvex {

/// Reads TIFF files through libtiff, scan line by scan line (or through libtiff's RGBA
/// decoder for 2- to 16-bit display images). Every size, count and scan-line length the
/// file states is checked before a buffer is filled: a file whose raster cannot be held, or
/// whose scan lines do not fit the layout being read, gives null or false. libtiff's reports
/// go to handlers of each file's own handle, which drop them.
/// Thread-safety: an object belongs to one thread; objects on several threads are independent.
class QKvTiff
{
public:
    /// planes[channel][row][column]
    using Planes = QVector<QVector<QVector<float>>>;

    /// Opens the file and reads its tags; a file that does not open leaves no handle.
    explicit QKvTiff(const QString &sPath);
    virtual ~QKvTiff();
    QKvTiff(const QKvTiff &) = delete;
    QKvTiff &operator=(const QKvTiff &) = delete;

    /// A new display image of the file, owned by the caller, or null: 1-bit files as mono
    /// images, 2- to 16-bit files through the RGBA decoder, 32-bit grey stretched to its
    /// value range and 32-bit RGB as |v| + 0.5. A handle this object held is closed first;
    /// the file's own handle is closed before returning.
    QImage *readTIFFImage(const QString &sPath);
    /// The open file's samples as floats: 16-, 24- and 32-bit files converted by sample
    /// format, 2-, 4- and 8-bit files as red, green, blue and alpha bytes / 255. False, with
    /// the planes emptied, for no file, another layout or a read failure.
    bool readImage(Planes &outPlanes);

    QImage *read1bitTIFFImageToMono();
    QImage *read8bitTIFFImageTo32bit();
    QImage *read32bitTIFFImageToGray();
    QImage *read32bitTIFFImageToRGB();
    /// Fills the channel planes from the open 32-bit file; false (the planes holding the rows
    /// read so far) when a scan line does not read or fit.
    bool readBuf();

    const KvTiffInfo &info() const { return m_cInfo; }
    float minimum() const { return m_fMinimum; }
    float maximum() const { return m_fMaximum; }

private:
    void closeFile();
    /// Whether the stated size can be a raster: both sizes delivered, above 0, within int.
    bool hasRasterSize() const;
    /// Whether one scan line of the open file is exactly the given bytes, within the longest
    /// line a reader buffers (64 MiB).
    bool scanLineIs(uint64_t iBytes) const;
    bool readScanLinePlanes(Planes &outPlanes);

    struct tiff *m_pFile = nullptr;
    float m_fMinimum = 0;
    float m_fMaximum = 0;
    KvTiffInfo m_cInfo;
    QVector<float> m_aGreySamples;
    Planes m_aPlanes;
};

} // namespace kalvex
