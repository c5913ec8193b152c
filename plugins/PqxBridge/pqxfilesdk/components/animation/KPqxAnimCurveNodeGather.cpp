// The curves of a stack's layers, or of one object's properties in them, gathered for the
// curve filters.
#include "animation/KPqxAnimCurves.h"

#include "animation/KPqxAnimCurveFilter.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"

namespace pqxsdk_2012_0 {

// Takes every curve of a channel, not just the driving curve 0. Nothing removes duplicates: a
// curve connected to two channels is appended twice.
void KPqxAppendCurveNodeCurves(const KPqxAnimCurveNode &pNode, KPqxArray<KPqxAnimCurve *> &pCurves)
{
    for (int i = 0, n = pNode.GetChannelsCount(); i < n; ++i) {
        const KPqxProperty lChannel = pNode.GetChannel(i);
        for (int c = 0, m = lChannel.GetSrcObjectCount<KPqxAnimCurve>(); c < m; ++c)
            pCurves.Add(lChannel.GetSrcObject<KPqxAnimCurve>(c));
    }
}

void KPqxAnimCurveNode::GetAllCurvesOfStack(KPqxAnimStack *pStack, KPqxArray<KPqxAnimCurve *> &pCurves)
{
    if (!pStack)
        return;
    pCurves.Clear();
    for (int l = 0, n = pStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>(); l < n; ++l) {
        const KPqxAnimLayer *lLayer = pStack->RootProperty.GetSrcObject<KPqxAnimLayer>(l);
        // Only curve nodes connected directly to the layer are taken. Their child nodes are not
        // entered, so a composite node, which has no channels, adds nothing.
        for (int c = 0, m = lLayer->RootProperty.GetSrcObjectCount<KPqxAnimCurveNode>(); c < m; ++c)
            KPqxAppendCurveNodeCurves(*lLayer->RootProperty.GetSrcObject<KPqxAnimCurveNode>(c), pCurves);
    }
}

void KPqxAnimCurveNode::GetAllCurvesOfObject(KPqxObject *pObject, KPqxAnimStack *pStack,
                                             KPqxArray<KPqxAnimCurve *> &pCurves)
{
    // Both pointers are tested before the array is cleared, so a null one leaves the earlier
    // contents in place.
    if (!pObject || !pStack)
        return;
    pCurves.Clear();
    for (int l = 0, n = pStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>(); l < n; ++l) {
        KPqxAnimLayer *lLayer = pStack->RootProperty.GetSrcObject<KPqxAnimLayer>(l);
        // The properties are walked again for each layer, so the curves come out grouped by layer,
        // then in property order. A property without a curve node in the layer is passed over.
        for (KPqxProperty p = pObject->GetFirstProperty(); p.IsValid(); p = pObject->GetNextProperty(p))
            if (const KPqxAnimCurveNode *lNode = p.GetCurveNode(lLayer, false))
                KPqxAppendCurveNodeCurves(*lNode, pCurves);
    }
}

} // namespace pqxsdk_2012_0
