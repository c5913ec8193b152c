// The scene view's frame: context set-up, render targets, the paint and the off-screen render.
#include "render/SceneView.h"
#include "render/ViewContextScope.h"

#include "CurrentGLFunctions.h"
#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "RenderTarget.h"
#include "Scene.h"
#include "ScreenRect.h"
#include "Texture.h"
#include "Timer.h"
#include "ViewPortFilter.h"
#include "objectmodel/MeshRendererChoice.h"
#include "render/CameraPictureDrawing.h"
#include "render/RenderCounters.h"
#include "foundation/XTransformation.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "render/HUD.h"
#include "render/SceneViewDrawHooks.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "NURBSCurve.h"

#include <QtGui/QPainter>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {

namespace {

// Makes an object through the kernel and hands it to the caller, who owns it. A node of another
// type is deleted and gives null, which CreateTargets turns into an Error.
template <class T>
T *NewInstanceOf()
{
    Node *pNode = Kernel()->CreateClassInstance(T::StaticClass());
    auto *pObject = dynamic_cast<T *>(pNode);
    if (!pObject)
        delete pNode;
    return pObject;
}

// The colour's own alpha is ignored in favour of the one given.
void SetClearColor(QOpenGLFunctions_4_5_Compatibility &gl, const kalvex::Color &c, float fAlpha)
{
    gl.glClearColor(c.r, c.g, c.b, fAlpha);
}

} // namespace

// The Qt widget draws into a framebuffer of its own, so binding 0 would not reach it.
unsigned SceneView::DefaultFramebuffer() const
{
    return defaultFramebufferObject();
}

void SceneView::initializeGL()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    // Without the function table the shader context stays null and the profiles unknown.
    if (!pGL)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    const float aWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The fourth component 0 makes this a directional light: the first three give a direction, not
    // a place.
    const float aPosition[4] = {1.0f, 1.0f, 1.0f, 0.0f};
    gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, aWhite);
    gl.glLightfv(GL_LIGHT0, GL_SPECULAR, aWhite);
    gl.glLightfv(GL_LIGHT0, GL_POSITION, aPosition);
    gl.glEnable(GL_LIGHT0);
    gl.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    // Depths begin just above 0, which leaves a thin slice in front of everything drawn with this
    // range.
    gl.glDepthRange(0.00001, 1.0);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    gl.glEnable(GL_DITHER);
    gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    gl.glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    // A throw-away renderer prepares the renderer class's process-wide resources.
    if (const ClassDesc *pClass = detail::MeshRendererClass())
        delete pClass->CreateInstances(1);
    // Kept when it already exists, so a repeated initialisation does not discard loaded programs.
    if (!m_pShaderContext)
        m_pShaderContext = std::make_unique<ShaderProgram::Context>();
    m_eVertexProfile = ShaderProfile::GLSLVertex;
    m_eFragmentProfile = ShaderProfile::GLSLFragment;
    bool bNonPowerOfTwo = false;
    GLint iCount = 0;
    gl.glGetIntegerv(GL_NUM_EXTENSIONS, &iCount);
    if (iCount <= 0)
        Kernel()->Log(QStringLiteral("QueryExtension -- NULL extension string\n"));
    // Extensions are asked for one by one by index, and the scan stops at the first match. A count
    // of 0 skips the loop and leaves the flag false.
    for (GLint i = 0; i < iCount && !bNonPowerOfTwo; ++i)
        if (const auto *pName = reinterpret_cast<const char *>(gl.glGetStringi(GL_EXTENSIONS, GLuint(i))))
            bNonPowerOfTwo = qstrcmp(pName, "GL_ARB_texture_non_power_of_two") == 0;
    // Replaces the member's default of true with the result of the scan.
    m_bSmoothLines = bNonPowerOfTwo;
    gl.glFlush();
    gl.glFinish();
}

// Needs the view's context current. The pointers are cleared as they go, so a second call or a
// half-built set does no harm.
void SceneView::DeleteTargets()
{
    delete m_pRenderTarget;
    m_pRenderTarget = nullptr;
    delete m_pColorTexture;
    m_pColorTexture = nullptr;
    delete m_pDepthTexture;
    m_pDepthTexture = nullptr;
    // Not owned: it points to the colour texture or to what a filter put in its place, so it is
    // only cleared.
    m_pOutputTexture = nullptr;
    DeleteRequirementTextures();
}

