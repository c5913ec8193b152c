// The records of node attribute kinds that the version-6 reader reads no fields of: each
// answers true.
#include "readers/KPqxReaderNative6.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadLight(KPqxLight *)
{
    return true;
}

bool KPqxReaderNative6::ReadCamera(KPqxCamera *)
{
    return true;
}

bool KPqxReaderNative6::ReadNurb(KPqxNurb *)
{
    return true;
}

bool KPqxReaderNative6::ReadPatch(KPqxPatch *)
{
    return true;
}

} // namespace pqxsdk_2012_0
