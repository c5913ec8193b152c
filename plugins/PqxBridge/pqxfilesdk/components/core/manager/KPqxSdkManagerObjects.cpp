// Object creation, the manager's object lists, batch removal, mass destruction and the rule of
// which sources go with a destroyed object.
#include "core/manager/KPqxSdkManager.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxDeformerBases.h"
#include "core/objects/KPqxObject.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <iterator>

namespace pqxsdk_2012_0 {

KPqxObject *KPqxSdkManager::CreateObject(const KPqxClassId &pClassId, const char *pName, KPqxObject *pContainer,
                                         const KPqxObject *pCloneFrom)
{
    KPqxObject *lObject = pClassId.Create(this, pName, pCloneFrom);
    if (!lObject)
        return nullptr;
    if (!lObject->Is(KPqxObject::ClassId)) {
        lObject->Destroy();
        return nullptr;
    }
    lObject->SetRuntimeClassId(pCloneFrom ? pCloneFrom->GetRuntimeClassId() : pClassId);
    RegisterObject(lObject);
    if (pContainer)
        pContainer->RootProperty.ConnectSrcObject(lObject, 0);
    return lObject;
}

KPqxObject *KPqxSdkManager::CreateObject(KPqxObject *pContainer, const KPqxClassId &pClassId, const char *pName)
{
    return CreateObject(pClassId, pName, pContainer, nullptr);
}

// ----- lists -----

unsigned KPqxSdkManager::ClassListMask(const KPqxClassInfo *pClass)
{
    // Each test made on its own: a scene is in the documents and in the scenes.
    const KPqxClassId *const lClasses[] = {&KPqxNode::ClassId,     &KPqxTexture::ClassId, &KPqxCluster::ClassId,
                                           &KPqxDocument::ClassId, &KPqxScene::ClassId,   &KPqxSurfaceMaterial::ClassId};
    // One walk up the class chain answers every test.
    unsigned lMask = 0;
    for (const KPqxClassInfo *p = pClass; p; p = p->mParent)
        for (size_t i = 0; i < std::size(lClasses); ++i)
            if (p == lClasses[i]->GetInfo())
                lMask |= 1u << i;
    return lMask;
}

template <typename Apply>
void KPqxSdkManager::ForEachList(KPqxObject *pObject, Apply pApply)
{
    List *const lLists[] = {&mNodes, &mTextures, &mClusters, &mDocuments, &mScenes, &mMaterials};
    pApply(mObjects, mPending[0]);
    const unsigned lMask = ClassListMask(pObject->GetClassId().GetInfo());
    for (size_t i = 0; i < std::size(lLists); ++i)
        if (lMask & (1u << i))
            pApply(*lLists[i], mPending[i + 1]);
}

void KPqxSdkManager::RegisterObject(KPqxObjectBase *pObject)
{
    if (KPqxObject *lObject = KPqxCast<KPqxObject>(pObject))
        ForEachList(lObject, [lObject](List &pList, List &) { pList.Add(lObject); });
}

void KPqxSdkManager::UnregisterObject(KPqxObjectBase *pObject)
{
    KPqxObject *lObject = KPqxCast<KPqxObject>(pObject);
    if (!lObject)
        return;
    if (mBatchDepth > 0) {
        const KPqxClassInfo *lClass = lObject->GetClassId().GetInfo();
        if (lClass != mPendingClass || !lClass) {
            mPendingClass = lClass;
            mPendingClassLists = ClassListMask(lClass);
        }
        mPending[0].Add(lObject);
        for (unsigned lMask = mPendingClassLists; lMask; lMask &= lMask - 1)
            mPending[1 + std::countr_zero(lMask)].Add(lObject);
    } else
        Unlist(lObject);
}

// Apart, so that the batch's path above stays as light as a call that only appends.
[[gnu::noinline]] void KPqxSdkManager::Unlist(KPqxObject *pObject)
{
    ForEachList(pObject, [pObject](List &pList, List &) { pList.RemoveIt(pObject); });
}

void KPqxSdkManager::RegisterObjects(const KPqxArray<KPqxObject *> &pObjects)
{
    for (int i = 0; i < pObjects.GetCount(); ++i)
        RegisterObject(pObjects[i]);
}

void KPqxSdkManager::UnregisterObjects(const KPqxArray<KPqxObject *> &pObjects)
{
    for (int i = 0; i < pObjects.GetCount(); ++i)
        UnregisterObject(pObjects[i]);
}

void KPqxSdkManager::BeginObjectBatchRemoval()
{
    // The records that a batch frees keep their chunks until it ends.
    if (mBatchDepth++ == 0)
        KPqxRecordPool::HoldEmptyChunks();
}

void KPqxSdkManager::EndObjectBatchRemoval()
{
    if (mBatchDepth <= 0)
        return;
    Flush();
    if (--mBatchDepth == 0)
        KPqxRecordPool::ReleaseEmptyChunks();
}

namespace {

/// Sorts the pointers by address. Lists are mostly in creation order, and the heap hands out
/// rising addresses in long stretches: the rising runs are merged pairwise until one is left
/// (a few passes for a few dozen runs). Lists of many short runs, or without a block for the
/// merges, get a comparison sort.
void SortByAddress(KPqxObject **pItems, int pCount)
{
    const auto lByAddress = std::less<KPqxObject *>();
    KPqxObject **const lBreak = std::is_sorted_until(pItems, pItems + pCount, lByAddress);
    if (lBreak == pItems + pCount)
        return;
    // Where each run starts, then the end.
    KPqxArray<int> lBounds;
    bool lListed = lBounds.Add(0) >= 0;
    for (int i = int(lBreak - pItems); i < pCount; ++i)
        if (lByAddress(pItems[i], pItems[i - 1]))
            lListed = lBounds.Add(i) >= 0 && lListed;
    lListed = lBounds.Add(pCount) >= 0 && lListed;
    auto **lScratch = lListed && lBounds.GetCount() - 1 <= pCount / 16
                          ? static_cast<KPqxObject **>(KPqxMemAlloc(sizeof(KPqxObject *) * size_t(pCount)))
                          : nullptr;
    if (!lScratch) {
        std::sort(pItems, pItems + pCount, lByAddress);
        return;
    }
    KPqxObject **lFrom = pItems, **lTo = lScratch;
    while (lBounds.GetCount() > 2) {
        int lKept = 0;
        for (int r = 0; r + 1 < lBounds.GetCount(); r += 2) {
            const int lStart = lBounds[r], lMiddle = lBounds[r + 1];
            const int lEnd = r + 2 < lBounds.GetCount() ? lBounds[r + 2] : lMiddle;
            std::merge(lFrom + lStart, lFrom + lMiddle, lFrom + lMiddle, lFrom + lEnd, lTo + lStart, lByAddress);
            lBounds[lKept++] = lStart;
        }
        lBounds[lKept++] = pCount;
        lBounds.Truncate(lKept);
        std::swap(lFrom, lTo);
    }
    if (lFrom != pItems)
        std::memcpy(pItems, lFrom, sizeof(KPqxObject *) * size_t(pCount));
    KPqxMemFree(lScratch);
}

} // namespace

void KPqxSdkManager::Flush()
{
    List *const lLists[] = {&mObjects, &mNodes, &mTextures, &mClusters, &mDocuments, &mScenes, &mMaterials};
    const auto lByAddress = std::less<KPqxObject *>();
    bool lAllSorted = false;
    for (size_t l = 0; l < std::size(lLists); ++l) {
        List &lList = *lLists[l];
        List &lPending = mPending[l];
        if (lPending.GetCount() > 0 && lList.GetCount() > 0) {
            SortByAddress(lList.GetArray(), lList.GetCount());
            // Every destroyed object is pending in the first list, and in the others of its
            // kinds: a list pending as many as the first pends the same objects, which the
            // first list's sorted entries stand for.
            KPqxObject *const *lRemoved = lPending.GetArray();
            if (l == 0) {
                SortByAddress(lPending.GetArray(), lPending.GetCount());
                lAllSorted = true;
            } else if (lAllSorted && lPending.GetCount() == mPending[0].GetCount()) {
                lRemoved = mPending[0].GetArray();
            } else {
                SortByAddress(lPending.GetArray(), lPending.GetCount());
            }
            // Each pending entry takes away one entry of its address: an object made during the
            // batch where a destroyed one lay stays listed.
            const int lRemovedCount = lPending.GetCount();
            int lKept = 0, p = 0;
            for (int i = 0; i < lList.GetCount(); ++i) {
                KPqxObject *lObject = lList[i];
                while (p < lRemovedCount && lByAddress(lRemoved[p], lObject))
                    ++p;
                if (p < lRemovedCount && lRemoved[p] == lObject)
                    ++p;
                else
                    lList[lKept++] = lObject;
            }
            lList.Truncate(lKept);
        }
    }
    // The pending lists keep their blocks for the next batch.
    for (List &lPending : mPending)
        lPending.Truncate(0);
    mPendingClass = nullptr;
}

int KPqxSdkManager::SuspendBatch()
{
    const int lDepth = mBatchDepth;
    if (lDepth > 0)
        Flush();
    mBatchDepth = 0;
    return lDepth;
}

void KPqxSdkManager::ResumeBatch(int pDepth)
{
    mBatchDepth = pDepth;
}

void KPqxSdkManager::DestroyAllObjects(const KPqxArray<KPqxClassId> *pKeep, bool pDestroyUserNotification)
{
    // Destroyed objects must leave the lists at once here, or they would be destroyed twice.
    const int lBatch = SuspendBatch();
    for (List *lList : {&mScenes, &mNodes})
        while (lList->GetCount() > 0)
            lList->GetAt(0)->Destroy(true, false);
    const List lPersistent = mPersistent;
    for (int i = 0; i < lPersistent.GetCount(); ++i)
        UnregisterObject(lPersistent[i]);
    while (mDocuments.GetCount() > 0)
        mDocuments.GetAt(0)->Destroy(true, false);
    KPqxArray<KPqxObject *> lKept;
    for (int k = 0; pKeep && k < pKeep->GetCount(); ++k)
        for (int i = 0; i < mObjects.GetCount(); ++i)
            if (mObjects[i]->GetRuntimeClassId() == pKeep->GetAt(k))
                lKept.Add(mObjects[i]);
    UnregisterObjects(lKept);
    while (mObjects.GetCount() > 0)
        mObjects.GetAt(0)->Destroy(false, false);
    RegisterObjects(lKept);
    for (int i = 0; i < lPersistent.GetCount(); ++i)
        RegisterObject(lPersistent[i]);
    ResumeBatch(lBatch);
    if (mIOSettings && mObjects.Find(reinterpret_cast<KPqxObject *>(mIOSettings)) < 0)
        mIOSettings = nullptr;
    if (pDestroyUserNotification)
        DestroyUserNotification();
}

bool KPqxSdkManager::CanDestroyWithObject(const KPqxObject *pObject, const KPqxObject *pSource, bool pRecursive) const
{
    if (!pObject || !pSource)
        return false;
    if (pObject->Is(KPqxNode::ClassId))
        return (pSource->Is(KPqxNode::ClassId) && pRecursive) ||
               (pSource->Is(KPqxNodeAttribute::ClassId) &&
                pSource->RootProperty.GetDstObjectCountOfClass(KPqxNode::ClassId) <= 1) ||
               pSource->Is(KPqxConstraint::ClassId) || pSource->Is(KPqxDeformer::ClassId);
    if (pObject->Is(KPqxNodeAttribute::ClassId))
        return pObject->Is(KPqxGeometry::ClassId) &&
               (pSource->Is(KPqxDeformer::ClassId) || pSource->Is(KPqxGeometryWeightedMap::ClassId));
    if (pObject->Is(KPqxDeformer::ClassId))
        return pObject->Is(KPqxSkin::ClassId) && pSource->Is(KPqxCluster::ClassId);
    return pObject->Is(KPqxScene::ClassId);
}

// ----- references and persistent objects -----

int KPqxSdkManager::AddReference(KPqxObject *pReference)
{
    mPersistent.Add(pReference);
    return mReferences.Add(pReference);
}

bool KPqxSdkManager::RemoveReference(KPqxObject *pReference)
{
    return mReferences.RemoveIt(pReference);
}

bool KPqxSdkManager::RemovePersistentObject(KPqxObject *pObject)
{
    return mPersistent.RemoveIt(pObject);
}

// ----- accessors -----

KPqxNode *KPqxSdkManager::GetNode(int pIndex) const
{
    return static_cast<KPqxNode *>(mNodes.GetAt(pIndex));
}

KPqxDocument *KPqxSdkManager::GetDocument(int pIndex) const
{
    return static_cast<KPqxDocument *>(mDocuments.GetAt(pIndex));
}

KPqxScene *KPqxSdkManager::GetScene(int pIndex) const
{
    return static_cast<KPqxScene *>(mScenes.GetAt(pIndex));
}

int KPqxGetNodeCount(const KPqxSdkManager *pManager)
{
    return pManager ? pManager->GetNodeCount() : 0;
}

KPqxNode *KPqxGetNode(const KPqxSdkManager *pManager, int pIndex)
{
    return pManager ? pManager->GetNode(pIndex) : nullptr;
}

int KPqxGetSceneCount(const KPqxSdkManager *pManager)
{
    return pManager ? pManager->GetSceneCount() : 0;
}

KPqxScene *KPqxGetScene(const KPqxSdkManager *pManager, int pIndex)
{
    return pManager ? pManager->GetScene(pIndex) : nullptr;
}

int KPqxGetDocumentCount(const KPqxSdkManager *pManager)
{
    return pManager ? pManager->GetDocumentCount() : 0;
}

KPqxDocument *KPqxGetDocument(const KPqxSdkManager *pManager, int pIndex)
{
    return pManager ? pManager->GetDocument(pIndex) : nullptr;
}

} // namespace pqxsdk_2012_0
