// The scene's bulk destruction: the scene, its members and every object only they use are
// collected, cut off from the objects that survive, marked dying and destroyed without the
// member-by-member disconnections of an ordinary teardown.
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxSceneTeardownFlag.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "core/objects/KPqxConnectedProperties.h"
#include "core/properties/KPqxPropertyPage.h"
#include "system/KPqxCriteria.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace pqxsdk_2012_0 {

namespace {

/// The objects the collection met, keyed by the address of their property page (the one a
/// partner's connection record names, so that a partner is looked up without reading its page):
/// whether each was taken, and for one reached but not taken yet whether it is pending and the
/// users it waits for. Open addressing in a
/// power-of-two table kept at most half full: a look-up costs a probe or two where an ordered
/// tree of a large scene walks a score of nodes, each a miss of the cache.
class ObjectStates
{
public:
    struct State
    {
        const KPqxPropertyPage *mKey;
        KPqxObject *mObject;
        int mUses;
        bool mTaken;
        bool mPending;
    };

    explicit ObjectStates(int pExpected)
    {
        size_t lSlots = 64;
        while (lSlots < 2 * size_t(std::max(pExpected, 0)) + 2)
            lSlots *= 2;
        Allocate(lSlots);
    }
    ~ObjectStates() { KPqxMemFree(mSlots); }
    ObjectStates(const ObjectStates &) = delete;
    ObjectStates &operator=(const ObjectStates &) = delete;

    /// The state of the page's object, null when absent (and for null).
    State *Find(const KPqxPropertyPage *pPage) const
    {
        if (!pPage || !mSlots)
            return nullptr;
        for (size_t i = SlotOf(pPage);; i = (i + 1) & mMask) {
            if (mSlots[i].mKey == pPage)
                return &mSlots[i];
            if (!mSlots[i].mKey)
                return nullptr;
        }
    }
    /// The object's state, made neither taken nor pending when absent; null without memory.
    /// States found before may move.
    State *Get(const KPqxPropertyPage *pPage, KPqxObject *pObject)
    {
        if (State *lState = Find(pPage))
            return lState;
        if (!pPage || !pObject)
            return nullptr;
        if (!mSlots || 2 * (mUsed + 1) > mMask + 1) {
            if (!Grow())
                return nullptr;
        }
        size_t i = SlotOf(pPage);
        while (mSlots[i].mKey)
            i = (i + 1) & mMask;
        mSlots[i] = State{pPage, pObject, 0, false, false};
        ++mUsed;
        return &mSlots[i];
    }
    bool IsTaken(const KPqxPropertyPage *pPage) const
    {
        const State *lState = Find(pPage);
        return lState && lState->mTaken;
    }
    /// The pending objects in address order.
    void GetPending(KPqxArray<KPqxObject *> &outObjects) const
    {
        for (size_t i = 0; mSlots && i <= mMask; ++i)
            if (mSlots[i].mKey && mSlots[i].mPending)
                outObjects.Add(mSlots[i].mObject);
        std::sort(outObjects.GetArray(), outObjects.GetArray() + outObjects.GetCount(), std::less<KPqxObject *>());
    }

private:
    size_t SlotOf(const KPqxPropertyPage *pPage) const
    {
        const uint64_t lKey = uint64_t(reinterpret_cast<uintptr_t>(pPage)) >> 4;
        return size_t((lKey * 0x9E3779B97F4A7C15ull) >> 32) & mMask;
    }
    bool Allocate(size_t pSlots)
    {
        mSlots = static_cast<State *>(KPqxMemCalloc(pSlots, sizeof(State)));
        mMask = mSlots ? pSlots - 1 : 0;
        return mSlots != nullptr;
    }
    bool Grow()
    {
        State *const lOld = mSlots;
        const size_t lOldSlots = lOld ? mMask + 1 : 0;
        if (!Allocate(lOldSlots ? 2 * lOldSlots : 64)) {
            mSlots = lOld;
            mMask = lOldSlots ? lOldSlots - 1 : 0;
            return false;
        }
        for (size_t k = 0; k < lOldSlots; ++k)
            if (lOld[k].mKey) {
                size_t i = SlotOf(lOld[k].mKey);
                while (mSlots[i].mKey)
                    i = (i + 1) & mMask;
                mSlots[i] = lOld[k];
            }
        KPqxMemFree(lOld);
        return true;
    }

