#include "gui/dialogs/RecordingCountdownGraphic.h"

#include <QtCore/QTimer>
#include <QtGui/QPixmap>

namespace GUI {

RecordingCountdownGraphic::RecordingCountdownGraphic(QWidget *pParent, QWidget *pAnchor)
    : QLabel(pParent), m_pTimer(new QTimer(this))
{
    m_pTimer->setInterval(1000);
    connect(m_pTimer, &QTimer::timeout, this, &RecordingCountdownGraphic::Advance);
    ShowNumber();
    if (pAnchor && pParent)
        move(pAnchor->mapTo(pParent->window(), QPoint(0, 0)) - QPoint(0, height()));
}

RecordingCountdownGraphic::~RecordingCountdownGraphic() = default;

void RecordingCountdownGraphic::Start()
{
    raise();
    m_pTimer->start();
}

QString RecordingCountdownGraphic::PictureName() const
{
    return QStringLiteral("Icons/countdown%1.png").arg(m_iRemaining);
}

void RecordingCountdownGraphic::Advance()
{
    if (m_iRemaining > 1)
    {
        --m_iRemaining;
        ShowNumber();
        return;
    }
    m_pTimer->stop();
    emit countdownComplete();
}

void RecordingCountdownGraphic::ShowNumber()
{
    const QPixmap cPicture(PictureName());
    if (cPicture.isNull())
        setText(QString::number(m_iRemaining));
    else
        setPixmap(cPicture);
    adjustSize();
}

} // namespace GUI
