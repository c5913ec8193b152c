// The scene's bulk destruction: the scene, its members and every object only they use are
// collected, cut off from the objects that survive, marked dying and destroyed without the
// member-by-member disconnections of an ordinary teardown.
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxSceneTeardownFlag.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxRedBlackTree.h"
#include "core/objects/KPqxConnectedProperties.h"
#include "core/properties/KPqxPropertyPage.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

using ObjectSet = KPqxRedBlackTree<const KPqxObject *>;

/// An object reached from the collected ones, with the number of its users not taken yet.
struct PendingUse
{
    const KPqxObject *mObject;
    int mCount;
};

struct PendingOrder
{
    int operator()(const PendingUse &a, const PendingUse &b) const { return (*this)(a, b.mObject); }
    int operator()(const PendingUse &a, const KPqxObject *b) const
    {
        return a.mObject < b ? -1 : (b < a.mObject ? 1 : 0);
    }
};

using PendingMap = KPqxRedBlackTree<PendingUse, PendingOrder>;

/// Every destination connection of the object: its root's and each property's.
int DestinationCount(const KPqxObject *pObject)
{
    int lCount = 0;
    ForEachConnectedProperty(pObject, [&](const KPqxProperty &pProperty) { lCount += pProperty.GetDstCount(); });
    return lCount;
}

class SceneObjectCollector
{
public:
    explicit SceneObjectCollector(KPqxArray<KPqxObject *> &pResult)
        : mResult(pResult)
    {
    }

    void Visit(KPqxObject *pObject)
    {
        // Depth first without recursion: a hierarchy of many levels must not exhaust the stack.
        KPqxArray<KPqxObject *> lStack;
        lStack.Add(pObject);
        while (lStack.GetCount() > 0) {
            KPqxObject *lObject = lStack.RemoveLast();
            mPending.Remove(lObject);
            if (!mTaken.Insert(lObject).mSecond)
                continue;
            mResult.Add(lObject);
            const int lMark = lStack.GetCount();
            ForEachConnectedProperty(lObject, [&](const KPqxProperty &pProperty) {
                const int lSources = pProperty.GetSrcCount();
                for (int i = 0; i < lSources; ++i)
                    if (KPqxObject *lUsed = pProperty.GetSrc(i).GetPqxObject(); lUsed && TakeUse(lUsed))
                        lStack.Add(lUsed);
            });
            // Visited in the order they were reached.
            std::reverse(lStack.GetArray() + lMark, lStack.GetArray() + lStack.GetCount());
        }
    }

    /// Cuts the connections from the roots to objects outside the collection, and those of
    /// the objects reached but also used from outside to collected ones.
    void CutOutside(const KPqxArray<KPqxObject *> &pRoots)
    {
        for (int i = 0; i < pRoots.GetCount(); ++i)
            CutDestinations(pRoots[i], false);
        KPqxArray<KPqxObject *> lShared;
        for (auto it = mPending.Begin(); it != mPending.End(); ++it)
            lShared.Add(const_cast<KPqxObject *>(it->mObject));
        for (int i = 0; i < lShared.GetCount(); ++i)
            CutDestinations(lShared[i], true);
    }

private:
    /// Counts one use of the object by a taken one; true when its last user was taken.
    bool TakeUse(const KPqxObject *pObject)
    {
        // An object already taken is no outside object, however it is used.
        if (mTaken.Find(pObject))
            return false;
        PendingMap::RecordType *lRecord = mPending.Find(pObject);
        if (!lRecord)
            lRecord = mPending.Insert({pObject, DestinationCount(pObject)}).mFirst;
        return lRecord && --lRecord->GetValue().mCount <= 0;
    }

    void CutDestinations(KPqxObject *pObject, bool pTakenOnes)
    {
        ForEachConnectedProperty(pObject, [&](const KPqxProperty &pProperty) {
            KPqxProperty lProperty = pProperty;
            for (int i = lProperty.GetDstCount() - 1; i >= 0; --i) {
                const KPqxProperty lDestination = lProperty.GetDst(i);
                const bool lTaken = mTaken.Find(lDestination.GetPqxObject()) != nullptr;
                if (lTaken == pTakenOnes)
                    lProperty.DisconnectDstProperty(lDestination);
            }
        });
    }

    KPqxArray<KPqxObject *> &mResult;
    ObjectSet mTaken;
    PendingMap mPending;
};

} // namespace

void KPqxScene::BulkDestroy()
{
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
    const int lMembers = GetMemberCount();
    for (int i = 0; i < lMembers; ++i)
        lRoots.Add(GetMember(i));
    KPqxArray<KPqxObject *> lObjects;
    SceneObjectCollector lCollector(lObjects);
    for (int i = 0; i < lRoots.GetCount(); ++i)
        lCollector.Visit(lRoots[i]);
    lCollector.CutOutside(lRoots);

    // Marked before the teardown starts, so that releasing a connection record lets go of the
    // collected partners silently and still disconnects any partner that survives.
    for (int i = 0; i < lObjects.GetCount(); ++i)
        if (KPqxPropertyPage *lPage = lObjects[i]->RootProperty.GetHandle().GetPage())
            lPage->SetDying(true);
    KPqxObject::SetBulkDestruction(true);
    for (int i = 0; i < lObjects.GetCount(); ++i)
        lObjects[i]->ResetRootConnections();
    for (int i = 1; i < lObjects.GetCount(); ++i)
        lObjects[i]->Destroy(false, false);
    mRootNode = nullptr;
    mEvaluator = nullptr;
    KPqxRecordPool *lPool = GetBlockPool();
    KPqxDocument::Destruct(true, true);
    KPqxObject::SetBulkDestruction(false);
    KPqxSetSceneTeardownFlag(lOuterTeardown);
    if (lManager)
        lManager->EndObjectBatchRemoval();
    EndBlock(lPool);
}

} // namespace pqxsdk_2012_0
