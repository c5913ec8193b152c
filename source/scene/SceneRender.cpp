/*
 * Draws the scene's geometries in two passes over the same list, opaque materials first and the
 * others after them. Each geometry that passes the material test hands its levels, from the lowest
 * up, to the draw hook of the view. Rendering can also change the scene, since a geometry without
 * a material is given one on the way.
 */
#include "Material.h"
#include "Scene.h"

#include "mesh/XGeometry.h"
#include "objectmodel/LayerPanelServices.h"
#include "scene/NodeListWalk.h"
#include "scene/SceneViewHooks.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

namespace {

/// The scene's material 0: the newest material below the scene.
kalvex::Material *FirstMaterialOf(const Scene &cScene)
{
    const Node *pScene = &cScene;
    return detail::NthListedNode<kalvex::Material>(0, [pScene](const kalvex::Material &cMaterial) {
        return detail::IsSameNode(cMaterial.Parent(), pScene);
    });
}

bool IsGeometryDrawingOn()
{
    return !detail::s_cSceneViewHooks.m_pIsGeometryDrawingOn || detail::s_cSceneViewHooks.m_pIsGeometryDrawingOn();
}

/// Draws the levels of the geometry that show at least one face, lowest first.
void DrawLevels(XGeometry &cGeometry, bool bFlag)
{
    for (XSubdivisionLevel *pLevel = cGeometry.GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
    {
        // Equal counts mean that no face shows; a level without faces (0 == 0) is skipped too.
        if (pLevel->m_iHiddenFaceCount == pLevel->FaceCount())
            continue;
        // The hook is tested first because it is null until a view installs it.
        if (detail::s_cSceneViewHooks.m_pDrawLevel && IsGeometryDrawingOn() && cGeometry.Visible() && pLevel->Visible())
            detail::s_cSceneViewHooks.m_pDrawLevel(*pLevel, bFlag);
    }
}

} // namespace

void Scene::Render(bool bFlag)
{
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        const bool bOpaquePass = iPass == 0;
        for (unsigned i = 0; i < GeometryCount(); ++i)
        {
            kalvex::Geometry *pGeometry = Geometry(i);
            if (!pGeometry)
                continue;
            if (!pGeometry->Material())
            {
                // The assignment lasts beyond this frame, so the layer lists are rebuilt to match.
                // If the scene has no material, the geometry stays without one and is skipped
                // below.
                pGeometry->SetMaterial(FirstMaterialOf(*this));
                detail::LayerPanelServices::Current().RebuildLayerLists();
            }
            const kalvex::Material *pMaterial = pGeometry->Material();
            if (!pMaterial)
                continue;
            // Exactly 1.0 is opaque; every other value, not-a-number included, is drawn after.
            const bool bOpaque = pMaterial->Transparency() == 1.0f;
            // A transparency of 0.5 is skipped in pass 0 and drawn in pass 1, so a geometry is
            // drawn in one pass only.
            if (bOpaque != bOpaquePass)
                continue;
            if (auto *pFramework = dynamic_cast<XGeometry *>(pGeometry))
                DrawLevels(*pFramework, bFlag);
        }
    }
}

} // namespace kalvex
