/*
 * Decides what becomes of an import asked for on the command line. The file is judged first, so a
 * bad path ends in a message box before any other process is looked for. After that, a failed step
 * of the hand-off falls through to importing here: a port that cannot be used costs a second
 * running program, not the import.
 */
#include "app/SecondInstance.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "app/CommandPortFile.h"
#include "app/StartupServices.h"
#include "foundation/ProcessFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace kalvex::detail {
// An id of 0 from the search stands for no other process; in that case pOtherPid is left as the
// caller set it.
bool IsOnlyInstance(uint32_t *pOtherPid, const QString &sProcFolder)
{
    const long long iOther = FirstOtherInstance(sProcFolder, QCoreApplication::applicationPid());
    if (iOther == 0)
        return true;
    if (pOtherPid)
        *pOtherPid = uint32_t(iOther);
    return false;
}

// The first failing test decides the text, so a missing file is reported as missing whatever its
// suffix.
QString ImportFileProblem(const QString &sFile)
{
    const QFileInfo cFile(sFile);
    const QString sPrefix = StartupText("Import Error \n");
    const QString sPath = cFile.absoluteFilePath();
    if (!cFile.exists())
        return StartupText("%1%2 does not exist.\n").arg(sPrefix, sPath);
    if (!cFile.isFile())
        return StartupText("%1%2 is not a file.\n").arg(sPrefix, sPath);
    // Only the part after the last dot counts: "a.b.Pqx" passes, "a.pqx.bak" does not.
    if (cFile.suffix().toUpper() != QLatin1String("PQX"))
        return StartupText("%1%2 is not pqx format.\n ").arg(sPrefix, sPath);
    if (!cFile.isReadable())
        return StartupText("%1%2 is not readable.\n").arg(sPrefix, sPath);
    return QString();
}

ImportOutcome HandleImportSwitch(const QString &sFile, const QString &sTempFolder, QString &outImportFile,
                                 const QString &sProcFolder)
{
    const QString sProblem = ImportFileProblem(sFile);
    if (!sProblem.isEmpty())
    {
        Kernel()->MessageBox(Kernel::mtCritical, ApplicationTitle(), sProblem);
        return ImportOutcome::Refused;
    }
    const QString sPath = QFileInfo(sFile).absoluteFilePath();
    // Overwritten whenever IsOnlyInstance returns false, so this start value never reaches
    // AppendImportRequest.
    uint32_t iOther = 0xFFFFFFFFu;
    if (!IsOnlyInstance(&iOther, sProcFolder))
    {
        // A folder that others may write could hold a port they replaced: nothing is handed
        // through it.
        const QString sProblem = QFileInfo::exists(sTempFolder) ? PortFolderProblem(sTempFolder) : QString();
        if (!sProblem.isEmpty())
            Kernel()->Log(QStringLiteral("The command port is off: %1.\n").arg(sProblem));
        else if (AppendImportRequest(CommandPortPath(sTempFolder), iOther, sPath))
            return ImportOutcome::HandedOff;
        else
            Kernel()->Log(QStringLiteral("commandPort open failed -- using this new kalvex instance..."));
    }
    // Only this way out sets outImportFile; Refused and HandedOff leave it untouched.
    outImportFile = sPath;
    return ImportOutcome::ImportHere;
}

} // namespace kalvex::detail
