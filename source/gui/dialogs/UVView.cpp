/*
 * Sets up the texture-space view: its private camera, its heads-up display, the OpenGL start state
 * and the size that painting uses. The constructor hangs the camera under a transformation, which
 * owns it, and registers the view as the current one. resizeGL stores the size that paintGL later
 * turns into viewport and aspect ratio.
 */
#include "gui/dialogs/UVView.h"

#include "CurrentGLFunctions.h"
#include "foundation/XTransformation.h"
#include "render/HUD.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace GUI {

UVView *UVView::s_pCurrent = nullptr;

UVView::UVView(const QSurfaceFormat &cFormat, QWidget *pParent, const QString &sName) : CameraView(cFormat, pParent, sName)
{
    s_pCurrent = this;
    m_pTransformation = new kalvex::XTransformation();
    auto *pCamera = new kalvex::XCamera();
    m_pTransformation->AddChild(pCamera, false);
    m_pTransformation->MoveBy(kalvex::Vector(0.5f, 0.5f, 4.0f));
    // Position and target differ only in z, 4 against 0, so the camera looks straight at the
    // middle of the unit square with v pointing up.
    pCamera->SetTarget(kalvex::Vector(0.5f, 0.5f, 0.0f), kalvex::Vector(0.0f, 1.0f, 0.0f));
    pCamera->m_bOrtho.SetValue(false, 0);
    pCamera->m_bLockRotate.SetValue(true, 0);
    pCamera->m_fNear.SetValue(0.1f, 0);
    m_pCamera = pCamera;
    m_pHUD = new kalvex::HUD(this);
    setAutoFillBackground(false);
    setMouseTracking(true);
}

UVView::UVView(QWidget *pParent, const QString &sName) : UVView(DefaultFormat(), pParent, sName)
{
}

UVView::~UVView()
{
    m_iWidth = m_iHeight = 0;
    delete m_pHUD;
    m_pHUD = nullptr;
    // Cleared before the camera is freed below, because paintGL and resizeGL test this pointer.
    m_pCamera = nullptr;
    // The transformation deletes the camera under it.
    delete m_pTransformation;
    // Destroying an older view leaves a newer one registered.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void UVView::initializeGL()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    if (!pGL)
        return;
    pGL->glDisable(GL_LIGHTING);
    pGL->glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pGL->glEnable(GL_DITHER);
    pGL->glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    pGL->glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
}

void UVView::resizeGL(int iWidth, int iHeight)
{
    if (m_bPainting)
        return;
    // Kept in logical pixels; paintGL applies the device pixel ratio.
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    // The viewport the frame will set: the one bound now may still be the previous size.
    if (m_pCamera)
        m_pCamera->SetViewport(0, 0, iWidth, iHeight);
}

} // namespace GUI
