#pragma once
// An owning, ordered list of modules (`CModuleInstance`), and the list of processes that a
// `CTaskManager` fills (`CRunningProcesses`, whose entries are `CExeModuleInstance`).
// Destroying a list destroys its entries. Thread-safety: one object is used by one thread.

#include <memory>
#include <vector>

namespace kalvex::detail {

class CModuleInstance;

class CModuleList
{
public:
    CModuleList();
    virtual ~CModuleList();
    CModuleList(const CModuleList &) = delete;
    CModuleList &operator=(const CModuleList &) = delete;

    /// Appends and owns the module.
    void Add(CModuleInstance *pModule);
    /// Destroys every entry and empties the list.
    void ReleaseAll();
    unsigned GetCount() const;
    /// Throws `std::out_of_range` "invalid vector<T> subscript" at or past the count.
    CModuleInstance *GetModule(unsigned iIndex) const;

private:
    std::vector<std::unique_ptr<CModuleInstance>> m_aModules;
};

class CElements : public CModuleList
{
};

class CRunningProcesses : public CElements
{
};

} // namespace kalvex::detail
