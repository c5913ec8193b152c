/*
 * Gives list walks their objects in one lookup and asks for memory ahead of use in two stages. The
 * object itself is requested first and its property page later, because finding the page means
 * reading the object.
 */
#include "writers/KPqxObjectWalk.h"

#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/properties/KPqxPropertyPage.h"

namespace pqxsdk_2012_0 {

void KPqxSourceObjectsOfClass(const KPqxObject &pObject, const KPqxClassId &pClassId,
                              KPqxArray<KPqxObject *> &outObjects)
{
    // Cleared first, so an object without a property page yields an empty list.
    outObjects.Clear();
    const KPqxPropertyHandle &lRoot = pObject.RootProperty.GetHandle();
    if (const KPqxPropertyPage *lPage = lRoot.GetPage())
        lPage->GetSrcOwnersOfClass(lRoot.GetId(), pClassId, outObjects);
}

void KPqxPrefetchObject(const KPqxObject *pObject)
{
    if (pObject) {
        __builtin_prefetch(pObject);
        __builtin_prefetch(&pObject->RootProperty);
    }
}

void KPqxPrefetchObjectPage(const KPqxObject *pObject)
{
    if (!pObject)
        return;
    pObject->PrefetchData();
    if (const KPqxPropertyPage *lPage = pObject->RootProperty.GetHandle().GetPage())
        __builtin_prefetch(lPage);
}

void KPqxPrefetchAhead(const KPqxArray<KPqxObject *> &pObjects, int pIndex)
{
    // At index 0 of 20 objects this asks for object 8 and the page of object 4; at index 4 it asks
    // for the page of object 8.
    if (pIndex + kPqxPrefetchDistance < pObjects.GetCount())
        KPqxPrefetchObject(pObjects[pIndex + kPqxPrefetchDistance]);
    if (pIndex + kPqxPrefetchPageDistance < pObjects.GetCount())
        KPqxPrefetchObjectPage(pObjects[pIndex + kPqxPrefetchPageDistance]);
}

} // namespace pqxsdk_2012_0
