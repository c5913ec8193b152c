// The built-in interface's hotkey table, recent files and file opening.
#include "objectmodel/InterfaceServices.h"

#include "Action.h"
#include "Error.h"
#include "Scene.h"
#include "scene/XScene.h"

#include <QtCore/QFileInfo>

#include <algorithm>

namespace kalvex::detail {

QList<HotkeyEntry> &InterfaceServices::HotkeyTable()
{
    // Actions made since the last look (plug-ins make theirs as they load) join the table
    // with their default hotkeys.
    for (const Action *pAction : Action::Actions())
    {
        const QString sName = pAction->Name();
        if (std::any_of(m_aHotkeys.cbegin(), m_aHotkeys.cend(), [&](const HotkeyEntry &cEntry) { return cEntry.m_sFunction == sName; }))
            continue;
        int iCode = 0;
        try
        {
            iCode = pAction->DefaultHotkey();
        }
        catch (Error *pError)
        {
            // An action without a default hotkey has none.
            pError->Discard();
        }
        m_aHotkeys.append({iCode, sName, pAction->IsSticky(), pAction->IsHide()});
    }
    return m_aHotkeys;
}

QStringList &InterfaceServices::RecentFiles()
{
    return m_aRecentFiles;
}

void InterfaceServices::AddRecentFile(const QString &sFile)
{
    QStringList &aFiles = RecentFiles();
    const QString sAbsolute = QFileInfo(sFile).absoluteFilePath();
    aFiles.removeIf([&](const QString &sEntry) { return QFileInfo(sEntry).absoluteFilePath() == sAbsolute; });
    aFiles.append(sFile);
    while (aFiles.size() > s_iMaxRecentFiles)
        aFiles.removeFirst();
}

int InterfaceServices::RemoveRecentFile(const QString &sFile)
{
    return int(RecentFiles().removeAll(sFile));
}

bool InterfaceServices::OpenFile(const QString &sFile, bool bMerge)
{
    XScene *pScene = XScene::Current();
    if (!pScene)
        return false;
    try
    {
        // Scene files are loaded; every other file is a mesh for the importers, read into a
        // new default scene unless it is merged.
        if (QFileInfo(sFile).suffix().compare(QLatin1String("kvx"), Qt::CaseInsensitive) == 0)
        {
            if (!pScene->Load(sFile, Scene::LoadData::ByMerge(bMerge)))
                return false;
        }
        else
        {
            if (!bMerge)
                pScene = XScene::CreateScene(true);
            Scene::LoadData cData(true, -1, 0);
            if (!pScene || !pScene->Import(sFile, cData, false, false))
                return false;
        }
    }
    catch (Error *pError)
    {
        pError->Report();
        return false;
    }
    AddRecentFile(sFile);
    return true;
}

} // namespace kalvex::detail
