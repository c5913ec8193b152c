/*
 * Passes the file after the first "-import" to another running instance; each failed check returns
 * false, which leaves the file to the caller.
 */
#include "app/ImportHandOver.h"

#include "Kernel.h"
#include "app/CommandPortFile.h"
#include "subdivision/InstanceSuffix.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace kalvex::detail {

bool HandOverImport(const QStringList &aArguments, const QString &sTemporaryFolder)
{
    const qsizetype iSwitch = aArguments.indexOf(QStringLiteral("-import"));
    // The switch may be the last argument, with no file after it.
    if (iSwitch < 0 || iSwitch + 1 >= aArguments.size())
        return false;
    const QFileInfo cFile(aArguments[iSwitch + 1]);
    if (!cFile.isFile() || !cFile.isReadable() || cFile.suffix().toUpper() != QLatin1String("PQX"))
        return false;
    const long long iOther = FindOtherInstance(QStringLiteral("/proc"), QCoreApplication::applicationPid());
    if (!iOther)
        return false;
    // The path is made absolute because the other process may have a different current folder.
    if (!AppendImportRequest(CommandPortPath(sTemporaryFolder), iOther, cFile.absoluteFilePath()))
    {
        Kernel()->Log(QStringLiteral("The file %1 could not be handed to the running instance\n").arg(cFile.absoluteFilePath()));
        return false;
    }
    return true;
}

} // namespace kalvex::detail
