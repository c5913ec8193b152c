// The records of node attribute kinds that the version-5 reader reads no fields of: each
// answers true.
#include "readers/KPqxReaderNative5.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ReadLight(KPqxLight *)
{
    return true;
}

bool KPqxReaderNative5::ReadNurb(KPqxNurb *)
{
    return true;
}

bool KPqxReaderNative5::ReadPatch(KPqxPatch *)
{
    return true;
}

} // namespace pqxsdk_2012_0
