#include "app/SecondInstance.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "app/StartupServices.h"
#include "foundation/ProcessFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QTextStream>

namespace kalvex::detail {
namespace {

// How long a sender waits for the reader to let go of the port.
constexpr int s_iLockWaitMs = 5000;

} // namespace

bool IsOnlyInstance(uint32_t *pOtherPid, const QString &sProcFolder)
{
    const long long iOther = FirstOtherInstance(sProcFolder, QCoreApplication::applicationPid());
    if (iOther == 0)
        return true;
    if (pOtherPid)
        *pOtherPid = uint32_t(iOther);
    return false;
}

QString ImportFileProblem(const QString &sFile)
{
    const QFileInfo cFile(sFile);
    const QString sPrefix = StartupText("Import Error \n");
    const QString sPath = cFile.absoluteFilePath();
    if (!cFile.exists())
        return StartupText("%1%2 does not exist.\n").arg(sPrefix, sPath);
    if (!cFile.isFile())
        return StartupText("%1%2 is not a file.\n").arg(sPrefix, sPath);
    if (cFile.suffix().toUpper() != QLatin1String("PQX"))
        return StartupText("%1%2 is not pqx format.\n ").arg(sPrefix, sPath);
    if (!cFile.isReadable())
        return StartupText("%1%2 is not readable.\n").arg(sPrefix, sPath);
    return QString();
}

bool AppendImportRequest(const QString &sTempFolder, uint32_t iPid, const QString &sAbsolutePath)
{
    // A line break in the path would end the request early and start another one.
    if (sAbsolutePath.contains(QLatin1Char('\n')) || sAbsolutePath.contains(QLatin1Char('\r')))
        return false;
    const QString sPort = sTempFolder + QStringLiteral("/fakeCommandPort");
    QLockFile cLock(sPort + QStringLiteral(".lock"));
    if (!cLock.tryLock(s_iLockWaitMs))
        return false;
    QFile cFile(sPort);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    QTextStream cStream(&cFile);
    cStream.setEncoding(QStringConverter::System);
    cStream << "-import " << iPid << ' ' << sAbsolutePath << '\n';
    cStream.flush();
    return cFile.flush() && cFile.error() == QFileDevice::NoError;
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
    uint32_t iOther = 0xFFFFFFFFu;
    if (!IsOnlyInstance(&iOther, sProcFolder))
    {
        if (AppendImportRequest(sTempFolder, iOther, sPath))
            return ImportOutcome::HandedOff;
        Kernel()->Log(QStringLiteral("commandPort open failed -- using this new kalvex instance..."));
    }
    outImportFile = sPath;
    return ImportOutcome::ImportHere;
}

} // namespace kalvex::detail
