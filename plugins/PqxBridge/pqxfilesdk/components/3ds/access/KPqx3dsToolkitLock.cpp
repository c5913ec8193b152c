// The process-wide lock of the 3DS chunk toolkit.
#include "3ds/access/KPqx3dsToolkitLock.h"

namespace pqxsdk_2012_0 {

std::mutex &KPqx3dsToolkitMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

} // namespace pqxsdk_2012_0
