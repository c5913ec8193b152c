#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

KPqxError::KPqxError(const char *const *pTable, int pCount)
    : mCount(pTable && pCount > 0 ? pCount : 0)
    , mTable(pTable)
{
}

void KPqxError::SetLastErrorWithText(int pCode, const char *pText)
{
    mLastCode = pCode;
    mLastText = pText ? pText : "";
}

void KPqxError::SetLastErrorID(int pCode)
{
    const char *lText = GetErrorString(pCode);
    SetLastErrorWithText(pCode, lText ? lText : "");
}

void KPqxError::ClearLastError()
{
    SetLastErrorWithText(-1, "");
}

const char *KPqxError::GetErrorString(int pCode) const
{
    return pCode >= 0 && pCode < mCount ? mTable[pCode] : nullptr;
}

} // namespace pqxsdk_2012_0