// Expects the former targets to be deleted already, since it overwrites their pointers, and a
// width and height above 0.
void SceneView::CreateTargets(int iWidth, int iHeight)
{
    try
    {
        m_pRenderTarget = NewInstanceOf<RenderTarget>();
        m_pColorTexture = NewInstanceOf<Texture>();
        m_pDepthTexture = NewInstanceOf<Texture>();
        // Thrown to the handler below, so a missing class ends like a failed texture or
        // attachment.
        if (!m_pRenderTarget || !m_pColorTexture || !m_pDepthTexture)
            throw new Error(QStringLiteral("No render target or texture class is registered"), Error::ecGeneral, __func__, __FILE__, __LINE__);
        // One visible filter that asks for float colour is enough to switch the colour texture
        // from 8-bit integer to 16-bit float channels.
        const bool bFloat = (ViewPortFilterRequirements() & ViewPortFilter::RequireFloatColor) != 0;
        m_pColorTexture->Create(unsigned(iWidth), unsigned(iHeight), 4, bFloat ? Image::e16float : Image::e8integer);
        m_pDepthTexture->Create(unsigned(iWidth), unsigned(iHeight), 1, Image::eDepth6);
        Preferences *pPreferences = Kernel()->Preferences();
        m_pRenderTarget->SetMultisampling(pPreferences && pPreferences->multisampling.Value());
        m_pRenderTarget->Attach(m_pColorTexture, RenderTarget::slColor0);
        m_pRenderTarget->Attach(m_pDepthTexture, RenderTarget::slDepth);
        m_pRenderTarget->SetSize(unsigned(iWidth), unsigned(iHeight));
    }
    catch (Error *pError)
    {
        // The view then draws straight into the widget, without filters.
        pError->Discard();
        // Also removes what was built before the failure. A null render target is the sign by
        // which RenderFrame and paintGL know to draw directly.
        DeleteTargets();
    }
}

void SceneView::resizeGL(int iWidth, int iHeight)
{
    // The running paint is using the targets. A size change missed here is picked up by the size
    // comparison at the next paint.
    if (m_bPainting)
        return;
    // Forgets the requirements of the old textures, so UpdateRequirementTargets sees a difference
    // as soon as a visible filter needs any.
    m_iLastRequirements = 0;
    DeleteTargets();
    // An empty view gets no targets.
    if (iWidth > 0 && iHeight > 0)
        CreateTargets(iWidth, iHeight);
    m_iWidth = iWidth;
    m_iHeight = iHeight;
    m_fAspect = iHeight > 0 ? float(iWidth) / float(iHeight) : 1.0f;
    if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions())
    {
        // Building the targets can leave another framebuffer bound.
        pGL->glBindFramebuffer(GL_FRAMEBUFFER, DefaultFramebuffer());
        pGL->glViewport(0, 0, iWidth, iHeight);
    }
    // Called with the same camera for its effects: the new viewport, emptied cursor points and a
    // redraw, since the new textures hold no picture yet.
    SetCamera(m_pCamera);
    detail::DialogServices::Current().RefreshSceneInfo();
}

void SceneView::ResizeBuffers(const QSize &cSize)
{
    if (!isValid())
        return;
    // Gives the caller back the context it had current.
    const detail::CurrentContextKeeper cKeeper;
    makeCurrent();
    resizeGL(cSize.width(), cSize.height());
}

