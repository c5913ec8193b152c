/*
 * Refuses each open and read by setting an error and returning false.
 */
#include "readers/KPqxUnsupportedReader.h"

namespace pqxsdk_2012_0 {

bool KPqxUnsupportedReader::FileOpen(KPqxStream *)
{
    // The cast picks the file name overload, which sets the error; a bare null would be ambiguous
    // between the two.
    return FileOpen(static_cast<const char *>(nullptr));
}

bool KPqxUnsupportedReader::FileOpen(const char *)
{
    const KString lText = KString("File not opened: reading ") + mFormatName + " files is not supported yet";
    mError.SetLastErrorWithText(eFileNotOpened, lText.BufferConst());
    return false;
}

bool KPqxUnsupportedReader::Read(KPqxDocument *pDocument)
{
    mError.SetLastErrorID(pDocument ? eFileNotOpened : eInvalidDocumentHandle);
    return false;
}

} // namespace pqxsdk_2012_0