    State *mSlots = nullptr;
    size_t mMask = 0;
    size_t mUsed = 0;
};

/// Marks the connection records the object's properties hold as ending with it, so that a
/// partner tells from its record alone that the object is taken; answers how many it marked.
int MarkConnectionsDying(const KPqxObject *pObject)
{
    int lMarked = 0;
    ForEachConnectedProperty(pObject, [&](const KPqxProperty &pProperty) {
        const KPqxPropertyHandle &lHandle = pProperty.GetHandle();
        if (KPqxPropertyPage *lPage = lHandle.GetPage(); lPage && lPage->MarkConnectionDying(lHandle.GetId()))
            ++lMarked;
    });
    return lMarked;
}

/// The connections a property holds, read once for all its partners; null without any.
const KPqxLinkPoint *ConnectionPoint(const KPqxProperty &pProperty)
{
    const KPqxPropertyHandle &lHandle = pProperty.GetHandle();
    const KPqxPropertyPage *lPage = lHandle.GetPage();
    return lPage ? lPage->GetStampPoint(lHandle.GetId()) : nullptr;
}

/// The property a listed partner stands for, as the property's source and destination getters
/// answer it: empty for a point that is no property's.
KPqxProperty PartnerProperty(const KPqxLinkPoint *pPartner)
{
    const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(pPartner);
    const KPqxPropertyHandle lHandle = lRecord ? KPqxPropertyHandle(lRecord->mPage, lRecord->mId) : KPqxPropertyHandle();
    return lHandle.IsValid() ? KPqxProperty(lHandle) : KPqxProperty();
}

/// The object owning the property a listed partner stands for; null for none.
KPqxObject *PartnerObject(const KPqxLinkPoint *pPartner)
{
    const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(pPartner);
    return lRecord && lRecord->mPage && lRecord->mId != -1 ? lRecord->mPage->GetOwner() : nullptr;
}

/// The page of the object owning the property a listed partner stands for, read from the
/// partner's record alone; null for none.
const KPqxPropertyPage *PartnerPage(const KPqxLinkPoint *pPartner)
{
    const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(pPartner);
    return lRecord && lRecord->mId != -1 ? lRecord->mPage : nullptr;
}

/// Every destination connection of the object: its root's and each property's.
int DestinationCount(const KPqxObject *pObject)
{
    int lCount = 0;
    ForEachConnectedProperty(pObject, [&](const KPqxProperty &pProperty) {
        if (const KPqxLinkPoint *lPoint = ConnectionPoint(pProperty))
            lCount += lPoint->GetDstCount();
    });
    return lCount;
}

const KPqxPropertyPage *PageOf(const KPqxObject *pObject)
{
    return pObject->RootProperty.GetHandle().GetPage();
}

/// How far ahead of the object it walks `ForEachObjectAhead` asks for each step of the chain its
/// root connections are read through.
enum EAhead
{
    eHandleAhead = 16,
    ePageAhead = 8,
    ePointAhead = 8,
    eListAhead = 4,
    ePartnersAhead = 2
};

/// Calls the operation with the index of each object in order from the first given, asking
/// ahead for what the object's root connections are read through, one step at a time: its root
/// handle, then its page (whose handle has arrived by then); with the root connection points of
/// the objects, the point, and where the points are known to stand, the list it holds and the
/// partners the list names, each step reading only what the step before asked for. The objects
/// lie anywhere in memory, and each line waited for alone would cost the walk a miss of the
/// cache. A point that may have ended meanwhile is only asked for, never read.
template <typename Operation>
void ForEachObjectAhead(const KPqxArray<KPqxObject *> &pObjects, const KPqxArray<const KPqxLinkPoint *> *pPoints,
                        bool pPointsStand, Operation pOperation, int pFirst = 0)
{
    const int lCount = pObjects.GetCount();
    const auto PointAt = [&](int pIndex) { return pPoints && pIndex < lCount ? pPoints->GetAt(pIndex) : nullptr; };
    for (int i = pFirst; i < lCount; ++i) {
        if (i + eHandleAhead < lCount)
            __builtin_prefetch(&pObjects[i + eHandleAhead]->RootProperty);
        if (i + ePageAhead < lCount)
            if (const KPqxPropertyPage *lPage = PageOf(pObjects[i + ePageAhead])) {
                const char *const lFirst = reinterpret_cast<const char *>(lPage);
                for (size_t lAt = 0; lAt < sizeof(KPqxPropertyPage); lAt += 64)
                    __builtin_prefetch(lFirst + lAt);
            }
        if (const KPqxLinkPoint *lPoint = PointAt(i + ePointAhead)) {
            __builtin_prefetch(lPoint);
            __builtin_prefetch(reinterpret_cast<const char *>(lPoint) + 64);
        }
        if (pPointsStand) {
            if (const KPqxLinkPoint *lPoint = PointAt(i + eListAhead))
                lPoint->PrefetchList();
            if (const KPqxLinkPoint *lPoint = PointAt(i + ePartnersAhead))
                KPqxPrefetchPartners(*lPoint);
        }
        pOperation(i);
    }
}

/// The scene's members, as its member list gives them: the sources of its root that are objects'
/// roots, read from the root's connections at once instead of through the list's class view,
/// which would be built for the one walk.
void AddMembers(const KPqxProperty &pSceneRoot, KPqxArray<KPqxObject *> &outMembers)
{
    const KPqxLinkPoint *lPoint = ConnectionPoint(pSceneRoot);
    const int lSources = lPoint ? lPoint->GetSrcCount() : 0;
    for (int i = 0; i < lSources; ++i) {
        const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(lPoint->GetSrc(i));
        if (!lRecord || !lRecord->mPage)
            continue;
        const KPqxPropertyHandle lHandle(lRecord->mPage, lRecord->mId);
        if (KPqxIsRootOfClass(lHandle, KPqxObject::ClassId))
            outMembers.Add(lHandle.GetPqxObject());
    }
}

class SceneObjectCollector
{
public:
    SceneObjectCollector(KPqxArray<KPqxObject *> &pResult, int pExpected)
        : mResult(pResult)
        , mStates(pExpected)
    {
    }

