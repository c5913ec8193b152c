/*
 * Keeps the menu templates as XML elements, builds marking menus from them on request and runs the
 * library's blocking pop-up. The constructor prepares the controller first and then loads the
 * templates. CreateMarkingMenu looks a name up and fills a new menu, which the caller passes to
 * Show. Show holds a flag for as long as the pop-up waits, since events handled in that wait can
 * call back into this object, for instance into Dismiss.
 */
#include "gui/widgets/MarkingMenuManager.h"

#include "Kernel.h"
#include "Radialcmd/Controller.h"
#include "gui/widgets/MarkingMenuFilling.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace GUI {

MarkingMenuManager::MarkingMenuManager() : m_pController(Radialcmd::Controller::createInstance())
{
    // The setters change only this local copy; nothing reaches the controller before setOptions.
    // Starting from the current options keeps the ones not set here.
    Radialcmd::Options cOptions = m_pController->options();
    cOptions.setTheme(1);
    cOptions.setLayout(0);
    m_pController->setOptions(cOptions);
    LoadTemplates();
}

MarkingMenuManager &MarkingMenuManager::Instance()
{
    // Only the pointer is static, so no destructor runs at program exit, when the QApplication may
    // already be gone.
    static auto *s_pManager = new MarkingMenuManager();
    return *s_pManager;
}

QStringList MarkingMenuManager::TemplateNames(bool bContext) const
{
    return (bContext ? m_aContext : m_aPlain).keys();
}

std::unique_ptr<MarkingMenuInstance> MarkingMenuManager::CreateMarkingMenu(const QString &sName)
{
    // QMap::value gives a null element for an unknown key, so the one test below covers a miss in
    // both maps.
    const QDomElement cTemplate = m_aPlain.contains(sName) ? m_aPlain.value(sName) : m_aContext.value(sName);
    if (cTemplate.isNull())
    {
        kalvex::Kernel()->Log(QStringLiteral("Cannot found marking menu template for %1\n").arg(sName));
        return nullptr;
    }
    auto pMenu = std::make_unique<MarkingMenuInstance>();
    FillMarkingMenu(*pMenu, cTemplate, sName);
    return pMenu;
}

QString MarkingMenuManager::Show(const MarkingMenuInstance *pMenu, int iX, int iY)
{
    // The first pop-up blocks in its own loop; a second hotkey must not reach it again.
    if (!m_pController || !pMenu || m_bShowing)
        return QString();
    m_bShowing = true;
    const Radialcmd::Item *pChosen = nullptr;
    try
    {
        pChosen = m_pController->popup(pMenu->Root(), iX, iY, 2, nullptr);
    }
    catch (...) // the flag must not stay set; passed on unchanged
    {
        m_bShowing = false;
        throw;
    }
    m_bShowing = false;
    if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
        pWindow->activateWindow();
    return pChosen ? pChosen->value().toQString() : QString();
}

bool MarkingMenuManager::IsControllerActive() const
{
    return m_pController && m_pController->isActive();
}

void MarkingMenuManager::Dismiss()
{
    if (IsControllerActive())
    {
        m_pController->dismiss();
        return;
    }
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (pWidget->objectName() == QLatin1String("markingMenuWindow"))
        {
            // sendEvent delivers before it returns and takes no ownership, so the event can live
            // on the stack; postEvent would need one from the heap.
            QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1);
            QCoreApplication::sendEvent(pWidget, &cEscape);
        }
}

} // namespace GUI
