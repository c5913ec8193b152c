#include "gui/dialogs/PerformanceDialog.h"

#include "Timer.h"
#include "foundation/TimerClock.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <cstring>

namespace GUI {

PerformanceDialog::PerformanceDialog(QWidget *pParent, const QString &sTimerName, kalvex::EventGate *pFrameGate)
    : Dialog(pParent, QStringLiteral("PerformanceDialog")), m_sTimerName(sTimerName)
{
    setWindowTitle(tr("Performance"));
    setModal(false);
    setMinimumSize(400, 300);
    m_pLabel = new QLabel(this);
    m_pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pLabel);
    if (pFrameGate)
        m_eFrame.Connect(*pFrameGate);
    Refresh();
    show();
}

QString PerformanceDialog::Text() const
{
    const QByteArray aName = m_sTimerName.toLatin1();
    for (const kalvex::Timer::Stat &cStat : kalvex::Timer::s_aStats)
    {
        if (!cStat.m_pName || std::strcmp(cStat.m_pName, aName.constData()) != 0)
            continue;
        const double fSeconds = double(cStat.m_iTotal) / double(kalvex::detail::CurrentTimerClock().m_iFrequency);
        const double fRate = fSeconds > 0.0 ? cStat.m_iCount / fSeconds : 0.0;
        return tr("%1\nTime: %2 ms\nRate: %3 per second\nCount: %4")
            .arg(m_sTimerName)
            .arg(fSeconds * 1000.0, 0, 'f', 3)
            .arg(fRate, 0, 'f', 2)
            .arg(cStat.m_iCount);
    }
    return tr("Timer not found");
}

void PerformanceDialog::Refresh()
{
    m_pLabel->setText(Text());
    Dialog::Refresh();
}

void PerformanceDialog::OnEvent(const kalvex::EventGate &cGate)
{
    if (&cGate == &m_eFrame)
        Refresh();
}

} // namespace GUI
