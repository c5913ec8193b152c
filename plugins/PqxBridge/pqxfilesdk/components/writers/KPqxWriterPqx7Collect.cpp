// Filling the depth-ordered object lists of the version-7 writer from a document and its
// sub-documents.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxDocument.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "system/KPqxLinkPoint.h"
#include "system/KPqxParallelRanges.h"
#include "writers/KPqxObjectDepthList.h"
#include "writers/KPqxObjectWalk.h"
#include "writers/KPqxWriterPqx7State.h"

#include <cstdio>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The object whose root property the listed point belongs to; null for a point of no such
/// record.
KPqxObject *Pqx7SourceOwner(const KPqxLinkPoint *pSource)
{
    const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(pSource);
    return lRecord && lRecord->mPage && lRecord->mId != -1 ? lRecord->mPage->GetOwner() : nullptr;
}

/// The document's members of the class in the order `KPqxPqx7SourceObjectsOfClass` gives them,
/// taken from the members' facts gathered for the write while the document has no view of the
/// class: such a view, made now, would list the members of the object class's view whose
/// runtime class is the class or derives from it, in their order. False, with nothing taken,
/// without the facts or once such a view exists (it is read then, as it stands).
bool Pqx7MembersFromFacts(const KPqxDocument &pDocument, const KPqxClassId &pClassId, KPqxDocumentClasses &ioClasses,
                          KPqxArray<KPqxObject *> &outObjects)
{
    if (!pClassId.GetInfo())
        return false;
    const KPqxPropertyHandle &lRoot = pDocument.RootProperty.GetHandle();
    const KPqxPropertyPage *lPage = lRoot.GetPage();
    const KPqxLinkPoint *lPoint = lPage ? lPage->GetStampPoint(lRoot.GetId()) : nullptr;
    if (!lPoint || KeyedView(lPoint, pClassId.GetInfo()))
        return false;
    const KPqxArray<KPqxObject *> *lMembers = ioClasses.Members(pDocument);
    const std::vector<KPqxMemberFacts> *lFacts = ioClasses.MemberFacts(pDocument);
    if (!lMembers || !lFacts || lFacts->size() != size_t(lMembers->GetCount()))
        return false;
    outObjects.Clear();
    outObjects.SetCapacity(lMembers->GetCount());
    // Members mostly come in runs of one class: the answer for the last class is kept.
    KPqxClassId lLast;
    bool lLastIs = false;
    for (int i = 0; i < lMembers->GetCount(); ++i) {
        const KPqxClassId &lClass = (*lFacts)[size_t(i)].mRuntimeClass;
        if (!lClass.IsValid())
            continue;
        if (lClass != lLast) {
            lLast = lClass;
            lLastIs = lClass.Is(pClassId);
        }
        if (lLastIs && (*lMembers)[i])
            outObjects.Add((*lMembers)[i]);
    }
    return true;
}

} // namespace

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
    // ahead, their pages' owners once the records arrived. Only reads happen here, each into
    // its own slot, so a long list is read in chunks on several threads.
    const int lCount = lView->GetSrcCount();
    outObjects.Clear();
    KPqxObject **lSlots = outObjects.SetCountForOverwrite(lCount);
    if (!lSlots) {
        outObjects.SetCapacity(lCount);
        for (int i = 0; i < lCount; ++i)
            outObjects.Add(Pqx7SourceOwner(lView->GetSrc(i)));
        return;
    }
    KPqxForEachChunk(lCount, kPqxMemberChunk, [&](int pBegin, int pEnd) {
        constexpr int cRecordAhead = 16;
        constexpr int cOwnerAhead = 8;
        for (int i = pBegin; i < pEnd; ++i) {
            if (i + cRecordAhead < pEnd)
                KPqxPrefetchRecordAround(lView->GetSrc(i + cRecordAhead));
            if (i + cOwnerAhead < pEnd)
                if (const KPqxConnectionRecord *lAhead = KPqxConnectionRecordOf(lView->GetSrc(i + cOwnerAhead)))
                    lAhead->PrefetchMatch(1);
            lSlots[i] = Pqx7SourceOwner(lView->GetSrc(i));
        }
    });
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
        if (!Pqx7MembersFromFacts(*lDocument, lClass, mState->mDocumentClasses, lMembers))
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
