#pragma once
// The display changes of a channel render, made by the constructor and undone by the
// destructor, so that an error passing through the render leaves the scene as it was: the
// view's grid, curves and gradient, "wireonshaded", flat lighting and "viewportflat", the
// filters' visibility, the texture pools' render modes, base layers and visibility, the
// channel's paint layers moved onto the "Diffuse" pool, and the active paint layer.
// Thread-safety: GUI thread only.

#include "Kernel.h"
#include "app/SceneFrameRenderer.h"

#include <QtCore/QString>

#include <memory>

namespace kalvex::detail {

class ChannelRenderState
{
public:
    /// Modes 1 to 4; the renderer supplies the view's switches and filters.
    ChannelRenderState(SceneFrameRenderer &cRenderer, const QString &sChannel, Kernel::SceneRenderMode eMode);
    ~ChannelRenderState();
    ChannelRenderState(const ChannelRenderState &) = delete;
    ChannelRenderState &operator=(const ChannelRenderState &) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_pSaved;
};

} // namespace kalvex::detail
