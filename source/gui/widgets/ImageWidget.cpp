/*
 * Shows one picture scaled and turned, and reports the pixel under the cursor. The picture's
 * display image is the source, and the pixmap that paintEvent draws is derived from it through the
 * transform. A new scale or turn therefore has to renew the transform before the pixmap, while a
 * new exposure or flat colour needs only the pixmap. Picking colour planes works on a copy and
 * leaves the display image whole. Until a picture is loaded, the operations on it return without
 * effect.
 */
#include "gui/widgets/ImageWidget.h"

#include "gui/widgets/OverrideCursor.h"
#include "image/QKvImage.h"

#include "Error.h"
#include "Kernel.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

/// v + 0.5 truncated toward zero.
int Nearest(double v)
{
    // Values a little below zero also end at 0: -1.2 gives 0, which is why mouseMoveEvent tests
    // the unrounded position as well.
    return int(v + 0.5);
}

} // namespace

ImageWidget::ImageWidget(QWidget *pParent) : QFrame(pParent), m_pImage(std::make_unique<kalvex::QKvImage>())
{
    QPalette cPalette = palette();
    cPalette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(128, 128, 128, 255)));
    setPalette(cPalette);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Without tracking, moves would arrive only with a button down, and the pixel read-out would
    // stand still.
    setMouseTracking(true);
}

// Defined here because the unique_ptr needs the complete image type to delete it.
ImageWidget::~ImageWidget() = default;

// The guard for everything that reads the display image; rotatedSize and rebuildPixmap do not test
// again and rely on their callers.
bool ImageWidget::hasPicture() const
{
    return m_pImage && m_pImage->m_pDisplay && !m_pImage->m_pDisplay->isNull();
}

double ImageWidget::exposure() const
{
    return m_pImage ? double(m_pImage->m_fExposure) : 0.0;
}

// Takes effect with the next picture loaded; the one on view keeps its turn.
void ImageWidget::setInitDegree(int degree)
{
    m_iInitialRotation = degree;
}

// A quarter turn exchanges the sides: 640x480 counts as 480x640 at 90 or 270 degrees.
QSize ImageWidget::rotatedSize() const
{
    const QSize cSize = m_pImage->m_pDisplay->size();
    return m_iRotation == 0 || m_iRotation == 180 ? cSize : cSize.transposed();
}

// The smaller ratio wins, so the whole turned picture fits, with one pixel to spare each way:
// 1600x1200 in 801x301 gives the smaller of 0.5 and 0.25. Without a picture the present scale is
// returned.
double ImageWidget::fitScale(const QSize &cSize) const
{
    if (!hasPicture())
        return m_dScale;
    const QSize cRotated = rotatedSize();
    return std::min(double(cSize.width() - 1) / cRotated.width(), double(cSize.height() - 1) / cRotated.height());
}

// Starts from the identity each time, so earlier scales and turns do not add up.
void ImageWidget::setTransform()
{
    m_cTransform = QTransform();
    m_cTransform.scale(m_dScale, m_dScale);
    m_cTransform.rotate(m_iRotation);
}

// Starts from the full display image and not from the last pixmap, so repeated zooming does not
// wear the picture down.
void ImageWidget::rebuildPixmap()
{
    m_cPixmap = QPixmap::fromImage(m_pImage->m_pDisplay->transformed(m_cTransform, m_eMode));
    update();
}

void ImageWidget::setScale(double dScale)
{
    if (!hasPicture())
        return;
    OverrideCursor cBusy(Qt::BusyCursor);
    m_dScale = dScale;
    setTransform();
    rebuildPixmap();
    // Sent once the pixmap is ready, so receivers get the size it really has.
    emit resized(m_cPixmap.width(), m_cPixmap.height());
    emit scaled(dScale);
}

void ImageWidget::zoomBy(double dStep)
{
    setScale(m_dScale + dStep);
}

