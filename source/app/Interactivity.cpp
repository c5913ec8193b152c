#include "app/Interactivity.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace kalvex::detail {
namespace {

QPointer<QWidget> &MainWindowPointer()
{
    static QPointer<QWidget> s_pMainWindow;
    return s_pMainWindow;
}

bool HasUser()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QWidget *RecordedMainWindow()
{
    return MainWindowPointer().data();
}

QMessageBox::Icon BoxIcon(MessageBoxType eType)
{
    switch (eType)
    {
    case MessageBoxType::Information:
        return QMessageBox::Information;
    case MessageBoxType::Warning:
        return QMessageBox::Warning;
    case MessageBoxType::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

int ShowQtMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, const QString &sDetails,
                     int iButtons, int iDefaultButton)
{
    const auto eButtons = iButtons ? QMessageBox::StandardButtons::fromInt(iButtons) : QMessageBox::StandardButtons(QMessageBox::Ok);
    const auto eDefault = QMessageBox::StandardButton(iDefaultButton);
    if (!sDetails.isEmpty())
    {
        QMessageBox cBox(BoxIcon(eType), sTitle, sText, eButtons, RecordedMainWindow());
        if (eDefault != QMessageBox::NoButton)
            cBox.setDefaultButton(eDefault);
        cBox.setDetailedText(sDetails);
        cBox.exec();
        return cBox.standardButton(cBox.clickedButton());
    }
    switch (eType)
    {
    case MessageBoxType::Information:
        return QMessageBox::information(RecordedMainWindow(), sTitle, sText, eButtons, eDefault);
    case MessageBoxType::Warning:
        return QMessageBox::warning(RecordedMainWindow(), sTitle, sText, eButtons, eDefault);
    case MessageBoxType::Critical:
        return QMessageBox::critical(RecordedMainWindow(), sTitle, sText, eButtons, eDefault);
    }
    return 0;
}

} // namespace

void SetMainWindow(QWidget *pWindow)
{
    MainWindowPointer() = pWindow;
}

void InstallDesktopInteractivity()
{
    s_cInteractivityHooks.m_pHasUser = &HasUser;
    s_cInteractivityHooks.m_pMainWindow = &RecordedMainWindow;
    s_cInteractivityHooks.m_pShowMessageBox = &ShowQtMessageBox;
}

} // namespace kalvex::detail
