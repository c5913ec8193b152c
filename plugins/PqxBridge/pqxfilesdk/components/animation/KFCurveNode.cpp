/*
 * Builds, links and tears down the tree of curve nodes, together with the name record, layer chain
 * and time warp that hang on each node. The free creation functions go through NewNode, which
 * answers a node only if its name record exists, and every deletion ends in the destructor, which
 * empties the node through Clear before unhooking it from its parent. Children are owned or merely
 * listed depending on one flag, which adding, removing and clearing all consult. Name records are
 * shared by reference count, so a name or type read from one node may belong to several. Source,
 * reference and parent links are plain pointers and keep nothing alive.
 */
#include "animation/KFCurveNode.h"

#include "animation/KFCurve.h"
#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Channel names of a node made with channels: "X", "Y", "Z", then a blank.
const char *CurveNodeChannelName(int pIndex)
{
    static const char *const s_aNames[] = {"X", "Y", "Z"};
    // A four-component type therefore gets "X", "Y", "Z" and " ". The index must not be negative,
    // as only the upper end is checked.
    return pIndex < 3 ? s_aNames[pIndex] : " ";
}

// Types are compared by address, so they must be the library's own type objects. Whatever matches
// neither list blends additively.
int CurveNodeLayerTypeOf(const KFCurveNodeType *pType)
{
    if (pType == KFCurveNodeTypeRotation || pType == KFCurveNodeTypeLclRotation ||
        pType == KFCurveNodeTypeMatrixRotation)
        return KFCurveNode::eLayerRotation;
    if (pType == KFCurveNodeTypeScaling || pType == KFCurveNodeTypeLclScaling ||
        pType == KFCurveNodeTypeMatrixScaling || pType == KFCurveNodeTypeScalingUV)
        return KFCurveNode::eLayerMultiplicative;
    return KFCurveNode::eLayerAdditive;
}

} // namespace

KFCurveNode::KFCurveNode(const char *pName, const char *pUserName, KFCurveNodeType *pType, int pLayerType,
                         int pLayerId)
    : mObjectLayer(this)
{
    // The allocation may fail and a constructor cannot answer that, so the record stays null and
    // NewNode checks for it. The name getters accept a null record for the same reason.
    mNameRecord = KPqxNew<KFCurveNodeNameRecord>();
    if (mNameRecord) {
        mNameRecord->mName = pName ? pName : "";
        mNameRecord->mUserName = pUserName ? pUserName : "";
        mNameRecord->mType = pType;
        mNameRecord->mReferenceCount = 1;
    }
    // There are no children yet, so this only stores the type; no "W" channel can be added here.
    SetLayerType(pLayerType);
    mLayerId = pLayerId;
}

KFCurveNode::KFCurveNode(KFCurveNode *pSource)
    : mObjectLayer(this)
    , mSourceNode(pSource)
{
    // Raises the count on the source's record instead of copying the names, so a later SetUserName
    // on either node shows in both.
    ShareNameRecord(pSource->mNameRecord);
    SetLayerType(pSource->mLayerType);
    mRotationOrder = pSource->mRotationOrder;
    mQuaternionInterpolation = pSource->mQuaternionInterpolation;
    mCacheTime = pSource->mCacheTime;
    mCandidateState = pSource->mCandidateState;
    mCacheState = pSource->mCacheState;
    SetCacheValues(pSource->mCacheValues);
}

KFCurveNode::~KFCurveNode()
{
    // The callbacks hear of the end while the node is still whole.
    NotifyChange(eEventDestroyed);
    KPqxDelete(mCallbackRecord);
    mCallbackRecord = nullptr;
    Clear();
    // A node removed through an owning parent has a null parent by now and skips this. One
    // destroyed directly must leave the array here, or the parent would keep a dangling pointer.
    // The array is edited directly because RemoveChild would only call back into this dying node.
    if (mParent) {
        const int lIndex = mParent->FindChildIndex(this);
        if (lIndex >= 0)
            mParent->mChildren.RemoveAt(lIndex);
    }
    ReleaseNameRecord();
    mChildren.Clear();
}

