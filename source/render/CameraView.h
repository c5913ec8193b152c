#pragma once
// An OpenGL widget that looks through a camera: the base of the 3D view and of the UV view.

#include <QtOpenGLWidgets/QOpenGLWidget>

class QSurfaceFormat;

namespace kalvex {
class PickerLS;
class XCamera;
} // namespace kalvex

namespace GUI {

/// An OpenGL widget (compatibility profile) with the camera it draws through. Its context is
/// shared with every other view of the process (the application shares contexts), so the
/// textures and buffers of the 3D view draw in any of them. When the widget is shown by the
/// program (not by the window system) it activates: it becomes the interaction controller's
/// and the process-wide current view, and its camera the scene's active camera. A context
/// menu event stops here, so it never reaches the widgets around the view. The view
/// operations below answer 0 and do nothing here; the 3D view overrides them.
/// Thread-safety: GUI thread only.
class CameraView : public QOpenGLWidget
{
public:
    /// Told of every activation; the interaction controller keeps its current view with it.
    using ActivationListener = void (*)(CameraView *pView);

    /// The default format (compatibility profile, depth and stencil buffers), the parent and
    /// the object name.
    CameraView(const QSurfaceFormat &cFormat, QWidget *pParent, const QString &sName);
    explicit CameraView(kalvex::XCamera *pCamera = nullptr, QWidget *pParent = nullptr);
    ~CameraView() override;

    /// The compatibility-profile format with depth and stencil buffers that views use.
    static QSurfaceFormat DefaultFormat();

    kalvex::XCamera *Camera() const { return m_pCamera; }

    /// Makes this the current view of the interaction controller and of the process, and its
    /// camera the scene's active camera (with event).
    virtual void Activate();
    /// Reserved for derived views; nothing here.
    virtual void Reserved1();
    virtual void Reserved2();
    /// Ends immediate-mode drawing (glEnd when bInsideBegin) and resets the drawing state;
    /// nothing here.
    virtual void FinishDrawing(bool bInsideBegin);
    virtual void Reserved3();
    /// Makes the camera the one drawn; nothing here.
    virtual void SetCamera(kalvex::XCamera *pCamera);
    virtual void Reserved4();
    /// Fills the picker with the surfaces under the pixel; here it only empties it.
    virtual void Pick(kalvex::PickerLS *pPicker, double fX, double fY);
    /// The drawn size in pixels and its width over its height; 0 here.
    virtual int ViewportWidth() const;
    virtual int ViewportHeight() const;
    virtual float AspectRatio() const;

    /// The current view of the process, null when none.
    static CameraView *CurrentView();
    /// Activates the view unless it is current already and its camera the active one.
    void MakeCurrent();
    /// Installs the listener of activations (null: none) and returns the one before.
    static ActivationListener SetActivationListener(ActivationListener fListener);

protected:
    void showEvent(QShowEvent *pEvent) override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;

    kalvex::XCamera *m_pCamera = nullptr;
};

} // namespace GUI
