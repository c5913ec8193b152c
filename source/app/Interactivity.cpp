#include "app/Interactivity.h"

#include "LogFile.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <atomic>

namespace kalvex::detail {
namespace {

std::atomic<bool> s_bNonInteractive{false};

QPointer<QWidget> &MainWindowPointer()
{
    static QPointer<QWidget> s_pMainWindow;
    return s_pMainWindow;
}

} // namespace

bool IsNonInteractive()
{
    return s_bNonInteractive.load() || qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr;
}

void SetNonInteractive(bool bOn)
{
    s_bNonInteractive.store(bOn);
}

QWidget *MainWindow()
{
    return MainWindowPointer().data();
}

void SetMainWindow(QWidget *pWindow)
{
    MainWindowPointer() = pWindow;
}

int ShowMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText)
{
    return ShowMessageBox(eType, sTitle, sText, 0, 0);
}

int ShowMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons, int iDefaultButton)
{
    if (IsNonInteractive())
    {
        utils::LogFile::Log(QStringLiteral("%1: %2\n").arg(sTitle, sText));
        return iDefaultButton;
    }
    const auto eButtons = iButtons ? QMessageBox::StandardButtons::fromInt(iButtons) : QMessageBox::StandardButtons(QMessageBox::Ok);
    const auto eDefault = QMessageBox::StandardButton(iDefaultButton);
    switch (eType)
    {
    case MessageBoxType::Information:
        return QMessageBox::information(MainWindow(), sTitle, sText, eButtons, eDefault);
    case MessageBoxType::Warning:
        return QMessageBox::warning(MainWindow(), sTitle, sText, eButtons, eDefault);
    case MessageBoxType::Critical:
        return QMessageBox::critical(MainWindow(), sTitle, sText, eButtons, eDefault);
    }
    return 0;
}

} // namespace kalvex::detail
