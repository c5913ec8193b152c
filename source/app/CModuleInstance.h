#pragma once
// One module of a process list (`CTaskManager`): a file mapped into a process, with its path
// and handle (the address it is mapped at), and, for a process, the list of the other modules
// it has loaded. `CExeModuleInstance` is a process: its own module is the executable.
// Paths are narrow texts cut at 259 characters. An object owns its module list and the
// modules in it. Thread-safety: one object is used by one thread.

#include <cstdint>
#include <memory>
#include <string>

namespace kalvex::detail {

class CModuleList;

class CModuleInstance
{
public:
    /// The longest path kept; longer paths are cut.
    static constexpr size_t s_iMaxPath = 259;

    CModuleInstance(const char *pName, uint64_t iHandle);
    virtual ~CModuleInstance();
    CModuleInstance(const CModuleInstance &) = delete;
    CModuleInstance &operator=(const CModuleInstance &) = delete;

    const char *GetName() const;
    /// The part of the path after its last "/" (or "\"), or the whole path without one.
    const char *GetBaseName() const;
    uint64_t GetModuleHandle() const;

    /// 0 while no module was added.
    unsigned GetModuleCount() const;
    /// Throws `std::out_of_range` for an index at or past the count; null without a list.
    CModuleInstance *GetModuleByIndex(unsigned iIndex) const;
    /// Appends (and owns) the module, creating the list on first use.
    void AddModule(CModuleInstance *pModule);
    /// Destroys the loaded modules and empties the list.
    void ReleaseModules();

private:
    std::string m_sName;
    uint64_t m_iHandle;
    std::unique_ptr<CModuleList> m_pModules;
};

class CExeModuleInstance : public CModuleInstance
{
public:
    CExeModuleInstance(const char *pName, uint64_t iHandle, uint32_t iProcessId);
    uint32_t GetProcessId() const;

private:
    uint32_t m_iProcessId;
};

} // namespace kalvex::detail
