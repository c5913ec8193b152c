// Writes the seed corpus of the recent-files target into the folder given as the argument:
// files as the settings save writes them (empty, a few paths, the most the list holds).
#include "FuzzSeedFiles.h"

#include "objectmodel/XStream.h"

#include <QtCore/QStringList>

namespace {

bool Write(const QString &sFile, const QStringList &aPaths)
{
    kalvex::XStream cStream;
    cStream.Open(sFile, true);
    if (!cStream.IsValid())
        return false;
    cStream << int32_t(aPaths.size());
    for (const QString &sPath : aPaths)
        cStream << sPath;
    return cStream.Close() && !cStream.m_bError;
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    QStringList aMany;
    for (int i = 0; i < 12; ++i)
        aMany << QStringLiteral("/home/artist/scenes/scene %1.kvx").arg(i);
    bool bWritten = Write(cFolder->filePath(QStringLiteral("empty.sav")), {});
    bWritten &= Write(cFolder->filePath(QStringLiteral("three.sav")),
                      {QStringLiteral("a.kvx"), QStringLiteral("/b/c.kvx"), QStringLiteral("relative/d.kvx")});
    bWritten &= Write(cFolder->filePath(QStringLiteral("many.sav")), aMany);
    return bWritten ? 0 : 1;
}
