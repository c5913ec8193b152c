// Temporary animation curves made for a scene.
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"

namespace pqxsdk_2012_0 {

KPqxAnimCurve *KPqxScene::CreateAnimCurve(KPqxScene *pScene, const char *pName)
{
    return pScene ? KPqxAnimCurve::Create(pScene, pName) : nullptr;
}

} // namespace pqxsdk_2012_0
