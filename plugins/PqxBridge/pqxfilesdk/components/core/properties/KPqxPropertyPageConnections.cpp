// The connections of a page's entries: each entry's own connection record, made on the first
// connection; records are never inherited.
#include "core/properties/KPqxPropertyPage.h"

#include "core/objects/KPqxClassId.h"
#include "core/objects/KPqxObject.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxParallelRanges.h"

#include <cstdint>
#include <typeinfo>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The items one step of a class test over a long list of connections takes.
constexpr int kAnswerChunk = 8192;

} // namespace

KPqxLinkPoint *KPqxPropertyPage::OwnPoint(int pId)
{
    KPqxPropertyEntry *lEntry = LocalEntry(pId, false);
    if (!lEntry)
        return nullptr;
    if (!lEntry->mConnection) {
        NoteConnectionRecord(pId);
        Assign(lEntry->mConnection, NewConnectionRecord(this, pId));
    }
    return lEntry->mConnection ? &lEntry->mConnection->mPoint : nullptr;
}

KPqxLinkPoint *KPqxPropertyPage::HeldPoint(int pId) const
{
    // Only this page's own entry can hold it: a record found further up the chain is another
    // page's, so the chain is not searched.
    const KPqxPropertyEntry *lEntry = OwnEntry(pId);
    return lEntry && lEntry->mConnection ? &lEntry->mConnection->mPoint : nullptr;
}

uint64_t KPqxPropertyPage::GetDstStamp(int pId) const
{
    const KPqxLinkPoint *lPoint = HeldPoint(pId);
    return lPoint ? lPoint->GetDstStamp() : 0;
}

bool KPqxPropertyPage::ConnectSrc(int pId, KPqxPropertyPage *pOther, int pOtherId, int pType)
{
    if (!pOther || !GetEntry(pId) || !pOther->GetEntry(pOtherId))
        return false;
    KPqxLinkPoint *lThis = OwnPoint(pId);
    KPqxLinkPoint *lOther = pOther->OwnPoint(pOtherId);
    return lThis && lOther && ConnectPoints(lThis, lOther, pType);
}

bool KPqxPropertyPage::ConnectDst(int pId, KPqxPropertyPage *pOther, int pOtherId, int pType)
{
    return pOther && pOther->ConnectSrc(pOtherId, this, pId, pType);
}

bool KPqxPropertyPage::DisconnectSrc(int pId, KPqxPropertyPage *pOther, int pOtherId)
{
    KPqxLinkPoint *lThis = HeldPoint(pId);
    KPqxLinkPoint *lOther = pOther ? pOther->HeldPoint(pOtherId) : nullptr;
    return lThis && lOther && DisconnectPoints(lOther, lThis);
}

bool KPqxPropertyPage::DisconnectDst(int pId, KPqxPropertyPage *pOther, int pOtherId)
{
    return pOther && pOther->DisconnectSrc(pOtherId, this, pId);
}

bool KPqxPropertyPage::IsConnectedSrc(int pId, KPqxPropertyPage *pOther, int pOtherId) const
{
    const KPqxLinkPoint *lThis = HeldPoint(pId);
    const KPqxLinkPoint *lOther = pOther ? pOther->HeldPoint(pOtherId) : nullptr;
    return lThis && lOther && IsSourceOf(lThis, lOther);
}

bool KPqxPropertyPage::IsConnectedDst(int pId, KPqxPropertyPage *pOther, int pOtherId) const
{
    return pOther && pOther->IsConnectedSrc(pOtherId, const_cast<KPqxPropertyPage *>(this), pId);
}

KPqxLinkPoint *KPqxPropertyPage::CountingPoint(int pId, KPqxCriteria *pCriteria) const
{
    KPqxLinkPoint *lPoint = HeldPoint(pId);
    return lPoint && pCriteria ? CriteriaView(lPoint, pCriteria) : lPoint;
}

