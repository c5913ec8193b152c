#include "scene/KPqxNode.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "core/memory/KPqxRecordPool.h"
#include "core/objects/KPqxObjectData.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/properties/KPqxPropertyRecords.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxNodeAttribute.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxNodeAttributes.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxSubdiv.h"
#include "system/KPqxChangeSignal.h"
#include "system/KPqxCriteria.h"
#include "system/KPqxAnimEvalStateCache.h"
#include "system/KPqxLinkPoint.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace pqxsdk_2012_0 {

namespace {

const char *const cNodeErrors[] = {"Index out of range", "Attribute not connected"};

// Nodes are made and ended by the thousand: their blocks, transform record included, come from
// the class's pool.
static_assert(sizeof(KPqxNode) <= kPqxLargestPooledBlock && alignof(KPqxNode) <= 8,
              "a node's block, with its transform record, must fit the record pool");
// A state in a node's block lies 32 bytes past a line boundary and ends with the translation
// row, which then starts a line with the note after the state.
static_assert(alignof(KPqxNodeEvalState) <= 32, "a state 32 bytes past a line boundary is aligned");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(KPqxNodeEvalState, mGlobalTransform) + sizeof(KPqxAffineMatrix) == sizeof(KPqxNodeEvalState) &&
                  sizeof(KPqxNodeEvalState) % 64 == 0,
              "the global transform ends the state");
#pragma GCC diagnostic pop

} // namespace

KPqxNode::KPqxNode(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName, mObjectDataBlock)
    , mTransformData(::new (static_cast<void *>(mTransformBlock)) KPqxNodeTransformData(this))
    , mError(cNodeErrors, 2)
{
    ::new (static_cast<void *>(&Note())) EvalNote();
}

KPqxNode::~KPqxNode()
{
    EndTransformData();
}

void KPqxNode::EndTransformData()
{
    // Only what the end releases is written: the block goes right after, and a line of it
    // that the end only reads stays clean.
    if (!mTransformData)
        return;
    // A state lent to a cache goes first: the cache's entry no longer names this node.
    if (mEvalSlotOwner)
        mEvalSlotOwner->GiveBackSlot(mEvalSlotPosition, this);
    mTransformData->~KPqxNodeTransformData();
    mTransformData = nullptr;
}

void KPqxNode::Destruct(bool pRecursive, bool pDependents)
{
    // The lines of the block that the end reads (up to the transform record's first two) are
    // asked for at once, so that they come together rather than one after another.
    const char *const lEnd = reinterpret_cast<const char *>(mTransformBlock) + 128;
    for (const char *lLine = reinterpret_cast<const char *>(this) + 64; lLine < lEnd; lLine += 64)
        __builtin_prefetch(lLine);
    // The characters and control sets that hold the node forget it before it goes; its own
    // entries go with it.
    for (int i = 0; mTransformData && i < mTransformData->mCharacterLinks.GetCount(); ++i) {
        const KPqxCharacterLinkEntry &lEntry = mTransformData->mCharacterLinks[i];
        KPqxCharacter *lCharacter = KPqxCast<KPqxCharacter>(lEntry.mObject);
        if (!lCharacter)
            continue;
        if (lEntry.mLinkKind == 0)
            lCharacter->ForgetNode(this, lEntry.mNodeId);
        else if (lEntry.mLinkKind >= 1 && lEntry.mLinkKind <= 3)
            lCharacter->GetControlSet().ForgetNode(this, lEntry.mLinkKind, lEntry.mNodeId, lEntry.mSubId);
    }
    // Every pose that holds the node loses the node's entries, whether in a scene or not.
    while (mPoses.GetCount() > 0) {
        KPqxPose *lPose = mPoses.GetLast();
        const int lIndex = lPose->Find(this);
        if (lIndex >= 0)
            lPose->Remove(lIndex);
        else
            mPoses.RemoveLast();
    }
    KPqxObject::Destruct(pRecursive, pDependents);
    // The transform data ends with the block (see the destructor): nothing reads it after the
    // node's end, and a batch removal ends many blocks together.
}