void KFCurveNode::Clear()
{
    // Runs from the end so that taking a child out never shifts the ones still to be visited.
    for (int i = mChildren.GetCount() - 1; i >= 0; --i) {
        if (mFlags & eChildrenNotOwned)
            RemoveChild(i);
        else
            DeleteChild(i);
    }
    mChildren.Clear();
    KFCurve::Destroy(mCurve);
    mCurve = nullptr;
    // The member is emptied before the release, so this node no longer points at the layer while
    // that layer is being destroyed. The time warp below is treated the same way.
    KFCurveNode *lNext = mNextLayer;
    mNextLayer = nullptr;
    ReleaseHeld(lNext);
    // With the chain gone, the node is the head of its own chain again, as after construction.
    mObjectLayer = this;
    KFCurveNode *lWarp = mTimeWarp;
    mTimeWarp = nullptr;
    ReleaseHeld(lWarp);
}

void KFCurveNode::ReleaseHeld(KFCurveNode *pNode)
{
    // The count is lowered first. A warp held by two nodes goes from 2 to 1 and stays; the second
    // release takes it to 0 and destroys it. A layer nobody counted goes from 0 to -1 and is
    // destroyed at once, which is why the test is "less than 1" and not "equal to 0".
    if (pNode && --pNode->mHolderCount < 1)
        KFCurveNodeDestroy(pNode);
}

int KFCurveNode::AddChild(KFCurveNode *pNode)
{
    if (!pNode)
        return -1;
    // Appended first: a child the array could not take keeps its parent.
    const int lIndex = mChildren.Add(pNode);
    // Only the link is overwritten; a former parent's array is not touched, so the child should be
    // removed there first.
    if (lIndex >= 0 && !(mFlags & eChildrenNotOwned))
        pNode->SetParent(this);
    return lIndex;
}

void KFCurveNode::RemoveChild(int pIndex)
{
    if (pIndex < 0 || pIndex >= mChildren.GetCount())
        return;
    if (!(mFlags & eChildrenNotOwned))
        mChildren[pIndex]->SetParent(nullptr);
    mChildren.RemoveAt(pIndex);
}

void KFCurveNode::DeleteChild(int pIndex)
{
    KFCurveNode *lChild = GetChild(pIndex);
    if (!lChild)
        return;
    // Taking it out first also clears an owned child's parent, so its destructor has no array to
    // search. When children are not owned the link survives, and the destructor removes the child
    // from whichever node it names as parent.
    RemoveChild(pIndex);
    KFCurveNodeDestroy(lChild);
}

int KFCurveNode::GetChildCount() const
{
    return mChildren.GetCount();
}

KFCurveNode *KFCurveNode::GetChild(int pIndex) const
{
    return pIndex >= 0 && pIndex < mChildren.GetCount() ? mChildren[pIndex] : nullptr;
}

bool KFCurveNode::IsChild(const KFCurveNode *pNode, bool pRecursive) const
{
    for (int i = 0; i < mChildren.GetCount(); ++i)
        if (mChildren[i] == pNode || (pRecursive && mChildren[i]->IsChild(pNode, true)))
            return true;
    return false;
}

KFCurveNode *KFCurveNode::FindChildByType(const KFCurveNodeType *pType) const
{
    // A null type matches the first child without a type, such as the channels made by
    // KFCurveNodeCreateWithChannels.
    for (int i = 0; i < mChildren.GetCount(); ++i)
        if (mChildren[i]->GetType() == pType)
            return mChildren[i];
    return nullptr;
}

int KFCurveNode::FindChildIndex(const KFCurveNode *pNode) const
{
    for (int i = 0; i < mChildren.GetCount(); ++i)
        if (mChildren[i] == pNode)
            return i;
    return -1;
}

