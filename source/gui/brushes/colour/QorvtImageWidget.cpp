/*
 * Shows a picture scaled to the widget and lets the user pick a pixel by relative mouse motion.
 * Three spaces are in play: picture pixels, the scaled picture drawn at the widget's origin, and a
 * space three times the picture's size in which the spot moves. A press converts the pointer into
 * a spot, moves add the pointer's global motion to it, and the release reports the colour and
 * resets spot and press point to (-1, -1). The press point marks a running pick, and Scale() does
 * the conversions between the spaces.
 */
#include "gui/brushes/colour/QorvtImageWidget.h"

#include <QtCore/QMimeData>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>

namespace {

/// The magnifier's side and how many magnified units make one picture pixel.
constexpr int s_iMagnifier = 150;
constexpr int s_iSpotScale = 3;

/// a / b × c rounded to the nearest integer, halves up; 0 for an empty b.
int Scale(int a, int b, int c)
{
    if (b <= 0)
        return 0;
    // Flooring after adding 0.5 sends 2.5 to 3 and -2.5 to -2.
    return int(std::floor(double(a) / double(b) * double(c) + 0.5));
}

} // namespace

QorvtImageWidget::QorvtImageWidget(QWidget *pParent) : QWidget(pParent) {}

void QorvtImageWidget::setImage(const QImage &cImage)
{
    m_cImage = cImage;
    if (hasImage())
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    // The empty rectangle makes updateScaled() rescale for the new picture although the widget's
    // size has not changed; otherwise the old scaled picture would still be drawn.
    m_cCachedContents = QRect(QPoint(0, 0), QPoint(-1, -1));
    update();
}

bool QorvtImageWidget::setImageFile(const QString &sPath)
{
    QImage cImage;
    // A failed load leaves the image null, and setImage() then drops the previous picture too.
    cImage.load(sPath);
    setImage(cImage);
    return hasImage();
}

bool QorvtImageWidget::setImageFromMime(const QMimeData *pData)
{
    setImage(pData ? qvariant_cast<QImage>(pData->imageData()) : QImage());
    return hasImage();
}

