/*
 * Checks side file names by their text alone and paths by what they resolve to on disk, and
 * records paint layers left without an image.
 */
#include "SceneSideFiles.h"

#include "LogFile.h"
#include "objectmodel/XStream.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace kalvex {

bool IsStoredSideFileName(const QString &sName)
{
    QString sPath = sName;
    sPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "\maps\a.png" has become "/maps/a.png" by now; "C:a.png" is caught by its second character.
    if (sPath.startsWith(QLatin1Char('/')) || (sPath.size() >= 2 && sPath[1] == QLatin1Char(':')))
        return false;
    const QStringList aParts = sPath.split(QLatin1Char('/'));
    return !aParts.contains(QStringLiteral(".."));
}

bool LiesInsideFolder(const QString &sPath, const QString &sFolder)
{
    const QFileInfo cPath(sPath);
    // exists() follows links and is false for a dangling one, which therefore goes on to fail
    // below with an empty canonical path.
    if (!cPath.exists() && !cPath.isSymLink())
        return true;
    const QString sTarget = cPath.canonicalFilePath();
    const QString sRoot = QFileInfo(sFolder).canonicalFilePath();
    // The added slash keeps "/a/bc" out of "/a/b".
    return !sTarget.isEmpty() && !sRoot.isEmpty() && sTarget.startsWith(sRoot + QLatin1Char('/'));
}

void NoteMissingLayerImage(Stream &cStream, const QString &sLayer, const QString &sFile, bool bRefused)
{
    utils::LogFile::Log(QStringLiteral("The paint layer %1 has no image: %2 %3\n")
                            .arg(sLayer, sFile, bRefused ? QStringLiteral("is refused") : QStringLiteral("was not found")));
    if (auto *pFile = dynamic_cast<XStream *>(&cStream))
        pFile->m_aMissingImages.push_back({sLayer, sFile, bRefused});
}

} // namespace kalvex