void KPqxNode::Destroy(bool pRecursive, bool pDependents)
{
    // The record lies in the block from the node's construction to its end.
    const auto *lData = std::launder(reinterpret_cast<const KPqxObjectData *>(mObjectDataBlock));
    // Inside a batch, the whole end of a node that nothing outside reaches waits for the flush,
    // decided from the record alone and, mostly, without a call.
    KPqxSdkManager *const lBatch = KPqxSdkManager::GetBatchManager();
    if (lBatch && lData->mManager == lBatch && lData->mUnreached.load(std::memory_order_relaxed) &&
        lBatch->KeepEndUntilFlushAtOnce(this, lData->mBlockPool))
        return;
    DestroyWithRecord(pRecursive, pDependents, lData->mBlockPool, lData);
}

void KPqxNode::PrefetchBlockEnd(const KPqxNode *pNode)
{
    // From the chunk's address before the block to the end of the transform record's limits
    // (the virtual table and every member a destructor ends), then the room's owner.
    const char *const lBlock = reinterpret_cast<const char *>(pNode);
    const auto *lData = reinterpret_cast<const KPqxNodeTransformData *>(pNode->mTransformBlock);
    const char *const lLast = reinterpret_cast<const char *>(&lData->mLimits) + sizeof(lData->mLimits) - 1;
    for (const char *lLine = lBlock - sizeof(void *); lLine < lLast; lLine += 64)
        __builtin_prefetch(lLine, 1);
    __builtin_prefetch(lLast, 1);
    __builtin_prefetch(reinterpret_cast<const char *>(&pNode->mEvalSlotOwner), 1);
}

void KPqxNode::RemovePoseReference(KPqxPose *pPose)
{
    const int lIndex = mPoses.FindReverse(mPoses.GetCount(), pPose);
    if (lIndex >= 0)
        mPoses.RemoveAt(lIndex);
}

uint32_t KPqxNode::GetChangeCount(int pMode) const
{
    uint32_t lCount = KPqxObject::GetChangeCount(pMode);
    if (pMode == 1)
        if (const KPqxNode *lParent = GetParent())
            lCount += lParent->GetChangeCount(1);
    return lCount;
}

const char *KPqxNode::GetTypeName() const
{
    const KPqxNodeAttribute *lAttribute = GetNodeAttribute();
    return lAttribute ? lAttribute->GetTypeName() : "Null";
}

void KPqxNode::MarkRecordVersion(const int *pVersion)
{
    mLegacyModel = (pVersion ? *pVersion : cRecordVersionWhenAbsent) < cCurrentRecordVersion;
}

// ----- hierarchy -----

KPqxNode *KPqxNode::AddNewChild(const char *pName)
{
    return AddNewChild(this, pName);
}

KPqxNode *KPqxNode::AddNewChild(KPqxObject *pContainer, const char *pName)
{
    if (!pContainer)
        return nullptr;
    KPqxNode *lChild = Create(pContainer->GetPqxSdkManager(), pName);
    if (lChild && !pContainer->RootProperty.ConnectSrcObject(lChild)) {
        lChild->Destroy();
        return nullptr;
    }
    return lChild;
}

KPqxNode *KPqxNode::GetParent() const
{
    return ListedLinks().mParent;
}

KPqxDocument *KPqxNode::GetListedDocument() const
{
    return ListedLinks().mDocument;
}

