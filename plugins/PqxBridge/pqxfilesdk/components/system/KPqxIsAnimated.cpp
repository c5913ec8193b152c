/*
 * Searches from an object's properties down through curve nodes, channels and curves, and stops at
 * the first curve that holds a key.
 */
#include "system/KPqxIsAnimated.h"

#include "animation/KPqxAnimCurves.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"

namespace pqxsdk_2012_0 {

namespace {

// Curves without keys do not count: a node with three channels, each holding one empty curve,
// gives false.
bool KPqxCurveNodeHasKeys(const KPqxAnimCurveNode &pCurveNode)
{
    const int lChannels = pCurveNode.GetChannelsCount();
    for (int c = 0; c < lChannels; ++c) {
        const KPqxProperty lChannel = pCurveNode.GetChannel(c);
        // An invalid channel counts as having no curves, so it is skipped and the next channel is
        // still tried.
        const int lCurves = lChannel.IsValid() ? lChannel.GetSrcObjectCount<KPqxAnimCurve>() : 0;
        for (int k = 0; k < lCurves; ++k)
            if (const KPqxAnimCurve *lCurve = lChannel.GetSrcObject<KPqxAnimCurve>(k))
                if (lCurve->GetKeyCount() > 0)
                    return true;
    }
    return false;
}

} // namespace

bool KPqxIsAnimated(const KPqxObject *pObject)
{
    if (!pObject)
        return false;
    // A property has one curve node in each layer that animates it.
    for (KPqxProperty lProperty = pObject->GetFirstProperty(); lProperty.IsValid();
         lProperty = pObject->GetNextProperty(lProperty)) {
        // A node without keys does not end the search: if the first of two has none and the second
        // has one key, the result is true.
        const int lCurveNodes = lProperty.GetSrcObjectCount<KPqxAnimCurveNode>();
        for (int n = 0; n < lCurveNodes; ++n)
            if (const KPqxAnimCurveNode *lCurveNode = lProperty.GetSrcObject<KPqxAnimCurveNode>(n))
                if (KPqxCurveNodeHasKeys(*lCurveNode))
                    return true;
    }
    return false;
}

} // namespace pqxsdk_2012_0