    /// Takes the roots before any walk: a root goes whoever else uses it, so its uses are never
    /// counted, and a root's connections to other roots need no look at the partner's users.
    void TakeRoots(const KPqxArray<KPqxObject *> &pRoots)
    {
        ForEachObjectAhead(pRoots, nullptr, false, [&](int pIndex) {
            KPqxObject *const lRoot = pRoots[pIndex];
            if (!PageOf(lRoot)) {
                // Without a page it has no connection, and no partner can name it.
                mResult.Add(lRoot);
                mPoints.Add(nullptr);
                mRootPoints.Add(nullptr);
                return;
            }
            if (ObjectStates::State *lState = mStates.Get(PageOf(lRoot), lRoot); lState && !lState->mTaken)
                Take(lState, lRoot);
            mRootPoints.Add(ConnectionPoint(lRoot->RootProperty));
        });
    }

    /// Visits the roots, in the order they were taken in.
    void VisitRoots(const KPqxArray<KPqxObject *> &pRoots)
    {
        // Nothing changes a connection while the roots are visited: their points stand.
        ForEachObjectAhead(pRoots, &mRootPoints, true, [&](int pIndex) { Visit(pRoots[pIndex], mRootPoints[pIndex]); });
    }

    /// How many connection records the taken objects hold.
    int GetMarkedRecordCount() const { return mMarkedRecords; }
    /// The root connection point of each taken object, in the order they were taken.
    const KPqxArray<const KPqxLinkPoint *> &GetPoints() const { return mPoints; }

