#include "render/SceneViewSettings.h"

#include "render/SceneView.h"

namespace kalvex::detail {

QSize SceneViewSettingsServices::ViewPortSize() const
{
    const SceneView *pView = SceneView::Current();
    return pView ? QSize(pView->ViewWidth(), pView->ViewHeight()) : QSize();
}

void SceneViewSettingsServices::ResizeViewPort(const QSize &cSize)
{
    if (SceneView *pView = SceneView::Current())
        pView->ResizeBuffers(cSize);
}

} // namespace kalvex::detail
