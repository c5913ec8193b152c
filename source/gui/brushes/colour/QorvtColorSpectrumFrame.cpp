/*
 * Draws the spectrum once into a master pixmap, then turns pointer positions into a hue and
 * lightness, and those back into a marker position. Each mouse handler converts its position
 * through setValuesAt, which ends in setValues, and only then emits the stored pair. paintEvent
 * rescales the master when the contents change size and records that size, which the pointer
 * mapping then divides by.
 */
#include "gui/brushes/colour/QorvtColorSpectrumFrame.h"

#include "gui/brushes/colour/PointMarker.h"
#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

QorvtColorSpectrumFrame::QorvtColorSpectrumFrame(QWidget *pParent) : QFrame(pParent)
{
    QImage cImage(m_iWidth, m_iHeight, QImage::Format_RGB32);
    for (int i = 0; i < m_iHeight; ++i)
    {
        // Row 150 of 300 gets hue 0.5 and column 75 gets lightness 0.75. Dividing by the full size
        // keeps the last row just short of hue 1, which would be red again.
        auto *pLine = reinterpret_cast<QRgb *>(cImage.scanLine(i));
        const float fHue = float(i) / float(m_iHeight);
        for (int j = 0; j < m_iWidth; ++j)
        {
            QorvtColor c;
            c.setHsl(fHue, 1.f, float(1. - double(j) / double(m_iWidth)));
            pLine[j] = c.toQColor().rgb();
        }
    }
    m_cMaster = QPixmap::fromImage(cImage);
    setAttribute(Qt::WA_NoSystemBackground);
}

void QorvtColorSpectrumFrame::setValues(float fHue, float fLightness)
{
    m_iHue = int(std::clamp(fHue, 0.f, 360.f));
    m_iLightness = int(std::clamp(fLightness, 0.f, 1.f) * 255.f);
    update();
}

QPoint QorvtColorSpectrumFrame::clampedRelative(QPoint cPosition) const
{
    const QRect cContents = contentsRect();
    // An empty contents rectangle has right() one less than left(); the inner max keeps the upper
    // bound from falling below the lower, which std::clamp does not allow.
    const QPoint cClamped(std::clamp(cPosition.x(), cContents.left(), std::max(cContents.left(), cContents.right())),
                          std::clamp(cPosition.y(), cContents.top(), std::max(cContents.top(), cContents.bottom())));
    return cClamped - cContents.topLeft();
}

void QorvtColorSpectrumFrame::setValuesAt(QPoint cRelative)
{
    // A spectrum one pixel wide or high has no span to divide by: that axis maps to its start.
    const int iHue = m_iHeight > 1 ? cRelative.y() * 360 / (m_iHeight - 1) : 0;
    const float fLightness = m_iWidth > 1 ? 1.f - float(cRelative.x()) / float(m_iWidth - 1) : 1.f;
    setValues(float(iHue), fLightness);
}

void QorvtColorSpectrumFrame::mousePressEvent(QMouseEvent *pEvent)
{
    setValuesAt(pEvent->position().toPoint() - contentsRect().topLeft());
    emit interactiveEdit(m_iHue, m_iLightness);
}

void QorvtColorSpectrumFrame::mouseMoveEvent(QMouseEvent *pEvent)
{
    setValuesAt(clampedRelative(pEvent->position().toPoint()));
    emit interactiveEdit(m_iHue, m_iLightness);
}

void QorvtColorSpectrumFrame::mouseReleaseEvent(QMouseEvent *pEvent)
{
    setValuesAt(clampedRelative(pEvent->position().toPoint()));
    emit newValues(m_iHue, m_iLightness);
}

void QorvtColorSpectrumFrame::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    drawFrame(&cPainter);

    const QRect cContents = contentsRect();
    // Scaling starts from the master each time, so repeated resizing does not blur the picture
    // further.
    if (m_cScaled.rect() != QRect(QPoint(0, 0), cContents.size()))
    {
        m_iWidth = cContents.width();
        m_iHeight = cContents.height();
        m_cScaled = m_cMaster.scaled(m_iWidth, m_iHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    cPainter.drawPixmap(cContents.topLeft(), m_cScaled);

    // The reverse of setValuesAt: across 300 columns, lightness 255 lands on column 0, 127 on
    // column 150 and 0 on column 299.
    const int x = (255 - m_iLightness) * (m_iWidth - 1) / 255 + cContents.left();
    const int y = (m_iHeight - 1) * m_iHue / 360 + cContents.top();
    DrawPointMarker(cPainter, x, y);
}