void SceneView::paintGL()
{
    // Fires even when the checks below end the paint at once.
    Kernel()->m_eRedrawBegin.Trigger();
    // The first flag stops a paint started from inside this one, for example by a listener or a
    // filter.
    if (m_bPainting || m_bPaintSuspended || !m_pCamera)
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    // A widget grabbed before it was ever shown gets no resize of its own: size up here.
    const QSize cPixels = size() * devicePixelRatio();
    if (cPixels.width() != m_iWidth || cPixels.height() != m_iHeight)
        resizeGL(cPixels.width(), cPixels.height());
    // Set only after the resize above, because resizeGL does nothing while the flag is on.
    m_bPainting = true;
    // An exception must not leave a Qt paint event: it ends this paint and is reported.
    try
    {
        gl.glDisable(GL_CULL_FACE);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        detail::InterfaceServices::Current().SetPaintHappened(true);
        gl.glViewport(0, 0, m_iWidth, m_iHeight);
        m_pCamera->SetViewport(0, 0, m_iWidth, m_iHeight);

        const ScreenRect &cRegion = m_pCamera->RedrawRegion();
        // The region holds fractions measured from the top, while GL counts pixels from the
        // bottom. In an 800 by 600 view, x 0.25 to 0.75 and y 0 to 0.5 give x 200, y 300, width
        // 400 and height 300. These numbers are taken before the frame is rendered and serve the
        // screen layers afterwards.
        const int x = int(float(m_iWidth) * cRegion.x0);
        const int y = int(float(m_iHeight) * (1.0f - cRegion.y1));
        const int w = int(float(m_iWidth) * (cRegion.x1 - cRegion.x0));
        const int h = int(float(m_iHeight) * (cRegion.y1 - cRegion.y0));
        // Three cases: a pending redraw renders its region only; without one, a view with a render
        // target reuses its last output; a view without a target has no stored picture and draws
        // everything again.
        if (m_pCamera->IsRedrawPending())
            RenderFrame(x, y, w, h, false);
        else if (!m_pRenderTarget)
            RenderFrame(0, 0, m_iWidth, m_iHeight, false);

        Kernel()->m_eSceneDrawn.Trigger();
        if (m_pOutputTexture && m_pRenderTarget)
        {
            // Rendering and filters may have left another framebuffer or viewport set.
            gl.glBindFramebuffer(GL_FRAMEBUFFER, DefaultFramebuffer());
            gl.glViewport(0, 0, m_iWidth, m_iHeight);
            m_pRenderTarget->DrawTexture(m_pOutputTexture);
        }
        Kernel()->m_eDrawOverlays.Trigger();
        // The stencil over the whole view, unless this frame drew it inside; the screen layers.
        if (!(m_bStrokeStencil && m_bStencilInFrame))
            detail::DrawStencil(*this, 0, 0, m_iWidth, m_iHeight);
        detail::DrawScreenLayers(*this, x, y, w, h);

        if (m_bShowCurves)
            if (const XScene *pScene = XScene::Current())
                for (unsigned i = 0; i < pScene->CurveCount(); ++i)
                    if (NURBSCurve *pCurve = pScene->Curve(int(i)))
                        pCurve->Display(true);
        if (detail::s_cSceneViewDrawHooks.m_pDrawOverlays)
            detail::s_cSceneViewDrawHooks.m_pDrawOverlays(*this);
        if (Scene *pScene = Kernel()->Scene(); pScene && pScene->ActiveLight() && detail::s_cSceneViewDrawHooks.m_pRenderLight)
            detail::s_cSceneViewDrawHooks.m_pRenderLight(*pScene->ActiveLight());
        detail::InterfaceServices::Current().DrawToolOverlay(1, 0);
        detail::InterfaceServices::Current().DrawToolOverlay(0, 1);
        detail::InterfaceServices::Current().DrawToolOverlay(0, -1);
        // Comes after the direct GL drawing, because a QPainter changes GL state of its own. It is
        // opened only when there is a message to show.
        if (m_pHUD && m_pHUD->MessageCount() > 0)
        {
            QPainter cPainter(this);
            m_pHUD->Draw(&cPainter);
            cPainter.end();
        }
    }
    catch (Error *pError)
    {
        pError->Report();
    }
    gl.glFlush();
    // Also reached after a reported Error, so that the next paint is not blocked.
    m_bPainting = false;
    UpdateStatistics();
}

