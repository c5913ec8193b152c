/*
 * Refuses both creating and writing, leaving the reason in mError; a null document is reported
 * ahead of the file that is not open.
 */
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

bool KPqxUnsupportedWriter::FileCreate(const char *)
{
    const KString lText = KString("File not created: writing ") + mFormatName + " files is not supported yet";
    mError.SetLastErrorWithText(eFileNotCreated, lText.BufferConst());
    return false;
}

bool KPqxUnsupportedWriter::Write(KPqxDocument *pDocument)
{
    mError.SetLastErrorID(pDocument ? eFileNotOpened : eInvalidDocumentHandle);
    return false;
}

} // namespace pqxsdk_2012_0