KPqxLinkPoint *KPqxPropertyPage::ClassPoint(int pId, const KPqxClassId &pClassId, bool pSources) const
{
    // Without any source (or destination) there is nothing to filter: no view is looked for or
    // made, which spares one for every leaf of a hierarchy.
    KPqxLinkPoint *lPoint = HeldPoint(pId);
    if (!lPoint || (pSources ? lPoint->GetSrcCount() : lPoint->GetDstCount()) == 0)
        return nullptr;
    if (KPqxLinkPoint *lView = KeyedView(lPoint, pClassId.GetInfo()))
        return lView;
    KPqxCriteria *lCriteria = KPqxCriteria::NewObjectType(pClassId);
    const KPqxCriteriaRelease lRelease(lCriteria);
    if (!lCriteria)
        return nullptr;
    const int lItems = lPoint->GetSrcCount() + lPoint->GetDstCount();
    if (!pClassId.GetInfo() || KPqxRangeThreads(lItems) == 1)
        return CriteriaView(lPoint, lCriteria);
    // A long list is tested in chunks on several threads: the class test of a record's
    // property only reads. Points of other owners are left to the view, which asks them on
    // this thread.
    std::vector<uint8_t> lAnswers(static_cast<size_t>(lItems));
    const int lSources = lPoint->GetSrcCount();
    const auto lItem = [&](int pAt) { return pAt < lSources ? lPoint->GetSrc(pAt) : lPoint->GetDst(pAt - lSources); };
    KPqxForEachChunk(lItems, kAnswerChunk, [&](int pBegin, int pEnd) {
        // As the view's own walk does: the items further ahead are asked for one step of
        // their chain each (record, page, owner, object), so that many wait at once.
        constexpr int cSpacing = 8;
        constexpr int cAhead = cSpacing * (KPqxLinkOwner::kMatchPrefetchSteps + 1);
        for (int i = pBegin; i < pEnd; ++i) {
            if (i + cAhead < pEnd)
                __builtin_prefetch(lItem(i + cAhead));
            for (int lStep = 0; lStep < KPqxLinkOwner::kMatchPrefetchSteps; ++lStep) {
                const int lAhead = i + cAhead - cSpacing * (lStep + 1);
                if (lAhead < pEnd)
                    if (const KPqxLinkOwner *lOwner = lItem(lAhead)->GetOwner())
                        lOwner->PrefetchMatch(lStep);
            }
            const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(lItem(i));
            lAnswers[size_t(i)] =
                lRecord ? uint8_t(lCriteria->IsValid(KPqxPropertyHandle(lRecord->mPage, lRecord->mId)) ? 1 : 0) : 2;
        }
    });
    return CriteriaViewOfAnswers(lPoint, lCriteria, lAnswers.data());
}

const KPqxConnectionRecord *KPqxConnectionRecordOf(const KPqxLinkPoint *pPoint)
{
    // The record class is final: comparing the exact type answers as a cast would, cheaper.
    const KPqxLinkOwner *lOwner = pPoint ? pPoint->GetOwner() : nullptr;
    if (!lOwner || typeid(*lOwner) != typeid(KPqxConnectionRecord))
        return nullptr;
    return static_cast<const KPqxConnectionRecord *>(lOwner);
}

void KPqxPrefetchPartners(const KPqxLinkPoint &pPoint)
{
    for (int i = 0; i < pPoint.GetSrcCount(); ++i)
        __builtin_prefetch(pPoint.GetSrc(i));
    for (int i = 0; i < pPoint.GetDstCount(); ++i)
        __builtin_prefetch(pPoint.GetDst(i));
}

namespace {

bool Report(const KPqxLinkPoint *pItem, KPqxPropertyPage **pPage, int *pId)
{
    const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(pItem);
    if (!lRecord)
        return false;
    if (pPage)
        *pPage = lRecord->mPage;
    if (pId)
        *pId = lRecord->mId;
    return true;
}

} // namespace

bool KPqxPropertyPage::HasConnections(int pId) const
{
    const KPqxLinkPoint *lPoint = HeldPoint(pId);
    return lPoint && (lPoint->GetSrcCount() > 0 || lPoint->GetDstCount() > 0);
}

int KPqxPropertyPage::GetSrcCount(int pId, KPqxCriteria *pCriteria) const
{
    const KPqxLinkPoint *lPoint = CountingPoint(pId, pCriteria);
    return lPoint ? lPoint->GetSrcCount() : 0;
}

bool KPqxPropertyPage::GetSrc(int pId, int pIndex, KPqxCriteria *pCriteria, KPqxPropertyPage **pPage,
                              int *pOtherId) const
{
    const KPqxLinkPoint *lPoint = CountingPoint(pId, pCriteria);
    return lPoint && Report(lPoint->GetSrc(pIndex), pPage, pOtherId);
}

int KPqxPropertyPage::GetDstCount(int pId, KPqxCriteria *pCriteria) const
{
    const KPqxLinkPoint *lPoint = CountingPoint(pId, pCriteria);
    return lPoint ? lPoint->GetDstCount() : 0;
}

bool KPqxPropertyPage::GetDst(int pId, int pIndex, KPqxCriteria *pCriteria, KPqxPropertyPage **pPage,
                              int *pOtherId) const
{
    const KPqxLinkPoint *lPoint = CountingPoint(pId, pCriteria);
    return lPoint && Report(lPoint->GetDst(pIndex), pPage, pOtherId);
}

int KPqxPropertyPage::GetSrcCountOfClass(int pId, const KPqxClassId &pClassId) const
{
    const KPqxLinkPoint *lPoint = ClassPoint(pId, pClassId, true);
    return lPoint ? lPoint->GetSrcCount() : 0;
}

