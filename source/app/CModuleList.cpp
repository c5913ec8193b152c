#include "app/CModuleList.h"

#include "app/CModuleInstance.h"

#include <stdexcept>

namespace kalvex::detail {

CModuleList::CModuleList() = default;

CModuleList::~CModuleList() = default;

void CModuleList::Add(CModuleInstance *pModule)
{
    m_aModules.emplace_back(pModule);
}

void CModuleList::ReleaseAll()
{
    m_aModules.clear();
}

unsigned CModuleList::GetCount() const
{
    return unsigned(m_aModules.size());
}

CModuleInstance *CModuleList::GetModule(unsigned iIndex) const
{
    if (iIndex >= m_aModules.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return m_aModules[iIndex].get();
}

} // namespace kalvex::detail
