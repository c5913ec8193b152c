#pragma once
/// \file KPqxByteOrderRuns.h
/// One run of fields recorded once for each byte order, the first time a file of that order
/// asks for it, and written again with its marked values patched in.

#include "fileio/KPqxRecordedFields.h"

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxFile;

class KPqxByteOrderRuns
{
public:
    /// Writes the fields, marking in the run being recorded the values to patch (no run: the
    /// fields are written one by one).
    using Recorder = void (*)(KPqxFile &pFile, KPqxRecordedFields *pRun);

    /// Writes the run, recorded by `pRecord` on first use for the file's byte order; false,
    /// having written nothing, where the file doesn't take it (text files among them): the
    /// caller then writes the fields one by one.
    bool Write(KPqxFile &pFile, Recorder pRecord, const uint64_t *pValues = nullptr, size_t pCount = 0);

private:
    KPqxRecordedFields mRuns[2];
    bool mRecorded[2] = {false, false};
};

} // namespace pqxsdk_2012_0
