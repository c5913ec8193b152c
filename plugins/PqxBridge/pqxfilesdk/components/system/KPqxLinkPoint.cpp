// Connection points: their lists, connecting and disconnecting with the owners told, views.
#include "system/KPqxLinkPoint.h"

#include "core/memory/KPqxListingCounts.h"
#include "system/KPqxChangeSignal.h"
#include "system/KPqxCriteria.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Parts of a list at least this long are indexed once looked into: shorter ones are searched
/// faster than any index is kept.
constexpr int kIndexedLength = 48;

/// A partner's key in the counts: its address, with bit 0 set for a destination (points are
/// aligned).
uintptr_t IndexKey(const KPqxLinkPoint *pPoint, bool pDestination)
{
    return reinterpret_cast<uintptr_t>(pPoint) | (pDestination ? 1u : 0u);
}

} // namespace

void KPqxLinkOwner::LinkEvent(EEvent, KPqxLinkPoint &, KPqxLinkPoint &, bool)
{
}

bool KPqxLinkOwner::LinkMatches(const KPqxCriteria &) const
{
    return false;
}

void KPqxLinkOwner::PrefetchMatch(int) const
{
}

void KPqxLinkPoint::Init(KPqxLinkOwner *pOwner)
{
    WipeLinks(this);
    mDstStamp = KPqxNewLinkStamp();
    SetFilter(nullptr);
    mOwner = pOwner;
    mFlags = eAcceptsSources | eAcceptsDestinations;
}

KPqxLinkPoint::~KPqxLinkPoint()
{
    // Links removed below without asking the owners change the hierarchy as well.
    if (mSrcCount + mDstCount > 0)
        KPqxSignalChange();
    while (mSrcCount > 0) {
        KPqxLinkPoint *lSource = Item(mSrcCount - 1);
        if (!DisconnectPoints(lSource, this)) {
            // A refusal must not leave the partner listing a point that is going away.
            const int lAt = lSource->FindDestination(this);
            if (lAt >= 0)
                lSource->RemoveItem(lSource->mSrcCount + lAt), --lSource->mDstCount;
            RemoveItem(mSrcCount - 1);
            --mSrcCount;
        }
    }
    while (mDstCount > 0) {
        KPqxLinkPoint *lDestination = Item(mSrcCount + mDstCount - 1);
        if (!DisconnectPoints(this, lDestination)) {
            const int lAt = lDestination->FindSource(this);
            if (lAt >= 0)
                lDestination->RemoveItem(lAt), --lDestination->mSrcCount;
            RemoveItem(mSrcCount + mDstCount - 1);
            --mDstCount;
        }
    }
    DestroyViews(this);
    SetFilter(nullptr);
    if (mCriteria)
        mCriteria->Release();
    KPqxMemFree(mIndex);
}

void KPqxLinkPoint::SetFilter(KPqxLinkFilter *pFilter)
{
    if (mFilter != pFilter)
        KPqxDelete(mFilter);
    mFilter = pFilter;
}

KPqxLinkPoint *KPqxLinkPoint::GetSrc(int pIndex) const
{
    return pIndex >= 0 && pIndex < mSrcCount ? Item(pIndex) : nullptr;
}

KPqxLinkPoint *KPqxLinkPoint::GetDst(int pIndex) const
{
    return pIndex >= 0 && pIndex < mDstCount ? Item(mSrcCount + pIndex) : nullptr;
}

int KPqxLinkPoint::GetSrcType(int pIndex) const
{
    return pIndex >= 0 && pIndex < mSrcCount ? TypeAt(pIndex) : -1;
}

int KPqxLinkPoint::GetDstType(int pIndex) const
{
    return pIndex >= 0 && pIndex < mDstCount ? TypeAt(mSrcCount + pIndex) : -1;
}

void KPqxLinkPoint::InsertItem(int pAt, KPqxLinkPoint *pPoint, int pType, bool pDestination)
{
    const bool lInserted = mList.InsertAt(mHead + pAt, pPoint) >= 0;
    mTypes.InsertAt(mHead + pAt, uint8_t(pType));
    if (mIndex && lInserted && !KPqxListingCounts::Add(mIndex, IndexKey(pPoint, pDestination))) {
        // Without memory the lists are searched from the front, as short ones are.
        KPqxMemFree(mIndex);
        mIndex = nullptr;
    }
    if (pDestination)
        mDstStamp = KPqxNewLinkStamp();
}

