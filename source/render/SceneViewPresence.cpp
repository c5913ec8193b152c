/*
 * Forwards size queries to the function pointers set for the 3D view.
 */
#include "render/SceneViewPresence.h"

namespace kalvex::detail {

constinit SceneViewPresence s_cSceneViewPresence;

QSize SceneViewWidgetSize()
{
    return s_cSceneViewPresence.m_pWidgetSize ? s_cSceneViewPresence.m_pWidgetSize() : QSize();
}

QSize SceneViewRenderTargetSize()
{
    // The render target's size is asked for only when the widget pointer is set too.
    if (!s_cSceneViewPresence.m_pWidgetSize || !s_cSceneViewPresence.m_pRenderTargetSize)
        return QSize();
    return s_cSceneViewPresence.m_pRenderTargetSize();
}

} // namespace kalvex::detail