void ImageWidget::scaleToFit(bool bFit, const QSize &cSize)
{
    if (!hasPicture())
        return;
    m_bFit = bFit;
    m_cFitSize = cSize;
    setScale(fitScale(m_cFitSize));
}

// While fitting is on, follows the widget's new size.
void ImageWidget::resizeEvent(QResizeEvent *pEvent)
{
    QFrame::resizeEvent(pEvent);
    if (!m_bFit || !hasPicture())
        return;
    const double dFit = fitScale(pEvent->size());
    // setScale emits resized, and a receiver may resize this widget in turn; a fit that has not
    // really changed ends here without another rebuild.
    if (std::abs(dFit - m_dScale) > 1e-6)
        setScale(dFit);
}

// Keeps the turn from 0 to 359 with a single correction: 270 and 90 give 0, 0 and -90 give 270.
// One call may therefore turn by at most 360 degrees either way.
void ImageWidget::rotate(int iDegrees)
{
    if (!hasPicture())
        return;
    OverrideCursor cBusy(Qt::BusyCursor);
    m_iRotation += iDegrees;
    if (m_iRotation >= 360)
        m_iRotation -= 360;
    else if (m_iRotation < 0)
        m_iRotation += 360;
    // A quarter turn changes which side limits the fit, so the scale is worked out again; setScale
    // then renews the transform and the pixmap too.
    if (m_bFit)
        setScale(fitScale(m_cFitSize));
    else
    {
        setTransform();
        rebuildPixmap();
    }
    emit resized(m_cPixmap.width(), m_cPixmap.height());
}

void ImageWidget::loadImage(const QString &sPath)
{
    if (!m_pImage)
        return;
    OverrideCursor cBusy(Qt::BusyCursor);
    bool bLoaded = false;
    try
    {
        bLoaded = m_pImage->load(sPath);
    }
    catch (kalvex::Error *pError)
    {
        // The picture shown before stays.
        kalvex::Kernel()->Log(QStringLiteral("%1\n").arg(pError->Message().trimmed()));
        pError->Discard();
    }
    // After a failed load the path, turn and planes stay as they were, and no signal is sent.
    if (!bLoaded || !hasPicture())
        return;
    std::fill(std::begin(m_aPlanes), std::end(m_aPlanes), true);
    m_sImagePath = sPath;
    // Set before the scale, because the fit depends on the turned size.
    m_iRotation = m_iInitialRotation;
    setScale(m_bFit ? fitScale(m_cFitSize) : m_dScale);
    emit exposure(exposure());
}

void ImageWidget::changeExposure(double dStops)
{
    showExposure(&kalvex::QKvImage::changeExposure, dStops);
}

void ImageWidget::setExposure(double dStops)
{
    showExposure(&kalvex::QKvImage::setExposure, dStops);
}

// The shared body of changing and setting the exposure: the caller names the image's method, and
// the pixmap is rebuilt after it.
void ImageWidget::showExposure(void (kalvex::QKvImage::*pSet)(float), double dStops)
{
    if (!hasPicture())
        return;
    OverrideCursor cBusy(Qt::BusyCursor);
    (m_pImage.get()->*pSet)(float(dStops));
    rebuildPixmap();
    // The value is read back from the image, so receivers get the exposure it holds and not the
    // step asked for.
    emit exposure(exposure());
}

void ImageWidget::toggleNegativeFlatColor()
{
    if (!hasPicture())
        return;
    OverrideCursor cBusy(Qt::BusyCursor);
    m_pImage->toggleFlatColor();
    rebuildPixmap();
}

void ImageWidget::toggleRedPlane(bool bFlip)
{
    togglePlane(Red, bFlip);
}

void ImageWidget::toggleGreenPlane(bool bFlip)
{
    togglePlane(Green, bFlip);
}

void ImageWidget::toggleBluePlane(bool bFlip)
{
    togglePlane(Blue, bFlip);
}