void KPqxLinkPoint::RemoveItem(int pAt)
{
    // Called while the counts still include the item: the destinations follow the sources.
    const bool lDestination = pAt >= mSrcCount;
    if (lDestination)
        mDstStamp = KPqxNewLinkStamp();
    if (mIndex)
        mIndex->Remove(IndexKey(Item(pAt), lDestination));
    const int lItems = mList.GetCount() - mHead;
    if (pAt < lItems / 2) {
        // The items before it move up by one: a list emptied from the front moves none.
        KPqxLinkPoint **lList = mList.GetArray() + mHead;
        uint8_t *lTypes = mTypes.GetArray() + mHead;
        std::memmove(lList + 1, lList, sizeof(*lList) * size_t(pAt));
        std::memmove(lTypes + 1, lTypes, size_t(pAt));
        ++mHead;
    } else {
        mList.RemoveAt(mHead + pAt);
        mTypes.RemoveAt(mHead + pAt);
    }
    if (lItems == 1) {
        // Emptied: the blocks stay for the next items, the index goes.
        mList.Truncate(0);
        mTypes.Truncate(0);
        mHead = 0;
        KPqxMemFree(mIndex);
        mIndex = nullptr;
    } else if (mHead > lItems - 1) {
        // More slots are free before the items than they fill: moving them costs no more than
        // the removals that freed those slots did.
        Compact();
    }
}

void KPqxLinkPoint::ClearLists()
{
    mList.Clear();
    mTypes.Clear();
    mHead = 0;
    KPqxMemFree(mIndex);
    mIndex = nullptr;
}

void KPqxLinkPoint::Compact()
{
    const int lItems = mList.GetCount() - mHead;
    std::memmove(mList.GetArray(), mList.GetArray() + mHead, sizeof(KPqxLinkPoint *) * size_t(lItems));
    std::memmove(mTypes.GetArray(), mTypes.GetArray() + mHead, size_t(lItems));
    mList.Truncate(lItems);
    mTypes.Truncate(lItems);
    mHead = 0;
}

int KPqxLinkPoint::CountListings(const KPqxLinkPoint *pPoint, bool pDestination)
{
    if ((pDestination ? mDstCount : mSrcCount) < kIndexedLength)
        return -1;
    if (!mIndex) {
        const int lItems = mSrcCount + mDstCount;
        mIndex = KPqxListingCounts::NewFor(lItems);
        for (int i = 0; mIndex && i < lItems; ++i)
            if (!KPqxListingCounts::Add(mIndex, IndexKey(Item(i), i >= mSrcCount))) {
                KPqxMemFree(mIndex);
                mIndex = nullptr;
            }
        if (!mIndex)
            return -1;
    }
    return mIndex->CountOf(IndexKey(pPoint, pDestination));
}

int KPqxLinkPoint::FindIn(int pFrom, int pTo, const KPqxLinkPoint *pPoint, int pListings) const
{
    return KPqxFindFirstListing(mList.GetArray() + mHead, pFrom, pTo, pPoint, pListings);
}

int KPqxLinkPoint::FindSource(const KPqxLinkPoint *pPoint)
{
    return FindIn(0, mSrcCount, pPoint, CountListings(pPoint, false));
}

int KPqxLinkPoint::FindDestination(const KPqxLinkPoint *pPoint)
{
    const int lAt = FindIn(mSrcCount, mSrcCount + mDstCount, pPoint, CountListings(pPoint, true));
    return lAt >= 0 ? lAt - mSrcCount : -1;
}

void KPqxLinkPoint::AddToViews(KPqxLinkPoint *pPartner, bool pAsSource, int pType)
{
    for (int i = 0; i < mViews.GetCount(); ++i) {
        KPqxLinkPoint *lView = mViews[i];
        if (!pPartner->mOwner || !pPartner->mOwner->LinkMatches(*lView->mCriteria))
            continue;
        if (pAsSource) {
            lView->InsertItem(lView->mSrcCount, pPartner, pType, false);
            ++lView->mSrcCount;
        } else {
            lView->InsertItem(lView->mSrcCount + lView->mDstCount, pPartner, pType, true);
            ++lView->mDstCount;
        }
    }
}

void KPqxLinkPoint::RemoveFromViews(KPqxLinkPoint *pPartner, bool pAsSource)
{
    for (int i = 0; i < mViews.GetCount(); ++i) {
        KPqxLinkPoint *lView = mViews[i];
        if (pAsSource) {
            const int lAt = lView->FindSource(pPartner);
            if (lAt >= 0)
                lView->RemoveItem(lAt), --lView->mSrcCount;
        } else {
            const int lAt = lView->FindDestination(pPartner);
            if (lAt >= 0)
                lView->RemoveItem(lView->mSrcCount + lAt), --lView->mDstCount;
        }
    }
}

void KPqxLinkPoint::Tell(KPqxLinkOwner::EEvent pEvent, KPqxLinkPoint &pPartner, bool pPartnerIsSource)
{
    if (mOwner)
        mOwner->LinkEvent(pEvent, *this, pPartner, pPartnerIsSource);
}

