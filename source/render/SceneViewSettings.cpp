/*
 * Looks up the current scene view anew on each call; without one, the size is an invalid QSize and
 * the resize request is dropped.
 */
#include "render/SceneViewSettings.h"

#include "render/SceneView.h"

namespace kalvex::detail {

QSize SceneViewSettingsServices::ViewPortSize() const
{
    const kalvex::SceneView *pView = kalvex::SceneView::Current();
    return pView ? QSize(pView->ViewportWidth(), pView->ViewportHeight()) : QSize();
}

void SceneViewSettingsServices::ResizeViewPort(const QSize &cSize)
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        pView->ResizeBuffers(cSize);
}

} // namespace kalvex::detail
