// The records of node attribute kinds that the version-7 reader reads no fields of: each
// answers true.
#include "readers/KPqxReaderNative7.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative7::ReadLight(KPqxLight *)
{
    return true;
}

bool KPqxReaderNative7::ReadCamera(KPqxCamera *)
{
    return true;
}

} // namespace pqxsdk_2012_0
