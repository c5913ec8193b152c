#pragma once
// Where the image browser sends a chosen image: the brush's stamp, the stencil, the active
// camera's image plane, and the redraw of the view of the textured geometry.

#include <QtCore/QString>

#include <functional>

namespace GUI {

/// The running program's targets by default; tests install recording ones.
/// Thread-safety: GUI thread only.
struct ImageBrowserTargets
{
    std::function<void(const QString &)> m_fSetStamp;
    std::function<void(const QString &)> m_fSetStencil;
    /// Nothing without an active camera.
    std::function<void(const QString &)> m_fSetImagePlane;
    /// Redraws the active camera's view when the active (or first) geometry has a material.
    std::function<void()> m_fRedrawTextured;

    /// The controller's stamp and stencil and the active camera of the kernel's scene.
    static ImageBrowserTargets BuiltIn();
    static const ImageBrowserTargets &Current();
    /// Replaces the targets and returns the previous ones.
    static ImageBrowserTargets Install(ImageBrowserTargets cTargets);
};

} // namespace GUI