const KPqxNode::Links &KPqxNode::ListedLinks() const
{
    // As with the children, a connection made or removed anywhere moves the signal. Once it
    // moved, the links still stand while the root's destinations do: the root's connection
    // point is the one walked, with the same destinations, when its stamp is the one noted.
    const uint64_t lSignal = KPqxGetChangeSignal();
    if (mLinkSignal == lSignal)
        return mLinks;
    const KPqxPropertyHandle &lRoot = RootProperty.GetHandle();
    const uint64_t lStamp = RootStamp();
    if (mLinkSignal != 0 && lStamp == mLinkStamp) {
        mLinkSignal = lSignal;
        return mLinks;
    }
    // The walk tests each destination as the class-filtered queries do, for both classes at once.
    mLinks = Links();
    const int lCount = lRoot.GetDstCount(nullptr);
    // A scene is a document: the first scene is the first document when none came before it.
    for (int i = 0; i < lCount && !(mLinks.mParent && mLinks.mScene && mLinks.mDocument); ++i) {
        const KPqxPropertyHandle lDestination = lRoot.GetDst(nullptr, i);
        if (!mLinks.mParent && KPqxIsRootOfClass(lDestination, KPqxNode::ClassId)) {
            mLinks.mParent = static_cast<KPqxNode *>(lDestination.GetPqxObject());
        } else if (!mLinks.mScene && KPqxIsRootOfClass(lDestination, KPqxScene::ClassId)) {
            mLinks.mScene = static_cast<KPqxScene *>(lDestination.GetPqxObject());
            if (!mLinks.mDocument)
                mLinks.mDocument = mLinks.mScene;
        } else if (!mLinks.mDocument && KPqxIsRootOfClass(lDestination, KPqxDocument::ClassId)) {
            mLinks.mDocument = static_cast<KPqxDocument *>(lDestination.GetPqxObject());
        }
    }
    mLinkSignal = lSignal;
    mLinkStamp = lStamp;
    return mLinks;
}

const KPqxLinkPoint *KPqxNode::RootPoint() const
{
    // The root entry and its point, once made, last as long as the page: the point noted in
    // the page the handle still names is the one a look-up would find. Without a point the
    // page is asked each time (its first connection makes one).
    const KPqxPropertyHandle &lRoot = RootProperty.GetHandle();
    const KPqxPropertyPage *lPage = lRoot.GetPage();
    if (lPage != mLinkPage || !mLinkPoint) {
        mLinkPage = lPage;
        mLinkPoint = lPage ? lPage->GetStampPoint(lRoot.GetId()) : nullptr;
    }
    return mLinkPoint;
}

uint64_t KPqxNode::RootStamp() const
{
    const KPqxLinkPoint *lPoint = RootPoint();
    return lPoint ? lPoint->GetDstStamp() : 0;
}

bool KPqxNode::ConnectNotify(const KPqxConnectEvent &pEvent)
{
    const bool lAccepted = KPqxObject::ConnectNotify(pEvent);
    // Once a destination was added to the root, the parent and the scene are found again now,
    // while the hierarchy is built, rather than at the first evaluation. A removal is left to
    // the next question (a node being destroyed is not asked again).
    if (pEvent.GetType() == KPqxConnectEvent::eConnected && pEvent.GetSrc() == RootProperty)
        ListedLinks();
    return lAccepted;
}

int KPqxNode::GetChildCount(bool pRecursive) const
{
    // A recursive count lists each node's children once for the walk (a later walk over an
    // unchanged hierarchy reads the lists again); a single count only reads a current list.
    const KPqxArray<KPqxNode *> *lChildren = ListedChildren(pRecursive);
    const int lCount = lChildren ? lChildren->GetCount() : RootProperty.GetSrcObjectCount<KPqxNode>();
    int lTotal = lCount;
    for (int i = 0; pRecursive && i < lCount; ++i)
        lTotal += (lChildren ? (*lChildren)[i] : GetChild(i))->GetChildCount(true);
    return lTotal;
}

KPqxNode *KPqxNode::GetChild(int pIndex) const
{
    // Not listed here: a loop that changes something at each child would list them all again
    // at every step.
    if (pIndex < 0)
        return nullptr;
    if (const KPqxArray<KPqxNode *> *lChildren = ListedChildren(false))
        return pIndex < lChildren->GetCount() ? (*lChildren)[pIndex] : nullptr;
    return RootProperty.GetSrcObject<KPqxNode>(pIndex);
}

