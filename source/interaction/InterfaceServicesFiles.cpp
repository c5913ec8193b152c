// The built-in interface's hotkey table, recent files and file opening.
#include "objectmodel/InterfaceServices.h"

#include "Error.h"
#include "Scene.h"
#include "scene/XScene.h"

#include <QtCore/QFileInfo>

namespace kalvex::detail {

QList<HotkeyEntry> &InterfaceServices::HotkeyTable()
{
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

void InterfaceServices::RemoveRecentFile(const QString &sFile)
{
    RecentFiles().removeAll(sFile);
}

bool InterfaceServices::OpenFile(const QString &sFile, bool bMerge)
{
    XScene *pScene = XScene::Current();
    if (!pScene)
        return false;
    try
    {
        if (!pScene->Load(sFile, Scene::LoadData::ByMerge(bMerge)))
            return false;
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
