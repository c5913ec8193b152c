// libFuzzer target of zip extraction: arbitrary bytes are opened as an archive, named and
// extracted into a fresh folder. Besides crashes and sanitizer reports, a finding is any file
// written beside the target folder.
#include "FuzzHarness.h"
#include "image/ArchiveFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

QString &Workspace()
{
    static QString s_sFolder;
    return s_sFolder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-archive-fuzz-%2.zip"));
    Workspace() = fuzz::InputFile() + QStringLiteral(".d");
    std::atexit([] {
        QFile::remove(fuzz::InputFile());
        QDir(Workspace()).removeRecursively();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    QDir(Workspace()).removeRecursively();
    const QString sTarget = Workspace() + QStringLiteral("/target");
    QDir().mkpath(sTarget);
    {
        kalvex::ArchiveFile cArchive;
        if (cArchive.Open(fuzz::InputFile()))
        {
            cArchive.EntryName(0);
            cArchive.EntryName(3);
            cArchive.EntriesStayInside();
            cArchive.ExtractAll(sTarget);
        }
    }
    const QStringList aBeside = QDir(Workspace()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (aBeside != QStringList{QStringLiteral("target")})
    {
        std::fprintf(stderr, "extraction wrote beside its folder: %s\n", qPrintable(aBeside.join(QLatin1Char(' '))));
        std::abort();
    }
    return 0;
}
