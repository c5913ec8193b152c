#include "core/documents/KPqxCollections.h"

namespace pqxsdk_2012_0 {

bool KPqxCollectionExclusive::AddMember(KPqxObject *pMember)
{
    // The class of this very collection, so that each class derived from it is exclusive on
    // its own.
    if (!pMember || pMember->RootProperty.GetDstObjectCountOfClass(GetClassId()) > 0)
        return false;
    return KPqxCollection::AddMember(pMember);
}

} // namespace pqxsdk_2012_0
