#pragma once
// The processes running on the computer, each with its executable's path, its id and the
// modules loaded into it: a snapshot taken by `Populate`, made where it is needed, read and
// thrown away. On this system the list comes from the process folder "/proc" (tests name a
// folder of their own). Thread-safety: one object is used by one thread.

#include <QtCore/QString>

#include <memory>

namespace kalvex::detail {

class CExeModuleInstance;
class CLibHandler;
class CRunningProcesses;

class CTaskManager
{
public:
    explicit CTaskManager(const QString &sProcFolder = QStringLiteral("/proc"));
    ~CTaskManager();
    CTaskManager(const CTaskManager &) = delete;
    CTaskManager &operator=(const CTaskManager &) = delete;

    /// Empties the list and fills it again; false when the processes cannot be listed.
    bool Populate();
    unsigned GetProcessCount() const;
    /// The process at the index, in the order of enumeration; throws `std::out_of_range`
    /// at or past the count.
    CExeModuleInstance *GetProcessByIndex(unsigned iIndex) const;

private:
    std::unique_ptr<CRunningProcesses> m_pProcesses;
    std::unique_ptr<CLibHandler> m_pHandler;
};

} // namespace kalvex::detail