    /// Takes, depth first, every object that only the root and the objects taken so far use, and
    /// notes the root when one of its users is not taken yet: whether that user goes is known
    /// only once every root has been walked.
    void Visit(KPqxObject *pRoot, const KPqxLinkPoint *pRootPoint)
    {
        // Depth first without recursion: a hierarchy of many levels must not exhaust the stack.
        KPqxArray<KPqxObject *> lStack;
        bool lOutsideUser = false;
        TakeUsed(pRoot, lStack, &lOutsideUser, pRootPoint);
        if (lOutsideUser)
            mRootsWithOutsideUsers.Add(pRoot);
        while (lStack.GetCount() > 0) {
            KPqxObject *lObject = lStack.RemoveLast();
            ObjectStates::State *lState = mStates.Find(PageOf(lObject));
            if (!lState || lState->mTaken)
                continue;
            lState->mPending = false;
            Take(lState, lObject);
            TakeUsed(lObject, lStack, nullptr);
        }
    }

    /// Cuts the connections from the roots to objects outside the collection, and those of
    /// the objects reached but also used from outside to collected ones.
    void CutOutside()
    {
        for (int i = 0; i < mRootsWithOutsideUsers.GetCount(); ++i)
            CutDestinations(mRootsWithOutsideUsers[i], false);
        KPqxArray<KPqxObject *> lShared;
        mStates.GetPending(lShared);
        for (int i = 0; i < lShared.GetCount(); ++i)
            CutDestinations(lShared[i], true);
    }

private:
    void Take(ObjectStates::State *pState, KPqxObject *pObject)
    {
        pState->mTaken = true;
        mResult.Add(pObject);
        mMarkedRecords += MarkConnectionsDying(pObject);
        mPoints.Add(ConnectionPoint(pObject->RootProperty));
    }

    /// Whether the object a listed partner stands for is taken: a marked record answers at
    /// once, any other partner is looked up.
    bool IsTakenPartner(const KPqxLinkPoint *pPartner) const
    {
        const KPqxConnectionRecord *lRecord = KPqxConnectionRecordOf(pPartner);
        if (lRecord && lRecord->mDying)
            return true;
        return mStates.IsTaken(PartnerPage(pPartner));
    }

    /// Pushes the objects the taken one uses whose last user it was, in the order they are
    /// reached; with a flag, also tells whether one of the object's users is not taken. The
    /// root's connection point may be given, as read before.
    void TakeUsed(KPqxObject *pObject, KPqxArray<KPqxObject *> &pStack, bool *pOutsideUser,
                  const KPqxLinkPoint *pRootPoint = nullptr)
    {
        const int lMark = pStack.GetCount();
        bool lRoot = true;
        ForEachConnectedProperty(pObject, [&](const KPqxProperty &pProperty) {
            const KPqxLinkPoint *lPoint = lRoot && pRootPoint ? pRootPoint : ConnectionPoint(pProperty);
            lRoot = false;
            if (!lPoint)
                return;
            KPqxPrefetchPartners(*lPoint);
            const int lSources = lPoint->GetSrcCount();
            for (int i = 0; i < lSources; ++i) {
                const KPqxLinkPoint *lSource = lPoint->GetSrc(i);
                // A partner already taken is passed over from its record alone.
                if (IsTakenPartner(lSource))
                    continue;
                if (KPqxObject *lUsed = PartnerObject(lSource); lUsed && TakeUse(lUsed))
                    pStack.Add(lUsed);
            }
            if (pOutsideUser && !*pOutsideUser) {
                const int lUsers = lPoint->GetDstCount();
                for (int i = 0; i < lUsers && !*pOutsideUser; ++i)
                    *pOutsideUser = !IsTakenPartner(lPoint->GetDst(i));
            }
        });
        // Visited in the order they were reached.
        std::reverse(pStack.GetArray() + lMark, pStack.GetArray() + pStack.GetCount());
    }

