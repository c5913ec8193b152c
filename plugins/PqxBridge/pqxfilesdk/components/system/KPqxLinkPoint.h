#pragma once
/// \file KPqxLinkPoint.h
/// Connection points: the lists under property connections. A point lists the points it draws
/// from (its sources) and then the points it feeds (its destinations), each with a connection
/// type byte; it may carry a filter that refuses partners, and filtered views that list only
/// the connections a criteria accepts. Connecting and disconnecting tell both points' owners
/// before and after. A type with bit 0x80 connects one way: the source does not list the
/// destination. Nothing here locks.

#include "core/memory/KPqxArray.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxCriteria;
class KPqxLinkPoint;
struct KPqxListingCounts;

/// What a point tells its owner and asks of it.
class KPqxLinkOwner
{
public:
    enum EEvent
    {
        eConnectBefore,
        eConnectAfter,
        eDisconnectBefore,
        eDisconnectAfter
    };
    virtual ~KPqxLinkOwner() = default;
    /// The point is about to be, or has been, connected to or disconnected from the partner,
    /// which is its source when `pPartnerIsSource`.
    virtual void LinkEvent(EEvent pEvent, KPqxLinkPoint &pSelf, KPqxLinkPoint &pPartner, bool pPartnerIsSource);
    /// Whether the criteria accepts the property this owner stands for.
    virtual bool LinkMatches(const KPqxCriteria &pCriteria) const;
    /// The number of read-ahead steps `PrefetchMatch` takes: step n asks for memory that the
    /// memory asked for by step n - 1 leads to.
    static constexpr int kMatchPrefetchSteps = 4;
    /// Asks ahead for the memory `LinkMatches` reads, one step of the chain at a time, for a
    /// walk that tests many owners: none by default.
    virtual void PrefetchMatch(int pStep) const;
    /// Whether the owner is being destroyed together with others in one teardown.
    virtual bool LinkDying() const { return false; }
};

/// Refuses partners of a point.
class KPqxLinkFilter
{
public:
    virtual ~KPqxLinkFilter() = default;
    virtual bool Accepts(const KPqxLinkPoint &pSelf, const KPqxLinkPoint &pPartner, bool pPartnerIsSource) const = 0;
};

class KPqxLinkPoint
{
public:
    enum EFlags : uint32_t
    {
        eAcceptsSources = 1,
        eAcceptsDestinations = 2,
        /// Every source connection is one way (as with type bit 0x80).
        eOneWay = 4
    };
    static constexpr int kOneWayType = 0x80;

    KPqxLinkPoint() = default;
    KPqxLinkPoint(const KPqxLinkPoint &) = delete;
    KPqxLinkPoint &operator=(const KPqxLinkPoint &) = delete;
    /// Disconnects every source and then every destination, last first, telling the owners;
    /// then ends its views and its filter and frees its lists.
    ~KPqxLinkPoint();

    /// An empty point owned by the owner, accepting sources and destinations, with no filter.
    void Init(KPqxLinkOwner *pOwner);

    KPqxLinkOwner *GetOwner() const { return mOwner; }
    uint32_t GetFlags() const { return mFlags; }
    void SetFlags(uint32_t pFlags) { mFlags = pFlags; }
    /// The point owns the filter from now on (null removes it).
    void SetFilter(KPqxLinkFilter *pFilter);

    int GetSrcCount() const { return mSrcCount; }
    int GetDstCount() const { return mDstCount; }
    /// The source or destination at the index, or null outside the list.
    KPqxLinkPoint *GetSrc(int pIndex) const;
    KPqxLinkPoint *GetDst(int pIndex) const;
    int GetSrcType(int pIndex) const;
    int GetDstType(int pIndex) const;
    int GetViewCount() const { return mViews.GetCount(); }
    /// Asks ahead for the first line of the list of partners, for a walk over many points.
    void PrefetchList() const { __builtin_prefetch(mList.GetArray() + mHead); }
    /// The number the point's last change of its destinations took (see `KPqxNewLinkStamp`);
    /// 0 while it never had any.
    uint64_t GetDstStamp() const { return mDstStamp; }

private:
    friend bool ConnectPoints(KPqxLinkPoint *, KPqxLinkPoint *, int);
    friend bool DisconnectPoints(KPqxLinkPoint *, KPqxLinkPoint *);
    friend KPqxLinkPoint *CriteriaView(KPqxLinkPoint *, KPqxCriteria *);
    friend KPqxLinkPoint *CriteriaViewOfAnswers(KPqxLinkPoint *, KPqxCriteria *, const uint8_t *);
    friend KPqxLinkPoint *KeyedView(const KPqxLinkPoint *, const void *);
    friend void DestroyViews(KPqxLinkPoint *);
    friend void WipeLinks(KPqxLinkPoint *);

