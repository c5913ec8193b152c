#include "CameraView.h"

#include "Kernel.h"
#include "Scene.h"
#include "render/XCamera.h"

#include <QtGui/QShowEvent>
#include <QtGui/QSurfaceFormat>

namespace GUI {

namespace {
CameraView *s_pCurrentView = nullptr;
}

CameraView::CameraView(kalvex::XCamera *pCamera, QWidget *pParent) : QOpenGLWidget(pParent), m_pCamera(pCamera)
{
    QSurfaceFormat cFormat;
    // No version asked for: the driver then gives its highest compatibility profile.
    cFormat.setRenderableType(QSurfaceFormat::OpenGL);
    cFormat.setProfile(QSurfaceFormat::CompatibilityProfile);
    cFormat.setDepthBufferSize(24);
    cFormat.setStencilBufferSize(8);
    setFormat(cFormat);
}

CameraView::~CameraView()
{
    if (s_pCurrentView == this)
        s_pCurrentView = nullptr;
}

void CameraView::EndDrawing(bool)
{
}

void CameraView::SetCamera(kalvex::XCamera *pCamera)
{
    m_pCamera = pCamera;
}

void CameraView::PickUnderCursor(kalvex::PickerLS *, double, double)
{
}

int CameraView::ViewWidth() const
{
    return 0;
}

int CameraView::ViewHeight() const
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

void CameraView::MakeCurrent()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    const kalvex::Camera *pActive = pScene ? pScene->ActiveCamera() : nullptr;
    if (s_pCurrentView == this && (!pScene || !m_pCamera || pActive == static_cast<const kalvex::Camera *>(m_pCamera)))
        return;
    Activate();
}

void CameraView::Activate()
{
    s_pCurrentView = this;
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene(); pScene && m_pCamera)
        pScene->SetActiveCamera(m_pCamera);
}

void CameraView::showEvent(QShowEvent *pEvent)
{
    QOpenGLWidget::showEvent(pEvent);
    if (!pEvent->spontaneous())
        Activate();
}

} // namespace GUI
