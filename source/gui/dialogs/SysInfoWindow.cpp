#include "gui/dialogs/SysInfoWindow.h"

#include "LogFile.h"
#include "app/SystemInformation.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

SysInfoWindow::SysInfoWindow(QWidget *pParent, const QString &sName, const QString &sResult) : QDialog(pParent)
{
    setObjectName(sName);
    setModal(false);
    setWindowTitle(tr("System Information"));
    // Without a result the report still starts on a line of its own.
    m_sReportText = tr("PERFORMANCE");
    m_sReportText += sResult.isEmpty() ? QStringLiteral("\n") : QStringLiteral("\n%1\n").arg(sResult);
    m_sReportText += kalvex::detail::SystemInformation::ProcessWide().Report();
    kalvex::utils::LogFile::Log(m_sReportText);
    auto *pText = new QPlainTextEdit(this);
    pText->setReadOnly(true);
    pText->setPlainText(m_sReportText);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pText);
    pLayout->addWidget(pButtons);
    resize(520, 600);
}

} // namespace GUI