namespace {

/// Whether the pair may be connected or disconnected; the effective type in `pType`.
bool Admits(const KPqxLinkPoint &pDst, const KPqxLinkPoint &pSrc, int &pType, const KPqxLinkFilter *pDstFilter,
            const KPqxLinkFilter *pSrcFilter)
{
    if (pDst.GetFlags() & KPqxLinkPoint::eOneWay)
        pType |= KPqxLinkPoint::kOneWayType;
    if (!(pDst.GetFlags() & KPqxLinkPoint::eAcceptsSources))
        return false;
    if (!(pType & KPqxLinkPoint::kOneWayType) && !(pSrc.GetFlags() & KPqxLinkPoint::eAcceptsDestinations))
        return false;
    if (pDstFilter && !pDstFilter->Accepts(pDst, pSrc, true))
        return false;
    return !pSrcFilter || pSrcFilter->Accepts(pSrc, pDst, false);
}

} // namespace

bool ConnectPoints(KPqxLinkPoint *pDst, KPqxLinkPoint *pSrc, int pType)
{
    if (!pDst || !pSrc || pDst == pSrc)
        return false;
    int lType = pType;
    if (!Admits(*pDst, *pSrc, lType, pDst->mFilter, pSrc->mFilter))
        return false;
    const bool lBothSides = !(lType & KPqxLinkPoint::kOneWayType);
    pDst->Tell(KPqxLinkOwner::eConnectBefore, *pSrc, true);
    pSrc->Tell(KPqxLinkOwner::eConnectBefore, *pDst, false);
    pDst->InsertItem(pDst->mSrcCount, pSrc, lType, false);
    ++pDst->mSrcCount;
    pDst->AddToViews(pSrc, true, lType);
    if (lBothSides) {
        pSrc->InsertItem(pSrc->mSrcCount + pSrc->mDstCount, pDst, lType, true);
        ++pSrc->mDstCount;
        pSrc->AddToViews(pDst, false, lType);
    }
    KPqxSignalChange();
    pDst->Tell(KPqxLinkOwner::eConnectAfter, *pSrc, true);
    pSrc->Tell(KPqxLinkOwner::eConnectAfter, *pDst, false);
    return true;
}

bool DisconnectPoints(KPqxLinkPoint *pSrc, KPqxLinkPoint *pDst)
{
    if (!pDst || !pSrc)
        return false;
    const int lAsSource = pDst->FindSource(pSrc);
    int lType = lAsSource >= 0 ? pDst->TypeAt(lAsSource) : 0;
    if (!Admits(*pDst, *pSrc, lType, pDst->mFilter, pSrc->mFilter))
        return false;
    const int lAsDestination = pSrc->FindDestination(pDst);
    if (lAsSource < 0 && lAsDestination < 0)
        return false;
    pDst->Tell(KPqxLinkOwner::eDisconnectBefore, *pSrc, true);
    pSrc->Tell(KPqxLinkOwner::eDisconnectBefore, *pDst, false);
    // Looked up again: an owner may have changed the lists while being told.
    const int lSourceAt = pDst->FindSource(pSrc);
    if (lSourceAt >= 0) {
        pDst->RemoveItem(lSourceAt);
        --pDst->mSrcCount;
        pDst->RemoveFromViews(pSrc, true);
    }
    const int lDestinationAt = pSrc->FindDestination(pDst);
    if (lDestinationAt >= 0) {
        pSrc->RemoveItem(pSrc->mSrcCount + lDestinationAt);
        --pSrc->mDstCount;
        pSrc->RemoveFromViews(pDst, false);
    }
    KPqxSignalChange();
    pDst->Tell(KPqxLinkOwner::eDisconnectAfter, *pSrc, true);
    pSrc->Tell(KPqxLinkOwner::eDisconnectAfter, *pDst, false);
    return true;
}

bool IsSourceOf(const KPqxLinkPoint *pDst, const KPqxLinkPoint *pSrc)
{
    if (!pDst || !pSrc)
        return false;
    // Both points list the link: the shorter list is walked (a member among the many of a
    // scene is found through its own few destinations).
    if (pSrc->GetDstCount() < pDst->GetSrcCount()) {
        for (int i = 0; i < pSrc->GetDstCount(); ++i)
            if (pSrc->GetDst(i) == pDst)
                return true;
        return false;
    }
    for (int i = 0; i < pDst->GetSrcCount(); ++i)
        if (pDst->GetSrc(i) == pSrc)
            return true;
    return false;
}

