#pragma once
// Processes and modules as a process folder ("/proc", or a copy a test builds) shows them:
// a process is a numbered folder whose "exe" link names its executable; its modules are the
// distinct files its "maps" lists, in the order they first appear, each with the lowest
// address it is mapped at as its handle. Processes are taken in ascending id order; one whose
// executable cannot be read (another user's, a kernel thread) is left out.
// Thread-safety: one object is used by one thread.

#include "app/CLibHandler.h"

#include <QtCore/QString>

namespace kalvex::detail {

class CProcfsHandler : public CLibHandler
{
public:
    /// At most this many processes are listed, and this many modules of one process are
    /// looked at, the executable first.
    static constexpr unsigned s_iMaxCount = 1024;

    CProcfsHandler(CRunningProcesses *pProcesses, const QString &sProcFolder);

    bool PopulateModules(CExeModuleInstance *pProcess) override;
    bool PopulateProcesses() override;

private:
    QString m_sProcFolder;
};

} // namespace kalvex::detail