bool KPqxNode::IsSelfOrAncestor(const KPqxNode *pNode) const
{
    for (const KPqxNode *lNode = this; lNode; lNode = lNode->GetParent())
        if (lNode == pNode)
            return true;
    return false;
}

bool KPqxNode::AddChild(KPqxNode *pNode)
{
    if (!pNode || IsSelfOrAncestor(pNode))
        return false;
    if (KPqxNode *lParent = pNode->GetParent())
        lParent->RootProperty.DisconnectSrcObject(pNode);
    return RootProperty.ConnectSrcObject(pNode);
}

KPqxNode *KPqxNode::RemoveChild(KPqxNode *pNode)
{
    if (pNode)
        RootProperty.DisconnectSrcObject(pNode);
    return pNode;
}

KPqxNode *KPqxNode::FindChild(const char *pName, bool pRecursive, bool pInitialName) const
{
    if (!pName)
        return nullptr;
    const KPqxArray<KPqxNode *> *lChildren = pRecursive ? ListedChildren(true) : nullptr;
    const int lCount = lChildren ? lChildren->GetCount() : GetChildCount();
    for (int i = 0; i < lCount; ++i) {
        KPqxNode *lChild = lChildren ? (*lChildren)[i] : GetChild(i);
        const char *lName = pInitialName ? lChild->GetInitialName() : lChild->GetName();
        if (lName && std::strcmp(lName, pName) == 0)
            return lChild;
        if (pRecursive)
            if (KPqxNode *lFound = lChild->FindChild(pName, true, pInitialName))
                return lFound;
    }
    return nullptr;
}

// ----- attributes -----

int KPqxNode::GetNodeAttributeCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxNodeAttribute>();
}

KPqxNodeAttribute *KPqxNode::GetNodeAttribute() const
{
    // Most nodes of a large hierarchy hold no attribute: their default index is not read. A
    // current list of children that holds every source leaves no room for an attribute, which
    // spares finding the connections' view of attributes.
    if (ListedChildren(false) && mChildrenAreAllSources)
        return nullptr;
    // A root without sources (the noted point tells) holds none either.
    if (const KPqxLinkPoint *lPoint = RootPoint(); !lPoint || lPoint->GetSrcCount() == 0)
        return nullptr;
    if (GetNodeAttributeCount() == 0)
        return nullptr;
    return GetNodeAttributeByIndex(GetDefaultNodeAttributeIndex());
}

KPqxNodeAttribute *KPqxNode::GetNodeAttributeByIndex(int pIndex) const
{
    return pIndex >= 0 && pIndex < GetNodeAttributeCount() ? RootProperty.GetSrcObject<KPqxNodeAttribute>(pIndex)
                                                           : nullptr;
}

int KPqxNode::GetNodeAttributeIndex(const KPqxNodeAttribute *pAttribute)
{
    for (int i = pAttribute ? GetNodeAttributeCount() - 1 : -1; i >= 0; --i)
        if (GetNodeAttributeByIndex(i) == pAttribute)
            return i;
    mError.SetLastErrorID(eAttributeNotConnected);
    return -1;
}

bool KPqxNode::SetDefaultNodeAttributeIndex(int pIndex)
{
    if (pIndex < 0 || pIndex >= GetNodeAttributeCount()) {
        mError.SetLastErrorID(eIndexOutOfRange);
        return false;
    }
    DefaultAttributeIndex.Set(pIndex);
    return true;
}

bool KPqxNode::AddNodeAttribute(KPqxNodeAttribute *pAttribute)
{
    if (!pAttribute || RootProperty.IsConnectedSrcObject(pAttribute))
        return false;
    if (!RootProperty.ConnectSrcObject(pAttribute))
        return false;
    if (GetDefaultNodeAttributeIndex() < 0)
        SetDefaultNodeAttributeIndex(0);
    return true;
}

KPqxNodeAttribute *KPqxNode::RemoveNodeAttributeByIndex(int pIndex)
{
    KPqxNodeAttribute *lAttribute = GetNodeAttributeByIndex(pIndex);
    if (!lAttribute)
        return nullptr;
    RootProperty.DisconnectSrcObject(lAttribute);
    const int lDefault = GetDefaultNodeAttributeIndex();
    if (pIndex <= lDefault)
        SetDefaultNodeAttributeIndex(lDefault - 1);
    return lAttribute;
}

