// The records of node attribute kinds that the version-5 reader does not read yet: each reads
// nothing and answers true.
#include "readers/KPqxReaderNative5.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ReadNurb(KPqxNurb *)
{
    return true;
}

bool KPqxReaderNative5::ReadPatch(KPqxPatch *)
{
    return true;
}

} // namespace pqxsdk_2012_0
