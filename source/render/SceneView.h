#pragma once
// The one OpenGL view of the scene.

#include "AttributeWatch.h"
#include "ShaderProgramContext.h"
#include "Store.h"
#include "SurfacePoint.h"
#include "ViewPort.h"
#include "render/ViewSettingsRecord.h"
#include "render/CameraView.h"

#include <cstdint>
#include <functional>
#include <memory>

class QOpenGLFunctions_4_5_Compatibility;

namespace kalvex {

class HUD;
class PickerLS;
class RenderTarget;
struct ScreenRect;
class SubdivisionLevel;
class Texture;
class TransformationPalette;
class ViewPortFilter;
class XCamera;
class XTransformation;

namespace detail {
class SceneViewRegistration;
struct SceneViewRequirements;
}

/// The 3D view: draws each frame off screen into a render target through the camera (the
/// gradient background, the geometry in an opaque and two transparent passes, wireframe over
/// shaded, the grid, the mirror plane), lets the visible viewport filters rewrite the colour
/// texture, and shows the result with the overlays on top. A paint re-renders only the
/// camera's pending redraw region (with the scissor test); without one it shows the last
/// output texture again. Without a render target the scene is drawn straight into the
/// widget and no filter runs. It owns its filters.
/// Thread-safety: GUI thread only, in the widget's OpenGL context.
class SceneView : public GUI::CameraView, public ViewPort
{
    KALVEX_DECLARE_CLASS(SceneView)

public:
    explicit SceneView(XCamera *pCamera = nullptr, QWidget *pParent = nullptr);
    ~SceneView() override;

    /// The process-wide scene view, null when none exists.
    static SceneView *Current();
    /// The class's factory: null without a widget application, since a view is a window and
    /// a class named in a damaged file must not bring the process down.
    static Node *CreateWindowedInstances(unsigned iCount);

    // ViewPort.
    unsigned FilterCount() const override;
    ViewPortFilter *Filter(unsigned iIndex) const override;
    void AddFilter(ViewPortFilter *pFilter) override;
    void RemoveFilter(unsigned iIndex) override;
    void SaveScreenshot(const QString &sFileName) const override;
    int Width() override;
    int Height() override;
    kalvex::ViewPortState ViewPortState() override;

    /// Adds an invisible instance of the named filter class; unknown names and classes that
    /// are no filters are ignored, errors discarded.
    void AddFilterByName(const QString &sClassName);
    /// Deletes every filter and adds the known filter classes that are registered.
    void CreateDefaultFilters();

    // Camera view.
    void FinishDrawing(bool bInsideBegin) override;
    void SetCamera(XCamera *pCamera) override;
    int ViewportWidth() const override;
    int ViewportHeight() const override;
    float AspectRatio() const override;

    /// Writes or reads the view's display settings record.
    void Serialize(Stream &cStream) override;
    /// The stored display switches as they stand.
    ViewSettingsRecord SettingsRecord() const;
    void ApplySettingsRecord(const ViewSettingsRecord &cRecord);
    /// The statistics text of the frame: face counts, polygons, video memory, active level
    /// and frame rate as the preferences ask; handed to the main window's statistics label.
    QString StatisticsText() const;
    void UpdateStatistics();

    /// Fills the store with width × height RGBA words of the render target (the widget's
    /// framebuffer without one), bottom row first.
    void ReadPixels(Store<unsigned int> &aPixels);

    /// Picks at the widget pixel (x, y) through the view's camera: the hit list gets the hit
    /// (pass 0) and the first cursor point holds it (emptied on a miss). With mirror planes
    /// the hidden mirrored camera picks at (W − x − 1, y) into the mirrored cursor point and
    /// the list (pass 1); with the topological mirror every hit's counterpart on the mesh is
    /// appended and the mirrored point ends on the last one. Otherwise that point is emptied.
    void Pick(PickerLS *pHits, double fX, double fY) override;
    /// The hidden camera that picks the mirror image, null until a mirrored pick; how often
    /// it was built for a new mirror plane.
    XCamera *MirrorCamera() const { return m_pMirrorCamera; }
    unsigned MirrorCameraBuilds() const { return m_iMirrorCameraBuilds; }
    // Overlays: pixel coordinates with the origin at the top-left corner (screen space) or
    // world space through the camera's last frame. Depth testing is left off; outside a paint
    // the view's context is made current first.
    /// The brush circle of the radius in the plane facing the normal (world space), drawn as a
    /// light halo and a thin dark line; fewer than 2 segments draw a dot of that diameter in
    /// the caller's colour.
    void DrawCircle(const Vector &cPosition, const float aNormal[3], float fSize, int iSegments, bool bScreenSpace);
    /// The outline through the four corners, cut to whole pixels in screen space; in world
    /// space the current matrices are used as they stand.
    void DrawRectangle(const ScreenRect &cRectangle, bool bScreenSpace);
    void DrawLine(const Vector &cFrom, const Vector &cTo, bool bScreenSpace);
    /// One filled triangle in the caller's colour.
    void DrawTriangle(const Vector &cA, const Vector &cB, const Vector &cC, bool bScreenSpace);
    /// Ends overlay drawing (`FinishDrawing`).
    void EndOverlay(bool bInsideBegin) { FinishDrawing(bInsideBegin); }
    /// The view's width in pixels and its width over its height: the cursor icon's size.
    int PixelWidth() const { return ViewportWidth(); }
    float AspectFactor() const { return AspectRatio(); }

