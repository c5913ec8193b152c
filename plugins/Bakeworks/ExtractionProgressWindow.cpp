/*
 * Shows the progress of a running extraction and records the wish to stop it. The run reports
 * through SetPercent and polls CancelRequested; nothing here ends the run itself. Once a stop is
 * requested, the flag stays set and the text no longer changes.
 */
#include "ExtractionProgressWindow.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace kalvex {

namespace {

// The class has no Q_OBJECT macro, so its inherited tr() would look texts up under QDialog. The
// context is therefore named explicitly.
QString WindowText(const char *pText)
{
    return QCoreApplication::translate("ExtractionProgressWindow", pText);
}

} // namespace

ExtractionProgressWindow::ExtractionProgressWindow(QWidget *pParent)
    : QDialog(pParent), m_pText(new QLabel(this)), m_pBar(new QProgressBar(this)),
      m_pCancel(new QPushButton(WindowText("Cancel"), this))
{
    setWindowTitle(WindowText("Extracting Texture Maps"));
    setWindowModality(Qt::ApplicationModal);
    m_pText->setText(WindowText("Extracting maps..."));
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pCancel->setObjectName(QStringLiteral("CancelBtn"));
    m_pCancel->setToolTip(WindowText("<body>Stop the extraction. Maps of UV tiles already finished stay written.</body>"));
    connect(m_pCancel, &QPushButton::clicked, this, &ExtractionProgressWindow::reject);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pText);
    pLayout->addWidget(m_pBar);
    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch();
    pButtons->addWidget(m_pCancel);
    pLayout->addLayout(pButtons);
    setMinimumWidth(320);
    m_cClock.start();
}

void ExtractionProgressWindow::SetPercent(unsigned iPercent)
{
    // Clamped while still unsigned, so a value above 100 shows as 100. The bar keeps moving after
    // a cancel request, while the return below preserves the "Cancelling..." text.
    m_pBar->setValue(int(std::min(iPercent, 100u)));
    if (m_bCancelRequested)
        return;
    const qint64 iSeconds = m_cClock.elapsed() / 1000;
    // Seconds are padded to two digits: 125 seconds show as 2:05.
    m_pText->setText(WindowText("Extracting maps... %1:%2").arg(iSeconds / 60).arg(iSeconds % 60, 2, 10, QLatin1Char('0')));
}

// Does not call QDialog::reject, which would hide the window. Repeated requests have no further
// effect.
void ExtractionProgressWindow::reject()
{
    if (m_bCancelRequested)
        return;
    m_bCancelRequested = true;
    m_pCancel->setEnabled(false);
    m_pText->setText(WindowText("Cancelling..."));
}

} // namespace kalvex
