// The UV view's frame: background, tiles, grid, wireframes and the heads-up display.
#include "gui/dialogs/UVView.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Layer.h"
#include "Material.h"
#include "Preferences.h"
#include "Texture.h"
#include "TexturePool.h"
#include "foundation/XTransformation.h"
#include "gui/dialogs/UVWireframe.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "objectmodel/InterfaceServices.h"
#include "render/HUD.h"
#include "render/XCamera.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <vector>

namespace GUI {

namespace {

// Shared by all UV views. UpdateMessage compares against it so that the same message is not built
// again on every frame.
QString s_sLastReportedName;

// Tiles, grid and wireframes all lie in this one plane, with the depth test off, so the order of
// drawing alone decides what is on top.
constexpr float s_fDepth = 0.5f;
constexpr float s_aLowestColour[4] = {0.5f, 1.0f, 1.0f, 1.0f};
// Already multiplied by its alpha for the (one, one minus source alpha) blending: 0.1 × (0.5, 1,
// 1) gives (0.05, 0.1, 0.1).
constexpr float s_aFinerColour[4] = {0.05f, 0.1f, 0.1f, 0.1f};

// Null when no geometry is active or the active one is not an XGeometry.
kalvex::XGeometry *ActiveXGeometry()
{
    return dynamic_cast<kalvex::XGeometry *>(kalvex::detail::InterfaceServices::Current().ActiveGeometry());
}

/// The status of per-face painting on the geometry's lowest level; 0 without a level.
unsigned PtexStatus(const kalvex::XGeometry &cGeometry)
{
    const ::XSubdivisionLevel *pLowest = cGeometry.GetLowestLevel();
    return pLowest ? pLowest->PtexcanvasStatus() : 0;
}

/// Blending (one, one minus source alpha) without depth test or lighting: textured, smooth
/// and filled for the tiles, else untextured, flat and as lines.
void SetDrawingState(QOpenGLFunctions_4_5_Compatibility &gl, bool bTiles)
{
    if (bTiles)
        gl.glEnable(GL_TEXTURE_2D);
    else
        gl.glDisable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisable(GL_DEPTH_TEST);
    gl.glDisable(GL_LIGHTING);
    gl.glShadeModel(bTiles ? GL_SMOOTH : GL_FLAT);
    gl.glPolygonMode(GL_FRONT_AND_BACK, bTiles ? GL_FILL : GL_LINE);
}

void SetColour(QOpenGLFunctions_4_5_Compatibility &gl, const kalvex::Color &cColour)
{
    // Alpha is forced to 1, so under the blending set above a line fully covers what is beneath
    // it.
    gl.glColor4f(cColour.r, cColour.g, cColour.b, 1.0f);
}

} // namespace

const QString &UVView::LastReportedName()
{
    return s_sLastReportedName;
}

void UVView::paintGL()
{
    if (m_bPainting || !m_pCamera)
        return;
    // A view folded away (a hidden tab, a paint before the first resize) has no aspect to draw.
    if (m_iWidth <= 0 || m_iHeight <= 0)
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    if (!pGL)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    // Blocks a nested paint and makes resizeGL ignore calls during the frame. It is set after the
    // last early return, so the reset at the end is always reached on a normal run.
    m_bPainting = true;
    // A painter of the previous frame (the heads-up display) may have left its program and
    // buffers bound; the fixed-function drawing below needs neither.
    gl.glUseProgram(0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.glActiveTexture(GL_TEXTURE0);

    const qreal fRatio = devicePixelRatioF();
    // The viewport is in device pixels: 400 × 300 at a ratio of 1.5 gives 600 × 450. The aspect
    // ratio is the same in either unit, so the logical size serves there.
    gl.glViewport(0, 0, GLsizei(m_iWidth * fRatio), GLsizei(m_iHeight * fRatio));
    m_pCamera->SetAspectRatio(float(m_iWidth) / float(m_iHeight));

    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const kalvex::Color cFlat = pPreferences ? pPreferences->viewportflat.Value() : kalvex::Color(0.5f, 0.5f, 0.5f, 1.0f);
    gl.glClearColor(cFlat.r, cFlat.g, cFlat.b, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The camera's projection, loaded here since the camera's own loading waits for the 3D
    // view; the matrices stay cached in the camera for its projections of points.
    const kalvex::Matrix cProjection = m_pCamera->SoftwareProjection();
    const kalvex::Matrix cView = m_pTransformation->WorldToLocalMatrix();
    m_pCamera->SetProjectionMatrix(cProjection);
    m_pCamera->SetViewMatrix(cView);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(cProjection);
    // The tiles' texture coordinates must reach the texture unchanged, so any matrix left here is
    // reset.
    gl.glMatrixMode(GL_TEXTURE);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(cView);

    kalvex::XGeometry *pGeometry = ActiveXGeometry();
    if (pGeometry)
        PaintTiles(*pGeometry);

    // Needed whether or not tiles were drawn: PaintTiles can return before touching the state, or
    // leave it textured and filled. The grid and the wireframes rely on untextured lines.
    SetDrawingState(gl, false);
    if (m_bGrid)
        PaintGrid();
    if (pGeometry)
        PaintWireframes(*pGeometry);
    // Restored here as well as in PaintWireframes, which can return early and leave blending on;
    // polygon mode in particular must be filled again before the heads-up display paints.
    gl.glShadeModel(GL_SMOOTH);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    UpdateMessage(pGeometry);
    // The message is brought up to date first, so it appears in this same frame. Without messages
    // no QPainter is opened.
    if (m_pHUD->MessageCount() > 0)
    {
        QPainter cPainter(this);
        m_pHUD->Draw(&cPainter);
        cPainter.end();
    }
    // Forgetting the name lets the message return when the same geometry becomes active again
    // after a frame with none.
    if (!pGeometry)
        s_sLastReportedName.clear();
    m_bPainting = false;
}

void UVView::PaintTiles(kalvex::Geometry &cGeometry)
{
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(&cGeometry);
    kalvex::Material *pMaterial = cGeometry.Material();
    // Tiles need texture coordinates to lie on, so a geometry with any per-face painting status
    // draws none, nor does one without an active level or textures.
    if (!pGeometry || !pGeometry->GetActiveLevel() || PtexStatus(*pGeometry) != 0 || !pMaterial || pMaterial->TextureCount() == 0)
        return;
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(kalvex::detail::InterfaceServices::Current().ActivePaintLayer());
    if (!pPool)
        return;
    // Not tested for null: paintGL has already checked the functions, so this method must be
    // called only from within a frame.
    QOpenGLFunctions_4_5_Compatibility &gl = *kalvex::detail::CurrentGLFunctions();
    SetDrawingState(gl, true);
    const unsigned iTiles = pPool->TileCount();
    for (unsigned i = 0; i < iTiles; ++i)
    {
        kalvex::Texture *pTile = pPool->Tile(i);
        if (!pTile || !pTile->IsLive())
            continue;
        // The tile's whole image is stretched over its area in texture space. For an area from (1,
        // 0) to (2, 1), image corner (0, 0) lands on (1, 0) and corner (1, 1) on (2, 1).
        const kalvex::AxisAlignedBoundingBox cArea = pPool->TileArea(i);
        const float fU0 = cArea.low.x, fV0 = cArea.low.y, fU1 = cArea.high.x, fV1 = cArea.high.y;
        // Texture changes are not allowed between glBegin and glEnd, so each tile gets a glBegin
        // and glEnd pair of its own.
        pTile->Activate();
        gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        gl.glBegin(GL_QUADS);
        gl.glTexCoord2f(0.0f, 0.0f);
        gl.glVertex3f(fU0, fV0, s_fDepth);
        gl.glTexCoord2f(1.0f, 0.0f);
        gl.glVertex3f(fU1, fV0, s_fDepth);
        gl.glTexCoord2f(1.0f, 1.0f);
        gl.glVertex3f(fU1, fV1, s_fDepth);
        gl.glTexCoord2f(0.0f, 1.0f);
        gl.glVertex3f(fU0, fV1, s_fDepth);
        gl.glEnd();
        pTile->Deactivate();
    }
}

void UVView::PaintGrid()
{
    QOpenGLFunctions_4_5_Compatibility &gl = *kalvex::detail::CurrentGLFunctions();
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    constexpr int s_iExtent = 10;
    constexpr float fExtent = float(s_iExtent);
    gl.glBegin(GL_LINES);
    if (pPreferences)
        SetColour(gl, pPreferences->grid.Value());
    // Lines run at every whole number from -10 to 10. Zero is left out here and drawn last in the
    // axis colour, which keeps the axes on top of the crossing grid lines.
    for (int v = -s_iExtent; v <= s_iExtent; ++v)
        if (v != 0)
        {
            gl.glVertex3f(-fExtent, float(v), s_fDepth);
            gl.glVertex3f(fExtent, float(v), s_fDepth);
        }
    for (int u = -s_iExtent; u <= s_iExtent; ++u)
        if (u != 0)
        {
            gl.glVertex3f(float(u), -fExtent, s_fDepth);
            gl.glVertex3f(float(u), fExtent, s_fDepth);
        }
    if (pPreferences)
        SetColour(gl, pPreferences->gridaxis.Value());
    gl.glVertex3f(-fExtent, 0.0f, s_fDepth);
    gl.glVertex3f(fExtent, 0.0f, s_fDepth);
    gl.glVertex3f(0.0f, -fExtent, s_fDepth);
    gl.glVertex3f(0.0f, fExtent, s_fDepth);
    gl.glEnd();
}

void UVView::PaintWireframes(kalvex::Geometry &cGeometry)
{
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(&cGeometry);
    ::XSubdivisionLevel *pActive = pGeometry ? pGeometry->GetActiveLevel() : nullptr;
    ::XSubdivisionLevel *pLowest = pGeometry ? pGeometry->GetLowestLevel() : nullptr;
    if (!pActive || !pLowest || !pActive->HasTC())
        return;
    // Per-face painted geometry shows no wireframe, except in test mode.
    if (PtexStatus(*pGeometry) != 0 && !kalvex::Kernel()->IsTestModeOn())
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *kalvex::detail::CurrentGLFunctions();
    gl.glLineWidth(1.0f);

    // The levels from the lowest up to the active one, for the choice of the faint pass.
    std::vector<kalvex::SubdivisionLevel *> aLevels;
    // The walk goes from the active level downwards, and inserting at the front turns it round, so
    // index 0 is the lowest level. aFaceCounts keeps the same order, which lets the index chosen
    // from it be used in aLevels.
    for (kalvex::SubdivisionLevel *pLevel = pActive; pLevel; pLevel = pLevel->PrevLevel())
        aLevels.insert(aLevels.begin(), pLevel);
    std::vector<unsigned> aFaceCounts;
    for (const kalvex::SubdivisionLevel *pLevel : aLevels)
        aFaceCounts.push_back(pLevel->FaceCount());
    // A negative result means that no finer level is drawn.
    if (const int iFiner = FinerWireframeLevel(aFaceCounts); iFiner >= 0)
    {
        gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.glDisable(GL_LINE_SMOOTH);
        DrawLevelWireframe(*aLevels[iFiner], s_aFinerColour, s_fDepth);
    }

    // Line smoothing puts the edge coverage into alpha, so the colour must be weighted by source
    // alpha here; with a factor of one the soft edges would be added at full brightness.
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_LINE_SMOOTH);
    // Drawn after the faint level so that the lowest level's lines stay on top.
    DrawLevelWireframe(*pLowest, s_aLowestColour, s_fDepth);

    gl.glLineWidth(1.0f);
    gl.glDisable(GL_BLEND);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_LINE_SMOOTH);
}

void UVView::UpdateMessage(kalvex::Geometry *pGeometry)
{
    auto *pFramework = dynamic_cast<kalvex::XGeometry *>(pGeometry);
    // Only status 2 brings the message; any other status, or no geometry, empties the display.
    if (!pFramework || PtexStatus(*pFramework) != 2)
    {
        m_pHUD->Clear();
        return;
    }
    const QString sName = static_cast<const kalvex::Node *>(pFramework)->Name();
    // The message added earlier is still in the display, so it is left as it stands.
    if (sName == s_sLastReportedName)
        return;
    m_pHUD->Clear();
    // The text is looked up under the CameraView context, and UVView has no Q_OBJECT of its own;
    // changing the context or the wording loses the translation.
    const QString sText = QCoreApplication::translate("GUI::CameraView", "%1 is currently using PTEX painting, and has no UVs.");
    m_pHUD->AddMessage(kalvex::HUD::Information, 4, 2, sText.arg(sName), QPoint(0, 0), kalvex::HUD::Shown);
    s_sLastReportedName = sName;
}

} // namespace GUI