    /// The view's heads-up display, made on first use.
    HUD *HeadsUpDisplay();

    /// The display switches of the named functions "Toggle light", "Toggle cube display" and
    /// "Toggle selection highlight"; each asks for a whole-view redraw and tells the Display
    /// menu.
    void ToggleLight();
    void ToggleCubeDisplay();
    void ToggleSelectionHighlight();
    /// Runs the view's named function; false for a name it does not have.
    bool RunNamedFunction(const QString &sName);
    /// Whether the view draws the stencil; showing it redraws when the stencil is visible.
    void SetStencilShown(bool bShown);
    /// Whether the view draws, over the scene, the image of a stroke whose patches are
    /// applied only at its release.
    void SetStrokeOverlay(bool bShown) { m_bStrokeOverlay = bShown; }
    bool StencilShown() const { return m_bStencilAllowed; }
    bool StrokeOverlay() const { return m_bStrokeOverlay; }

    /// Sets the view's own cursor on the widget again (after menus and brush changes).
    void RestoreCursor();

    /// Paints at once.
    void updateGL();
    /// Makes the render target and its textures again at the size, in the view's context.
    void ResizeBuffers(const QSize &cSize);
    /// The off-screen render of the pixel rectangle (x, y from the bottom left); transparent
    /// clears to alpha 0 and draws no background.
    void RenderFrame(int iX, int iY, int iWidth, int iHeight, bool bTransparent);
    /// Draws one level of a geometry with the frame's state (also `Scene::Render`'s renderer).
    void DrawLevel(SubdivisionLevel &cLevel, bool bRenderFlag);

    const SurfacePoint &CursorPoint(bool bMirrored) const { return bMirrored ? m_cMirroredCursorPoint : m_cCursorPoint; }
    RenderTarget *Target() const { return m_pRenderTarget; }
    Texture *ColorTexture() const { return m_pColorTexture; }
    Texture *DepthTexture() const { return m_pDepthTexture; }
    Texture *OutputTexture() const { return m_pOutputTexture; }
    /// The shader programs of the view's context; null before `initializeGL`.
    ShaderProgram::Context *ShaderContext() const { return m_pShaderContext.get(); }

    /// A change of a watched wireframe colour asks for a whole-view redraw.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

    /// Rebuilds the render target and the extra filter textures when the visible filters'
    /// requirement mask differs from the one they were built for; loads missing pass programs.
    void UpdateRequirementTargets();
    /// Renders every visible level into each extra texture with its pass program, within the
    /// frame's scissor rectangle (x, y, width, height; an empty one for the whole view).
    void RenderRequirementPasses(const ScreenRect &cRegion, const int *pScissor, bool bRenderFlag);
    /// Draws into colour attachments 0 to n - 1, n held below the first empty colour slot.
    void SetDrawBuffers(int iCount);
    /// The extra textures, their programs and their build counters.
    const detail::SceneViewRequirements &Requirements() const { return *m_pRequirements; }

    /// Smooths the frame rate with the time of the frame; the clock gives milliseconds.
    void UpdateFrameRate(int64_t iNow);
    void SetClock(std::function<int64_t()> fClock) { m_fClock = std::move(fClock); }
    /// Fires at the start of every frame the view draws.
    EventGate &FrameStartGate() { return m_eFrameStart; }

    /// Triangles drawn since the count was last set to 0; benchmark sections read it.
    uint32_t m_iPrimitiveCount = 0;

