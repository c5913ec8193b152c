// The version-5 writer's preparation of a scene for the "PQX53_KN55" layout.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "scene/KPqxNode.h"
#include "system/KPqxRenamingStrategy.h"
#include "writers/KPqxNodeWalk.h"

#include <initializer_list>
#include <vector>

namespace pqxsdk_2012_0 {

bool KPqxWriterPqx5::PreprocessScene(KPqxScene &pScene)
{
    if (mExportVersion != cExportVersion)
        return false;
    const std::vector<KPqxNode *> lNodes = KPqxNodesParentsFirst(pScene.GetRootNode());
    // The layout stores every node's transform channels, animated or not.
    for (KPqxNode *lNode : lNodes)
        for (const KPqxProperty *lChannel : {&lNode->LclTranslation, &lNode->LclRotation, &lNode->LclScaling})
            lChannel->GetCurveNode(true);
    for (KPqxNode *lNode : lNodes) {
        lNode->SetPivotState(ePqxSourcePivot, 0);
        lNode->SetPivotState(ePqxDestinationPivot, 0);
    }
    // The layout has no pivots of its own: they are folded into the destination set, node by
    // node in the order a recursive conversion would take.
    for (KPqxNode *lNode : lNodes)
        lNode->ConvertPivotAnimation(nullptr, true, mResamplingRate, true);
    ConvertNurbsSurfacesToNurbs(&pScene);
    KPqxRenamingStrategyV5 lRenamer(':');
    lRenamer.EncodeScene(&pScene);
    return false;
}

} // namespace pqxsdk_2012_0
