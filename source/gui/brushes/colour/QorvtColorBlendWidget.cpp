/*
 * Paints four corner swatches and the area blended between them, and turns mouse and drop input
 * into colours. layoutAreas derives the rectangles from the contents rectangle, and painting,
 * picking and hit testing all read them, so it has to run before they are used. rebuildBlend
 * renders the corners into a cached pixmap, while pickAt repeats the same arithmetic for a single
 * point instead of reading that pixmap. Code that changes a corner must call rebuildBlend and
 * update itself, because layoutAreas rebuilds just when the rectangle changed.
 */
#include "gui/brushes/colour/QorvtColorBlendWidget.h"

#include "gui/brushes/colour/ColourDrag.h"
#include "gui/brushes/colour/QtavrinColorGrabWidget.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOptionFrame>

#include <algorithm>

namespace {

/// p + (q − p) × t / n for red, green and blue, truncating toward zero; opaque.
QRgb BlendRgb(QRgb p, QRgb q, int t, int n)
{
    // The product is formed before the division, since t / n alone would be 0 for every t below n.
    // Callers pass t from 0 to n − 1, so p is met exactly and q is just missed: from 0 to 255 with
    // n = 131, the last step gives 255 × 130 / 131 = 253.
    auto fChannel = [t, n](int a, int b) { return a + (b - a) * t / n; };
    return qRgb(fChannel(qRed(p), qRed(q)), fChannel(qGreen(p), qGreen(q)), fChannel(qBlue(p), qBlue(q)));
}

} // namespace

QorvtColorBlendWidget::QorvtColorBlendWidget(QWidget *pParent)
    : QWidget(pParent), m_aCorners{QorvtColor(Qt::black), QorvtColor(Qt::red), QorvtColor(Qt::blue), QorvtColor(Qt::green)}
{
    setAcceptDrops(true);
}

void QorvtColorBlendWidget::newColor(const QorvtColor &c)
{
    m_cNewColor = c;
}

// The swatch side is a fifteenth of the width, at least 5. A contents rectangle of 154 × 104 at
// the origin gives a = (2,2) to (151,101) and s = 10: the top-left swatch covers 2 to 11 both
// ways, the top-right one x 141 to 150, and the blend area runs from (11,11) to (141,91). The area
// thus shares one pixel with each swatch, so the order in which callers test the two matters
// there.
void QorvtColorBlendWidget::layoutAreas()
{
    const QRect a = contentsRect().adjusted(2, 2, -2, -2);
    if (!m_cArea.isNull() && m_cArea == a)
        return;
    m_cArea = a;
    const int s = std::max(a.width() / 15, 5);
    m_iSwatchSize = s;
    m_aCornerRects[0] = QRect(a.left(), a.top(), s, s);
    m_aCornerRects[1] = QRect(QPoint(a.right() - s, a.top()), QPoint(a.right() - 1, a.top() + s - 1));
    m_aCornerRects[2] = QRect(QPoint(a.left(), a.bottom() - s), QPoint(a.left() + s - 1, a.bottom() - 1));
    m_aCornerRects[3] = QRect(QPoint(a.right() - s, a.bottom() - s), QPoint(a.right() - 1, a.bottom() - 1));
    m_cBlendRect = QRect(QPoint(a.left() + s - 1, a.top() + s - 1), QPoint(a.right() - s, a.bottom() - s));
    rebuildBlend();
}