// Flips one plane and redraws the picture with the planes that are on; with bFlip false it only
// redraws.
void ImageWidget::togglePlane(Plane ePlane, bool bFlip)
{
    if (!hasPicture())
        return;
    OverrideCursor cBusy(Qt::BusyCursor);
    bool &bPlane = m_aPlanes[ePlane];
    if (bFlip)
        bPlane = !bPlane;
    const Plane eOther1 = Plane((ePlane + 1) % 3);
    const Plane eOther2 = Plane((ePlane + 2) % 3);
    // The call below goes to a plane that is on, so it cannot come back here a second time.
    if (!bPlane && m_aPlanes[eOther1] != m_aPlanes[eOther2])
    {
        // The one plane left on shows as grey.
        togglePlane(m_aPlanes[eOther1] ? eOther1 : eOther2, false);
        return;
    }
    // A fast transform only moves pixels, so the planes may be picked after it, on the smaller
    // picture, with the same result as before it.
    const QImage &cDisplay = *m_pImage->m_pDisplay;
    const QRect cTurned = m_cTransform.mapRect(QRectF(cDisplay.rect())).toAlignedRect();
    QImage cShown;
    bool bTransformed = false;
    // The areas are compared in 64 bits, as width times height of a large picture can overflow an
    // int.
    if (m_eMode == Qt::FastTransformation && qint64(cTurned.width()) * cTurned.height() < qint64(cDisplay.width()) * cDisplay.height())
    {
        cShown = cDisplay.transformed(m_cTransform, m_eMode);
        // The transform may return another pixel format, which the loops below would misread; the
        // work is then done on a plain copy and transformed at the end.
        bTransformed = cShown.format() == cDisplay.format();
    }
    if (!bTransformed)
        cShown = cDisplay.copy();
    const int iOn = int(m_aPlanes[Red]) + int(m_aPlanes[Green]) + int(m_aPlanes[Blue]);
    // The shift that brings the single plane left on into the lowest byte, or -1 when another
    // number of planes is on.
    const int iSingle = iOn != 1 ? -1 : m_aPlanes[Red] ? 16 : m_aPlanes[Green] ? 8 : 0;
    // The mask keeps alpha and the planes that are on: red and blue give 0xffff00ff. With all
    // planes off the picture is black.
    const QRgb iKeep = 0xff000000u | (m_aPlanes[Red] ? 0xff0000u : 0u) | (m_aPlanes[Green] ? 0xff00u : 0u) |
                       (m_aPlanes[Blue] ? 0xffu : 0u);
    for (int y = 0; y < cShown.height(); ++y)
    {
        auto *pRow = reinterpret_cast<QRgb *>(cShown.scanLine(y));
        const int iWidth = cShown.width();
        if (iSingle >= 0)
            for (int x = 0; x < iWidth; ++x)
            {
                // The plane's value is repeated in all three colours: with green alone, 0xff204060
                // becomes 0xff404040.
                const QRgb v = (pRow[x] >> iSingle) & 0xffu;
                pRow[x] = (pRow[x] & 0xff000000u) | (v * 0x010101u);
            }
        else
            for (int x = 0; x < iWidth; ++x)
                pRow[x] &= iKeep;
    }
    emit showPlans(m_aPlanes[Red], m_aPlanes[Green], m_aPlanes[Blue]);
    m_cPixmap = QPixmap::fromImage(bTransformed ? cShown : cShown.transformed(m_cTransform, m_eMode));
    update();
}

