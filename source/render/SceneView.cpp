/*
 * Manages a scene view's life, its filter list, its camera and size, and the process-wide hooks
 * through which other code reaches it. Construction makes the view current, lists it and then
 * registers it; destruction frees the filters and GL objects first and hands the current role to
 * the newest view left. The hooks look up the current view at each call, so they follow such a
 * change by themselves. The filters are kept in list order, which is also the order in which a
 * frame runs them.
 */
#include "render/SceneView.h"

#include "render/ViewContextScope.h"

#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "RenderTarget.h"
#include "Scene.h"
#include "Texture.h"
#include "ViewPortFilter.h"
#include "render/SceneViewLink.h"
#include "objectmodel/InterfaceServices.h"

#include <QtWidgets/QApplication>
#include "objectmodel/LayerPanelServices.h"
#include "render/SceneViewPresence.h"
#include "render/SceneViewRequirements.h"
#include "render/XCamera.h"
#include "scene/SceneViewHooks.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtGui/QCursor>
#include <QtGui/QImage>

#include <algorithm>
#include <vector>

namespace kalvex {

int SceneView::s_aScissor[4] = {0, 0, 0, 0};

namespace {
// The last view constructed, or the newest one left after that view's end; null while there is
// none, which the hooks below have to allow for.
SceneView *s_pCurrentSceneView = nullptr;
/// Every view that exists, oldest first: a second view (in a dialog) is current while it
/// lives, and its end hands the services back to the newest view that remains.
std::vector<SceneView *> s_aLiveSceneViews;
} // namespace

namespace detail {

/// Makes the view reachable by the kernel, the cameras and the scene while it lives.
class SceneViewRegistration : public SceneViewLink
{
public:
    explicit SceneViewRegistration(kalvex::SceneView &cView) : m_cView(cView)
    {
        m_pPrevious = SetSceneView(this);
        // The hooks capture nothing and read the current view when called. A second view's
        // registration therefore sets equivalent functions again, and the end of one view leaves
        // them usable for the others.
        s_cSceneViewPresence.m_pWidgetSize = [] {
            return s_pCurrentSceneView ? s_pCurrentSceneView->size() : QSize();
        };
        s_cSceneViewPresence.m_pRenderTargetSize = [] {
            RenderTarget *pTarget = s_pCurrentSceneView ? s_pCurrentSceneView->Target() : nullptr;
            return pTarget ? QSize(int(pTarget->Width()), int(pTarget->Height())) : QSize();
        };
        s_cSceneViewHooks.m_pDrawLevel = [](SubdivisionLevel &cLevel, bool bFlag) {
            if (s_pCurrentSceneView)
                s_pCurrentSceneView->DrawLevel(cLevel, bFlag);
        };
        // Without a view, geometry drawing counts as on.
        s_cSceneViewHooks.m_pIsGeometryDrawingOn = [] { return !s_pCurrentSceneView || s_pCurrentSceneView->m_bShowGeometry; };
        s_cSceneViewHooks.m_pViewCamera = []() -> Camera * {
            return s_pCurrentSceneView ? s_pCurrentSceneView->Camera() : nullptr;
        };
        // A camera that is no XCamera becomes null in the cast, so the view is then left without a
        // camera and paintGL returns early.
        s_cSceneViewHooks.m_pSetViewCamera = [](Camera *pCamera) {
            if (s_pCurrentSceneView)
                s_pCurrentSceneView->SetCamera(dynamic_cast<XCamera *>(pCamera));
        };
    }
    ~SceneViewRegistration() override
    {
        SceneViewRegistration *pRemaining = nullptr;
        // There is no break: the list runs from oldest to newest, so the last match is the newest
        // other view that has a registration.
        for (kalvex::SceneView *pView : s_aLiveSceneViews)
            if (pView != &m_cView && pView->m_pRegistration)
                pRemaining = pView->m_pRegistration.get();
        if (detail::SceneView() == this)
            SetSceneView(pRemaining ? pRemaining : m_pPrevious);
        // The services read the current view when called: they stay while a view remains.
        if (!pRemaining)
        {
            s_cSceneViewPresence = SceneViewPresence();
            s_cSceneViewHooks = SceneViewHooks();
        }
    }