void SceneView::RenderFrame(int iX, int iY, int iWidth, int iHeight, bool bTransparent)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL || !m_pCamera)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    // The frame gate fires before the frame's timer starts: its listener (the performance
    // window) reads the finished figures of the last frame and resets every timer, which
    // would otherwise drop the interval of a frame timer already running.
    m_eFrameStart.Trigger();
    // Each frame is timed under the name the performance window shows.
    static int s_iFrameTimerSlot = -1;
    Timer cFrameTimer("SceneView::Render3DImage - Render3DImage", s_iFrameTimerSlot);
    // Must come before the target is activated, since it may delete the render target and build a
    // new one.
    UpdateRequirementTargets();
    if (m_pRenderTarget)
    {
        m_pRenderTarget->Activate();
        SetDrawBuffers(1);
    }
    m_pCamera->SetAspectRatio(m_fAspect);

    if (iX == 0 && iY == 0 && iWidth == m_iWidth && iHeight == m_iHeight)
    {
        // All zeros stand for the whole view, and the scissor test is then not needed.
        s_aScissor[0] = s_aScissor[1] = s_aScissor[2] = s_aScissor[3] = 0;
    }
    else
    {
        // The scissor also limits glClear, so pixels outside the region keep the previous frame's
        // colour and depth. FinishDrawing turns the test off again.
        gl.glEnable(GL_SCISSOR_TEST);
        gl.glScissor(iX, iY, iWidth, iHeight);
        s_aScissor[0] = iX;
        s_aScissor[1] = iY;
        s_aScissor[2] = iWidth;
        s_aScissor[3] = iHeight;
    }

    Preferences *pPreferences = Kernel()->Preferences();
    const kalvex::Color cFlat = pPreferences ? pPreferences->viewportflat.Value() : kalvex::Color(0.5f, 0.5f, 0.5f, 1.0f);
    SetClearColor(gl, cFlat, bTransparent ? 0.0f : 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The gradient would cover the alpha of 0 that a transparent picture needs.
    if (m_bGradientBackground && !bTransparent)
        DrawGradient();

    // Planned once, so that the two tests around the geometry agree and the image plane is drawn
    // at most once: behind the geometry's drawing or after it.
    const detail::ImagePlanePass cImagePlane = detail::PlanImagePlane(*this);
    if (cImagePlane.m_bDraw && cImagePlane.m_bEarly)
        detail::DrawImagePlane(*this, cImagePlane.m_fDepth);
    SetUpCamera();
    DrawGeometry();
    // Only filters use the extra textures, and filters need a render target. The passes run before
    // FinishDrawing turns the depth and scissor tests off.
    if (m_pRenderTarget)
        RenderRequirementPasses(m_pCamera->RedrawRegion(), s_aScissor, true);
    FinishDrawing(false);
    if (cImagePlane.m_bDraw && !cImagePlane.m_bEarly)
        detail::DrawImagePlane(*this, cImagePlane.m_fDepth);
    // Drawn into the frame itself, ahead of the filters. The flag keeps paintGL from laying the
    // stencil over the picture a second time.
    if (m_bStrokeStencil)
    {
        detail::DrawStencil(*this, iX, iY, iWidth, iHeight);
        m_bStencilInFrame = true;
    }

    m_pCamera->EndRedrawFrame();
    m_bFrameRendered = true;
    if (!m_pRenderTarget)
    {
        // With no output texture paintGL has nothing to copy: the scene is already in the widget.
        m_pOutputTexture = nullptr;
        return;
    }
    m_pRenderTarget->Restore();
    RunFilterChain();
}

void SceneView::RunFilterChain()
{
    // One state travels through the whole chain. A filter can replace its colour texture, and the
    // next one works on that; with no visible filter, the output is the plain colour texture.
    kalvex::ViewPortState cState = ViewPortState();
    for (unsigned i = 0; i < FilterCount(); ++i)
    {
        ViewPortFilter *pFilter = Filter(i);
        if (!pFilter || !pFilter->Visible())
            continue;
        try
        {
            pFilter->Process(cState);
        }
        catch (Error *pError)
        {
            // A failing filter is switched off so the picture goes on without it.
            Kernel()->Log(QStringLiteral("Viewport filter %1 failed and is hidden: %2\n").arg(pFilter->StringID(), pError->Message()));
            pError->Discard();
            // The qualified name calls TreeNode's own version and bypasses an override in the
            // filter class.
            pFilter->TreeNode::SetVisible(false);
        }
    }
    // Counts frames that went through a render target; direct drawing does not get here.
    ++detail::s_cRenderCounters.m_iFrames;
    m_pOutputTexture = cState.m_pColor;
}

