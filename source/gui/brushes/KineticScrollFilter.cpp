/*
 * Scrolls an area by dragging, with a fling after release and a pull back from beyond the ends. An
 * overlay takes the mouse first: eventFilter passes presses and short clicks to the child below
 * and treats longer movement as a drag. A drag sets the scroll bars and, past an end, moves this
 * widget. On release either the scroll timeline plays a fling, which may bounce, or the ease
 * timeline brings the widget back. Both timelines read m_cPath, so only one may run at a time.
 */
#include "gui/brushes/KineticScrollFilter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimeLine>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>

#include <cmath>

using namespace GUI::kinetic;

// The overlay belongs to the area and the timelines to this widget, so Qt deletes them with their
// parents.
KineticScrollFilter::KineticScrollFilter(QWidget *pParent, QAbstractScrollArea *pArea)
    : QWidget(pParent), m_pArea(pArea), m_pOverlay(new QWidget(pArea)), m_pScrollTimeline(new QTimeLine(2000, this)),
      m_pEaseTimeline(new QTimeLine(2000, this))
{
    m_pArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QTimeLine *pTimeline : {m_pScrollTimeline, m_pEaseTimeline})
    {
        pTimeline->setFrameRange(0, 60);
        pTimeline->setEasingCurve(QEasingCurve::OutCurve);
    }
    connect(m_pScrollTimeline, &QTimeLine::valueChanged, this, &KineticScrollFilter::updateScrollPosition);
    connect(m_pEaseTimeline, &QTimeLine::valueChanged, this, &KineticScrollFilter::updateEasePosition);
    m_pArea->horizontalScrollBar()->installEventFilter(this);
    m_pArea->verticalScrollBar()->installEventFilter(this);
    m_pArea->viewport()->installEventFilter(this);
    m_pArea->setAttribute(Qt::WA_MouseTracking);
    // The other way round from the lines above: here the area watches this widget's events.
    installEventFilter(m_pArea);
    m_pOverlay->installEventFilter(this);
}

bool KineticScrollFilter::isAnimating() const
{
    return m_pScrollTimeline->state() == QTimeLine::Running || m_pEaseTimeline->state() == QTimeLine::Running;
}

// Maps from the overlay through the area to the viewport, since childAt expects viewport
// coordinates. The result is null where no child lies.
QWidget *KineticScrollFilter::childUnder(const QPoint &cOverlayPosition) const
{
    QWidget *pViewport = m_pArea->viewport();
    return pViewport->childAt(pViewport->mapFrom(m_pArea, m_pOverlay->mapTo(m_pArea, cOverlayPosition)));
}

bool KineticScrollFilter::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    const QEvent::Type eType = pEvent->type();
    if (pWatched == m_pOverlay)
    {
        auto *pMouse = static_cast<QMouseEvent *>(pEvent);
        // Sends the child a copy with the position in its own coordinates; the global position,
        // buttons and modifiers stay the same.
        auto forward = [&](QWidget *pChild) {
            QMouseEvent cCopy(eType, QPointF(pChild->mapFromGlobal(pMouse->globalPosition().toPoint())),
                              pMouse->globalPosition(), pMouse->button(), pMouse->buttons(), pMouse->modifiers());
            QCoreApplication::sendEvent(pChild, &cCopy);
            return true;
        };
        if (eType == QEvent::MouseButtonPress)
        {
            if (pMouse->button() != Qt::LeftButton)
                return false;
            // Kept in overlay coordinates, so that the release can tell a click from a drag.
            m_cPressPos = pMouse->position().toPoint();
            if (QWidget *pChild = childUnder(m_cPressPos))
                return forward(pChild);
            return false;
        }
        if (eType == QEvent::MouseButtonRelease)
        {
            if (pMouse->button() == Qt::LeftButton)
            {
                const QPoint cPress = m_pArea->mapToGlobal(m_pOverlay->mapTo(m_pArea, m_cPressPos));
                // The distance is |dx| + |dy|: a shift of (2, 1) gives 3 and is still a click,
                // while (2, 2) gives 4 and ends a drag.
                if ((cPress - pMouse->globalPosition().toPoint()).manhattanLength() > 3)
                {
                    mouseReleaseEvent(pMouse);
                    return true;
                }
            }
            if (QWidget *pChild = childUnder(pMouse->position().toPoint()))
                return forward(pChild);
            return false;
        }
        if (eType == QEvent::MouseMove)
        {
            mouseMoveEvent(pMouse);
            return true;
        }
        return false;
    }
    // Taking hold of a scroll bar ends any animation, which would otherwise go on setting its
    // value. The bar still gets the press, because false is returned.
    if (eType == QEvent::MouseButtonPress &&
        (pWatched == m_pArea->horizontalScrollBar() || pWatched == m_pArea->verticalScrollBar()))
        stopAnimation();
    return false;
}

