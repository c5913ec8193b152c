#pragma once
// The curve of a read marker node: channels 0-2 its translation, 3 its occlusion; null for none.
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0::test {

inline KFCurve *MarkerFileCurve(KPqxNode *pNode, int pChannel)
{
    KPqxProperty *lProperty =
        pChannel == 3 ? pNode->GetMarker()->GetOcclusionProperty() : static_cast<KPqxProperty *>(&pNode->LclTranslation);
    KPqxAnimCurveNode *lCurveNode = lProperty ? lProperty->GetCurveNode(false) : nullptr;
    KPqxAnimCurve *lCurve = lCurveNode ? lCurveNode->GetCurve(pChannel == 3 ? 0 : pChannel) : nullptr;
    return lCurve ? lCurve->GetKFCurve() : nullptr;
}

} // namespace pqxsdk_2012_0::test
