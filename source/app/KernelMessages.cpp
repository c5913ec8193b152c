// The kernel's messages to the user: message boxes, one-time boxes, heads-up messages, the
// wait cursor and the status line.
#include "Kernel.h"

#include "AttributeInstance.h"
#include "LogFile.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "app/MainWindowParts.h"
#include "app/OneTimeMessageKey.h"
#include "render/SceneViewLink.h"
#include "objectmodel/InterfaceServices.h"

#include <QtGui/QGuiApplication>

namespace kalvex {
namespace {

constexpr int s_iHUDHint = 14;
constexpr int s_iHUDMessage = 15;
/// The answer of a one-time box that is not shown: Qt's Ok button.
constexpr int s_iNotShown = 0x400;

// A box that cannot be shown (no user, no presenter) is a log line.
void LogUnshownBox(const QString &sTitle, const QString &sText)
{
    utils::LogFile::Log(QStringLiteral("%1: %2\n").arg(sTitle, sText));
}

// The stored choice of a one-time box, registered hidden on first use; null when the
// preferences do not exist or cannot register it.
AttributeInstance<int> *OneTimeChoice(const QString &sKey)
{
    kalvex::Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return nullptr;
    Attribute *pAttribute = pPreferences->AttributeByID(sKey);
    auto *pChoice = dynamic_cast<AttributeInstance<int> *>(pAttribute);
    if (pChoice && pAttribute->Type() == Attribute::atInteger)
        return pChoice;
    const QString sCategory = QStringLiteral("OneTimeDialogs");
    pAttribute = pPreferences->RegisterVariable(sKey, sCategory, sKey, sCategory, Attribute::atInteger, QStringLiteral("0"));
    pChoice = dynamic_cast<AttributeInstance<int> *>(pAttribute);
    if (!pChoice)
        return nullptr;
    pAttribute->SetVisible(false);
    return pChoice;
}

} // namespace

int Kernel::MessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons,
                       int iDefaultButton, const QMap<int, QString> &aButtonTexts) const
{
    if (eType < mtInformation || eType > mtCritical)
        return 0;
    detail::MessageOpenMark cMark;
    // Relabelled buttons need a box the kernel builds itself; without a user that box is a
    // log line answering the default button, as the plain route does.
    if (!detail::HasMessageBoxPresenter() && aButtonTexts.isEmpty())
        return detail::ShowMessageBox(detail::MessageBoxType(int(eType)), sTitle, sText, iButtons, iDefaultButton);
    return detail::PresentKernelBox({eType, sTitle, sText, iButtons, iDefaultButton, QString(), aButtonTexts});
}

int Kernel::OneTimeMessageBox(MessageBoxType eType, const QString &sTitle, const QString &sText, int iButtons) const
{
    detail::MessageOpenMark cMark;
    AttributeInstance<int> *pChoice = OneTimeChoice(detail::OneTimeMessageKey(sTitle, sText));
    if (!pChoice)
    {
        // Nowhere to keep the choice: the box stays away, but its text reaches the log.
        LogUnshownBox(sTitle, sText);
        return s_iNotShown;
    }
    if (pChoice->Value() != 0)
        return s_iNotShown;
    if (!detail::CanPresentMessageBox())
    {
        LogUnshownBox(sTitle, sText);
        return s_iNotShown;
    }
    bool bDoNotShow = false;
    const int iResult =
        detail::PresentKernelBox({eType, sTitle, sText, iButtons, 0, tr("Do not show this again"), {}}, &bDoNotShow);
    pChoice->SetValue(bDoNotShow ? 1 : 0, Attribute::tfSilent);
    return iResult;
}

void Kernel::HUDMessageShow(const QString &sText, HUDMessageType eType) const
{
    detail::InterfaceServices::Current().ShowHUDMessage(eType == hmHint ? s_iHUDHint : s_iHUDMessage, sText, QString(),
                                                        QString());
}

void Kernel::HUDMessageHide() const
{
    detail::InterfaceServices::Current().HideHUDMessage(s_iHUDHint);
}

void Kernel::WaitCursorStart() const
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void Kernel::WaitCursorEnd() const
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

void Kernel::SetStatus(StatusType eType, const QString &sText) const
{
    detail::SetMainWindowStatus(eType, sText);
}

} // namespace kalvex
