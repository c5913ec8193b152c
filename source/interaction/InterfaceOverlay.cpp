// The controller's tool overlay: the cursor icon of the current brush operation, then the
// marks of the current tool drawn from the controller's state on the scene view (or an
// installed canvas).
#include "interaction/GUIInterface.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Preferences.h"
#include "brush/Brush.h"
#include "interaction/RectangleSelector.h"
#include "interaction/SceneViewCanvas.h"
#include "interaction/ToolOverlay.h"
#include "render/SceneView.h"

#include <optional>

namespace GUI {
namespace {

// Not owned: whoever installs a canvas must keep it alive until another one, or null, replaces it.
constinit OverlayCanvas *s_pInstalledCanvas = nullptr;

} // namespace

// Returns the canvas replaced so that the caller can put it back afterwards; null returns drawing
// to the scene view.
OverlayCanvas *Interface::SetOverlayCanvas(OverlayCanvas *pCanvas)
{
    OverlayCanvas *pPrevious = s_pInstalledCanvas;
    s_pInstalledCanvas = pCanvas;
    return pPrevious;
}

void Interface::DrawToolOverlay(int iFirst, int iSecond)
{
    (void)iFirst;
    DrawToolOverlay(iSecond);
}

// Updates the icon first and collects the tool state second, since an operation with its own
// cursor ends the call in between, with its icon already up to date.
void Interface::DrawToolOverlay(int iPass)
{
    // A rectangle being dragged is drawn instead of the brush marks.
    if (RectangleSelector::Active())
        return;
    // Having no brush counts as this case as well, and testing that first keeps the type check
    // from reading through a null pointer.
    const bool bPluginTool = !m_pBrush || m_pBrush->m_iOperationType == Brush::s_iClassBrushType;
    if (bPluginTool)
    {
        if (!m_pOperation)
            return;
        const QString sIcon = m_pOperation->OverlayIcon();
        if (sIcon.isEmpty())
            m_cOverlayIcon.m_bShown = false;
        else
        {
            // Cheap to call on every draw, because `Load` returns early while file and opacity are
            // unchanged. The offsets are set each time, as they may change with the same icon.
            m_cOverlayIcon.Load(sIcon, 1.0f);
            const QPoint cOffset = m_pOperation->OverlayOffset();
            m_cOverlayIcon.m_fOffsetX = float(cOffset.x());
            m_cOverlayIcon.m_fOffsetY = float(cOffset.y());
        }
        // The brush draws its own cursor.
        if (m_pOperation->HasCustomCursor())
            return;
    }

    kalvex::SceneView *pView = kalvex::SceneView::Current();
    // An installed canvas is enough to draw without a view.
    if (!s_pInstalledCanvas && !pView)
        return;
    // Declared at function level because `cCanvas` may refer to its content until the marks are
    // drawn; it stays empty when an installed canvas is used.
    std::optional<SceneViewCanvas> cViewCanvas;
    if (!s_pInstalledCanvas)
        cViewCanvas.emplace(*pView);
    OverlayCanvas &cCanvas = s_pInstalledCanvas ? *s_pInstalledCanvas : *cViewCanvas;

    ToolOverlayState cState;
    cState.m_fCursorX = m_fCursorX;
    cState.m_fCursorY = m_fCursorY;
    cState.m_fPressX = m_fPressX;
    cState.m_fPressY = m_fPressY;
    cState.m_bSizeDrag = m_bSizeDrag;
    cState.m_bBrushCursor = m_bBrushCursor;
    cState.m_bStrengthIndicator = m_bRingAdjust;
    cState.m_bHasTool = m_pBrush != nullptr;
    // Without a brush the kind is 0, so `m_bHasTool` is what tells that case apart.
    cState.m_iToolKind = m_pBrush ? m_pBrush->m_iOperationType : 0;
    cState.m_bStrokeInProgress = m_bStrokeInProgress;
    cState.m_pPicker = &m_cPicker;
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    cState.m_bShowPickedFace = pPreferences && pPreferences->showpickedface.Value();
    cState.m_pMeshUnderCursor = m_pMeshUnderCursor.Value();
    cState.m_iFaceUnderCursor = unsigned(m_iFaceUnderCursor);
    cState.m_fAnchorX = m_fLaggedX;
    cState.m_fAnchorY = m_fLaggedY;
    // These values are asked for only with a brush; otherwise the state keeps its initial ones.
    if (m_pBrush)
    {
        cState.m_fBrushSize = BrushSize();
        cState.m_fBrushStrength = BrushStrength();
        cState.m_bScreenSpace = IsScreenSpace();
        cState.m_bOrientedToSurface = IsOrientedToSurface();
        cState.m_bSteadyStroke = UsesSteadyStroke();
        cState.m_fSteadyStrokeDistance = SteadyStrokeDistance();
    }
    DrawToolMarks(cState, cCanvas, iPass);
}

// The scale is the icon's width over the view's: 32 pixels in a view 1280 wide give 0.025. Without
// a view the width is 0, which makes the scale 0 and the icon vanish.
kalvex::Matrix Interface::OverlayIconMatrix() const
{
    const kalvex::SceneView *pView = kalvex::SceneView::Current();
    const int iPixelWidth = pView ? pView->PixelWidth() : 0;
    const float fAspect = pView ? pView->AspectFactor() : 1.0f;
    // With steady stroke the icon follows the lagging brush.
    if (UsesSteadyStroke() && m_fLaggedX * m_fLaggedY > 0.0f)
        return OverlayIconPlacement(m_cOverlayIcon, iPixelWidth, fAspect, m_fLaggedX, m_fLaggedY);
    // Also reached with steady stroke while the product of the lagged coordinates is not positive,
    // for example when either is still 0.
    return OverlayIconPlacement(m_cOverlayIcon, iPixelWidth, fAspect, m_fCursorX, m_fCursorY);
}

} // namespace GUI
