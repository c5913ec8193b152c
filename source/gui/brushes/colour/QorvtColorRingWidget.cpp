/*
 * Shows a colour as hue, saturation and value and lets the mouse edit it. The three floats are the
 * state; the ring pixmap, its path and the square picture are caches, renewed when the contents
 * rectangle or the hue changes. A press picks what is dragged, moves update the floats and emit,
 * and the owner is expected to send each edit back through `colorChanging`, which renews the
 * square.
 */
#include "gui/brushes/colour/QorvtColorRingWidget.h"

#include "gui/brushes/colour/PointMarker.h"

#include <QtCore/QLineF>
#include <QtGui/QColor>
#include <QtGui/QConicalGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace {

// The colours are computed on a 50 by 50 grid and scaled up smoothly, so the cost of the
// conversions does not grow with the widget.
constexpr int s_iSquareSamples = 50;

} // namespace

QorvtColorRingWidget::QorvtColorRingWidget(QWidget *pParent) : QWidget(pParent)
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void QorvtColorRingWidget::colorChanging(const QorvtColor &c)
{
    // A null picture means that the square is out of date; `mouseMoveEvent` leaves it so.
    bool bRebuild = m_cSquare.isNull();
    // During a drag the values under the mouse take precedence, and the incoming colour is
    // ignored.
    if (m_iDragMode == NoDrag)
    {
        float h = 0.f, s = 0.f, v = 0.f;
        c.get(QorvtColor::HSV, &h, &s, &v);
        // Only the hue alters the square's picture; a new saturation or value just moves the
        // marker.
        if (h != m_fHue)
            bRebuild = true;
        else if (!bRebuild && s == m_fSaturation && v == m_fValue)
        {
            update();
            return;
        }
        m_fHue = h;
        m_fSaturation = s;
        m_fValue = v;
    }
    if (bRebuild)
        buildSquare();
    update();
}

void QorvtColorRingWidget::newColor(const QorvtColor &c)
{
    colorChanging(c);
}

QorvtColor QorvtColorRingWidget::currentColor() const
{
    QorvtColor c;
    c.set(QorvtColor::HSV, m_fHue, m_fSaturation, m_fValue, 1.f);
    return c;
}

