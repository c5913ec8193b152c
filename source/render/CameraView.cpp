/*
 * Keeps one current view for the process and tells a single listener, if set, when a view takes or
 * gives up that role. Activate records the view, informs the listener and then makes the view's
 * camera the scene's active one. Both a show made by the program and MakeCurrent lead there, while
 * the destructor withdraws the view. The remaining view operations are empty defaults.
 */
#include "CameraView.h"

#include "Kernel.h"
#include "PickerLS.h"
#include "Scene.h"
#include "render/XCamera.h"
#include "scene/XScene.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QShowEvent>
#include <QtGui/QSurfaceFormat>

namespace GUI {

namespace {
CameraView *s_pCurrentView = nullptr;
CameraView::ActivationListener s_fActivationListener = nullptr;
} // namespace

CameraView::CameraView(const QSurfaceFormat &cFormat, QWidget *pParent, const QString &sName) : QOpenGLWidget(pParent)
{
    setFormat(cFormat);
    setObjectName(sName);
}

CameraView::CameraView(kalvex::XCamera *pCamera, QWidget *pParent) : QOpenGLWidget(pParent), m_pCamera(pCamera)
{
    setFormat(DefaultFormat());
}

// The pointer is cleared before the listener runs, so a listener that asks for CurrentView gets
// null and not the view being destroyed.
CameraView::~CameraView()
{
    if (s_pCurrentView == this)
    {
        s_pCurrentView = nullptr;
        if (s_fActivationListener)
            s_fActivationListener(nullptr);
    }
}

QSurfaceFormat CameraView::DefaultFormat()
{
    QSurfaceFormat cFormat;
    // No version asked for: the driver then gives its highest compatibility profile.
    cFormat.setRenderableType(QSurfaceFormat::OpenGL);
    cFormat.setProfile(QSurfaceFormat::CompatibilityProfile);
    cFormat.setDepthBufferSize(24);
    cFormat.setStencilBufferSize(8);
    return cFormat;
}

void CameraView::Activate()
{
    s_pCurrentView = this;
    if (s_fActivationListener)
        s_fActivationListener(this);
    // Without a scene or a camera the view is current all the same, and the scene's active camera
    // stays as it was.
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene || !m_pCamera)
        return;
    // The attribute alone, with its event: the scene's own setter would also hand the camera
    // to the 3D view, which must keep drawing through its own camera while another view is
    // shown.
    if (auto *pFramework = dynamic_cast<kalvex::XScene *>(pScene))
        pFramework->SetActiveCameraValue(m_pCamera);
    else
        pScene->SetActiveCamera(m_pCamera);
}

void CameraView::Reserved1()
{
}

void CameraView::Reserved2()
{
}

void CameraView::FinishDrawing(bool)
{
}

void CameraView::Reserved3()
{
}

void CameraView::SetCamera(kalvex::XCamera *)
{
}

void CameraView::Reserved4()
{
}

void CameraView::Pick(kalvex::PickerLS *pPicker, double, double)
{
    if (pPicker)
        pPicker->Clear();
}

int CameraView::ViewportWidth() const
{
    return 0;
}

int CameraView::ViewportHeight() const
{
    return 0;
}

float CameraView::AspectRatio() const
{
    return 0.0f;
}

CameraView *CameraView::CurrentView()
{
    return s_pCurrentView;
}

// Being current is not enough: if the scene's active camera has changed since, the view activates
// again and the listener is told once more.
void CameraView::MakeCurrent()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    const kalvex::Camera *pActive = pScene ? pScene->ActiveCamera() : nullptr;
    if (s_pCurrentView == this && (!pScene || !m_pCamera || pActive == static_cast<const kalvex::Camera *>(m_pCamera)))
        return;
    Activate();
}

// The new listener is not told of a view that is already current.
CameraView::ActivationListener CameraView::SetActivationListener(ActivationListener fListener)
{
    const ActivationListener fPrevious = s_fActivationListener;
    s_fActivationListener = fListener;
    return fPrevious;
}

void CameraView::showEvent(QShowEvent *pEvent)
{
    if (!pEvent->spontaneous())
        Activate();
    QOpenGLWidget::showEvent(pEvent);
}

void CameraView::contextMenuEvent(QContextMenuEvent *pEvent)
{
    pEvent->accept();
}

} // namespace GUI
