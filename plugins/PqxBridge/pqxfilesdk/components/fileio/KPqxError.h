#pragma once
/// \file KPqxError.h
/// An error holder: the last error code with a private copy of its text, over the owner's table
/// of default texts by code. Code -1 means no error is recorded.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxError
{
public:
    /// No table: `SetErrorStringTable` gives one before an error is recorded.
    KPqxError() = default;
    /// The table is not copied: it must outlive the holder. No error is set (code -1).
    KPqxError(const char *const *pTable, int pCount);

    /// Replaces the table and clears the error.
    void SetErrorStringTable(const char *const *pTable, int pCount);

    int GetLastErrorID() const { return mLastCode; }
    /// Valid until the next change of the holder; empty when no error is recorded.
    const char *GetLastErrorString() const { return mLastText.BufferConst(); }
    int GetMessageCount() const { return mCount; }
    /// The table text of the code; "" for a code the table does not hold.
    const char *GetMessageText(int pCode) const;

    /// Stores the code and a copy of its table text (empty for a code the table does not hold).
    void SetLastErrorID(int pCode);
    /// Stores the code and a copy of the text; the table's text is not used.
    void SetLastErrorWithText(int pCode, const char *pText);
    /// Replaces the text only; the code stays.
    void SetLastErrorText(const char *pText);
    /// Code -1 and an empty text.
    void ResetLastError();

    /// Older names the SDK's owners use: `ResetLastError`, `GetMessageCount`, and the table
    /// text that is null outside the table.
    void ClearLastError() { ResetLastError(); }
    int GetErrorCount() const { return mCount; }
    const char *GetErrorString(int pCode) const;

private:
    int mLastCode = -1;
    int mCount = 0;
    KString mLastText;
    const char *const *mTable = nullptr;
};

} // namespace pqxsdk_2012_0
