/*
 * Looks up error texts by code in a borrowed table and keeps the last error; a code outside the
 * table is still recorded, with an empty text.
 */
#include "fileio/KPqxError.h"

namespace pqxsdk_2012_0 {

KPqxError::KPqxError(const char *const *pTable, int pCount)
{
    SetErrorStringTable(pTable, pCount);
}

void KPqxError::SetErrorStringTable(const char *const *pTable, int pCount)
{
    mTable = pTable;
    // A null table or a negative count becomes zero entries, so the range check in GetErrorString
    // is enough to keep a null table from being read.
    mCount = pTable && pCount > 0 ? pCount : 0;
    ResetLastError();
}

const char *KPqxError::GetErrorString(int pCode) const
{
    return pCode >= 0 && pCode < mCount ? mTable[pCode] : nullptr;
}

const char *KPqxError::GetMessageText(int pCode) const
{
    const char *lText = GetErrorString(pCode);
    return lText ? lText : "";
}

void KPqxError::SetLastErrorID(int pCode)
{
    SetLastErrorWithText(pCode, GetMessageText(pCode));
}

void KPqxError::SetLastErrorWithText(int pCode, const char *pText)
{
    mLastCode = pCode;
    SetLastErrorText(pText);
}

void KPqxError::SetLastErrorText(const char *pText)
{
    mLastText = pText ? pText : "";
}

void KPqxError::ResetLastError()
{
    mLastCode = -1;
    mLastText = "";
}

} // namespace pqxsdk_2012_0