    /// pDestination tells whether the item joins the destinations.
    void InsertItem(int pAt, KPqxLinkPoint *pPoint, int pType, bool pDestination);
    void RemoveItem(int pAt);
    /// The index of the partner's first listing among the sources or destinations, or -1.
    int FindSource(const KPqxLinkPoint *pPoint);
    int FindDestination(const KPqxLinkPoint *pPoint);
    /// The first index of the partner in items [pFrom, pTo) of the list, or -1; the partner is
    /// listed `pListings` times there, or -1 when that is not known.
    int FindIn(int pFrom, int pTo, const KPqxLinkPoint *pPoint, int pListings) const;
    /// How often a long list holds the partner among its sources or destinations, read from
    /// its index (made on first use); -1 for a short list or without memory for the index.
    int CountListings(const KPqxLinkPoint *pPoint, bool pDestination);
    /// The item and its type at an index of the whole list (sources, then destinations).
    KPqxLinkPoint *Item(int pIndex) const { return mList[mHead + pIndex]; }
    int TypeAt(int pIndex) const { return mTypes[mHead + pIndex]; }
    /// Empties the lists and drops their index.
    void ClearLists();
    /// Moves the items down over the removed leading ones.
    void Compact();
    /// Adds the partner to the views whose criteria accept it, or removes it from all views.
    void AddToViews(KPqxLinkPoint *pPartner, bool pAsSource, int pType);
    void RemoveFromViews(KPqxLinkPoint *pPartner, bool pAsSource);
    void Tell(KPqxLinkOwner::EEvent pEvent, KPqxLinkPoint &pPartner, bool pPartnerIsSource);

    KPqxLinkOwner *mOwner = nullptr;
    // The sources, then the destinations, from slot mHead on: the slots before it held items
    // removed from the front, which is how a long list is mostly emptied (its first member
    // destroyed first), and are reused once they outnumber the items.
    KPqxArray<KPqxLinkPoint *> mList;
    KPqxArray<uint8_t> mTypes; // one type byte for each slot of the list
    int mSrcCount = 0;
    int mDstCount = 0;
    KPqxArray<KPqxLinkPoint *> mViews;
    KPqxCriteria *mCriteria = nullptr; // set on views only
    const void *mViewKey = nullptr;    // the criteria's view key, on views only
    KPqxLinkFilter *mFilter = nullptr;
    // How often each partner is listed, for long lists only: a partner listed once is looked
    // for from both ends of its part of the list (a list is mostly emptied from one end), one
    // listed more often from the front, so that the first listing is the one found.
    KPqxListingCounts *mIndex = nullptr;
    uint32_t mFlags = eAcceptsSources | eAcceptsDestinations;
    int mHead = 0;
    uint64_t mDstStamp = 0;
};

/// Connects the source to the destination: false for null or equal points, when the
/// destination takes no sources, when the source takes no destinations (not asked for a one-way
/// type or a one-way destination), or when a filter refuses. Connecting a pair twice lists it
/// twice.
bool ConnectPoints(KPqxLinkPoint *pDst, KPqxLinkPoint *pSrc, int pType);
/// Removes each point from the other's lists (the first listing): false under the refusals of
/// connecting, or when neither lists the other.
bool DisconnectPoints(KPqxLinkPoint *pSrc, KPqxLinkPoint *pDst);
bool IsSourceOf(const KPqxLinkPoint *pDst, const KPqxLinkPoint *pSrc);
/// The point's view for criteria equal to the given one (newest first), or a new view listing
/// the connections the criteria accepts; null without criteria or memory.
KPqxLinkPoint *CriteriaView(KPqxLinkPoint *pPoint, KPqxCriteria *pCriteria);
/// A new view of the point for criteria it has no view for yet, the criteria's answer for each
/// item of its list (its sources, then its destinations) given: 1 accepts the item, 0 refuses
/// it, and any other value leaves the question to the item's owner, as `CriteriaView` asks it.
/// The view is the one `CriteriaView` would make; null without criteria or memory. Null
/// answers ask every owner.
KPqxLinkPoint *CriteriaViewOfAnswers(KPqxLinkPoint *pPoint, KPqxCriteria *pCriteria, const uint8_t *pAnswers);
/// The point's view made for criteria with the view key, or null when there is none yet or the
/// key is null: the same view `CriteriaView` finds for such criteria, without building one.
KPqxLinkPoint *KeyedView(const KPqxLinkPoint *pPoint, const void *pKey);
void DestroyViews(KPqxLinkPoint *pPoint);
/// Empties the point's lists without touching its partners or telling anyone, and ends its
/// views.
void WipeLinks(KPqxLinkPoint *pPoint);

} // namespace pqxsdk_2012_0
