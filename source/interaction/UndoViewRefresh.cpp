#include "interaction/UndoViewRefresh.h"

#include "MeshRenderer.h"
#include "foundation/TransformationHooks.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex::detail {

void RefreshViewAfterReplay()
{
    const XScene *pScene = XScene::Current();
    if (!pScene)
        return;
    // A record knows the values it swaps, not who draws them: every level is drawn afresh,
    // which costs one rebuild per level on the next frame and only after a step.
    for (unsigned i = 0; i < pScene->GeometryCount(); ++i)
    {
        auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(i));
        if (!pGeometry)
            continue;
        for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
            for (uint32_t r = 0; r < pLevel->m_aRenderers.ItemCount(); ++r)
                if (MeshRenderer *pRenderer = pLevel->m_aRenderers[r])
                    pRenderer->OnMeshChange();
    }
    RedrawActiveCamera(0);
    // The view paints on its own: nothing else may come to draw the pending frame.
    if (SceneView *pView = SceneView::Current())
        pView->update();
}

} // namespace kalvex::detail
