/*
 * Names, creates and removes a level's temporary files, with a table of use counts shared by the
 * whole process. Acquire and Release have to be paired for each prefix; creating the files does
 * not count as a use.
 */
#include "subdivision/LevelTempFiles.h"

#include "subdivision/InstanceSuffix.h"

#include <QtCore/QFile>
#include <QtCore/QHash>

namespace kalvex::detail {

namespace {

QHash<QString, int> &UseCounts()
{
    static QHash<QString, int> s_aUseCounts;
    return s_aUseCounts;
}

} // namespace

QString LevelTempFiles::Prefix(const QString &sFolder, int iLevelID)
{
    return QStringLiteral("%1/tmp%2").arg(sFolder).arg(iLevelID);
}

QString LevelTempFiles::FileName(const QString &sPrefix, FileKind eKind)
{
    // The order must match FileKind, whose values index this table.
    static const char *const s_aKinds[4] = {"v", "vi", "f", "fi"};
    return sPrefix + QLatin1String(s_aKinds[eKind]) + InstanceSuffix() + QStringLiteral(".tmp");
}

bool LevelTempFiles::CreateFiles(const QString &sPrefix)
{
    for (FileKind eKind : {fkVertex, fkVertexIndex, fkFace, fkFaceIndex})
    {
        QFile cFile(FileName(sPrefix, eKind));
        // Each file closes again at the end of its pass; files created before a failure stay on
        // disk.
        if (!cFile.open(QIODevice::ReadWrite))
            return false;
    }
    return true;
}

void LevelTempFiles::Acquire(const QString &sPrefix)
{
    if (!sPrefix.isEmpty())
        ++UseCounts()[sPrefix];
}

void LevelTempFiles::Release(const QString &sPrefix)
{
    auto it = UseCounts().find(sPrefix);
    if (sPrefix.isEmpty() || it == UseCounts().end())
        return;
    // After two Acquire calls the first Release leaves 1 and keeps the files, and the second
    // reaches 0 and goes on to remove them.
    if (--it.value() > 0)
        return;
    UseCounts().erase(it);
    for (FileKind eKind : {fkVertex, fkVertexIndex, fkFace, fkFaceIndex})
        QFile::remove(FileName(sPrefix, eKind));
}

int LevelTempFiles::UseCount(const QString &sPrefix)
{
    return UseCounts().value(sPrefix);
}

} // namespace kalvex::detail
