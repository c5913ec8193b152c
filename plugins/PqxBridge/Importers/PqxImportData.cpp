#include "PqxImportData.h"

#include "Kernel.h"

namespace kalvex {

void PqxImportData::Report(const QString &sMessage)
{
    if (m_pLoadData)
        m_pLoadData->AddDiagnosticMessage(sMessage);
    else
        Kernel()->Log(sMessage);
    m_bProblems = true;
}

} // namespace kalvex
