// Reading the fuzzer's input file as one stream record, the way the record targets do.
#pragma once

#include "Error.h"
#include "FuzzHarness.h"
#include "objectmodel/XStream.h"

namespace fuzz {

/// Opens the input file in the stream and, when it is a stream file, reads the record from it.
/// True when the read raised an Error (discarded here); the stream stays with the caller, so that
/// it outlives what the record loaded.
template <class Record>
bool ReadRecordRaised(kalvex::XStream &cStream, Record &cRecord)
{
    try
    {
        cStream.Open(InputFile(), false);
        if (cStream.IsValid())
            cRecord.Serialize(cStream);
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
        return true;
    }
    return false;
}

} // namespace fuzz