// Relies on RenderFrame having checked the function table. It replaces both matrices, so
// SetUpCamera has to run before any geometry.
void SceneView::DrawGradient()
{
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    Preferences *pPreferences = Kernel()->Preferences();
    const kalvex::Color cTop = pPreferences ? pPreferences->viewporttop.Value() : kalvex::Color::gray;
    const kalvex::Color cCenter = pPreferences ? pPreferences->viewportcenter.Value() : kalvex::Color::gray;
    const kalvex::Color cBottom = pPreferences ? pPreferences->viewportbottom.Value() : kalvex::Color::gray;
    gl.glShadeModel(GL_SMOOTH);
    gl.glDisable(GL_LIGHTING);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    // Puts y = 0 at the top edge and y = 1 at the bottom.
    gl.glOrtho(0.0, 1.0, 1.0, 0.0, -100.0, 100.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    // The middle two bands fill the view: top to centre colour over the upper half, centre to
    // bottom over the lower, so y = 0.25 is an even mix of top and centre. The outer two continue
    // the end colours past the edges.
    const struct
    {
        float y0, y1;
        const kalvex::Color *c0, *c1;
    } aBands[] = {{-0.5f, 0.0f, &cTop, &cTop}, {0.0f, 0.5f, &cTop, &cCenter}, {0.5f, 1.0f, &cCenter, &cBottom}, {1.0f, 1.5f, &cBottom, &cBottom}};
    gl.glBegin(GL_QUADS);
    for (const auto &b : aBands)
    {
        gl.glColor4f(b.c0->r, b.c0->g, b.c0->b, b.c0->a);
        gl.glVertex2f(-0.5f, b.y0);
        gl.glVertex2f(1.5f, b.y0);
        gl.glColor4f(b.c1->r, b.c1->g, b.c1->b, b.c1->a);
        gl.glVertex2f(1.5f, b.y1);
        gl.glVertex2f(-0.5f, b.y1);
    }
    gl.glEnd();
    // Back to white, so the last band's colour does not tint what is drawn next.
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void SceneView::SetUpCamera()
{
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    Preferences *pPreferences = Kernel()->Preferences();
    // Lets glColor calls set the material, so vertex colours show under lighting.
    gl.glEnable(GL_COLOR_MATERIAL);
    gl.glShadeModel(GL_SMOOTH);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (pPreferences && pPreferences->cull.Value())
        gl.glEnable(GL_CULL_FACE);
    gl.glEnable(GL_DEPTH_TEST);
    m_pCamera->SetViewport(0, 0, m_iWidth, m_iHeight);
    // The view matrix is the inverse of the camera's placement: an unrotated camera at z = 10
    // moves the world by -10 along z. Without a transformation the camera keeps the view matrix it
    // has.
    if (const XTransformation *pTransformation = m_pCamera->TransformationImpl())
        m_pCamera->SetViewMatrix(pTransformation->InversePlacementMatrix());
    // Must precede the load below, which reads the projection it computes.
    m_pCamera->UpdateProjection(true);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(m_pCamera->ProjectionMatrix());
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(m_pCamera->ViewMatrix());
}

// Returns GL to the plain state that overlays and filters start from, undoing the culling and
// depth test of SetUpCamera and the scissor of RenderFrame. The matrices stay as they are.
void SceneView::FinishDrawing(bool bInsideBegin)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    // An open glBegin has to end first, because GL rejects the state changes below inside it.
    if (bInsideBegin)
        pGL->glEnd();
    pGL->glFlush();
    pGL->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    pGL->glDisable(GL_DEPTH_TEST);
    pGL->glDisable(GL_CULL_FACE);
    pGL->glDisable(GL_LIGHTING);
    pGL->glDisable(GL_SCISSOR_TEST);
    pGL->glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
}

} // namespace kalvex
