#include "gui/widgets/IconFiles.h"

#include <QtCore/QDir>
#include <QtCore/QHash>

namespace GUI {

QIcon IconFromFile(const QString &sFileName)
{
    static QHash<QString, QIcon> s_aIcons;
    // Keyed by the whole path: the same relative name means another file after the
    // current folder changed.
    const QString sPath = QDir::current().absoluteFilePath(sFileName);
    auto it = s_aIcons.constFind(sPath);
    if (it == s_aIcons.constEnd())
        it = s_aIcons.insert(sPath, QIcon(sFileName));
    return *it;
}

} // namespace GUI