    /// Counts one use of the object by a taken one; true when its last user was taken.
    bool TakeUse(KPqxObject *pObject)
    {
        // An object already taken is no outside object, however it is used.
        ObjectStates::State *lState = mStates.Get(PageOf(pObject), pObject);
        if (!lState || lState->mTaken)
            return false;
        if (!lState->mPending) {
            lState->mPending = true;
            lState->mUses = DestinationCount(pObject);
        }
        return --lState->mUses <= 0;
    }

    void CutDestinations(KPqxObject *pObject, bool pTakenOnes)
    {
        ForEachConnectedProperty(pObject, [&](const KPqxProperty &pProperty) {
            KPqxProperty lProperty = pProperty;
            const KPqxLinkPoint *lPoint = ConnectionPoint(lProperty);
            for (int i = (lPoint ? lPoint->GetDstCount() : 0) - 1; i >= 0; --i) {
                const KPqxLinkPoint *lDestination = lPoint ? lPoint->GetDst(i) : nullptr;
                if (IsTakenPartner(lDestination) == pTakenOnes) {
                    lProperty.DisconnectDstProperty(PartnerProperty(lDestination));
                    // A disconnection may change the property's record: it is read again.
                    lPoint = ConnectionPoint(lProperty);
                }
            }
        });
    }

    KPqxArray<KPqxObject *> &mResult;
    KPqxArray<KPqxObject *> mRootsWithOutsideUsers;
    ObjectStates mStates;
    int mMarkedRecords = 0;
    KPqxArray<const KPqxLinkPoint *> mPoints;
    KPqxArray<const KPqxLinkPoint *> mRootPoints;
};

} // namespace

void KPqxScene::BulkDestroy()
{
    KPqxGatherFrees();
    const bool lOuterTeardown = KPqxGetSceneTeardownFlag();
    KPqxSetSceneTeardownFlag(true);
    KPqxSdkManager *lManager = GetPqxSdkManager();
    if (lManager) {
        lManager->BeginObjectBatchRemoval();
        lManager->UnregisterObject(this);
    }
    DestroySettings();
    ReleaseTimeWarpSets();
    ClearTakeInfo();

    // The scene first, then its members, then what only they use.
    KPqxArray<KPqxObject *> lRoots;
    lRoots.Add(this);
    AddMembers(RootProperty, lRoots);
    KPqxArray<KPqxObject *> lObjects;
    SceneObjectCollector lCollector(lObjects, lRoots.GetCount());
    lCollector.TakeRoots(lRoots);
    lCollector.VisitRoots(lRoots);
    lCollector.CutOutside();

    // Marked before the teardown starts, so that releasing a connection record lets go of the
    // collected partners silently and still disconnects any partner that survives. The roots'
    // lists are not emptied first: a released record stays readable, as a dying one, until the
    // teardown ends, so a partner released later reads it safely.
    for (int i = 0; i < lObjects.GetCount(); ++i)
        if (KPqxPropertyPage *lPage = lObjects[i]->RootProperty.GetHandle().GetPage())
            lPage->SetDying(true);
    KPqxObject::SetBulkDestruction(true);
    KPqxReserveDeferredRecords(lCollector.GetMarkedRecordCount());
    // The scene, the first, ends last, as a document.
    // Cutting connections may have ended records: the points are only asked for.
    ForEachObjectAhead(lObjects, &lCollector.GetPoints(), false, [&](int pIndex) { lObjects[pIndex]->Destroy(false, false); }, 1);
    mRootNode = nullptr;
    mEvaluator = nullptr;
    KPqxRecordPool *lPool = GetBlockPool();
    KPqxDocument::Destruct(true, true);
    KPqxObject::SetBulkDestruction(false);
    KPqxSetSceneTeardownFlag(lOuterTeardown);
    if (lManager)
        lManager->EndObjectBatchRemoval();
    EndBlock(lPool);
    KPqxEndGatherFrees();
}

} // namespace pqxsdk_2012_0