// Adds the change from the unedited to the edited picture onto the display image, byte by byte,
// and overwrites it. Both are first stretched to its size.
void ImageWidget::applyImageDifference(const QImage &cUnedited, const QImage &cEdited)
{
    if (!hasPicture())
        return;
    QImage &cDisplay = *m_pImage->m_pDisplay;
    // Both in the display image's 32-bit format, so that every row holds width × 4 bytes.
    const QImage cU = cUnedited.scaled(cDisplay.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(cDisplay.format());
    const QImage cE =
        cEdited.scaled(cDisplay.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(cDisplay.format());
    // A file that could not be read gives an empty image, whose size differs, so the display image
    // stays untouched.
    if (cU.size() != cDisplay.size() || cE.size() != cDisplay.size())
        return;
    const int iBytes = cDisplay.width() * 4;
    for (int y = 0; y < cDisplay.height(); ++y)
    {
        uchar *pD = cDisplay.scanLine(y);
        const uchar *pU = cU.constScanLine(y);
        const uchar *pE = cE.constScanLine(y);
        // Limited to a byte: 120 - 100 + 50 gives 70, while 0 - 100 + 50 gives 0 and not a wrapped
        // value. Alpha is treated the same way and keeps its value where both pictures agree.
        for (int i = 0; i < iBytes; ++i)
            pD[i] = uchar(std::clamp(int(pE[i]) - int(pU[i]) + int(pD[i]), 0, 255));
    }
}

void ImageWidget::paintEvent(QPaintEvent *pEvent)
{
    if (!m_pImage)
        return;
    QPainter cPainter(this);
    // With an offset the whole pixmap is drawn at its place; without one, view and pixmap
    // coordinates agree, and only the part that needs painting is copied.
    if (m_iXOffset != 0 || m_iYOffset != 0)
        cPainter.drawPixmap(m_iXOffset, m_iYOffset, m_cPixmap);
    else
        cPainter.drawPixmap(pEvent->rect(), m_cPixmap, pEvent->rect());
}

// Goes back from the cursor to the picture's pixel: remove offset and scale, round, then undo the
// turn. Positions outside the picture send nothing.
void ImageWidget::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (hasPicture())
    {
        const QPointF cAt = pEvent->position();
        const double fx = (cAt.x() - m_iXOffset) / m_dScale;
        const double fy = (cAt.y() - m_iYOffset) / m_dScale;
        const int iW = m_pImage->m_pDisplay->width();
        const int iH = m_pImage->m_pDisplay->height();
        const int tx = Nearest(fx);
        const int ty = Nearest(fy);
        // The view's position along the picture's width and height after the turn.
        int iAlongW = tx, iAlongH = ty;
        bool bKnown = true;
        switch (m_iRotation)
        {
        case 0:
        case 180:
            break;
        case 90:
        case 270:
            std::swap(iAlongW, iAlongH);
            break;
        // The way back is known for quarter turns only; at another angle no pixel is reported.
        default:
            bKnown = false;
        }
        // Positions left of or above the view give negative values before the truncation.
        const bool bInside = bKnown && fx > -0.5 && fy > -0.5 && iAlongW >= 0 && iAlongW < iW && iAlongH >= 0 && iAlongH < iH;
        if (bInside)
        {
            // For 640x480 turned by 90 degrees, view position 10, 20 is swapped to 20, 10 and ends
            // at pixel 20, 469.
            int px = iAlongW, py = iAlongH;
            if (m_iRotation == 90)
                py = iH - 1 - iAlongH;
            else if (m_iRotation == 180)
            {
                px = iW - 1 - iAlongW;
                py = iH - 1 - iAlongH;
            }
            else if (m_iRotation == 270)
                px = iW - 1 - iAlongW;
            const uint16_t iBits = m_pImage->m_iBitsPerPixel;
            // Floating-point pictures report the image's own values; the others report the display
            // image's bytes.
            if ((iBits == 16 || iBits == 24 || iBits == 32) && m_pImage->m_bFloat)
            {
                float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
                m_pImage->pixelValue(px, py, r, g, b, a);
                // The position sent is the one in the turned view, not the pixel's place in the
                // unturned picture.
                emit pixelInfo(tx, ty, r, g, b, a);
            }
            else
            {
                const QRgb iPixel = m_pImage->m_pDisplay->pixel(px, py);
                emit pixelInfo(tx, ty, qRed(iPixel), qGreen(iPixel), qBlue(iPixel), qAlpha(iPixel));
            }
        }
    }
    QWidget::mouseMoveEvent(pEvent);
}

} // namespace GUI