int KFCurveNode::FindChildByName(const char *pName) const
{
    for (int i = 0; i < mChildren.GetCount(); ++i)
        if (KPqxCompareNoCase(mChildren[i]->GetName(), pName) == 0)
            return i;
    return -1;
}

void KFCurveNode::SetParent(KFCurveNode *pNode)
{
    mParent = pNode;
}

KFCurveNode *KFCurveNode::GetParent() const
{
    return mParent;
}

int KFCurveNode::AddChildSorted(KFCurveNode *pNode)
{
    if (!pNode)
        return -1;
    int lIndex = 0;
    // This relies on the children already being in order. With "A" and "C" present, "B" goes to
    // index 1; a name equal to an existing one lands in front of it.
    while (lIndex < mChildren.GetCount() && KPqxCompareNoCase(mChildren[lIndex]->GetName(), pNode->GetName()) < 0)
        ++lIndex;
    return mChildren.InsertAt(lIndex, pNode);
}

const char *KFCurveNode::GetName() const
{
    return mNameRecord ? mNameRecord->mName.BufferConst() : "";
}

const char *KFCurveNode::GetUserName() const
{
    return mNameRecord ? mNameRecord->mUserName.BufferConst() : "";
}

void KFCurveNode::SetUserName(const char *pUserName)
{
    // Writes into the shared record, so every node sharing it gets the new user name.
    if (mNameRecord)
        mNameRecord->mUserName = pUserName ? pUserName : "";
}

KFCurveNodeType *KFCurveNode::GetType() const
{
    return mNameRecord ? mNameRecord->mType : nullptr;
}

const char *KFCurveNode::GetTypeName() const
{
    const KFCurveNodeType *lType = GetType();
    return lType ? lType->GetName() : "";
}

void KFCurveNode::ReleaseNameRecord()
{
    // The last holder deletes the record; the others merely forget it.
    if (mNameRecord && --mNameRecord->mReferenceCount <= 0)
        KPqxDelete(mNameRecord);
    mNameRecord = nullptr;
}

void KFCurveNode::ShareNameRecord(KFCurveNodeNameRecord *pRecord)
{
    // Sharing the same record again must not raise the count, since this node already holds one.
    if (pRecord == mNameRecord)
        return;
    // Taken before the old one goes, in case the old one is all that keeps it alive.
    if (pRecord)
        ++pRecord->mReferenceCount;
    ReleaseNameRecord();
    mNameRecord = pRecord;
}

void KFCurveNode::SetSourceNode(KFCurveNode *pSource)
{
    mSourceNode = pSource;
    if (!pSource)
        return;
    // Sharing lets go of the record held so far, whether the node's own or a former source's,
    // so that no count is left behind.
    ShareNameRecord(pSource->mNameRecord);
    // Children are paired by index up to the shorter list; surplus children keep their own record
    // and link.
    const int lCount = std::min(GetChildCount(), pSource->GetChildCount());
    for (int i = 0; i < lCount; ++i)
        GetChild(i)->SetSourceNode(pSource->GetChild(i));
}

void KFCurveNode::SetReferenceNode(KFCurveNode *pNode, bool pRecursive)
{
    // A link that would lead back to this node is stored as null, as a link to the node itself
    // is: a closed chain of references has no root to follow them to.
    bool lClosesChain = false;
    // If A refers to B and B is then given A, the walk visits A, then B, finds this node and
    // stores null. The walk itself ends because no closed chain was ever stored.
    for (const KFCurveNode *lNode = pNode; lNode && !lClosesChain; lNode = lNode->mReferenceNode)
        lClosesChain = lNode == this;
    mReferenceNode = lClosesChain ? nullptr : pNode;
    // The test is on the argument, not the stored link, so children are still paired when this
    // node's own link was refused; each child makes its own check.
    if (!pRecursive || !pNode)
        return;
    const int lCount = std::min(GetChildCount(), pNode->GetChildCount());
    for (int i = 0; i < lCount; ++i)
        GetChild(i)->SetReferenceNode(pNode->GetChild(i), true);
}