void QorvtColorBlendWidget::rebuildBlend()
{
    const int W = m_cBlendRect.width();
    const int H = m_cBlendRect.height();
    // A widget too small for a blend area gets a null pixmap; the divisions by W and H below need
    // both to be positive.
    if (W <= 0 || H <= 0)
    {
        m_cBlendPixmap = QPixmap();
        return;
    }
    const QRgb c1 = m_aCorners[0].toQColor().rgb();
    const QRgb c2 = m_aCorners[1].toQColor().rgb();
    const QRgb c3 = m_aCorners[2].toQColor().rgb();
    const QRgb c4 = m_aCorners[3].toQColor().rgb();
    QImage cImage(W, H, QImage::Format_RGB32);
    for (int i = 0; i < H; ++i)
    {
        // Bilinear in two steps: the left edge runs from corner 0 down to 2, the right edge from 1
        // down to 3, and the row is then blended between these two colours.
        const QRgb cLeft = BlendRgb(c1, c3, i, H);
        const QRgb cRight = BlendRgb(c2, c4, i, H);
        auto *pRow = reinterpret_cast<QRgb *>(cImage.scanLine(i));
        for (int j = 0; j < W; ++j)
            pRow[j] = BlendRgb(cLeft, cRight, j, W);
    }
    m_cBlendPixmap = QPixmap::fromImage(cImage);
}

QorvtColor QorvtColorBlendWidget::pickAt(QPoint cPosition)
{
    layoutAreas();
    const QRect &r = m_cBlendRect;
    // The inner std::max keeps the upper bound from falling below the lower one when the area is
    // empty, which std::clamp requires. Points outside the area land on its nearest edge, so a
    // drag may leave it and still give a colour.
    m_cMarker = QPoint(std::clamp(cPosition.x(), r.left(), std::max(r.left(), r.right())),
                       std::clamp(cPosition.y(), r.top(), std::max(r.top(), r.bottom())));
    const int i = m_cMarker.y() - r.top();
    const int j = m_cMarker.x() - r.left();
    const int W = std::max(r.width(), 1);
    const int H = std::max(r.height(), 1);
    // Same steps and divisors as in rebuildBlend, so the result equals the pixel painted at the
    // marker. Change both together.
    const QRgb cLeft = BlendRgb(m_aCorners[0].toQColor().rgb(), m_aCorners[2].toQColor().rgb(), i, H);
    const QRgb cRight = BlendRgb(m_aCorners[1].toQColor().rgb(), m_aCorners[3].toQColor().rgb(), i, H);
    const QRgb cPixel = BlendRgb(cLeft, cRight, j, W);
    QorvtColor c;
    c.set(QorvtColor::RGB, static_cast<unsigned char>(qRed(cPixel)), static_cast<unsigned char>(qGreen(cPixel)),
          static_cast<unsigned char>(qBlue(cPixel)), static_cast<unsigned char>(255));
    return c;
}

int QorvtColorBlendWidget::cornerAt(QPoint cPosition) const
{
    for (int k = 0; k < 4; ++k)
        if (m_aCornerRects[k].contains(cPosition))
            return k;
    return -1;
}

void QorvtColorBlendWidget::drawFrame(QPainter &cPainter, const QRect &cRect, bool bSunken) const
{
    QStyleOptionFrame cOption;
    // initFrom fills rect and state from the whole widget, so both are replaced after it.
    cOption.initFrom(this);
    cOption.rect = cRect;
    cOption.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    cOption.midLineWidth = 1;
    cOption.palette = palette();
    cOption.state = QStyle::State_Enabled | (bSunken ? QStyle::State_Sunken : QStyle::State_Raised);
    style()->drawPrimitive(QStyle::PE_Frame, &cOption, &cPainter, this);
}

void QorvtColorBlendWidget::paintEvent(QPaintEvent *)
{
    layoutAreas();
    QPainter cPainter(this);
    for (int k = 0; k < 4; ++k)
    {
        cPainter.fillRect(m_aCornerRects[k], m_aCorners[k].toQColor());
        drawFrame(cPainter, m_aCornerRects[k], true);
    }
    cPainter.drawPixmap(m_cBlendRect.topLeft(), m_cBlendPixmap);
    drawFrame(cPainter, m_cBlendRect, false);

    // (0, 0) stands for "nothing picked yet". A real pick cannot yield it as long as the contents
    // start at or right of 0, because the blend area begins at least 6 pixels further in.
    if (m_cMarker != QPoint(0, 0))
    {
        const int x = m_cMarker.x();
        const int y = m_cMarker.y();
        cPainter.setBrush(Qt::NoBrush);
        // A black square around a white one keeps the marker visible on light and dark colours
        // alike.
        cPainter.setPen(QPen(Qt::black, 1));
        cPainter.drawRect(x - 2, y - 2, 4, 4);
        cPainter.setPen(QPen(Qt::white, 1));
        cPainter.drawRect(x - 1, y - 1, 2, 2);
    }
}

