// The private type-identifier locks of the export events.
#include "system/KPqxExportEvents.h"

namespace pqxsdk_2012_0 {

template <>
KPqxCriticalSection &KPqxEvent<KPqxEventPreExport>::EventTypeLock()
{
    static KPqxCriticalSection sLock;
    return sLock;
}

template <>
KPqxCriticalSection &KPqxEvent<KPqxEventPostExport>::EventTypeLock()
{
    static KPqxCriticalSection sLock;
    return sLock;
}

} // namespace pqxsdk_2012_0
