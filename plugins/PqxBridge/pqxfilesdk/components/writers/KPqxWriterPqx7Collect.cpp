// Filling the depth-ordered object lists of the version-7 writer from a document and its
// sub-documents.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "system/KPqxLinkPoint.h"
#include "writers/KPqxObjectDepthList.h"
#include "writers/KPqxObjectWalk.h"
#include "writers/KPqxWriterPqx7State.h"

#include <cstdio>
#include <vector>

namespace pqxsdk_2012_0 {

void KPqxPqx7SourceObjectsOfClass(const KPqxObject &pObject, const KPqxClassId &pClassId,
                                  KPqxArray<KPqxObject *> &outObjects)
{
    const KPqxPropertyHandle &lRoot = pObject.RootProperty.GetHandle();
    const KPqxPropertyPage *lPage = lRoot.GetPage();
    const KPqxLinkPoint *lPoint = lPage ? lPage->GetStampPoint(lRoot.GetId()) : nullptr;
    if (!lPoint || lPoint->GetSrcCount() == 0) {
        outObjects.Clear();
        return;
    }
    // A view not made yet is made as the page's own look-up makes it: by counting through it.
    const KPqxLinkPoint *lView = KeyedView(lPoint, pClassId.GetInfo());
    if (!lView && pClassId.GetInfo()) {
        lPage->GetSrcCountOfClass(lRoot.GetId(), pClassId);
        lView = KeyedView(lPoint, pClassId.GetInfo());
    }
    if (!lView) {
        KPqxSourceObjectsOfClass(pObject, pClassId, outObjects);
        return;
    }
    // Each source is a record whose page names the owner: the records are asked for well
    // ahead, their pages' owners once the records arrived.
    constexpr int cRecordAhead = 16;
    constexpr int cOwnerAhead = 8;
    const int lCount = lView->GetSrcCount();
    outObjects.Clear();
    outObjects.SetCapacity(lCount);
    for (int i = 0; i < lCount; ++i) {
        if (i + cRecordAhead < lCount)
            KPqxPrefetchRecordAround(lView->GetSrc(i + cRecordAhead));
        if (i + cOwnerAhead < lCount)
            if (const KPqxConnectionRecord *lAhead = KPqxConnectionRecordOf(lView->GetSrc(i + cOwnerAhead)))
                lAhead->PrefetchMatch(1);
        const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(lView->GetSrc(i));
        outObjects.Add(lRecord && lRecord->mPage && lRecord->mId != -1 ? lRecord->mPage->GetOwner() : nullptr);
    }
}

void KPqxWriterPqx7::InsertByDepth(KPqxObject *pObject, int pLimit, KPqxObjectDepthList &ioList)
{
    // Without instances in the written tree every object is of depth 0.
    if (!mState->mHasInstances) {
        ioList.Insert(pObject, 0);
        return;
    }
    bool lCycle = false;
    const int lDepth = KPqxObjectDepthList::Depth(*pObject, pLimit, lCycle);
    if (lCycle) {
        char lText[1024];
        std::snprintf(lText, sizeof lText, "Reference cycle at %s; written at depth 0\n",
                      pObject->GetNameWithPrefix().BufferConst());
        mWarnings += lText;
    }
    ioList.Insert(pObject, lDepth);
}

template <typename Accept>
void KPqxWriterPqx7::CollectWhere(KPqxDocument *pDocument, const KPqxClassId *pClassId, KPqxObjectDepthList &ioList,
                                  const Accept &pAccept)
{
    // The documents in the order of the recursion: a document's own objects, then each
    // sub-document's tree. No chain of references is longer than the tree holds objects.
    std::vector<KPqxDocument *> lDocuments;
    DocumentList(pDocument, lDocuments);
    int lLimit = 0;
    for (const KPqxDocument *lDocument : lDocuments)
        lLimit += lDocument->GetSrcObjectCount();
    for (KPqxDocument *lDocument : lDocuments) {
        // The members of a class come from the class's view of the document's members.
        const KPqxClassId &lClass = pClassId ? *pClassId : KPqxObject::ClassId;
        if (!mState->mDocumentClasses.Holds(*lDocument, lClass))
            continue;
        KPqxArray<KPqxObject *> lMembers;
        KPqxPqx7SourceObjectsOfClass(*lDocument, lClass, lMembers);
        for (int i = 0; i < lMembers.GetCount(); ++i) {
            KPqxPrefetchAhead(lMembers, i);
            KPqxObject *lObject = lMembers[i];
            if (lObject && pAccept(*lObject))
                InsertByDepth(lObject, lLimit, ioList);
        }
    }
}

void KPqxWriterPqx7::Collect(KPqxDocument *pDocument, const KPqxClassId &pClassId, KPqxObjectDepthList &ioList,
                             const KPqxObject *pExcept)
{
    CollectWhere(pDocument, &pClassId, ioList, [&](const KPqxObject &pObject) { return &pObject != pExcept; });
}

void KPqxWriterPqx7::CollectGeneric(KPqxDocument *pDocument, KPqxObjectDepthList &ioList)
{
    const KPqxObjectTypeTable &lTable = mState->mObjectTypeTable;
    // Without a generic entry no object is taken: the members are not walked.
    bool lAnyGeneric = false;
    for (int i = 0; i < lTable.GetCount() && !lAnyGeneric; ++i)
        lAnyGeneric = lTable.GetEntry(i).mGeneric;
    if (!lAnyGeneric)
        return;
    CollectWhere(pDocument, nullptr, ioList, [&](const KPqxObject &pObject) {
        if (pObject.GetObjectFlags(1))
            return false;
        const KPqxObjectTypeInfo *lEntry = lTable.FindClass(pObject.GetRuntimeClassId());
        return lEntry && lEntry->mGeneric;
    });
}

} // namespace pqxsdk_2012_0