// True if a gap wider than iSlack shows at the left or right. With an area 300 wide and a widget
// 1000 wide, x = -700 is flush; x = -710 leaves a gap of 10.
bool KineticScrollFilter::pulledPastAnEnd(int iSlack) const
{
    return x() > iSlack || m_pArea->width() - x() > width() + iSlack;
}

void KineticScrollFilter::mousePressEvent(QMouseEvent *pEvent)
{
    // A pull back runs to its end: presses and releases are ignored until then.
    if (pEvent->button() != Qt::LeftButton || m_pEaseTimeline->state() == QTimeLine::Running)
        return;
    m_cPath.vx = 0;
    m_cPath.vy = 0;
    m_pScrollTimeline->stop();
    m_cMoveTime.restart();
    // The pointer and both scroll values at the press are the base from which each move works out
    // its target.
    m_cPressGlobal = pEvent->globalPosition().toPoint();
    m_iHAtPress = m_pArea->horizontalScrollBar()->value();
    m_iVAtPress = m_pArea->verticalScrollBar()->value();
    m_bDragging = true;
    if (pulledPastAnEnd(4))
    {
        m_iStartX = x();
        easeBack();
    }
}

void KineticScrollFilter::mouseMoveEvent(QMouseEvent *pEvent)
{
    // A running animation owns the position, so moves do not interfere with it.
    if (isAnimating())
        return;
    const QPoint cGlobal = pEvent->globalPosition().toPoint();
    // A null point means no earlier move, so the first one after a release only records where the
    // pointer is.
    if (!m_cLastGlobal.isNull())
    {
        const long long iMilliseconds = m_cMoveTime.isValid() ? m_cMoveTime.elapsed() : 0;
        // A move within the same millisecond has no usable time span and keeps the velocity from
        // before.
        if (iMilliseconds > 0)
        {
            const QPointF cVelocity = MoveVelocity(cGlobal - m_cLastGlobal, iMilliseconds);
            m_cPath.vx = cVelocity.x();
            m_cPath.vy = cVelocity.y();
        }
        m_cMoveTime.restart();
        // Measured from the press and not from the last move, so small errors do not add up. From
        // scroll value 100, a pointer 30 to the left gives 130.
        const QPoint d = m_cPressGlobal - cGlobal;
        if (d.manhattanLength() > 3 && m_bDragging)
        {
            QScrollBar *pH = m_pArea->horizontalScrollBar();
            const int h = m_iHAtPress + d.x();
            // A scroll bar stops at its limits, so beyond them the widget itself moves: a target
            // of -20 puts it at x = 20.
            if (h < pH->minimum() || h > pH->maximum())
                move(-h, 0);
            pH->setValue(h);
            m_pArea->verticalScrollBar()->setValue(m_iVAtPress + d.y());
        }
    }
    m_cLastGlobal = cGlobal;
}

