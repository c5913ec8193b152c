/*
 * Keeps one process-wide string and fills it from a scan of the process folder; initialising
 * stores the result before handing it back, so later readers see the same text.
 */
#include "subdivision/InstanceSuffix.h"

#include "foundation/ProcessFolder.h"

#include <unistd.h>

namespace kalvex::detail {

namespace {

QString &Suffix()
{
    // Local to the function, so it is constructed on first use, even by another file's static
    // initialiser.
    static QString s_sSuffix;
    return s_sSuffix;
}

} // namespace

const QString &InstanceSuffix()
{
    return Suffix();
}

void SetInstanceSuffix(const QString &sSuffix)
{
    Suffix() = sSuffix;
}

long long FindOtherInstance(const QString &sProcFolder, long long iOwnPid)
{
    return FirstOtherInstance(sProcFolder, iOwnPid);
}

QString ScanInstanceSuffix(const QString &sProcFolder, long long iOwnPid)
{
    return FindOtherInstance(sProcFolder, iOwnPid) != 0 ? QStringLiteral(".%1").arg(iOwnPid) : QString();
}

const QString &InitInstanceSuffix()
{
    SetInstanceSuffix(ScanInstanceSuffix(QStringLiteral("/proc"), ::getpid()));
    return InstanceSuffix();
}

} // namespace kalvex::detail
