#include "app/CProcfsHandler.h"

#include "app/CModuleInstance.h"
#include "app/CModuleList.h"
#include "foundation/ProcessFolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>

#include <algorithm>
#include <utility>

namespace kalvex::detail {
namespace {

// The files of a "maps" listing, each with the lowest address it is mapped at, in the order
// of first appearance. Lines without a file path (anonymous memory, "[heap]") are skipped.
QList<std::pair<QByteArray, uint64_t>> MappedFiles(const QString &sMaps)
{
    QList<std::pair<QByteArray, uint64_t>> aFiles;
    QFile cMaps(sMaps);
    if (!cMaps.open(QIODevice::ReadOnly))
        return aFiles;
    // "start-end perms offset device inode path": the path is what follows the fifth field.
    for (const QByteArray &aLine : cMaps.readAll().split('\n'))
    {
        const qsizetype iPath = aLine.indexOf('/');
        if (iPath < 0 || aLine.left(iPath).simplified().split(' ').size() != 5)
            continue;
        const QByteArray aPath = aLine.mid(iPath);
        bool bOk = false;
        const uint64_t iStart = aLine.left(aLine.indexOf('-')).toULongLong(&bOk, 16);
        auto pSeen = std::find_if(aFiles.begin(), aFiles.end(), [&](const auto &cFile) { return cFile.first == aPath; });
        if (pSeen == aFiles.end())
            aFiles.push_back({aPath, bOk ? iStart : 0});
        else if (bOk && iStart < pSeen->second)
            pSeen->second = iStart;
    }
    return aFiles;
}

} // namespace

CProcfsHandler::CProcfsHandler(CRunningProcesses *pProcesses, const QString &sProcFolder)
    : CLibHandler(pProcesses), m_sProcFolder(sProcFolder)
{
}

bool CProcfsHandler::PopulateProcesses()
{
    m_pProcesses->ReleaseAll();
    for (const long long iPid : ProcessIds(m_sProcFolder))
    {
        if (m_pProcesses->GetCount() >= s_iMaxCount)
            break;
        const QString sExe = QFileInfo(QStringLiteral("%1/%2/exe").arg(m_sProcFolder).arg(iPid)).symLinkTarget();
        if (sExe.isEmpty())
            continue;
        const QByteArray aExe = QFile::encodeName(sExe);
        uint64_t iHandle = 0;
        for (const auto &cFile : MappedFiles(QStringLiteral("%1/%2/maps").arg(m_sProcFolder).arg(iPid)))
            if (cFile.first == aExe)
                iHandle = cFile.second;
        auto *pProcess = new CExeModuleInstance(aExe.constData(), iHandle, uint32_t(iPid));
        m_pProcesses->Add(pProcess);
        PopulateModules(pProcess);
    }
    return true;
}

bool CProcfsHandler::PopulateModules(CExeModuleInstance *pProcess)
{
    pProcess->ReleaseModules();
    const QByteArray aExe = pProcess->GetName();
    unsigned iLookedAt = 1; // the executable
    for (const auto &cFile : MappedFiles(QStringLiteral("%1/%2/maps").arg(m_sProcFolder).arg(pProcess->GetProcessId())))
    {
        if (cFile.first == aExe)
            continue;
        if (iLookedAt++ >= s_iMaxCount)
            break;
        pProcess->AddModule(new CModuleInstance(cFile.first.constData(), cFile.second));
    }
    return true;
}

} // namespace kalvex::detail
