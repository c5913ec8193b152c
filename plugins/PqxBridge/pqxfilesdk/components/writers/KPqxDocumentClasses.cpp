#include "writers/KPqxDocumentClasses.h"

#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/properties/KPqxPropertyPage.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

void KPqxSourceObjectsOfClass(const KPqxObject &pObject, const KPqxClassId &pClassId,
                              KPqxArray<KPqxObject *> &outObjects)
{
    outObjects.Clear();
    const KPqxPropertyHandle &lRoot = pObject.RootProperty.GetHandle();
    if (const KPqxPropertyPage *lPage = lRoot.GetPage())
        lPage->GetSrcOwnersOfClass(lRoot.GetId(), pClassId, outObjects);
}

const KPqxDocumentClasses::Summary &KPqxDocumentClasses::SummaryOf(const KPqxDocument &pDocument)
{
    Summary &lSummary = mSummaries[&pDocument];
    const int lMembers = pDocument.GetSrcObjectCount();
    if (lSummary.mMembers == lMembers)
        return lSummary;
    lSummary.mMembers = lMembers;
    lSummary.mClasses.clear();
    KPqxArray<KPqxObject *> lObjects;
    KPqxSourceObjectsOfClass(pDocument, KPqxObject::ClassId, lObjects);
    // Members mostly come in runs of one class: the class of the last member is tested first.
    KPqxClassId lLast;
    for (int i = 0; i < lObjects.GetCount(); ++i) {
        KPqxPrefetchAhead(lObjects, i);
        const KPqxObject *lMember = lObjects[i];
        if (!lMember)
            continue;
        const KPqxClassId lClass = lMember->GetRuntimeClassId();
        if (lClass == lLast)
            continue;
        lLast = lClass;
        if (std::find(lSummary.mClasses.begin(), lSummary.mClasses.end(), lClass) == lSummary.mClasses.end())
            lSummary.mClasses.push_back(lClass);
    }
    return lSummary;
}

void KPqxDocumentClasses::Begin()
{
    mSummaries.clear();
    mActive = true;
}

void KPqxDocumentClasses::End()
{
    mSummaries.clear();
    mActive = false;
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
    if (pObject)
        if (const KPqxPropertyPage *lPage = pObject->RootProperty.GetHandle().GetPage())
            __builtin_prefetch(lPage);
}

void KPqxPrefetchAhead(const KPqxArray<KPqxObject *> &pObjects, int pIndex)
{
    if (pIndex + kPqxPrefetchDistance < pObjects.GetCount())
        KPqxPrefetchObject(pObjects[pIndex + kPqxPrefetchDistance]);
    if (pIndex + kPqxPrefetchPageDistance < pObjects.GetCount())
        KPqxPrefetchObjectPage(pObjects[pIndex + kPqxPrefetchPageDistance]);
}

bool KPqxDocumentClasses::Holds(const KPqxDocument &pDocument, const KPqxClassId &pClassId)
{
    if (!mActive)
        return true;
    const Summary &lSummary = SummaryOf(pDocument);
    return std::any_of(lSummary.mClasses.begin(), lSummary.mClasses.end(),
                       [&](const KPqxClassId &pClass) { return pClass.Is(pClassId); });
}

int KPqxDocumentClasses::CountOf(const KPqxDocument &pDocument, const KPqxClassId &pClassId)
{
    return Holds(pDocument, pClassId) ? pDocument.RootProperty.GetSrcObjectCountOfClass(pClassId) : 0;
}

} // namespace pqxsdk_2012_0
