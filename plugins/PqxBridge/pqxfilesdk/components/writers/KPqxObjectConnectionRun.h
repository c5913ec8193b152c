#pragma once
/// \file KPqxObjectConnectionRun.h
/// The connection record between two objects, "C" "OO" with the source's and destination's
/// identities, recorded once for each byte order and written with the identities patched in.

#include "fileio/KPqxRecordedFields.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxFile;

class KPqxObjectConnectionRun
{
public:
    /// Writes the record where the file takes a recorded run; false, having written nothing,
    /// where it doesn't (text files among them): the caller writes it field by field.
    bool Write(KPqxFile &pFile, int64_t pSource, int64_t pDestination);

private:
    KPqxRecordedFields mRuns[2];
    bool mRecorded[2] = {false, false};
};

} // namespace pqxsdk_2012_0
