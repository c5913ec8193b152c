#include "gui/widgets/MarkingMenuManager.h"

#include "Kernel.h"
#include "LogFile.h"
#include "Radialcmd/RadialController.h"
#include "Radialcmd/RadialTemplate.h"
#include "app/Interactivity.h"

#include <QtCore/QDir>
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

int MarkingMenuManager::LoadTemplates(const QString &sFolder, bool bSecond)
{
    const QDir cFolder(sFolder);
    int iRead = 0;
    for (const QString &sFile : cFolder.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDir::Name))
    {
        orvt::Radialcmd::MenuTemplate cRead;
        QString sError;
        if (!orvt::Radialcmd::ReadTemplateFile(cFolder.filePath(sFile), cRead, sError))
        {
            kalvex::utils::LogFile::Log(QStringLiteral("Cannot read marking menu template %1\n").arg(sError));
            continue;
        }
        MarkingMenuInstance cTemplate;
        for (const orvt::Radialcmd::TemplateItem &cRow : cRead.m_aItems)
        {
            MarkingMenuInstance::Item cItem;
            cItem.m_sName = cRow.m_sName;
            cItem.m_sLabel = cRow.m_sLabel;
            cItem.m_sParent = cRow.m_sParent;
            cItem.m_sPosition = cRow.m_sPosition;
            if (cRow.m_sSubmenu == QLatin1String("marking"))
                cItem.m_eSubmenu = MarkingMenuInstance::Submenu::Marking;
            else if (cRow.m_sSubmenu == QLatin1String("plain"))
                cItem.m_eSubmenu = MarkingMenuInstance::Submenu::Plain;
            cItem.m_bCheckable = cRow.m_bCheckable;
            cItem.m_bChecked = cRow.m_bChecked;
            cItem.m_bVisible = cRow.m_bVisible;
            cTemplate.AppendItem(cItem);
        }
        SetTemplate(cRead.m_sName, cTemplate, bSecond);
        ++iRead;
    }
    return iRead;
}

QString MarkingMenuManager::ProgramTemplateFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/MarkingMenus");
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
