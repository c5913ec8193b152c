#include "gui/widgets/MarkingMenuManager.h"

#include "Kernel.h"
#include "LogFile.h"
#include "Radialcmd/RadialController.h"
#include "app/Interactivity.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace GUI {
namespace {

/// The built-in pop-up: the visible items as a plain menu at the position.
QString ShowAsMenu(const MarkingMenuInstance &cMenu, const QPoint &cPosition)
{
    if (!kalvex::detail::CanPresentMessageBox() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QString();
    QMenu cPopup;
    for (const MarkingMenuInstance::Item &cItem : cMenu.Items())
    {
        if (!cItem.m_bVisible || cItem.m_eSubmenu != MarkingMenuInstance::Submenu::None)
            continue;
        QAction *pAction = cPopup.addAction(cItem.m_sLabel.isEmpty() ? cItem.m_sName : cItem.m_sLabel);
        pAction->setData(cItem.m_sName);
        pAction->setCheckable(cItem.m_bCheckable);
        pAction->setChecked(cItem.m_bChecked);
    }
    const QAction *pChosen = cPopup.exec(cPosition);
    return pChosen ? pChosen->data().toString() : QString();
}

} // namespace

MarkingMenuManager::MarkingMenuManager()
    : m_aGroupNames{QStringLiteral("Sculpt Tools"), QStringLiteral("Paint Tools"), QStringLiteral("Pose Tools"),
                    QStringLiteral("Select/Move Tools")}
{
    orvt::Radialcmd::RadialController &cController = orvt::Radialcmd::RadialController::Instance();
    orvt::Radialcmd::RadialOptions cOptions = cController.Options();
    cOptions.m_iTheme = 1;
    cOptions.m_iLayout = 0;
    cController.ApplyOptions(cOptions);
}

MarkingMenuManager &MarkingMenuManager::Instance()
{
    static auto *s_pManager = new MarkingMenuManager();
    return *s_pManager;
}

void MarkingMenuManager::SetTemplate(const QString &sName, const MarkingMenuInstance &cTemplate, bool bSecond)
{
    m_aTemplates[bSecond ? 1 : 0].insert(sName, cTemplate);
}

void MarkingMenuManager::ClearTemplates()
{
    m_aTemplates[0].clear();
    m_aTemplates[1].clear();
}

std::unique_ptr<MarkingMenuInstance> MarkingMenuManager::BuildMenu(const QString &sName) const
{
    for (const QMap<QString, MarkingMenuInstance> &aSet : m_aTemplates)
        if (auto it = aSet.constFind(sName); it != aSet.constEnd())
            return std::make_unique<MarkingMenuInstance>(*it);
    kalvex::utils::LogFile::Log(QStringLiteral("Cannot found marking menu template for %1\n").arg(sName));
    return nullptr;
}

QString MarkingMenuManager::Popup(const MarkingMenuInstance *pMenu, const QPoint &cPosition)
{
    if (!pMenu)
        return QString();
    m_bBusy = true;
    QString sChosen;
    try
    {
        sChosen = m_fRunner ? m_fRunner(*pMenu, cPosition) : ShowAsMenu(*pMenu, cPosition);
    }
    catch (...) // the busy flag must not stay set, then passed on unchanged
    {
        m_bBusy = false;
        throw;
    }
    m_bBusy = false;
    if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
        pWindow->activateWindow();
    return sChosen;
}

MarkingMenuManager::Runner MarkingMenuManager::SetRunner(Runner fRunner)
{
    Runner fPrevious = std::move(m_fRunner);
    m_fRunner = std::move(fRunner);
    return fPrevious;
}

} // namespace GUI
