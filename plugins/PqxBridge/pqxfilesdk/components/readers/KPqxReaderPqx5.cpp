/*
 * Refuses containers of major version below 6: both calls set an error code and return false
 * without touching the file.
 */
#include "readers/KPqxReaderPqx5.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderPqx5::GetReadOptionsFromFile(KPqxFile *, bool)
{
    mError.SetLastErrorID(eFileVersionNotSupportedYet);
    return false;
}

bool KPqxReaderPqx5::ReadFromFile(KPqxDocument *pDocument, KPqxFile *pFile)
{
    // A null document or file is reported as eInvalidDocumentHandle in preference to the version
    // error.
    mError.SetLastErrorID(pDocument && pFile ? eFileVersionNotSupportedYet : eInvalidDocumentHandle);
    return false;
}

} // namespace pqxsdk_2012_0