void QorvtImageWidget::updateScaled()
{
    if (contentsRect() == m_cCachedContents && !m_cScaled.isNull())
        return;
    m_cCachedContents = contentsRect();
    // The aspect ratio is kept: a 400 x 300 picture in a 200 x 200 widget is shown as 200 x 150,
    // and its spot space is 1200 x 900.
    m_cScaled = m_cImage.scaled(width(), height(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_cMagnified = QRect(QPoint(0, 0), m_cImage.size() * s_iSpotScale);
}

// Rounding centres each pixel on a multiple of three: spots 149 to 151 all give column 50. In a
// picture 100 wide, spot 299 rounds to 100 and is clamped to 99.
QPoint QorvtImageWidget::pixelAt(QPoint cSpot) const
{
    const int w = m_cImage.width();
    const int h = m_cImage.height();
    // The last magnified column and row round to one past the picture; they read its edge.
    return QPoint(std::clamp(Scale(cSpot.x(), s_iSpotScale * w, w), 0, std::max(w - 1, 0)),
                  std::clamp(Scale(cSpot.y(), s_iSpotScale * h, h), 0, std::max(h - 1, 0)));
}

QPoint QorvtImageWidget::shownAt(QPoint cSpot) const
{
    return QPoint(Scale(cSpot.x(), s_iSpotScale * m_cImage.width(), m_cScaled.width()),
                  Scale(cSpot.y(), s_iSpotScale * m_cImage.height(), m_cScaled.height()));
}

QorvtColor QorvtImageWidget::colorAt(QPoint cSpot) const
{
    const QPoint cPixel = pixelAt(cSpot);
    // QImage::pixel() needs a position inside the picture, which the clamp in pixelAt() ensures as
    // long as there is one.
    const QRgb v = m_cImage.pixel(cPixel);
    QorvtColor c;
    c.set(QorvtColor::RGB, static_cast<unsigned char>(qRed(v)), static_cast<unsigned char>(qGreen(v)),
          static_cast<unsigned char>(qBlue(v)), static_cast<unsigned char>(qAlpha(v)));
    return c;
}

void QorvtImageWidget::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    cPainter.fillRect(contentsRect(), Qt::darkGray);
    // Drawn before the picture, which then paints over the hint wherever it reaches.
    cPainter.drawText(QPoint(80, 70), tr("Drop image here."));
    if (!hasImage())
        return;
    updateScaled();
    cPainter.drawImage(QPoint(0, 0), m_cScaled);
    if (m_cPressPoint.x() > 0 && m_cPressPoint.y() > 0)
        drawMagnifier(cPainter);
}

void QorvtImageWidget::drawMagnifier(QPainter &cPainter) const
{
    // Source and target have the same size, so picture pixels appear one to one, with the picked
    // pixel in the centre of the place where the spot is shown.
    QRect cSource(0, 0, s_iMagnifier, s_iMagnifier);
    cSource.moveCenter(pixelAt(m_cSpot));
    QRect cTarget(0, 0, s_iMagnifier, s_iMagnifier);
    cTarget.moveCenter(shownAt(m_cSpot));

    cPainter.save();
    // Keeps the magnifier from spilling onto the grey area beside the picture.
    cPainter.setClipRect(cTarget & QRect(QPoint(0, 0), m_cScaled.size()));
    cPainter.setRenderHint(QPainter::Antialiasing, false);
    cPainter.drawImage(cTarget, m_cImage, cSource);
    cPainter.setRenderHint(QPainter::Antialiasing, true);

    const auto fCross = [&cPainter](const QRect &r, const QColor &cColour, int iOffset) {
        const int iMidY = (r.top() + r.bottom()) / 2 + iOffset;
        const int iMidX = (r.left() + r.right()) / 2 + iOffset;
        cPainter.setPen(cColour);
        cPainter.setBrush(Qt::NoBrush);
        cPainter.drawLine(r.left(), iMidY, r.right(), iMidY);
        cPainter.drawLine(iMidX, r.top(), iMidX, r.bottom());
        cPainter.drawEllipse(r);
    };
    const QRect cOuter = cTarget.adjusted(1, 1, -1, -1);
    fCross(cOuter, Qt::black, 0);
    // The white cross lies one pixel beside the black one and its ellipse one pixel inside, so the
    // mark stands out on both light and dark pictures.
    fCross(cOuter.adjusted(1, 1, -1, -1), Qt::white, 1);
    cPainter.restore();
}

void QorvtImageWidget::mousePressEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() == Qt::LeftButton && hasImage())
    {
        // The conversion below divides by the scaled size, so that must fit the current widget
        // first.
        updateScaled();
        setCursor(Qt::BlankCursor);
        if (QScreen *pScreen = QGuiApplication::primaryScreen())
            m_cScreen = pScreen->geometry();
        m_cPressPoint = pEvent->position().toPoint();
        // For a picture 400 wide shown 200 wide, a press at x 50 gives spot 50 / 200 × 1200 = 300,
        // which is column 100.
        m_cSpot = QPoint(Scale(m_cPressPoint.x(), m_cScaled.width(), s_iSpotScale * m_cImage.width()),
                         Scale(m_cPressPoint.y(), m_cScaled.height(), s_iSpotScale * m_cImage.height()));
        m_cLastPointer = pEvent->globalPosition().toPoint();
        update();
    }
    QWidget::mousePressEvent(pEvent);
}

void QorvtImageWidget::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (isPicking())
    {
        const QPoint g = pEvent->globalPosition().toPoint();
        const QRect &s = m_cScreen;
        if (g.x() <= s.left() || g.x() >= s.right() || g.y() <= s.top() || g.y() >= s.bottom())
        {
            const QPoint cCentre((s.left() + s.right()) / 2, (s.top() + s.bottom()) / 2);
            QCursor::setPos(cCentre);
            // The centre becomes the new reference and the spot stays put, so the jump itself is
            // not counted as motion.
            m_cLastPointer = cCentre;
        }
        else
        {
            m_cSpot += g - m_cLastPointer;
            // The last valid spot is three times the size minus one, for example 1199 for a width
            // of 400.
            m_cSpot = QPoint(std::clamp(m_cSpot.x(), 0, std::max(m_cMagnified.right(), 0)),
                             std::clamp(m_cSpot.y(), 0, std::max(m_cMagnified.bottom(), 0)));
            m_cLastPointer = g;
        }
        emit interactiveEdit(colorAt(m_cSpot));
        update();
    }
    QWidget::mouseMoveEvent(pEvent);
}

void QorvtImageWidget::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() == Qt::LeftButton && isPicking())
    {
        setCursor(Qt::CrossCursor);
        // Read before the spot is reset, since (-1, -1) would be clamped to the top left pixel.
        const QorvtColor c = colorAt(m_cSpot);
        // The pointer comes back where the spot is shown, so it stays over the picked pixel.
        QCursor::setPos(mapToGlobal(shownAt(m_cSpot)));
        emit colorChanged(c);
        m_cSpot = QPoint(-1, -1);
        // Ends the pick: a move event that the warp above causes later finds isPicking() false and
        // reports nothing.
        m_cPressPoint = QPoint(-1, -1);
        update();
    }
    QWidget::mouseReleaseEvent(pEvent);
}
