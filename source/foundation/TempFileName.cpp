#include "foundation/TempFileName.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>

namespace kalvex {

QString TempFileName(const QString &sFolder, const QString &sPrefix)
{
    const QDir cFolder(!sFolder.isEmpty() && QDir(sFolder).exists() ? sFolder : QDir::tempPath());
    // A name taken by another file is simply drawn again; a folder where nothing can be
    // created fails every attempt.
    constexpr int s_iAttempts = 16;
    for (int i = 0; i < s_iAttempts; ++i)
    {
        const quint64 iRandom = QRandomGenerator::system()->generate64();
        const QString sPath = cFolder.filePath(sPrefix + QString::number(iRandom, 36) + QStringLiteral(".tmp"));
        QFile cFile(sPath);
        if (cFile.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return sPath;
        if (!cFolder.exists())
            break;
    }
    return QString();
}

} // namespace kalvex
