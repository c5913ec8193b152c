#pragma once
// An OpenGL widget that carries a camera: the base of the 3D view and of camera previews.

#include <QtOpenGLWidgets/QOpenGLWidget>

namespace kalvex {
class PickerLS;
class XCamera;
} // namespace kalvex

namespace GUI {

/// An OpenGL widget (compatibility profile) with the camera it draws. When the widget is
/// shown by the program (not by the window system), it becomes the interface's current view
/// and its camera the scene's active camera. The view operations answer 0 here; the 3D view
/// overrides them.
/// Thread-safety: GUI thread only.
class CameraView : public QOpenGLWidget
{
public:
    explicit CameraView(kalvex::XCamera *pCamera = nullptr, QWidget *pParent = nullptr);
    ~CameraView() override;

    kalvex::XCamera *Camera() const { return m_pCamera; }

    /// Ends immediate-mode drawing (glEnd when bInsideBegin) and resets the drawing state.
    virtual void EndDrawing(bool bInsideBegin);
    /// Makes the camera the one drawn.
    virtual void SetCamera(kalvex::XCamera *pCamera);
    /// Fills the list with the hits under the pixel; nothing here.
    virtual void PickUnderCursor(kalvex::PickerLS *pPicker, double fX, double fY);
    virtual int ViewWidth() const;
    virtual int ViewHeight() const;
    virtual float AspectRatio() const;

    /// The current view of the interface, null when none.
    static CameraView *CurrentView();
    /// Makes this the current view and its camera the scene's active one, unless both are
    /// so already.
    void MakeCurrent();

protected:
    /// Makes this the current view and its camera the scene's active one.
    virtual void Activate();
    void showEvent(QShowEvent *pEvent) override;

    kalvex::XCamera *m_pCamera = nullptr;
};

} // namespace GUI
