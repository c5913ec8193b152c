#include "system/KPqxRenamableObjects.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"

#include <cstring>

namespace pqxsdk_2012_0 {

std::vector<std::vector<KPqxObject *>> KPqxRenamableObjects(KPqxScene &pScene)
{
    // The classes are looked up by name: these system services sit below the scene classes
    // and do not include them.
    const char *const lClassNames[] = {"KPqxNode",    "KPqxNodeAttribute", "KPqxPose",     "KPqxGlobalSettings",
                                       "KPqxSurfaceMaterial", "KPqxTexture", "KPqxVideo", "KPqxDeformer",
                                       "KPqxSubDeformer",     "KPqxConstraint"};
    std::vector<std::vector<KPqxObject *>> lLists;
    KPqxSdkManager *lManager = pScene.GetPqxSdkManager();
    if (!lManager)
        return lLists;
    const KPqxClassId lShape = lManager->FindClass("KPqxShape");
    for (const char *lClassName : lClassNames) {
        std::vector<KPqxObject *> &lList = lLists.emplace_back();
        const KPqxClassId lClass = lManager->FindClass(lClassName);
        if (!lClass.IsValid())
            continue;
        const bool lAttributes = std::strcmp(lClassName, "KPqxNodeAttribute") == 0;
        for (int i = 0; i < pScene.GetMemberCount(); ++i) {
            KPqxObject *lObject = pScene.GetMember(i);
            if (lObject && lObject->Is(lClass) && !(lAttributes && lShape.IsValid() && lObject->Is(lShape)))
                lList.push_back(lObject);
        }
    }
    return lLists;
}

} // namespace pqxsdk_2012_0
