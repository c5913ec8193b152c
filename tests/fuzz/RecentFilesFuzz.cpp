// libFuzzer target of "recent.sav": arbitrary bytes are read as the file of recent scene
// files into the interface's list. A damaged file must be reported and leave the list as it
// was; a crash, a sanitizer report, a hang or any other exception is a finding.
#include "FuzzHarness.h"
#include "app/RecentFilesFile.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-recent-fuzz-%2/recent.sav"));
    QDir().mkpath(QFileInfo(fuzz::InputFile()).path());
    std::atexit([] { QDir(QFileInfo(fuzz::InputFile()).path()).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    QStringList &aList = kalvex::detail::InterfaceServices::Current().RecentFiles();
    aList = {QStringLiteral("/kept.kvx")};
    kalvex::detail::RecentFilesFile::Load(QFileInfo(fuzz::InputFile()).path());
    // Either the whole file was taken or nothing of it.
    if (aList.isEmpty() || aList.first() != QStringLiteral("/kept.kvx"))
        std::abort();
    aList.clear();
    return 0;
}