KFCurveNode *KFCurveNode::GetReferenceRoot()
{
    KFCurveNode *lNode = this;
    while (lNode->mReferenceNode)
        lNode = lNode->mReferenceNode;
    return lNode;
}

KFCurveNode *KFCurveNode::NewNode(const char *pName, const char *pUserName, KFCurveNodeType *pType, int pLayerType,
                                  int pLayerId)
{
    KFCurveNode *lNode = KPqxNew<KFCurveNode>(pName, pUserName, pType, pLayerType, pLayerId);
    if (lNode && !lNode->mNameRecord) {
        // The destructor copes with the missing record, so the half-made node can be destroyed the
        // normal way.
        KFCurveNodeDestroy(lNode);
        return nullptr;
    }
    return lNode;
}

void KFCurveNode::SetLayerType(int pLayerType)
{
    if (pLayerType == mLayerType)
        return;
    const int lChildCount = GetChildCount();
    // Only rotation and quaternion types ask for a fixed number of channels. Any other type wants
    // the count it already has, so the children are left alone.
    const int lWanted = pLayerType == eLayerRotation ? 3 : pLayerType == eLayerQuaternion ? 4 : lChildCount;
    if (lWanted != lChildCount) {
        // Going from three channels to quaternions appends "W" at index 3, with a curve of its
        // own.
        if (lChildCount == 3 && pLayerType == eLayerQuaternion) {
            KFCurveNode *lW = KFCurveNodeCreate("W", KFCurveNodeTypeNumber, eLayerUndefined, mLayerId);
            if (lW && AddChild(lW) >= 0)
                lW->SetCurve(KFCurve::Create());
            else
                KFCurveNodeDestroy(lW);
        } else if (lChildCount == 4 && pLayerType == eLayerRotation && mLayerType == eLayerQuaternion) {
            // Index 3 is the "W" channel. The old type is checked too, because a fourth child of a
            // node that was not a quaternion is some other channel and must stay.
            DeleteChild(3);
        }
    }
    mLayerType = pLayerType;
}

KFCurveNode *KFCurveNodeCreate(const char *pName, KFCurveNodeType *pType, int pLayerType, int pLayerId)
{
    // Time warps are named by their user names, which start empty.
    const char *lUserName = pType == KFCurveNodeTypeTimeWarp ? "" : pName;
    return KFCurveNode::NewNode(pName, lUserName, pType, pLayerType, pLayerId);
}

KFCurveNode *KFCurveNodeCreate(const char *pName, const char *pUserName, const char *pTypeName, int pLayerType,
                               int pLayerId)
{
    return KFCurveNode::NewNode(pName, pUserName, KFCurveNodeType::Find(pTypeName), pLayerType, pLayerId);
}

KFCurveNode *KFCurveNodeCreateWithChannels(KFCurveNodeType *pType, const char *pName)
{
    const int lCount = pType ? pType->GetComponentCount() : 0;
    KFCurveNode *lNode = KFCurveNodeCreate(pName, pType, CurveNodeLayerTypeOf(pType), 0);
    // A type with one component, or none, needs no channels: the node itself can hold the curve.
    if (!lNode || lCount <= 1)
        return lNode;
    for (int i = 0; i < lCount; ++i) {
        KFCurveNode *lChannel = KFCurveNodeCreate(CurveNodeChannelName(i), static_cast<KFCurveNodeType *>(nullptr), 0, 0);
        if (!lChannel || lNode->AddChild(lChannel) < 0) {
            // A channel that could not be appended has no parent and must be destroyed by itself;
            // those added earlier go with the node.
            KFCurveNodeDestroy(lChannel);
            KFCurveNodeDestroy(lNode);
            return nullptr;
        }
    }
    return lNode;
}

void KFCurveNodeDestroy(KFCurveNode *pNode)
{
    KPqxDelete(pNode);
}

} // namespace pqxsdk_2012_0
