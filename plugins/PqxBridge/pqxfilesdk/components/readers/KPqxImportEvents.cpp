// The private type-identifier locks of the import events.
#include "readers/KPqxImportEvents.h"

namespace pqxsdk_2012_0 {

template <>
KPqxCriticalSection &KPqxEvent<KPqxEventPreImport>::EventTypeLock()
{
    static KPqxCriticalSection sLock;
    return sLock;
}

template <>
KPqxCriticalSection &KPqxEvent<KPqxEventPostImport>::EventTypeLock()
{
    static KPqxCriticalSection sLock;
    return sLock;
}

} // namespace pqxsdk_2012_0