KPqxLinkPoint *CriteriaView(KPqxLinkPoint *pPoint, KPqxCriteria *pCriteria)
{
    if (!pPoint || !pCriteria)
        return nullptr;
    const void *lKey = pCriteria->GetViewKey();
    if (lKey)
        if (KPqxLinkPoint *lView = KeyedView(pPoint, lKey))
            return lView;
    for (int i = pPoint->mViews.GetCount() - 1; !lKey && i >= 0; --i)
        if (pPoint->mViews[i]->mCriteria->IsEqual(*pCriteria))
            return pPoint->mViews[i];
    return CriteriaViewOfAnswers(pPoint, pCriteria, nullptr);
}

KPqxLinkPoint *CriteriaViewOfAnswers(KPqxLinkPoint *pPoint, KPqxCriteria *pCriteria, const uint8_t *pAnswers)
{
    if (!pPoint || !pCriteria)
        return nullptr;
    KPqxLinkPoint *lView = KPqxNew<KPqxLinkPoint>();
    if (!lView)
        return nullptr;
    if (pPoint->mViews.Add(lView) < 0) {
        KPqxDelete(lView);
        return nullptr;
    }
    pCriteria->AddRef();
    lView->mCriteria = pCriteria;
    lView->mViewKey = pCriteria->GetViewKey();
    const int lCount = pPoint->mSrcCount + pPoint->mDstCount;
    const auto lAdd = [&](int pAt) {
        lView->InsertItem(lView->mSrcCount + lView->mDstCount, pPoint->Item(pAt), pPoint->TypeAt(pAt),
                          pAt >= pPoint->mSrcCount);
        if (pAt < pPoint->mSrcCount)
            ++lView->mSrcCount;
        else
            ++lView->mDstCount;
    };
    if (pAnswers) {
        // Room for every item that may be accepted, so that the lists grow once.
        int lMost = 0;
        for (int i = 0; i < lCount; ++i)
            lMost += pAnswers[i] != 0;
        lView->mList.SetCapacity(lMost);
        lView->mTypes.SetCapacity(lMost);
        for (int i = 0; i < lCount; ++i) {
            if (pAnswers[i] == 0)
                continue;
            const KPqxLinkPoint *lPartner = pPoint->Item(i);
            if (pAnswers[i] == 1 || (lPartner->mOwner && lPartner->mOwner->LinkMatches(*pCriteria)))
                lAdd(i);
        }
        return lView;
    }
    // Each test reads a chain of the partner's memory (its owner, the page, the object): the
    // partners further ahead are asked for one step of their chain each, so that a long list
    // waits for the memory of many partners at once rather than one after the other.
    constexpr int cSpacing = 8;
    constexpr int cPointAhead = cSpacing * (KPqxLinkOwner::kMatchPrefetchSteps + 1);
    for (int i = 0; i < lCount; ++i) {
        if (i + cPointAhead < lCount)
            __builtin_prefetch(pPoint->Item(i + cPointAhead));
        for (int lStep = 0; lStep < KPqxLinkOwner::kMatchPrefetchSteps; ++lStep) {
            const int lAhead = i + cPointAhead - cSpacing * (lStep + 1);
            if (lAhead < lCount)
                if (const KPqxLinkOwner *lOwner = pPoint->Item(lAhead)->mOwner)
                    lOwner->PrefetchMatch(lStep);
        }
        KPqxLinkPoint *lPartner = pPoint->Item(i);
        if (lPartner->mOwner && lPartner->mOwner->LinkMatches(*pCriteria))
            lAdd(i);
    }
    return lView;
}

KPqxLinkPoint *KeyedView(const KPqxLinkPoint *pPoint, const void *pKey)
{
    // Views of criteria without a key are never found by key.
    if (!pKey)
        return nullptr;
    for (int i = pPoint->mViews.GetCount() - 1; i >= 0; --i)
        if (pPoint->mViews[i]->mViewKey == pKey)
            return pPoint->mViews[i];
    return nullptr;
}

void DestroyViews(KPqxLinkPoint *pPoint)
{
    if (!pPoint)
        return;
    for (int i = pPoint->mViews.GetCount() - 1; i >= 0; --i) {
        KPqxLinkPoint *lView = pPoint->mViews[i];
        // A view's lists are copies: it is emptied before it ends, so that it disconnects nothing.
        lView->ClearLists();
        lView->mSrcCount = lView->mDstCount = 0;
        KPqxDelete(lView);
    }
    pPoint->mViews.Clear();
}

void WipeLinks(KPqxLinkPoint *pPoint)
{
    if (!pPoint)
        return;
    if (pPoint->mSrcCount + pPoint->mDstCount > 0)
        KPqxSignalChange();
    pPoint->ClearLists();
    pPoint->mSrcCount = pPoint->mDstCount = 0;
    pPoint->mDstStamp = KPqxNewLinkStamp();
    DestroyViews(pPoint);
}

} // namespace pqxsdk_2012_0
