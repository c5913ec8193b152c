/*
 * Counts down by swapping pictures on a one-second timer. The constructor loads the first picture,
 * takes its size from it and places itself over the anchor. Each timeout then loads the next
 * picture and repaints, until the last one stops the timer and emits the signal.
 */
#include "gui/dialogs/RecordingCountdownGraphic.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>

namespace GUI {

RecordingCountdownGraphic::RecordingCountdownGraphic(QWidget *pParent, QWidget *pAnchor) : QWidget(pParent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    LoadPicture(QStringLiteral("Icons/countdown3.png"));
    setMinimumSize(m_cPicture.size());
    setMaximumSize(m_cPicture.size());
    resize(m_cPicture.size());
    if (!pAnchor)
        return;
    // The anchor's position in the parent: the sum of its own and its ancestors' positions
    // below the parent.
    QPoint cAt;
    for (const QWidget *pWidget = pAnchor; pWidget && pWidget != pParent; pWidget = pWidget->parentWidget())
        cAt += pWidget->pos();
    // Needs the resize above, as it uses the widget's own size. An anchor of 100 x 40 at (200, 50)
    // and a picture of 60 x 30 give x = 200 + 50 - 30 = 220 and y = 50 + 40 - 30 = 60.
    move(cAt.x() + pAnchor->width() / 2 - width() / 2, cAt.y() + pAnchor->height() - height());
}

RecordingCountdownGraphic::~RecordingCountdownGraphic() = default;

void RecordingCountdownGraphic::startCountdown()
{
    if (!m_pTimer)
    {
        m_pTimer = new QTimer(this);
        connect(m_pTimer, &QTimer::timeout, this, &RecordingCountdownGraphic::countdown);
    }
    m_pTimer->start(1000);
}

void RecordingCountdownGraphic::countdown()
{
    // Tests the value before the decrement: 3, 2, then 1, which ends the countdown.
    const int iCount = m_iCount--;
    if (iCount == 3)
        LoadPicture(QStringLiteral("Icons/countdown2.png"));
    else if (iCount == 2)
        LoadPicture(QStringLiteral("Icons/countdown1.png"));
    else
    {
        if (m_pTimer)
            m_pTimer->stop();
        emit countdownComplete();
        return;
    }
    update();
}

void RecordingCountdownGraphic::paintEvent(QPaintEvent *)
{
    if (m_cPicture.isNull())
        return;
    QPainter cPainter(this);
    cPainter.drawImage(0, 0, m_cPicture);
}

void RecordingCountdownGraphic::LoadPicture(const QString &sName)
{
    m_sPictureName = sName;
    // A picture that cannot be read leaves a null one: nothing is drawn.
    m_cPicture = QImage(sName);
}

} // namespace GUI