KPqxNodeAttribute *KPqxNode::RemoveNodeAttribute(KPqxNodeAttribute *pAttribute)
{
    const int lIndex = GetNodeAttributeIndex(pAttribute);
    return lIndex >= 0 ? RemoveNodeAttributeByIndex(lIndex) : nullptr;
}

KPqxNodeAttribute *KPqxNode::SetNodeAttribute(KPqxNodeAttribute *pAttribute)
{
    if (pAttribute && RootProperty.IsConnectedSrcObject(pAttribute)) {
        SetDefaultNodeAttributeIndex(GetNodeAttributeIndex(pAttribute));
        return nullptr;
    }
    KPqxNodeAttribute *lPrevious = nullptr;
    const int lDefault = GetDefaultNodeAttributeIndex();
    for (int i = GetNodeAttributeCount() - 1; i >= 0; --i) {
        KPqxNodeAttribute *lAttribute = GetNodeAttributeByIndex(i);
        RootProperty.DisconnectSrcObject(lAttribute);
        if (i == lDefault)
            lPrevious = lAttribute;
        else if (lAttribute->RootProperty.GetDstObjectCountOfClass(KPqxNode::ClassId) == 0)
            // Another node still holding it keeps it.
            lAttribute->Destroy();
    }
    if (pAttribute && RootProperty.ConnectSrcObject(pAttribute))
        DefaultAttributeIndex.Set(0);
    else
        mError.SetLastErrorID(eIndexOutOfRange);

    const KPqxMarker *lMarker = GetMarker();
    const int lMarkerKind = lMarker ? lMarker->GetType() : -1;
    SetMultiLayer(lMarkerKind == KPqxMarker::FKEffector || lMarkerKind == KPqxMarker::IKEffector);
    SetMultiTake(GetLight() || GetCamera() || lMarkerKind == KPqxMarker::OpticalMarker ? 0 : 1);
    return lPrevious;
}

namespace {

/// The attribute as T when its type code is the kind's, else null.
template <typename T>
T *OfKind(KPqxNodeAttribute *pAttribute, int pType)
{
    return pAttribute && pAttribute->GetAttributeType() == pType ? KPqxCast<T>(pAttribute) : nullptr;
}

} // namespace

KPqxNodeAttribute *KPqxNode::FindAttributeOfType(int pType) const
{
    KPqxNodeAttribute *lDefault = GetGeometry();
    if (lDefault && lDefault->GetAttributeType() == pType)
        return lDefault;
    const int lCount = GetNodeAttributeCount();
    for (int i = 0; i < lCount; ++i)
        if (KPqxNodeAttribute *lAttribute = GetNodeAttributeByIndex(i); lAttribute->GetAttributeType() == pType)
            return lAttribute;
    return nullptr;
}

KPqxNull *KPqxNode::GetNull() const { return OfKind<KPqxNull>(GetNodeAttribute(), KPqxNodeAttribute::eNull); }
KPqxMarker *KPqxNode::GetMarker() const { return OfKind<KPqxMarker>(GetNodeAttribute(), KPqxNodeAttribute::eMarker); }
KPqxSkeleton *KPqxNode::GetSkeleton() const
{
    return OfKind<KPqxSkeleton>(GetNodeAttribute(), KPqxNodeAttribute::eSkeleton);
}
KPqxCamera *KPqxNode::GetCamera() const { return OfKind<KPqxCamera>(GetNodeAttribute(), KPqxNodeAttribute::eCamera); }
KPqxCameraStereo *KPqxNode::GetCameraStereo() const
{
    return OfKind<KPqxCameraStereo>(GetNodeAttribute(), KPqxNodeAttribute::eCameraStereo);
}
KPqxCameraSwitcher *KPqxNode::GetCameraSwitcher() const
{
    return OfKind<KPqxCameraSwitcher>(GetNodeAttribute(), KPqxNodeAttribute::eCameraSwitcher);
}
KPqxLight *KPqxNode::GetLight() const { return OfKind<KPqxLight>(GetNodeAttribute(), KPqxNodeAttribute::eLight); }
KPqxOpticalReference *KPqxNode::GetOpticalReference() const
{
    return OfKind<KPqxOpticalReference>(GetNodeAttribute(), KPqxNodeAttribute::eOpticalReference);
}
KPqxLodGroup *KPqxNode::GetLodGroup() const
{
    return OfKind<KPqxLodGroup>(GetNodeAttribute(), KPqxNodeAttribute::eLodGroup);
}
KPqxCachedEffect *KPqxNode::GetCachedEffect() const
{
    return OfKind<KPqxCachedEffect>(GetNodeAttribute(), KPqxNodeAttribute::eCachedEffect);
}

