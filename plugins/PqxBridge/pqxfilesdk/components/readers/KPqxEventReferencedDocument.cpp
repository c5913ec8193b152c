// The private type-identifier lock of the referenced-document event.
#include "readers/KPqxEventReferencedDocument.h"

namespace pqxsdk_2012_0 {

template <>
KPqxCriticalSection &KPqxEvent<KPqxEventReferencedDocument>::EventTypeLock()
{
    static KPqxCriticalSection sLock;
    return sLock;
}

} // namespace pqxsdk_2012_0
