#include "app/CModuleInstance.h"

#include "app/CModuleList.h"


namespace kalvex::detail {

CModuleInstance::CModuleInstance(const char *pName, uint64_t iHandle)
    : m_sName(pName ? std::string(pName).substr(0, s_iMaxPath) : std::string()), m_iHandle(iHandle)
{
}

CModuleInstance::~CModuleInstance() = default;

const char *CModuleInstance::GetName() const
{
    return m_sName.c_str();
}

const char *CModuleInstance::GetBaseName() const
{
    const size_t iSeparator = m_sName.find_last_of("/\\");
    return m_sName.c_str() + (iSeparator == std::string::npos ? 0 : iSeparator + 1);
}

uint64_t CModuleInstance::GetModuleHandle() const
{
    return m_iHandle;
}

unsigned CModuleInstance::GetModuleCount() const
{
    return m_pModules ? m_pModules->GetCount() : 0;
}

CModuleInstance *CModuleInstance::GetModuleByIndex(unsigned iIndex) const
{
    return m_pModules ? m_pModules->GetModule(iIndex) : nullptr;
}

void CModuleInstance::AddModule(CModuleInstance *pModule)
{
    if (!m_pModules)
        m_pModules = std::make_unique<CModuleList>();
    m_pModules->Add(pModule);
}

void CModuleInstance::ReleaseModules()
{
    if (m_pModules)
        m_pModules->ReleaseAll();
}

CExeModuleInstance::CExeModuleInstance(const char *pName, uint64_t iHandle, uint32_t iProcessId)
    : CModuleInstance(pName, iHandle), m_iProcessId(iProcessId)
{
}

uint32_t CExeModuleInstance::GetProcessId() const
{
    return m_iProcessId;
}

} // namespace kalvex::detail