bool KPqxPropertyPage::GetSrcOfClass(int pId, int pIndex, const KPqxClassId &pClassId, KPqxPropertyPage **pPage,
                                     int *pOtherId) const
{
    const KPqxLinkPoint *lPoint = ClassPoint(pId, pClassId, true);
    return lPoint && Report(lPoint->GetSrc(pIndex), pPage, pOtherId);
}

void KPqxPropertyPage::GetSrcOwnersOfClass(int pId, const KPqxClassId &pClassId,
                                           KPqxArray<KPqxObject *> &ioOwners) const
{
    const KPqxLinkPoint *lPoint = ClassPoint(pId, pClassId, true);
    const int lCount = lPoint ? lPoint->GetSrcCount() : 0;
    ioOwners.SetCapacity(ioOwners.GetCount() + lCount);
    for (int i = 0; i < lCount; ++i) {
        KPqxPropertyPage *lPage = nullptr;
        int lId = -1;
        const bool lFound = Report(lPoint->GetSrc(i), &lPage, &lId);
        ioOwners.Add(lFound && lPage && lId != -1 ? lPage->GetOwner() : nullptr);
    }
}

namespace {

/// Destination lists up to this long are read directly instead of through a view: an object's
/// few destinations (its document, its parent) are tested faster than a view is found or made.
constexpr int cDirectDstLimit = 2;

/// Whether the point has an index-th destination that is a root of an object of the class
/// (reported as `Report` does); the number of such destinations when the index is -1.
bool ScanDst(const KPqxLinkPoint &pPoint, const KPqxClassId &pClassId, int pIndex, KPqxPropertyPage **pPage,
             int *pOtherId, int *pCount = nullptr)
{
    int lMatches = 0;
    for (int i = 0; i < pPoint.GetDstCount(); ++i) {
        KPqxPropertyPage *lPage = nullptr;
        int lId = -1;
        if (!Report(pPoint.GetDst(i), &lPage, &lId) || !KPqxIsRootOfClass(KPqxPropertyHandle(lPage, lId), pClassId))
            continue;
        if (lMatches++ == pIndex) {
            if (pPage)
                *pPage = lPage;
            if (pOtherId)
                *pOtherId = lId;
            return true;
        }
    }
    if (pCount)
        *pCount = lMatches;
    return false;
}

} // namespace

int KPqxPropertyPage::GetDstCountOfClass(int pId, const KPqxClassId &pClassId) const
{
    const KPqxLinkPoint *lHeld = HeldPoint(pId);
    if (lHeld && lHeld->GetDstCount() <= cDirectDstLimit) {
        int lCount = 0;
        ScanDst(*lHeld, pClassId, -1, nullptr, nullptr, &lCount);
        return lCount;
    }
    const KPqxLinkPoint *lPoint = ClassPoint(pId, pClassId, false);
    return lPoint ? lPoint->GetDstCount() : 0;
}

bool KPqxPropertyPage::GetDstOfClass(int pId, int pIndex, const KPqxClassId &pClassId, KPqxPropertyPage **pPage,
                                     int *pOtherId) const
{
    const KPqxLinkPoint *lHeld = HeldPoint(pId);
    if (lHeld && lHeld->GetDstCount() <= cDirectDstLimit)
        return pIndex >= 0 && ScanDst(*lHeld, pClassId, pIndex, pPage, pOtherId);
    const KPqxLinkPoint *lPoint = ClassPoint(pId, pClassId, false);
    return lPoint && Report(lPoint->GetDst(pIndex), pPage, pOtherId);
}

void KPqxPropertyPage::ClearConnectionViews(int pId)
{
    if (KPqxConnectionRecord *lRecord = GetConnectionRecord(pId))
        DestroyViews(&lRecord->mPoint);
}

void KPqxPropertyPage::WipeConnections(int pId)
{
    if (KPqxConnectionRecord *lRecord = GetConnectionRecord(pId))
        WipeLinks(&lRecord->mPoint);
}

bool KPqxPropertyPage::MarkConnectionDying(int pId)
{
    const KPqxPropertyEntry *lEntry = OwnEntry(pId);
    KPqxConnectionRecord *lRecord = lEntry ? lEntry->mConnection : nullptr;
    if (!lRecord || lRecord->mPage != this || lRecord->mId != pId)
        return false;
    lRecord->mDying = true;
    return true;
}

int KPqxPropertyPage::NextHeldId(int pId) const
{
    for (const auto *lRecord = pId < 0 ? mEntries.Minimum() : mEntries.UpperBound(pId); lRecord;
         lRecord = EntryMap::Successor(lRecord))
        if (lRecord->GetValue().mEntry->mConnection)
            return lRecord->GetValue().mId;
    return -1;
}

int KPqxPropertyPage::NextOwnId(int pId) const
{
    const auto *lRecord = pId < 0 ? mEntries.Minimum() : mEntries.UpperBound(pId);
    return lRecord ? lRecord->GetValue().mId : -1;
}

} // namespace pqxsdk_2012_0
