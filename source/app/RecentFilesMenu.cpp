#include "app/RecentFilesMenu.h"

#include "Kernel.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace kalvex::detail {

void RecentFilesMenu::Fill(QMenu &cMenu)
{
    cMenu.clear();
    const QStringList aFiles = InterfaceServices::Current().RecentFiles();
    for (qsizetype i = 0; i < aFiles.size(); ++i)
    {
        const QString &sPath = aFiles.at(aFiles.size() - 1 - i);
        QAction *pEntry = cMenu.addAction(QStringLiteral("%1. %2").arg(i + 1).arg(sPath));
        pEntry->setData(sPath);
    }
}

void RecentFilesMenu::Open(const QAction &cAction)
{
    const QString sPath = cAction.data().toString();
    InterfaceServices &cInterface = InterfaceServices::Current();
    if (QFileInfo::exists(sPath))
    {
        cInterface.OpenFile(sPath, false);
        return;
    }
    cInterface.RemoveRecentFile(sPath);
    Kernel()->SetStatus(Kernel::stError, QCoreApplication::translate("Kalvex", "File doesn't exist."));
}

} // namespace kalvex::detail
