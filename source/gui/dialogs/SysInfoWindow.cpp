#include "gui/dialogs/SysInfoWindow.h"

#include "ApplicationResources.h"

#include <QtCore/QSysInfo>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

#include <thread>

#include <unistd.h>

namespace GUI {

SysInfoWindow::SysInfoWindow(QWidget *pParent, kalvex::Node *, const QString &sName) : QDialog(pParent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(sName);
    setWindowTitle(tr("System Information"));
    auto *pText = new QTextBrowser(this);
    pText->setPlainText(InformationLines().join(QLatin1Char('\n')));
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pText);
    pLayout->addWidget(pButtons);
}

QStringList SysInfoWindow::InformationLines()
{
    const long iPages = sysconf(_SC_PHYS_PAGES);
    const long iPageSize = sysconf(_SC_PAGE_SIZE);
    const qint64 iMegabytes = iPages > 0 && iPageSize > 0 ? (qint64(iPages) * iPageSize) >> 20 : 0;
    return {tr("Program: %1").arg(kalvex::ApplicationTitle()),
            tr("Operating system: %1").arg(QSysInfo::prettyProductName()),
            tr("Kernel: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion()),
            tr("Processor: %1, %2 threads").arg(QSysInfo::currentCpuArchitecture()).arg(std::thread::hardware_concurrency()),
            tr("Memory: %1 MB").arg(iMegabytes),
            tr("Qt version: %1").arg(QString::fromLatin1(qVersion()))};
}

} // namespace GUI
