#pragma once
// A picture to pick colours from. A left press on the picture starts a fine pick: the pointer
// is hidden, a round magnifier shows the picture's own pixels around the picked spot, and every
// screen pixel of motion moves the spot by a third of a picture pixel, so single pixels of a
// reduced picture can be reached. The pointer is warped back to the screen's centre when it
// reaches an edge, so motion never stops there. Moves report `interactiveEdit`, the release
// `colorChanged`, with the colour of the picture pixel under the spot.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class QMimeData;

class QorvtImageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QorvtImageWidget(QWidget *pParent = nullptr);

    /// Loads a picture file; true when it loaded. On failure no picture is left.
    bool setImageFile(const QString &sPath);
    /// Takes the picture of dropped or pasted data; true when there was one.
    bool setImageFromMime(const QMimeData *pData);

    bool hasImage() const { return !m_cImage.isNull(); }
    bool isPicking() const { return hasImage() && m_cPressPoint.x() >= 0 && m_cPressPoint.y() >= 0; }

    /// The pick spot in the picture's three-times magnified space; (−1, −1) when idle.
    QPoint pickSpot() const { return m_cSpot; }
    /// The picture at three times its size, the space of the pick spot.
    QRect magnifiedExtent() const { return m_cMagnified; }
    /// The picture pixel under a pick spot, kept inside the picture.
    QPoint pixelAt(QPoint cSpot) const;
    /// Where a pick spot is shown on the scaled picture.
    QPoint shownAt(QPoint cSpot) const;

signals:
    void colorChanged(const QorvtColor &c);
    void interactiveEdit(const QorvtColor &c);

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    void setImage(const QImage &cImage);
    /// Rescales the shown picture when the contents rectangle changed.
    void updateScaled();
    QorvtColor colorAt(QPoint cSpot) const;
    void drawMagnifier(QPainter &cPainter) const;

    QImage m_cImage;
    QImage m_cScaled;
    QRect m_cScreen{QPoint(0, 0), QPoint(-1, -1)};
    QRect m_cMagnified;
    QRect m_cCachedContents{QPoint(0, 0), QPoint(-1, -1)};
    QPoint m_cPressPoint{-1, -1};
    QPoint m_cLastPointer;
    QPoint m_cSpot{-1, -1};
};
