// The layer chain of a curve node: finding, creating, inserting and removing layer nodes, and
// giving a chain the layers of another.
#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"

namespace pqxsdk_2012_0 {

// Relies on the chain being sorted by ascending layer id: the walk ends at the first larger id. In
// a chain 0, 2, 5 a search for 3 stops at 5 and gives null.
KFCurveNode *KFCurveNode::FindLayer(int pLayerId)
{
    for (KFCurveNode *lNode = this; lNode && lNode->mLayerId <= pLayerId; lNode = lNode->mNextLayer)
        if (lNode->mLayerId == pLayerId)
            return lNode;
    return nullptr;
}

// Finds the last node whose id is below the wanted one, which is the place after which that layer
// stands or would be inserted. Id 0 has no predecessor and gives null.
KFCurveNode *KFCurveNode::FindLayerBefore(int pLayerId)
{
    if (pLayerId == 0)
        return nullptr;
    KFCurveNode *lNode = this;
    while (lNode->mNextLayer && lNode->mNextLayer->mLayerId < pLayerId)
        lNode = lNode->mNextLayer;
    return lNode;
}

KFCurveNode *KFCurveNode::GetLayer(int pLayerId)
{
    return FindLayer(EffectiveLayerId(pLayerId));
}

KFCurveNode *KFCurveNode::GetLayer(int pLayerId, bool pCreate)
{
    KFCurveNode *lLayer = GetLayer(pLayerId);
    if (!lLayer && pCreate) {
        InsertLayer(pLayerId);
        // InsertLayer returns nothing, so the layer is looked up again. The result can still be
        // null, for instance when the node is not flagged as layered.
        lLayer = GetLayer(pLayerId);
    }
    return lLayer;
}

double KFCurveNode::NeutralValue(int pIndex) const
{
    // Every channel past the fourth takes the neutral value of its type as well.
    switch (mLayerType) {
    case eLayerMultiplicative:
        return 1.0;
    // The neutral quaternion is the identity (0, 0, 0, 1), so only index 3 gets 1.
    case eLayerQuaternion:
        return pIndex == 3 ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

// Clones this node under the new id and links the clone directly behind it. The method does not
// look at the order of ids; the caller must choose the right node. With pDestroyOld false the
// former next layer is left unlinked, and the caller has to attach it again.
KFCurveNode *KFCurveNode::CreateLayer(int pLayerId, bool pDestroyOld)
{
    if (!(mFlags & eLayered))
        return nullptr;
    KFCurveNode *lLayer = Clone(false, false, true, pLayerId);
    if (!lLayer)
        return nullptr;
    SetNextLayer(lLayer, pDestroyOld);
    // The layer starts neutral: blending it over the node changes nothing.
    float lColor[3];
    if (mCurve && lLayer->mCurve) {
        lLayer->mCurve->SetDefaultValue(float(NeutralValue(0)));
        mCurve->GetColor(lColor);
        lLayer->mCurve->SetColor(lColor);
    }
    for (int i = 0; i < lLayer->GetChildCount() && i < GetChildCount(); ++i) {
        const KFCurve *lSource = GetChild(i)->mCurve;
        KFCurve *lTarget = lLayer->GetChild(i)->mCurve;
        if (!lSource || !lTarget)
            continue;
        lTarget->SetDefaultValue(float(NeutralValue(i)));
        lSource->GetColor(lColor);
        lTarget->SetColor(lColor);
    }
    return lLayer;
}

// Keeps the ids ascending, which FindLayer depends on, and does nothing when the id already
// exists. Inserting 3 into 0, 2, 5 stops at 2 and places the new layer between 2 and 5.
void KFCurveNode::InsertLayer(int pLayerId)
{
    if (!(mFlags & eLayered) || pLayerId == mLayerId)
        return;
    if (!mNextLayer) {
        if (pLayerId != 0)
            CreateLayer(pLayerId, true);
        return;
    }
    KFCurveNode *lNode = this;
    while (lNode->mNextLayer && lNode->mNextLayer->mLayerId < pLayerId)
        lNode = lNode->mNextLayer;
    KFCurveNode *lAfter = lNode->mNextLayer;
    if (!lAfter) {
        lNode->CreateLayer(pLayerId, true);
    } else if (lAfter->mLayerId > pLayerId) {
        // The old tail must survive the creation, hence the false; it is then hung behind the new
        // layer.
        if (KFCurveNode *lNew = lNode->CreateLayer(pLayerId, false))
            lNew->SetNextLayer(lAfter);
    }
}

KFCurveNode *KFCurveNode::RemoveLayer(int pLayerId, bool pDestroy)
{
    if (pLayerId == 0)
        return nullptr;
    KFCurveNode *lBefore = this;
    while (lBefore->mNextLayer && lBefore->mNextLayer->mLayerId != pLayerId)
        lBefore = lBefore->mNextLayer;
    KFCurveNode *lLayer = lBefore->mNextLayer;
    if (!lLayer)
        return nullptr;
    KFCurveNode *lAfter = lLayer->mNextLayer;
    // Cutting the link first separates the layer from the rest of the chain, so that destroying it
    // or handing it out concerns this layer alone. A layer handed out is no longer held by the
    // chain.
    lLayer->mNextLayer = nullptr;
    lBefore->SetNextLayer(lAfter);
    if (!pDestroy)
        return lLayer;
    KFCurveNodeDestroy(lLayer);
    return nullptr;
}

KFCurveNode *KFCurveNode::CopyToLayer(int pLayerId, KFCurveNode *pSource)
{
    KFCurveNode *lLayer = GetLayer(pLayerId, true);
    if (lLayer && pSource)
        lLayer->CopyFrom(pSource, false);
    return lLayer;
}

// Merges two chains sorted by id, leaving this node's own curves as they are. With own layers 1, 3
// and source layers 2, 3, layer 1 is destroyed, 2 is created before 3, and 3 is kept and
// overwritten.
void KFCurveNode::CopyLayers(KFCurveNode *pSource, bool pMoveCurves)
{
    if (!pSource || pSource == this)
        return;
    KFCurveNode *lCurrent = this;
    for (KFCurveNode *lSource = pSource->mNextLayer; lSource; lSource = lSource->mNextLayer) {
        const int lId = lSource->mLayerId;
        // Layers the source lacks go.
        while (lCurrent->mNextLayer && lCurrent->mNextLayer->mLayerId < lId) {
            KFCurveNode *lGone = lCurrent->mNextLayer;
            KFCurveNode *lAfter = lGone->mNextLayer;
            lGone->mNextLayer = nullptr;
            lCurrent->SetNextLayer(lAfter);
            KFCurveNodeDestroy(lGone);
        }
        KFCurveNode *lNext = lCurrent->mNextLayer;
        KFCurveNode *lMatch = lNext;
        if (!lNext) {
            lMatch = lCurrent->CreateLayer(lId, true);
        } else if (lNext->mLayerId > lId) {
            lMatch = lCurrent->CreateLayer(lId, false);
            if (lMatch)
                lMatch->SetNextLayer(lNext);
            else
                lCurrent->SetNextLayer(lNext);
        }
        // Without layers on this node nothing more can be matched.
        if (!lMatch)
            return;
        lMatch->CopyFrom(lSource, pMoveCurves);
        lCurrent = lMatch;
    }
    // What still follows has ids beyond the last source layer and is destroyed. A source without
    // layers therefore strips this node of all of its own.
    lCurrent->SetNextLayer(nullptr, true);
}

} // namespace pqxsdk_2012_0
