#include "app/CTaskManager.h"

#include "app/CModuleInstance.h"
#include "app/CModuleList.h"
#include "app/CProcfsHandler.h"

#include <QtCore/QDir>

namespace kalvex::detail {

CTaskManager::CTaskManager(const QString &sProcFolder) : m_pProcesses(std::make_unique<CRunningProcesses>())
{
    if (QDir(sProcFolder).exists())
        m_pHandler = std::make_unique<CProcfsHandler>(m_pProcesses.get(), sProcFolder);
}

CTaskManager::~CTaskManager() = default;

bool CTaskManager::Populate()
{
    m_pProcesses->ReleaseAll();
    return m_pHandler && m_pHandler->PopulateProcesses();
}

unsigned CTaskManager::GetProcessCount() const
{
    return m_pProcesses->GetCount();
}

CExeModuleInstance *CTaskManager::GetProcessByIndex(unsigned iIndex) const
{
    return static_cast<CExeModuleInstance *>(m_pProcesses->GetModule(iIndex));
}

} // namespace kalvex::detail
