#pragma once
/// \file KPqxError.h
/// An error holder: the last error code with its text, over a table of message texts by code.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxError
{
public:
    /// The table is not copied: it must outlive the holder. No error is set (code -1).
    KPqxError(const char *const *pTable, int pCount);

    int GetLastErrorID() const { return mLastCode; }
    const char *GetLastErrorString() const { return mLastText.BufferConst(); }
    /// Stores the code and the text.
    void SetLastErrorWithText(int pCode, const char *pText);
    /// Stores the code and its table text (empty for a code the table does not hold).
    void SetLastErrorID(int pCode);
    void ClearLastError();
    int GetErrorCount() const { return mCount; }
    /// The table text of the code; null outside the table.
    const char *GetErrorString(int pCode) const;

private:
    int mLastCode = -1;
    int mCount;
    KString mLastText;
    const char *const *mTable;
};

} // namespace pqxsdk_2012_0
