#pragma once
// What cameras need to know of the 3D view, which is built later: whether its widget exists,
// its size in pixels and the size of the render target it draws into. Plain function pointers
// that the view sets once it exists; while unset there is no view: no widget size, no render
// target, and cameras skip the work that only a view can use.
// Thread-safety: set during start-up, read on the GUI thread.

#include <QtCore/QSize>

namespace kalvex::detail {

struct SceneViewPresence
{
    /// The view widget's size in pixels; an invalid size when there is no widget.
    QSize (*m_pWidgetSize)() = nullptr;
    /// The size of the view's render target; an invalid size when it has none.
    QSize (*m_pRenderTargetSize)() = nullptr;
};

extern constinit SceneViewPresence s_cSceneViewPresence;

/// The widget size, or an invalid size without a view.
QSize SceneViewWidgetSize();
/// The render target's size, or an invalid size without a view or target.
QSize SceneViewRenderTargetSize();

} // namespace kalvex::detail
