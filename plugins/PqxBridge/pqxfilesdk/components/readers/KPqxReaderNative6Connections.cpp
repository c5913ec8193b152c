// The version-6 "Connections" section: "Connect" records naming their endpoints by full name,
// with the destination rule that moves deformers, weighted maps and camera or light textures
// from a node to its attribute.
#include "readers/KPqxReaderNative6.h"

#include "core/objects/KPqxDeformerBases.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxTexture.h"
#include "readers/KPqxConnectionRules.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadConnections(KPqxDocument *pDocument)
{
    if (!mFile)
        return true;
    KPqxConnectionRules::NamedConnectionRules lRules;
    lRules.mVersion6 = true;
    lRules.mRetarget = [](KPqxObject *pSource, KPqxObject *pDestination) {
        RetargetConnection(pSource, pDestination);
        return pDestination;
    };
    KPqxConnectionRules::ReadNamedConnections(*mFile, mObjectNameMap, pDocument, lRules);
    return true;
}

void KPqxReaderNative6::RetargetConnection(KPqxObject *pSource, KPqxObject *&pDestination)
{
    KPqxNode *lNode = KPqxCast<KPqxNode>(pDestination);
    if (!lNode || !pSource)
        return;
    const bool lDeforms = KPqxCast<KPqxDeformer>(pSource) || KPqxCast<KPqxGeometryWeightedMap>(pSource);
    const bool lLensTexture = KPqxCast<KPqxTexture>(pSource) && (lNode->GetLight() || lNode->GetCamera());
    if (lDeforms || lLensTexture)
        pDestination = lNode->GetNodeAttributeByIndex(0);
}

} // namespace pqxsdk_2012_0