KPqxGeometry *KPqxNode::GetGeometry() const
{
    KPqxNodeAttribute *lAttribute = GetNodeAttribute();
    return lAttribute && KPqxNodeAttribute::IsGeometryType(lAttribute->GetAttributeType())
               ? KPqxCast<KPqxGeometry>(lAttribute)
               : nullptr;
}

KPqxMesh *KPqxNode::GetMesh() const { return KPqxCast<KPqxMesh>(FindAttributeOfType(KPqxNodeAttribute::eMesh)); }
KPqxNurb *KPqxNode::GetNurb() const { return KPqxCast<KPqxNurb>(FindAttributeOfType(KPqxNodeAttribute::eNurb)); }
KPqxPatch *KPqxNode::GetPatch() const { return KPqxCast<KPqxPatch>(FindAttributeOfType(KPqxNodeAttribute::ePatch)); }
KPqxNurbsCurve *KPqxNode::GetNurbsCurve() const
{
    return KPqxCast<KPqxNurbsCurve>(FindAttributeOfType(KPqxNodeAttribute::eNurbsCurve));
}
KPqxTrimNurbsSurface *KPqxNode::GetTrimNurbsSurface() const
{
    return KPqxCast<KPqxTrimNurbsSurface>(FindAttributeOfType(KPqxNodeAttribute::eTrimNurbsSurface));
}
KPqxNurbsSurface *KPqxNode::GetNurbsSurface() const
{
    return KPqxCast<KPqxNurbsSurface>(FindAttributeOfType(KPqxNodeAttribute::eNurbsSurface));
}
KPqxSubdiv *KPqxNode::GetSubdiv() const
{
    return KPqxCast<KPqxSubdiv>(FindAttributeOfType(KPqxNodeAttribute::eSubdiv));
}
KPqxLine *KPqxNode::GetLine() const { return KPqxCast<KPqxLine>(FindAttributeOfType(KPqxNodeAttribute::eLine)); }

// ----- materials -----

int KPqxNode::AddMaterial(KPqxObject *pMaterial)
{
    if (!pMaterial || RootProperty.IsConnectedSrcObject(pMaterial) || !RootProperty.ConnectSrcObject(pMaterial))
        return -1;
    return GetMaterialCount() - 1;
}

int KPqxNode::GetMaterialCount() const
{
    return RootProperty.GetSrcObjectCount<KPqxSurfaceMaterial>();
}

KPqxSurfaceMaterial *KPqxNode::GetMaterial(int pIndex) const
{
    return pIndex >= 0 ? RootProperty.GetSrcObject<KPqxSurfaceMaterial>(pIndex) : nullptr;
}

int KPqxNode::GetMaterialIndex(const char *pName) const
{
    const int lCount = pName ? GetMaterialCount() : 0;
    for (int i = 0; i < lCount; ++i)
        if (const char *lName = GetMaterial(i)->GetName(); lName && std::strcmp(lName, pName) == 0)
            return i;
    return -1;
}

