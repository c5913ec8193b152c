// The COLLADA writer's preparation of the scene before it is written.
#include "collada/KPqxWriterCollada.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "scene/KPqxNode.h"
#include "system/KPqxSceneRenamer.h"

namespace pqxsdk_2012_0 {

// Readies the scene and the writer's animation members for the export. Names are made valid XML
// ids first, because ids and urls are later built straight from them. The result is always true.
bool KPqxWriterCollada::PreprocessScene(KPqxScene &pScene)
{
    KPqxSceneRenamer(&pScene).RenameFor(KPqxSceneRenamer::eXmlIdMode);
    KPqxNode *lRoot = pScene.GetRootNode();
    OrientLightsAndCameras(lRoot);
    // A single matrix has no room for separate pivots, so they are folded into the animation,
    // resampled at the inverse of the frame step: 0.04 seconds gives 25 frames per second. The
    // step must not be zero.
    if (mSingleMatrix && lRoot)
        lRoot->ResetPivotsAndConvertAnimation(1.0 / mFrameStep.ToSeconds(), false, false, false);
    // WriteLayerTextures reads textures only from layer elements, so this has to happen before any
    // mesh is written.
    KPqxTextureLayerConverter(pScene.GetPqxSdkManager()).ConvertToLayerElements(&pScene);

    const KString lActive = pScene.ActiveAnimStackName.Get();
    mAnimStack = pScene.RootProperty.FindSrcObject<KPqxAnimStack>(lActive.BufferConst());
    if (!mAnimStack)
        mAnimStack = pScene.RootProperty.GetSrcObject<KPqxAnimStack>(0);
    // A scene without any stack gets a placeholder stack and layer, which become part of the scene
    // itself.
    if (!mAnimStack) {
        mAnimStack = KPqxAnimStack::Create(&pScene, "dummy");
        if (KPqxAnimLayer *lLayer = mAnimStack ? KPqxAnimLayer::Create(&pScene, "dummyL") : nullptr)
            mAnimStack->AddMember(lLayer);
    }
    mAnimLayer = mAnimStack ? mAnimStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    return true;
}

} // namespace pqxsdk_2012_0
