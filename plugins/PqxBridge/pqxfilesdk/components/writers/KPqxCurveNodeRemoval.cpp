#include "writers/KPqxCurveNodeRemoval.h"

#include "animation/KPqxAnimCurves.h"

#include <vector>

namespace pqxsdk_2012_0 {

void KPqxDestroyCurveNodeWithCurves(KPqxAnimCurveNode *pNode)
{
    // The curves are gathered first: destroying one changes the node's lists.
    std::vector<KPqxAnimCurve *> lCurves;
    for (int lChannel = 0; lChannel < pNode->GetChannelsCount(); ++lChannel)
        for (int i = 0; i < pNode->GetCurveCount(lChannel); ++i)
            lCurves.push_back(pNode->GetCurve(lChannel, i));
    for (KPqxAnimCurve *lCurve : lCurves)
        if (lCurve)
            lCurve->Destroy();
    pNode->Destroy();
}

} // namespace pqxsdk_2012_0
