// New scenes and the recount of a scene's lists after a load.
#include "scene/XScene.h"

#include "Kernel.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/DirectionalLight.h"
#include "scene/SceneCreationHooks.h"
#include "scene/XSceneServices.h"
#include "subdivision/QuadIndexTables.h"

namespace kalvex {

// Initialised at compile time, so hooks that another file installs during its own static
// initialisation are not overwritten later.
constinit detail::SceneCreationHooks detail::s_cSceneCreationHooks;

// The directional light of a new scene, made active, at the origin, turned to light the
// front from above.
void XScene::CreateDefaultLight()
{
    auto *pLight = new DirectionalLight();
    AddLight(pLight);
    SetActiveLight(pLight);
    // The count is read after AddLight has counted this light, so the first light of a scene
    // becomes "Light 01 - Directional".
    pLight->SetName(QStringLiteral("Light 0%1 - Directional").arg(LightCount()));
    if (kalvex::Transformation *pTransformation = pLight->Transformation())
    {
        pTransformation->SetPosition(Vector(0.0f, 0.0f, 0.0f));
        pTransformation->SetRotation(Vector(37.0f, 2.0f, 355.0f));
    }
}

void XScene::SetActiveLight(XLight *pLight)
{
    m_pActiveLight.SetValue(pLight, Attribute::tfSilent);
}

XScene *XScene::CreateScene(bool bWithDefaults)
{
    // Triggered before the deletion, so that listeners can still reach the old scene.
    Kernel()->m_eSceneReplacing.Trigger();
    delete Kernel()->Scene();
    detail::MakeSceneCurrent(nullptr);

    auto *pScene = new XScene();
    // Made current before anything is added, so that code asking the kernel for the scene
    // meanwhile finds the new one.
    detail::MakeSceneCurrent(pScene);
    pScene->SetName(QStringLiteral("Scene"));
    if (detail::s_cSceneCreationHooks.m_pRemoveSceneTrayItems)
        detail::s_cSceneCreationHooks.m_pRemoveSceneTrayItems();
    if (bWithDefaults)
    {
        pScene->CreateDefaultCameras();
        pScene->CreateDefaultLight();
        pScene->CreateDefaultMaterial();
    }
    detail::ReleaseQuadIndexTables();
    return pScene;
}

void XScene::RebuildLists()
{
    // Starting from zero and empty lists keeps a second call from counting twice; clearing drops
    // only the pointers, as the tree owns the nodes. Only objects directly below a transformation
    // are found, in tree order: two transformations holding a geometry and a light, and a geometry
    // and a camera, give two geometries, one light and one camera.
    m_iLightCount = 0;
    m_iCameraCount = 0;
    m_iGeometryCount = 0;
    m_aLights.clear();
    m_aGeometries.clear();
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
    {
        if (!dynamic_cast<XTransformation *>(pChild))
            continue;
        for (TreeNode *pObject = pChild->FirstChild(); pObject; pObject = pObject->NextSibling())
        {
            if (auto *pGeometry = dynamic_cast<XGeometry *>(pObject))
            {
                m_aGeometries.append(pGeometry);
                ++m_iGeometryCount;
            }
            else if (dynamic_cast<XCamera *>(pObject))
                ++m_iCameraCount;
            else if (auto *pLight = dynamic_cast<XLight *>(pObject))
            {
                m_aLights.append(pLight);
                ++m_iLightCount;
            }
        }
    }
}

} // namespace kalvex
