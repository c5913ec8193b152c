#pragma once
// A horizontal scroll area as a touch-style strip: the contents follow a mouse drag, a fling
// keeps them moving and slowing down, and contents pulled or flung past an end stretch out and
// ease or bounce back.

#include "gui/brushes/KineticTrajectory.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QWidget>

class QAbstractScrollArea;
class QTimeLine;

/// At once the area's content widget (its user lays widgets out on it and makes it the area's
/// widget) and the filter of the area's mouse input: a transparent overlay above the area's
/// horizontal scroll bar takes the mouse and hands clicks on to the widget under it.
/// Thread-safety: GUI thread only.
class KineticScrollFilter : public QWidget
{
    Q_OBJECT

public:
    KineticScrollFilter(QWidget *pParent, QAbstractScrollArea *pArea);

    bool isAnimating() const;
    QWidget *overlay() const { return m_pOverlay; }
    QTimeLine *scrollTimeline() const { return m_pScrollTimeline; }
    QTimeLine *easeTimeline() const { return m_pEaseTimeline; }
    const GUI::kinetic::Trajectory &trajectory() const { return m_cPath; }

    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

public slots:
    // Public so that a driver can step the paths without waiting for the timelines.
    void updateScrollPosition(qreal x);
    void updateEasePosition(qreal x);

private slots:
    void startAnimation();
    void bounce();
    void easeBack();
    void stopAnimation();

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void resizeEvent(QResizeEvent *pEvent) override;

private:
    /// The widget of the area's viewport under the overlay position, if any.
    QWidget *childUnder(const QPoint &cOverlayPosition) const;
    bool pulledPastAnEnd(int iSlack) const;
    void startTimeline(QTimeLine *pTimeline, int iMilliseconds);

    QAbstractScrollArea *m_pArea;
    QWidget *m_pOverlay;
    QTimeLine *m_pScrollTimeline;
    QTimeLine *m_pEaseTimeline;
    QElapsedTimer m_cMoveTime;
    GUI::kinetic::Trajectory m_cPath;
    QPoint m_cPressPos;
    QPoint m_cPressGlobal;
    QPoint m_cLastGlobal;
    bool m_bDragging = false;
    int m_iHAtPress = 0;
    int m_iVAtPress = 0;
    int m_iHAtRelease = 0;
    int m_iOvershoot = -1;
    int m_iStartX = 0;
};