void QorvtColorRingWidget::buildSquare()
{
    ++m_iSquareBuilds;
    QImage cImage(s_iSquareSamples, s_iSquareSamples, QImage::Format_RGB32);
    const float fHue = std::clamp(m_fHue, 0.f, 360.f) / 360.f;
    for (int i = 0; i < s_iSquareSamples; ++i)
    {
        auto *pLine = reinterpret_cast<QRgb *>(cImage.scanLine(i));
        // Saturation grows to the right and value downwards, so the top row is black. The last
        // sample is 49 / 50 = 0.98.
        for (int j = 0; j < s_iSquareSamples; ++j)
            pLine[j] = QColor::fromHsvF(fHue, float(j) / s_iSquareSamples, float(i) / s_iSquareSamples, 1.f).rgb();
    }
    // A square of no size stays a null picture.
    m_cSquare = m_cSquareRect.isEmpty()
                    ? QImage()
                    : cImage.scaled(m_cSquareRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void QorvtColorRingWidget::ensureGeometry()
{
    const QRect cContents = contentsRect();
    // Resizing needs no handler of its own: the next paint or press notices the changed rectangle.
    if (!m_cGeometry.isNull() && cContents == m_cGeometry)
        return;
    m_cGeometry = cContents;
    ++m_iRingBuilds;

    // `right() - left()` is one less than the width. Contents of 180 by 180 give a pixmap of 179,
    // a ring 19 thick, an inset of 28 and an inner disc 123 wide.
    m_cRing = QPixmap(std::max(0, cContents.right() - cContents.left()), std::max(0, cContents.bottom() - cContents.top()));
    m_cRing.fill(Qt::transparent);
    const QPoint cCentre = QRect(QPoint(0, 0), m_cRing.size()).center();
    const int e = std::max(1, std::min(m_cRing.width(), m_cRing.height()));
    const int r = std::max(1, e / 2);
    const int t = std::max(1, e / 10) + 2;
    const QRect cOuter(cCentre.x() - r, cCentre.y() - r, e, e);
    const int iInset = int(1.5 * t);
    m_cInnerDisc = cOuter.adjusted(iInset, iInset, -iInset, -iInset);

    m_cRingPath = QPainterPath();
    // With this rule the area inside the inner ellipse is a hole, so the one path serves for
    // painting the ring, clipping the marker and testing a press.
    m_cRingPath.setFillRule(Qt::OddEvenFill);
    m_cRingPath.addEllipse(cOuter);
    m_cRingPath.addEllipse(cOuter.adjusted(t, t, -t, -t));

    if (!m_cRing.isNull())
    {
        QPainter cPainter(&m_cRing);
        cPainter.setRenderHint(QPainter::Antialiasing);
        // Painted from back to front: the black disc remains visible as a band between the
        // coloured ring and the grey inner disc.
        cPainter.setBrush(Qt::black);
        cPainter.drawEllipse(cOuter.adjusted(2, 2, -2, -2));
        cPainter.setBrush(Qt::darkGray);
        cPainter.drawEllipse(m_cInnerDisc);
        // The gradient runs counter-clockwise from the right. The marker's rotation and the angle
        // taken from the mouse use the same origin and direction, and all three must agree.
        QConicalGradient cGradient(cCentre, 0);
        cGradient.setStops({{0., Qt::red},
                            {0.1666, Qt::yellow},
                            {0.3333, Qt::green},
                            {0.5, Qt::cyan},
                            {0.6666, Qt::blue},
                            {0.8333, Qt::magenta},
                            {1., Qt::red}});
        cPainter.setPen(Qt::NoPen);
        cPainter.setBrush(cGradient);
        cPainter.drawPath(m_cRingPath);
    }

    // A third of the disc to each side: a disc of 123 gives 40 and a square of 80, whose corners,
    // about 57 from the centre, stay within the radius of 61.
    const int c = int(m_cInnerDisc.width() * 0.33333);
    const int mx = (cContents.left() + cContents.right()) / 2;
    const int my = (cContents.top() + cContents.bottom()) / 2;
    m_cSquareRect = QRect(mx - c, my - c, 2 * c, 2 * c);
    buildSquare();
}

void QorvtColorRingWidget::paintEvent(QPaintEvent *)
{
    ensureGeometry();
    QPainter cPainter(this);
    cPainter.drawPixmap(0, 0, m_cRing);

    // The hue marker: a radial line across the ring, clipped to it.
    const QRect cContents = contentsRect();
    // Set before the translation, because the path is in the pixmap's coordinates.
    cPainter.setClipPath(m_cRingPath);
    cPainter.setRenderHint(QPainter::Antialiasing);
    cPainter.setPen(QPen(Qt::black, 2));
    cPainter.translate(cContents.center());
    // `rotate` turns clockwise for positive angles, hence the minus sign.
    cPainter.rotate(-m_fHue);
    cPainter.drawLine(0, 0, cContents.width(), 0);
    cPainter.resetTransform();
    cPainter.setRenderHint(QPainter::Antialiasing, false);
    cPainter.setClipping(false);

    cPainter.drawImage(m_cSquareRect.topLeft(), m_cSquare);
    const int x = m_cSquareRect.left() + int(float(m_cSquareRect.width()) * std::clamp(m_fSaturation, 0.f, 1.f));
    const int y = m_cSquareRect.top() + int(float(m_cSquareRect.height()) * std::clamp(m_fValue, 0.f, 1.f));
    DrawPointMarker(cPainter, x, y);
}

void QorvtColorRingWidget::mousePressEvent(QMouseEvent *pEvent)
{
    m_iDragMode = NoDrag;
    if (pEvent->button() != Qt::LeftButton)
        return;
    // A press can arrive before the first paint, and the tests below need the current path and
    // square.
    ensureGeometry();
    const QPointF cPosition = pEvent->position();
    if (m_cRingPath.contains(cPosition))
        m_iDragMode = HueDrag;
    else if (m_cSquareRect.contains(cPosition.toPoint()))
        m_iDragMode = SquareDrag;
    else
        return;
    // The press counts as the first move, so a click without movement also sets a colour.
    mouseMoveEvent(pEvent);
}

void QorvtColorRingWidget::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (m_iDragMode == HueDrag)
    {
        const QPointF cCentre(contentsRect().center());
        const QLineF cEast(cCentre, cCentre + QPointF(1., 0.));
        // `angleTo` measures counter-clockwise in degrees: a point straight above the centre gives
        // a hue of 90.
        m_fHue = float(cEast.angleTo(QLineF(cCentre, pEvent->position())));
    }
    else if (m_iDragMode == SquareDrag)
    {
        const QRect &cSquare = m_cSquareRect;
        const QPoint cPosition = pEvent->position().toPoint();
        // Clamping lets a drag leave the square and hold its edge. As `right()` is the last pixel
        // inside, a square 80 wide has a span of 79, and its last column gives exactly 1.
        const int x = std::clamp(cPosition.x(), cSquare.left(), cSquare.right());
        const int y = std::clamp(cPosition.y(), cSquare.top(), cSquare.bottom());
        const int iSpanX = cSquare.right() - cSquare.left(), iSpanY = cSquare.bottom() - cSquare.top();
        m_fSaturation = iSpanX > 0 ? float(x - cSquare.left()) / float(iSpanX) : 0.f;
        m_fValue = iSpanY > 0 ? float(y - cSquare.top()) / float(iSpanY) : 0.f;
    }
    else
        return;
    // Must precede the signal: the colour coming back to `colorChanging` finds the null picture
    // and rebuilds it for the new hue before the repaint.
    m_cSquare = QImage();
    emit interactiveEdit(currentColor());
    update();
}

void QorvtColorRingWidget::mouseReleaseEvent(QMouseEvent *)
{
    if (m_iDragMode == NoDrag)
        return;
    // Ended before the signal, so that the colour relayed back is taken over like one edited
    // elsewhere.
    m_iDragMode = NoDrag;
    emit colorChanged(currentColor());
}