bool KPqxNode::RemoveAllMaterials()
{
    for (int i = GetMaterialCount() - 1; i >= 0; --i)
        RootProperty.DisconnectSrcObject(GetMaterial(i));
    return true;
}

// ----- targets -----

bool KPqxNode::SetTargetOf(KPqxProperty &pProperty, KPqxNode *pNode)
{
    if (!pProperty.IsValid())
        return false;
    const bool lCleared = pProperty.DisconnectAllSrcObject();
    if (!pNode)
        return lCleared;
    return pProperty.ConnectSrcObject(pNode);
}

KPqxNode *KPqxNode::GetTargetOf(const KPqxProperty &pProperty) const
{
    return pProperty.IsValid() ? pProperty.GetSrcObject<KPqxNode>() : nullptr;
}

bool KPqxNode::SetTarget(KPqxNode *pNode) { return SetTargetOf(LookAtProperty, pNode); }
KPqxNode *KPqxNode::GetTarget() const { return GetTargetOf(LookAtProperty); }
bool KPqxNode::SetTargetUp(KPqxNode *pNode) { return SetTargetOf(UpVectorProperty, pNode); }
KPqxNode *KPqxNode::GetTargetUp() const { return GetTargetOf(UpVectorProperty); }

// ----- pivot states -----

void KPqxNode::SetPivotStateRecursive(EPqxPivotSet pPivotSet, int pState)
{
    if (pState != 1)
        SetPivotState(pPivotSet, pState);
    const int lCount = GetChildCount();
    for (int i = 0; i < lCount; ++i)
        GetChild(i)->SetPivotStateRecursive(pPivotSet, pState);
}

// ----- character links -----

int KPqxNode::AddCharacterLink(KPqxObject *pObject, int pLinkKind, int pNodeId, int pSubId)
{
    MarkReached();
    return mTransformData->mCharacterLinks.Add({pObject, pLinkKind, pNodeId, pSubId});
}

int KPqxNode::FindCharacterLink(const KPqxObject *pObject, int pLinkKind, int pNodeId, int pSubId) const
{
    const KPqxArray<KPqxCharacterLinkEntry> &lLinks = mTransformData->mCharacterLinks;
    const KPqxCharacterLinkEntry lWanted{const_cast<KPqxObject *>(pObject), pLinkKind, pNodeId, pSubId};
    for (int i = pObject ? 0 : lLinks.GetCount(); i < lLinks.GetCount(); ++i)
        if (lLinks[i] == lWanted)
            return i;
    return -1;
}

int KPqxNode::RemoveCharacterLink(KPqxObject *pObject, int pLinkKind, int pNodeId, int pSubId)
{
    const int lIndex = FindCharacterLink(pObject, pLinkKind, pNodeId, pSubId);
    if (lIndex >= 0)
        mTransformData->mCharacterLinks.RemoveAt(lIndex);
    return lIndex;
}

bool KPqxNode::GetCharacterLink(int pIndex, KPqxObject **pObject, int *pLinkKind, int *pNodeId, int *pSubId) const
{
    if (pIndex < 0 || pIndex >= GetCharacterLinkCount() || !pObject || !pLinkKind || !pNodeId || !pSubId)
        return false;
    const KPqxCharacterLinkEntry &lLink = mTransformData->mCharacterLinks[pIndex];
    *pObject = lLink.mObject;
    *pLinkKind = lLink.mLinkKind;
    *pNodeId = lLink.mNodeId;
    *pSubId = lLink.mSubId;
    return true;
}

bool KPqxNode::DisconnectSrcObject(KPqxObject *pObject)
{
    return pObject && RootProperty.DisconnectSrcObject(pObject);
}

// ----- names -----

void KPqxNode::AddName(const char *pName)
{
    if (pName)
        mTransformData->mNames.Add(KPqxNew<KString>(pName));
}

const char *KPqxNode::GetAddedName(int pIndex) const
{
    return pIndex >= 0 && pIndex < GetAddedNameCount() ? mTransformData->mNames[pIndex]->BufferConst() : nullptr;
}

} // namespace pqxsdk_2012_0
