#pragma once
// The image browser's picture: any image file the registered image reads, shown as 32-bit
// pixels under an exposure in stops.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <cstdint>

class QImage;

namespace kalvex {

class Image;

/// Loads a file through the registered image implementation and keeps it for exact pixel
/// queries, and converts its samples to an ARGB32 (or RGB32 for 3 channels) display image:
/// integer samples scaled by the exposure factor, half and float samples clamped to 0 to 1
/// and, with 3 or 4 channels, ordered-dithered; negative float samples may be marked with a
/// flat colour. A failed load keeps the previous picture.
/// Thread-safety: an object is used by one thread at a time; several objects may load on
/// several threads at once.
class QKvImage
{
    Q_DECLARE_TR_FUNCTIONS(QKvImage)

public:
    QKvImage();
    virtual ~QKvImage();
    QKvImage(const QKvImage &) = delete;
    QKvImage &operator=(const QKvImage &) = delete;

    /// Loads and converts the file; true whenever it returns. Raises the image's load error,
    /// "Image Browser does not support %1 channel images.\n" for channel counts other than 1,
    /// 3 and 4, and "Unable to allocate a QT Image" when the display image cannot be held;
    /// the previous picture then stays.
    bool load(const QString &sPath);
    void setExposure(float fStops);
    void changeExposure(float fDelta);
    void toggleFlatColor();
    /// The exact samples at (x, y); nothing is written outside the picture. With 3 channels
    /// the alpha output is left as it was; with channel counts other than 3 and 4 all four
    /// outputs receive channel 0.
    void pixelValue(int iX, int iY, float &outR, float &outG, float &outB, float &outA) const;
    /// Converts the source into the display image again.
    void updateImage();

    QImage *m_pDisplay = nullptr; ///< owned; its pixels are 32-bit words 0xAARRGGBB
    Image *m_pSource = nullptr;   ///< owned; row 0 is the top scan line
    float m_fExposure = 0;        ///< in stops
    bool m_bFlatColor = false;
    uint16_t m_iBitsPerPixel = 32;
    bool m_bFloat = false;
    int32_t m_iChannelCount = 0;
};

namespace detail {

/// The factor of an exposure in stops: |2^stops|, 1 below a thousandth of a stop.
float ExposureFactor(float fStops);

/// Converts the source's samples into the display image of its size and returns the bits
/// per pixel of the source's layout; formats without a display form clear the pixels and
/// keep the given bits per pixel. Raises the channel-count error.
uint16_t ConvertForDisplay(const Image &cSource, int iChannelCount, QImage &cDisplay, float fExposure, bool bFlatColor,
                           uint16_t iBitsPerPixel);

} // namespace detail

} // namespace kalvex
