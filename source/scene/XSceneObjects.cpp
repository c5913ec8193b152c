/*
 * Hangs cameras, lights, geometries and curves below the scene and takes them off again. An object
 * sits under a transformation that is the scene's child, so adding one without a transformation
 * creates it, and removing detaches the transformation rather than the object. Lights and
 * geometries are also listed in members, and the counters run beside the tree instead of being
 * derived from it.
 */
#include "scene/XScene.h"

#include "Kernel.h"
#include "NURBSCurve.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "render/XCamera.h"
#include "render/XLight.h"
#include "scene/NodeListWalk.h"

#include <algorithm>

namespace kalvex {

XTransformation *XScene::NewTransformation()
{
    return new XTransformation();
}

void XScene::Hang(const TreeNode *pParent, TreeNode *pChild)
{
    pParent->AddChild(pChild, false);
}

kalvex::Camera *XScene::AddCamera(kalvex::Camera *pCamera)
{
    ++m_iCameraCount;
    if (!pCamera)
        return nullptr;
    TreeNode *pTransformation = pCamera->Transformation();
    if (pTransformation)
    {
        // A camera taken over from another scene must not stay that scene's active camera.
        auto *pOtherScene = dynamic_cast<Scene *>(pTransformation->Parent());
        // Tested before the transformation is hung below this scene, because afterwards its parent
        // would no longer lead to the other scene.
        if (pOtherScene && !detail::IsSameNode(pOtherScene, this) &&
            detail::IsSameNode(pOtherScene->ActiveCamera(), pCamera))
            pOtherScene->SetActiveCamera(nullptr);
    }
    else
    {
        pTransformation = NewTransformation();
        Hang(pTransformation, pCamera);
    }
    Hang(this, pTransformation);
    return pCamera;
}

kalvex::Light *XScene::AddLight(kalvex::Light *pLight)
{
    return AddLight(pLight, nullptr);
}

kalvex::Light *XScene::AddLight(kalvex::Light *pLight, kalvex::Transformation *pTransformation)
{
    ++m_iLightCount;
    if (!pTransformation)
        pTransformation = NewTransformation();
    pTransformation->SetPosition(Vector(0.0f, 0.0f, 0.0f));
    Hang(this, pTransformation);
    if (pLight)
    {
        Hang(pTransformation, pLight);
        if (auto *pFramework = dynamic_cast<XLight *>(pLight))
            m_aLights.append(pFramework);
    }
    return pLight;
}

kalvex::Geometry *XScene::AddGeometry(kalvex::Geometry *pGeometry, kalvex::Transformation *pTransformation)
{
    // A geometry that is already listed, or is no XGeometry, comes back unchanged with no count
    // and no event, so the returned pointer does not tell whether it was added.
    auto *pFramework = dynamic_cast<XGeometry *>(pGeometry);
    if (!pFramework || m_aGeometries.contains(pFramework))
        return pGeometry;
    ++m_iGeometryCount;
    if (!pTransformation)
        pTransformation = NewTransformation();
    Hang(this, pTransformation);
    Hang(pTransformation, pFramework);
    m_aGeometries.append(pFramework);
    // Triggered once the geometry is both hung and listed, so that handlers find it in the scene.
    Kernel()->m_eGeometryAdded.Trigger();
    return pGeometry;
}

void XScene::RemoveGeometry(kalvex::Geometry *pGeometry)
{
    RemoveGeometry(pGeometry, true);
}

void XScene::RemoveGeometry(kalvex::Geometry *pGeometry, bool bDelete)
{
    if (!pGeometry)
        return;
    Kernel()->m_eGeometryRemoving.Trigger();
    detail::InterfaceServices::Current().SelectGeometry(pGeometry, false, false);
    if (auto *pFramework = dynamic_cast<XGeometry *>(pGeometry))
        m_aGeometries.removeOne(pFramework);
    TreeNode *pTransformation = pGeometry->Parent();
    if (pTransformation)
        RemoveNode(pTransformation);
    if (bDelete && pTransformation)
    {
        // The geometry is taken out before its transformation is deleted and is not deleted
        // itself: the caller is left with it. With bDelete false it stays under the detached
        // transformation.
        pTransformation->RemoveChild(pGeometry);
        delete pTransformation;
    }
    --m_iGeometryCount;
    detail::InterfaceServices::Current().ClearCursorHits();
    Kernel()->m_eGeometryRemoved.Trigger();
}

void XScene::RemoveNode(TreeNode *pNode)
{
    if (!pNode)
        return;
    if (auto *pLight = dynamic_cast<XLight *>(pNode))
    {
        // The count runs beside the list: a light that leaves it is no longer counted, or
        // Light() would answer null for indices below LightCount().
        const qsizetype iRemoved = m_aLights.removeAll(pLight);
        m_iLightCount = std::max<int32_t>(0, m_iLightCount - int32_t(iRemoved));
        // From here on the transformation stands for the object: it is what hangs below the scene,
        // and it is detached with the object still under it.
        pNode = pNode->Parent();
    }
    if (auto *pGeometry = dynamic_cast<XGeometry *>(pNode))
    {
        m_aGeometries.removeOne(pGeometry);
        pNode = pNode->Parent();
    }
    // A node that is not a direct child of this scene, or an object without a parent, is left
    // where it is.
    if (pNode && detail::IsSameNode(pNode->Parent(), this))
        RemoveChild(pNode);
}

void XScene::DeleteNode(TreeNode *pNode)
{
    RemoveNode(pNode);
    delete pNode;
}

NURBSCurve *XScene::AddCurve(NURBSCurve *pCurve, kalvex::Transformation *pTransformation)
{
    ++m_iCurveCount;
    if (!pTransformation)
        pTransformation = NewTransformation();
    Hang(this, pTransformation);
    if (pCurve)
        Hang(pTransformation, pCurve);
    return pCurve;
}

void XScene::RemoveCurve(NURBSCurve *pCurve)
{
    // The curve's transformation must hang directly below this scene. A second call for the same
    // curve therefore does nothing, and the count falls only once; the curve is not deleted.
    if (!pCurve || !detail::IsSameNode(detail::GrandparentOf(*pCurve), this))
        return;
    RemoveNode(pCurve->Parent());
    --m_iCurveCount;
}

} // namespace kalvex