    // View state.
    int m_iWidth = 0;
    int m_iHeight = 0;
    float m_fAspect = 1.0f;
    bool m_bShowGrid = true;
    bool m_bGradientBackground = true;
    bool m_bShowGeometry = true;
    bool m_bShowCurves = true;
    bool m_bSmoothShading = true;
    bool m_bShowImagePlane = true;
    bool m_bStencilAllowed = true;
    bool m_bStrokeStencil = false;
    bool m_bStencilInFrame = false;
    bool m_bStampPreview = false;
    int m_iMirrorAxis = 0;
    bool m_bSmoothLines = true;
    bool m_bLight = true;
    bool m_bShowCube = false;
    bool m_bSelectionHighlight = true;
    bool m_bReserved1 = false;
    bool m_bReserved2 = false;
    bool m_bStrokeOverlay = false;
    /// Set by the interface while the view must open no context menu.
    bool m_bNoContextMenu = false;
    /// The view's cursor (blank as built) and the tool's; the interface sets both for brushes.
    QCursor m_cCursor{Qt::BlankCursor};
    QCursor m_cToolCursor{Qt::BlankCursor};
    bool m_bFrameRendered = false;
    bool m_bPainting = false;
    bool m_bPaintSuspended = false;
    float m_fFPS = 30.0f;
    int m_iPolygons = 0;
    int m_iLastRequirements = 0;
    /// The shader profiles the view's programs are made for (0 before the context exists).
    ShaderProfile m_eVertexProfile = ShaderProfile::Unknown;
    ShaderProfile m_eFragmentProfile = ShaderProfile::Unknown;
    /// The polygons drawn by the last frame.
    uint64_t m_iFramePolygons = 0;

    /// The frame's scissor rectangle: x, y, width, height; width and height 0 for the whole view.
    static int s_aScissor[4];

protected:
    void initializeGL() override;
    void resizeGL(int iWidth, int iHeight) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void contextMenuEvent(QContextMenuEvent *pEvent) override;

private:
    friend class detail::SceneViewRegistration;

    void DeleteTargets();
    void CreateTargets(int iWidth, int iHeight);
    void DrawGradient();
    void SetUpCamera();
    void DrawGeometry();
    void DrawGrid(bool bOnTop);
    void DrawMirrorPlane();
    void RunFilterChain();
    void DrawWireframes(SubdivisionLevel &cLevel);
    void DrawPickedEdges(SubdivisionLevel &cLevel);
    /// While the level's geometry has its problem highlight set and this is its lowest level:
    /// the two edges at each problem vertex in its recorded face, as thick red lines.
    void DrawProblemEdges(SubdivisionLevel &cLevel);
    /// While the selection highlight is on: the level's selected visible faces tinted over
    /// their shading, just in front of the surface.
    void DrawSelectionHighlight(SubdivisionLevel &cLevel);
    /// The palette of the level's geometry with its vertex processing set up, when it has
    /// transformations (a posed mesh); null, and nothing set up, otherwise.
    static TransformationPalette *SetUpPalette(SubdivisionLevel &cLevel);
    void RegisterWireframeColors();
    unsigned DefaultFramebuffer() const;
    void DeleteRequirementTextures();
    void CreatePalette();
    void LoadRequirementProgram(int iPass);
    void DrawRequirementLevel(SubdivisionLevel &cLevel, int iPass, const float *pViewProjection, bool bRenderFlag);
    QOpenGLFunctions_4_5_Compatibility *BeginOverlay();
    void DrawOverlayPrimitive(unsigned iMode, const Vector *pPoints, int iCount, bool bScreenSpace);
    void PickMirrored(PickerLS &cHits, double fX, double fY);
    void AddTopologicalCounterparts(PickerLS &cHits);
    void DeleteMirrorCamera();

    Store<ViewPortFilter *> m_aFilters{"sceneview filterlist"};
    RenderTarget *m_pRenderTarget = nullptr;
    Texture *m_pColorTexture = nullptr;
    Texture *m_pDepthTexture = nullptr;
    Texture *m_pOutputTexture = nullptr;
    SurfacePoint m_cCursorPoint;
    SurfacePoint m_cMirroredCursorPoint;
    /// The hidden mirrored camera (owned through its transformation, outside the scene) and
    /// the world mirror plane it was built for.
    XCamera *m_pMirrorCamera = nullptr;
    XTransformation *m_pMirrorTransformation = nullptr;
    Vector m_vMirrorNormal;
    Vector m_vMirrorPoint;
    unsigned m_iMirrorCameraBuilds = 0;
    /// A child object of the view, so the view's end deletes it.
    HUD *m_pHUD = nullptr;
    int64_t m_iLastFrameTime = -1;
    std::function<int64_t()> m_fClock;
    std::unique_ptr<detail::SceneViewRegistration> m_pRegistration;
    std::unique_ptr<ShaderProgram::Context> m_pShaderContext;
    EventGate m_eFrameStart;
    std::unique_ptr<detail::SceneViewRequirements> m_pRequirements;
    AttributeWatch m_cWireColorWatch{this, QString()};
    AttributeWatch m_cWireDetailColorWatch{this, QString()};
};

} // namespace kalvex
