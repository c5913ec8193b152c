#pragma once
// The way a `CTaskManager` enumerates processes and their modules: a descendant fills the
// process list it is given (not owned). Thread-safety: one object is used by one thread.

namespace kalvex::detail {

class CExeModuleInstance;
class CRunningProcesses;

class CLibHandler
{
public:
    explicit CLibHandler(CRunningProcesses *pProcesses) : m_pProcesses(pProcesses) {}
    virtual ~CLibHandler() = default;
    CLibHandler(const CLibHandler &) = delete;
    CLibHandler &operator=(const CLibHandler &) = delete;

    /// Replaces the process's list of loaded modules; false when they cannot be listed.
    virtual bool PopulateModules(CExeModuleInstance *pProcess) = 0;
    /// Empties the process list and fills it again; false when processes cannot be listed.
    virtual bool PopulateProcesses() = 0;

protected:
    CRunningProcesses *m_pProcesses;
};

} // namespace kalvex::detail