void KineticScrollFilter::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() != Qt::LeftButton || m_pEaseTimeline->state() == QTimeLine::Running)
        return;
    m_bDragging = false;
    m_cLastGlobal = QPoint(0, 0);
    m_iHAtRelease = m_pArea->horizontalScrollBar()->value();
    // Without a gap the last velocity becomes a fling; with even one pixel of gap the widget eases
    // back.
    if (!pulledPastAnEnd(0))
        startAnimation();
    else
    {
        m_iStartX = x();
        easeBack();
    }
}

void KineticScrollFilter::resizeEvent(QResizeEvent *pEvent)
{
    QWidget::resizeEvent(pEvent);
    const QRect cArea = m_pArea->rect();
    // The strip of the horizontal scroll bar stays uncovered, so that the bar gets its own mouse
    // events.
    m_pOverlay->setGeometry(cArea.adjusted(0, 0, 0, -m_pArea->horizontalScrollBar()->height()));
}

void KineticScrollFilter::startTimeline(QTimeLine *pTimeline, int iMilliseconds)
{
    pTimeline->setDuration(iMilliseconds);
    // This can emit valueChanged at once and so run a step, which may itself bounce and start a
    // timeline. The test below then keeps it from being started twice.
    pTimeline->setCurrentTime(5);
    if (!isAnimating())
        pTimeline->start();
}

void KineticScrollFilter::startAnimation()
{
    stopAnimation();
    m_iOvershoot = -1;
    m_cPath = Fling(m_cPath.vx, m_cPath.vy);
    // A path whose speed is 1 or less is not played; (3, 4) has length 5 and is.
    if (std::hypot(m_cPath.vx, m_cPath.vy) > 1)
        startTimeline(m_pScrollTimeline, 2000);
}

void KineticScrollFilter::bounce()
{
    stopAnimation();
    // The overshoot goes into the new path before it is cleared for the next run.
    m_cPath = Bounce(m_iOvershoot, m_cPath.vy);
    m_iOvershoot = -1;
    startTimeline(m_pScrollTimeline, 1000);
}

void KineticScrollFilter::easeBack()
{
    stopAnimation();
    m_iOvershoot = -1;
    // The steps subtract their travel from this starting point.
    m_iStartX = x();
    m_cPath = EaseBack(EaseBackDistance(x(), m_pArea->width(), width()), m_cPath.vy);
    startTimeline(m_pEaseTimeline, 500);
}

void KineticScrollFilter::stopAnimation()
{
    m_pScrollTimeline->stop();
    m_pEaseTimeline->stop();
}

void KineticScrollFilter::updateScrollPosition(qreal x)
{
    QScrollBar *pH = m_pArea->horizontalScrollBar();
    const FlingStep cStep = StepFling(m_cPath, x, m_iHAtRelease, pH->minimum(), pH->maximum(), m_iOvershoot);
    // Stored before the bounce, which reads it.
    m_iOvershoot = cStep.iOvershoot;
    if (cStep.bBounce)
    {
        // The bounce goes on from the scroll value reached here.
        m_iHAtRelease = cStep.iScroll;
        bounce();
        return;
    }
    if (cStep.bMoveContent)
        move(cStep.iContentX, 0);
    pH->setValue(cStep.iScroll);
}

void KineticScrollFilter::updateEasePosition(qreal x)
{
    // The timeline's value is a fraction of the run, so it is scaled by the path's duration to
    // give the distance covered so far.
    const double s = m_cPath.Travel(x * m_cPath.duration);
    QScrollBar *pH = m_pArea->horizontalScrollBar();
    // A gap at the left moves the widget and holds the bar at its minimum, and a gap at the right
    // holds it at its maximum. Starting at x = 40, a travel of 15 gives 25. Once no gap is left,
    // the travel goes to the scroll bar.
    if (this->x() > 0)
    {
        move(int(m_iStartX - s), 0);
        pH->setValue(pH->minimum());
    }
    else if (m_pArea->width() - this->x() > width())
    {
        move(int(m_iStartX - s), 0);
        pH->setValue(pH->maximum());
    }
    else
        pH->setValue(int(m_iHAtRelease + s));
}