    kalvex::ViewPort *ViewPort() override { return &m_cView; }
    int Width() const override { return m_cView.ViewportWidth(); }
    int Height() const override { return m_cView.ViewportHeight(); }
    void Redraw() override { m_cView.Redraw(kalvex::ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f); }
    // Counted, so that a progress update inside a message box, or a box opened from a
    // progress update, does not let the view draw again before the outer one ends.
    void SetMessageOpen(bool bOpen) override
    {
        // Two opens and one close leave 1, so painting stays suspended; the second close gives 0
        // and releases it. A surplus close is held at 0 and cannot cancel a later open.
        m_iMessagesOpen = bOpen ? m_iMessagesOpen + 1 : std::max(m_iMessagesOpen - 1, 0);
        m_cView.m_bPaintSuspended = m_iMessagesOpen > 0;
    }
    // While this flag is set, paintGL and resizeGL return without doing their work; clearing it
    // lets them run again.
    void ClearPainting() override { m_cView.m_bPainting = false; }

private:
    kalvex::SceneView &m_cView;
    SceneViewLink *m_pPrevious = nullptr;
    int m_iMessagesOpen = 0;
};

} // namespace detail

SceneView::SceneView(XCamera *pCamera, QWidget *pParent) : GUI::CameraView(pCamera, pParent), m_eFrameStart(this, QString()),
      m_pRequirements(std::make_unique<detail::SceneViewRequirements>())
{
    CreatePalette();
    setAutoFillBackground(false);
    // Qt then sends mouse moves with no button pressed too.
    setMouseTracking(true);
    // The tools draw their own cursor into the view.
    setCursor(m_cCursor);
    RegisterWireframeColors();
    // Current pointer and list entry come before the registration, whose hooks answer through the
    // current pointer as soon as they are set.
    s_pCurrentSceneView = this;
    s_aLiveSceneViews.push_back(this);
    m_pRegistration = std::make_unique<detail::SceneViewRegistration>(*this);
    // Milliseconds, the unit UpdateFrameRate expects; SetClock can put another source in its
    // place.
    m_fClock = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

SceneView::~SceneView()
{
    for (ViewPortFilter *pFilter : m_aFilters)
        delete pFilter;
    m_aFilters.Clear();
    // A view that was never initialised has no context, and so nothing to free in one.
    if (context())
    {
        // GL objects can be deleted only with their context current, so the targets, the palette
        // texture and the shader programs go here and are not left to the member destructors.
        makeCurrent();
        DeleteTargets();
        delete m_pRequirements->m_pPaletteTexture;
        m_pRequirements->m_pPaletteTexture = nullptr;
        m_pShaderContext.reset();
        doneCurrent();
    }
    // Reset while this view is still listed; the registration's destructor skips it when it looks
    // for a successor.
    m_pRegistration.reset();
    DeleteMirrorCamera();
    std::erase(s_aLiveSceneViews, this);
    if (s_pCurrentSceneView == this)
        s_pCurrentSceneView = s_aLiveSceneViews.empty() ? nullptr : s_aLiveSceneViews.back();
}

SceneView *SceneView::Current()
{
    return s_pCurrentSceneView;
}

void SceneView::RegisterWireframeColors()
{
    Preferences *pPreferences = Kernel()->Preferences();
    if (!pPreferences)
        return;
    const QString sCategory = QStringLiteral("Color");
    const struct
    {
        const char *m_pName;
        float m_fAlpha;
    } aColors[] = {{"Wireframe Color", 0.22f}, {"Wireframe Detail Color", 0.09f}};
    for (const auto &cColor : aColors)
    {
        const QString sName = QString::fromLatin1(cColor.m_pName);
        // A colour that is already registered keeps its value: a second view finds both and only
        // connects its watches.
        if (!pPreferences->AttributeByName(sName))
            pPreferences->RegisterColorVariable(sName, sCategory, QCoreApplication::translate("SceneView", cColor.m_pName),
                                                QCoreApplication::translate("SceneView", "Color"),
                                                kalvex::Color(0.0f, 0.0f, 0.0f, cColor.m_fAlpha));
    }
    // Looked up again so that a colour registered just now and one from earlier are both
    // connected. Changes then arrive in OnNodeEvent.
    if (Attribute *pWire = pPreferences->AttributeByName(QStringLiteral("Wireframe Color")))
        m_cWireColorWatch.Connect(*pWire);
    if (Attribute *pDetail = pPreferences->AttributeByName(QStringLiteral("Wireframe Detail Color")))
        m_cWireDetailColorWatch.Connect(*pDetail);
}

unsigned SceneView::FilterCount() const
{
    return m_aFilters.ItemCount();
}

ViewPortFilter *SceneView::Filter(unsigned iIndex) const
{
    return iIndex < m_aFilters.ItemCount() ? m_aFilters[iIndex] : nullptr;
}

// Takes ownership of the filter, also when adding fails: the filter is deleted then, and the
// caller's pointer must not be used again.
void SceneView::AddFilter(ViewPortFilter *pFilter)
{
    if (!pFilter)
        return;
    pFilter->m_pContainer = this;
    if (m_aFilters.Add(pFilter) == ~uint32_t(0))
    {
        // The list cannot grow: the filter would be lost, so it goes now, and the log says so.
        Kernel()->Log(QStringLiteral("The viewport filter %1 could not be added: out of memory\n").arg(pFilter->StringID()));
        delete pFilter;
        return;
    }
    // The new filter's settings: in the open properties dialog, else a floating panel.
    detail::InterfaceServices::Current().ShowProperties(pFilter);
}

// Takes the pointer out of the list but does not delete the filter here; an index past the end is
// ignored.
void SceneView::RemoveFilter(unsigned iIndex)
{
    if (iIndex < m_aFilters.ItemCount())
        m_aFilters.RemoveItem(iIndex);
}

void SceneView::AddFilterByName(const QString &sClassName)
{
    const ClassDesc *pClass = ClassDesc::ByName(sClassName);
    if (!pClass || !pClass->IsDerivedFrom(ViewPortFilter::StaticClass()))
        return;
    try
    {
        Node *pNode = pClass->CreateInstances(1);
        auto *pFilter = dynamic_cast<ViewPortFilter *>(pNode);
        if (!pFilter)
        {
            delete pNode;
            return;
        }
        // The count shows whether the filter was added. AddFilter deletes one that the list cannot
        // take, so pFilter is not touched after AddLayer; the new filter is fetched as the last
        // entry and hidden.
        const unsigned iBefore = FilterCount();
        AddLayer(pFilter);
        if (FilterCount() > iBefore)
            Filter(FilterCount() - 1)->SetVisible(false);
    }
    catch (Error *pError)
    {
        // Dropping the error lets CreateDefaultFilters go on with the next name when one class
        // fails.
        pError->Discard();
    }
}

void SceneView::CreateDefaultFilters()
{
    for (ViewPortFilter *pFilter : m_aFilters)
        delete pFilter;
    m_aFilters.Clear();
    // The order matters: RunFilterChain walks the list from the front, and a filter gets the
    // textures as the visible ones before it left them.
    static const char *const s_aNames[] = {"NPRViewPortFilter", "NormalMapViewportFilter", "DepthMapViewportFilter", "Ambishade",
                                           "CavityViewportFilter", "DOFViewPortFilter", "Exposurefx"};
    for (const char *pName : s_aNames)
        AddFilterByName(QString::fromLatin1(pName));
    if (Kernel()->IsTestModeOn())
        AddFilterByName(QStringLiteral("SSSViewPortFilter"));
    detail::LayerPanelServices::Current().RebuildLayerLists();
}

int SceneView::Width()
{
    return m_iWidth;
}

int SceneView::Height()
{
    return m_iHeight;
}

// Collects the frame's textures for the filters; the colour and depth entries are null without a
// render target.
kalvex::ViewPortState SceneView::ViewPortState()
{
    kalvex::ViewPortState cState;
    cState.m_pColor = m_pColorTexture;
    cState.m_pDepth = m_pDepthTexture;
    cState.m_pPosition = m_pRequirements->Pass(detail::RequirementPass::Position).m_pTexture;
    cState.m_pNormal = m_pRequirements->Pass(detail::RequirementPass::Normal).m_pTexture;
    cState.m_pLinearDepth = m_pRequirements->Pass(detail::RequirementPass::LinearDepth).m_pTexture;
    cState.m_pFaceNormal = m_pRequirements->Pass(detail::RequirementPass::FaceNormal).m_pTexture;
    // The same test by which CreateTargets chooses 16-bit float or 8-bit integer colour.
    cState.m_bFloatColor = (ViewPortFilterRequirements() & ViewPortFilter::RequireFloatColor) != 0;
    return cState;
}

// Null is allowed and leaves the view unpainted. resizeGL also calls this with the camera already
// set, to give it the new viewport and ask for a redraw.
void SceneView::SetCamera(XCamera *pCamera)
{
    m_pCamera = pCamera;
    // Both points were picked through the former camera or size, so they are emptied.
    m_cCursorPoint = SurfacePoint();
    m_cMirroredCursorPoint = SurfacePoint();
    if (!pCamera)
        return;
    if (m_pRenderTarget)
        pCamera->SetViewToTargetScale(1.0f, 1.0f);
    pCamera->SetViewport(0, 0, m_iWidth, m_iHeight);
    pCamera->RequestRedraw();
}

int SceneView::ViewportWidth() const
{
    return m_iWidth;
}

int SceneView::ViewportHeight() const
{
    return m_iHeight;
}

float SceneView::AspectRatio() const
{
    // A view of 800 by 400 pixels gives 2; a height of 0 gives 1 and avoids the division.
    return m_iHeight > 0 ? float(m_iWidth) / float(m_iHeight) : 1.0f;
}

void SceneView::updateGL()
{
    // A widget repaint is composed later by the window; painting through the widget's own
    // framebuffer now, then asking for the composition, renders at once.
    if (!isValid())
    {
        repaint();
        return;
    }
    // Whatever context the caller had current stays so: a stroke may redraw between dabs.
    const detail::CurrentContextKeeper cKeeper;
    makeCurrent();
    paintGL();
    // This brings another paintGL later. With a render target and no redraw pending, it only shows
    // the last output texture again.
    update();
}

void SceneView::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // The event carries the view's own watch, not the preference it is connected to, so the
    // addresses of the watches are compared.
    if ((&cAttribute == &m_cWireColorWatch || &cAttribute == &m_cWireDetailColorWatch) && eType == etValueChanged)
    {
        Redraw(RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    ViewPort::OnNodeEvent(cAttribute, eType);
}

// Averages the new rate with twice the old one: at 30 frames per second, a step of 20 ms gives (50
// + 60) / 3, about 36.7.
void SceneView::UpdateFrameRate(int64_t iNow)
{
    if (m_iLastFrameTime >= 0)
    {
        const int64_t t = iNow - m_iLastFrameTime;
        // Steps of 0 ms, backward steps and pauses of a second or more leave the rate alone. The
        // time is stored regardless, so the next step is measured from this frame.
        if (t >= 1 && t <= 999)
            m_fFPS = (1000.0f / float(t) + 2.0f * m_fFPS) / 3.0f;
    }
    m_iLastFrameTime = iNow;
}

Node *SceneView::CreateWindowedInstances(unsigned iCount)
{
    // The cast also fails for an application object without widget support.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    return CreateInstances(iCount);
}

} // namespace kalvex