void QorvtColorBlendWidget::mousePressEvent(QMouseEvent *pEvent)
{
    layoutAreas();
    const QPoint cPosition = pEvent->position().toPoint();
    m_bDragging = false;
    // The area is tested before any swatch, so a left press on a shared corner pixel starts a
    // pick.
    if (pEvent->button() == Qt::LeftButton && m_cBlendRect.contains(cPosition))
    {
        m_bDragging = true;
        emit interactiveEdit(pickAt(cPosition));
        update();
    }
    m_bLeftPressed = pEvent->button() == Qt::LeftButton;
    m_cPressPosition = cPosition;
}

void QorvtColorBlendWidget::mouseMoveEvent(QMouseEvent *pEvent)
{
    const QPoint cPosition = pEvent->position().toPoint();
    if (m_bDragging)
    {
        emit interactiveEdit(pickAt(cPosition));
        update();
        return;
    }
    if (!m_bLeftPressed || (cPosition - m_cPressPosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    // Disarmed before the drag starts, so one press leads to at most one attempt. The swatch is
    // looked up where the button went down, as the cursor may have left it by now.
    m_bLeftPressed = false;
    const int k = cornerAt(m_cPressPosition);
    if (k >= 0)
        kalvex::colour::StartColourDrag(this, m_aCorners[k].toQColor(), QSize(m_iSwatchSize, m_iSwatchSize));
}

void QorvtColorBlendWidget::mouseReleaseEvent(QMouseEvent *pEvent)
{
    const QPoint cPosition = pEvent->position().toPoint();
    if (m_bDragging)
    {
        m_bDragging = false;
        emit colorChanged(pickAt(cPosition));
        update();
        return;
    }
    // A left click on a swatch changes nothing; the left button serves for picking and dragging
    // out.
    if (pEvent->button() == Qt::LeftButton)
        return;
    const int k = cornerAt(cPosition);
    if (k >= 0)
    {
        if (pEvent->button() == Qt::RightButton)
            m_aCorners[k] = m_cNewColor;
        else
        {
            QorvtColor cGrabbed;
            // When grabColor returns false, the corner keeps its colour.
            if (QtavrinColorGrabWidget::grabColor(cGrabbed))
                m_aCorners[k] = cGrabbed;
        }
    }
    rebuildBlend();
    update();
}

void QorvtColorBlendWidget::dragEnterEvent(QDragEnterEvent *pEvent)
{
    if (kalvex::colour::DroppedColour(pEvent->mimeData()))
        pEvent->accept();
    else
        pEvent->ignore();
}

void QorvtColorBlendWidget::dropEvent(QDropEvent *pEvent)
{
    const std::optional<QColor> cDropped = kalvex::colour::DroppedColour(pEvent->mimeData());
    if (!cDropped)
    {
        pEvent->ignore();
        return;
    }
    layoutAreas();
    const QorvtColor c(*cDropped);
    const QPoint cPosition = pEvent->position().toPoint();
    // Here the swatches come first, so a drop on a shared pixel sets one corner. A drop that hits
    // neither a swatch nor the area changes no colour but is still accepted.
    const int k = cornerAt(cPosition);
    if (k >= 0)
        m_aCorners[k] = c;
    else if (m_cBlendRect.contains(cPosition))
        m_aCorners.fill(c);
    rebuildBlend();
    update();
    pEvent->accept();
}
