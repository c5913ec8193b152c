// The children a node lists from its root's sources: kept until the change signal moves, and
// made for many nodes at once when a walk over a hierarchy meets them for the first time.
#include "scene/KPqxNode.h"

#include "core/properties/KPqxPropertyPage.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "system/KPqxChangeSignal.h"
#include "system/KPqxLinkPoint.h"

#include <algorithm>
#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

/// The sources taken through the steps together, and the nodes they may come from.
constexpr int kChildListSources = 64;
constexpr int kChildListNodes = 16;

} // namespace

/// One node whose children are being listed: its root's point, its sources and how many of
/// its list's slots are filled.
struct KPqxNode::ChildListing
{
    const KPqxNode *mNode;
    const KPqxLinkPoint *mPoint;
    int mSources;
    int mFilled;
};

/// One source on its way through the steps: its point, the page of the record it lies in, the
/// page's owner, and the listing it belongs to.
struct KPqxNode::ChildListSource
{
    const KPqxLinkPoint *mPoint;
    const KPqxPropertyPage *mPage;
    KPqxObject *mOwner;
    ChildListing *mListing;
};

const KPqxArray<KPqxNode *> *KPqxNode::ListedChildren(bool pRefresh) const
{
    // Any connection made or removed anywhere, or any change count raised, moves the signal, so
    // a list kept at the current signal is the connections' own.
    if (mChildSignal == KPqxGetChangeSignal())
        return &mChildren;
    if (!pRefresh)
        return nullptr;
    const KPqxNode *const lSelf = this;
    ListChildrenOf(&lSelf, 1);
    return mChildSignal != 0 ? &mChildren : nullptr;
}

void KPqxNode::ListChildrenOf(const KPqxNode *const *pNodes, int pCount)
{
    const uint64_t lSignal = KPqxGetChangeSignal();
    for (int lFrom = 0; lFrom < pCount; lFrom += kChildListNodes)
        ListChildrenOfGroup(pNodes + lFrom, std::min(kChildListNodes, pCount - lFrom), lSignal);
}

void KPqxNode::ListChildrenOfGroup(const KPqxNode *const *pNodes, int pCount, uint64_t pSignal)
{
    // The sources in their order, kept when they are roots of nodes: what the class-filtered
    // queries answer, without making a filtered view of the connections for every parent. They
    // are read from each root's point itself, found once for all of its sources.
    ChildListing lListings[kChildListNodes];
    int lListingCount = 0;
    for (int n = 0; n < pCount; ++n) {
        const KPqxNode *lNode = pNodes[n];
        // A node named twice is listed twice, alike.
        if (!lNode || lNode->mChildSignal == pSignal)
            continue;
        lNode->mChildSignal = 0;
        const KPqxLinkPoint *lPoint = lNode->RootPoint();
        const int lSources = lPoint ? lPoint->GetSrcCount() : 0;
        // Most nodes of a large hierarchy are leaves: their empty list takes no block.
        if (lSources == 0) {
            lNode->mChildren.Clear();
            lNode->mChildrenAreAllSources = true;
            lNode->mChildSignal = pSignal;
            continue;
        }
        // Without memory for the list the node stays unlisted (the connections are asked then).
        if (!lNode->mChildren.SetCount(lSources))
            continue;
        lPoint->PrefetchList();
        lListings[lListingCount++] = ChildListing{lNode, lPoint, lSources, 0};
    }
    ChildListSource lSources[kChildListSources];
    int lSourceCount = 0;
    for (int n = 0; n < lListingCount; ++n) {
        ChildListing &lListing = lListings[n];
        for (int i = 0; i < lListing.mSources; ++i) {
            const KPqxLinkPoint *lSource = lListing.mPoint->GetSrc(i);
            KPqxPrefetchRecordAround(lSource);
            lSources[lSourceCount++] = ChildListSource{lSource, nullptr, nullptr, &lListing};
            if (lSourceCount == kChildListSources) {
                ListChildSources(lSources, lSourceCount);
                lSourceCount = 0;
            }
        }
    }
    ListChildSources(lSources, lSourceCount);
    for (int n = 0; n < lListingCount; ++n) {
        const ChildListing &lListing = lListings[n];
        const KPqxNode *lNode = lListing.mNode;
        if (lListing.mFilled < lListing.mSources) {
            if (lListing.mFilled == 0)
                lNode->mChildren.Clear();
            else if (!lNode->mChildren.SetCount(lListing.mFilled))
                continue;
        }
        lNode->mChildrenAreAllSources = lListing.mFilled == lListing.mSources;
        lNode->mChildSignal = pSignal;
    }
}

void KPqxNode::ListChildSources(ChildListSource *pSources, int pCount)
{
    // Each source's record, its page and the page's owner lie in memory of their own, mostly
    // not in the cache yet when a hierarchy is first walked. The sources are taken a step at a
    // time, each step asking ahead for what the next one reads of all of them, so that their
    // misses overlap instead of following one another. The record was asked for as the source
    // was taken.
    for (int i = 0; i < pCount; ++i) {
        const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(pSources[i].mPoint);
        pSources[i].mPage = lRecord && lRecord->mId == 0 ? lRecord->mPage : nullptr;
        if (pSources[i].mPage)
            pSources[i].mPage->PrefetchOwner();
    }
    for (int i = 0; i < pCount; ++i) {
        pSources[i].mOwner = pSources[i].mPage ? pSources[i].mPage->GetOwner() : nullptr;
        if (pSources[i].mOwner)
            __builtin_prefetch(pSources[i].mOwner);
    }
    for (int i = 0; i < pCount; ++i)
        if (pSources[i].mOwner)
            pSources[i].mOwner->PrefetchData();
    for (int i = 0; i < pCount; ++i) {
        KPqxObject *lOwner = pSources[i].mOwner;
        if (!lOwner || !lOwner->IsRuntime(KPqxNode::ClassId))
            continue;
        ChildListing &lListing = *pSources[i].mListing;
        KPqxNode *lChild = static_cast<KPqxNode *>(lOwner);
        lListing.mNode->mChildren[lListing.mFilled++] = lChild;
        // What a walk reads of the child next: the node itself and its own sources.
        lChild->PrefetchForWalk();
        pSources[i].mPoint->PrefetchList();
    }
}

} // namespace pqxsdk_2012_0
