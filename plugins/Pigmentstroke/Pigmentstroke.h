#pragma once
// The paint brush: one brush class that serves fifteen paint tools. Selecting a tool sets the
// tool kind the stroke switches on, the attributes the properties panel shows and the names of
// the shader programs; a stroke finds the faces under each dab and paints them into the tiles
// of the active paint layer, and is recorded as one undo step of those tiles.

#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "BrushOperation.h"
#include "Color.h"
#include "EventGate.h"
#include "FaceEnumerator.h"
#include "Matrix.h"
#include "Store.h"
#include "TC.h"
#include "Vector.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QOpenGLContext>

#include <array>
#include <memory>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;

namespace kalvex {

class BrushStamp;
class BrushStencil;
class Camera;
class CgProgram;
class Image;
class KeyboardEventNotifier;
class Layer;
class Material;
class Scene;
class SubdivisionLevel;
class SurfacePoint;
class Texture;
class TexturePool;

/// The paint brush. The tool kind and tool identifier are valid once a tool was selected with
/// `SetActiveConfiguration`; the framework does that before any stroke. A stroke is
/// `BeginStroke`, one `AddPatch` per dab and `EndStroke`, which hands the brush to the undo
/// system; undo and redo then run `ExecuteAndInvert` on a brush re-created from the record.
/// The members that draw dabs, load the shader programs, build the stamp image, set up the
/// stencil and capture clone sources are virtual so that the drawing code can supply them; here
/// they do nothing.
/// Thread-safety: GUI thread only, with the view's OpenGL context current.
class Pigmentstroke : public BrushOperation, public FaceEnumerator
{
    Q_DECLARE_TR_FUNCTIONS(Pigmentstroke)
    KALVEX_DECLARE_CLASS(Pigmentstroke)

public:
    /// The tool identifiers, the configurations' `ID`s; the seven colour effects share 8.
    enum Tool : unsigned
    {
        toolPaintBrush = 0,
        toolProjection = 1,
        toolAirbrush = 2,
        toolPencil = 3,
        toolPaintErase = 4,
        toolClone = 5,
        toolDryBrush = 6,
        toolBlur = 7,
        toolEffect = 8
    };
    /// What a stroke does, set on every tool activation.
    enum ToolKind : int
    {
        tkPainting = 0,
        tkErase = 1,
        tkClone = 2,
        tkBlur = 3,
        tkDryBrush = 4,
        tkEffect = 5
    };
    /// The undo state of the brush's tile records.
    enum UndoState : int32_t
    {
        usUndone = 0,
        usApplied = 1,
        usNotRecorded = 2
    };

    /// One texture tile the current stroke touched.
    struct Tile
    {
        Store<unsigned> m_aIndices{"unknown"}; ///< vertex indices of the current dab
        Texture *m_pPaint = nullptr;           ///< what dabs draw into: the buffer's tile or the layer's
        Texture *m_pSecond = nullptr;          ///< the same texture
        Texture *m_pSnapshot = nullptr;        ///< owned: a copy of the paint texture before the first dab
        TexturePool *m_pLayerPool = nullptr;   ///< the active paint layer's pool
        Texture *m_pLayerTile = nullptr;       ///< the layer's tile; undo steps its versions
    };

    /// Levels with more faces than this are painted on a coarser level.
    static constexpr unsigned s_iMaxPaintFaces = 100000;
    /// The overlay icon of the clone tool while Ctrl is held.
    static constexpr const char *s_pSourcePickerIcon = "Icons/sourcepicker.png";

    Pigmentstroke();
    ~Pigmentstroke() override;
    Pigmentstroke(const Pigmentstroke &) = delete;

    /// \name Node
    /// @{
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// The scene-rendered gate marks the GL state for set-up; the paint-start gate hands a set-up
    /// state back.
    void OnEvent(const EventGate &cGate) override;
    /// The base part, `paintcolor`, `shaderfilename`, then the undo state, the tile count and
    /// a layer tile and layer pool identifier per tile.
    void Serialize(Stream &cStream) override;
    /// @}

    /// \name Brush
    /// @{
    /// The first call closes the tiles' undoable operations; later calls step their versions
    /// back (undo) and forward (redo). The first call answers false when there is nothing to
    /// undo (no tile records, or paint undo disabled), so that no empty undo step is recorded.
    bool ExecuteAndInvert() override;
    /// A change of the stencil checks the stencil requirement again.
    void OnMaskChanged(MaskType eType) override;
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    /// Paints the stencil onto every visible face of the level that faces the camera, as one
    /// undo step; refused (a log line and the status line) without an enabled stencil and for
    /// Clone and Blur. The strength and the facing flag are not used.
    void Flood(Mesh *pMesh, float fStrength, bool bFacing) override;
    void EndStroke() override;
    /// One dab at the surface point; fRadius in world units, fFactor the pen factor, fStrength
    /// the stroke's current strength.
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fRadius, float fFactor, float fStrength,
                  AxisAlignedBoundingBox &cDirty) override;
    using BrushOperation::SetActiveConfiguration;
    /// Selects the tool the configuration names: kind, shown attributes, first-use and per-tool
    /// settings, shader names, the stencil check and the programs.
    void SetActiveConfiguration(BrushConfiguration *pConfiguration) override;
    QString OverlayIcon() override { return m_sOverlayIcon; }
    QPoint OverlayOffset() override { return m_cOverlayOffset; }
    /// The base part, then `paintcolor` (announced to linked attributes) and `shaderfilename`.
    BrushOperation &operator=(const BrushOperation &cOther) override;
    Pigmentstroke &operator=(const Pigmentstroke &cOther);
    /// @}

    /// \name Faces under a dab
    /// @{
    /// Collects an accepted face for drawing: its corners into the shared vertex buffers, its
    /// indices (and those of its border strips) into its tile's list.
    void Operator(Mesh *pMesh, unsigned iFace) override;
    /// Whether current-level face iFace lies under the dab; hands the neighbours of a touched
    /// face to `Operator` and gathers the dry-brush sums.
    bool Tester(Mesh *pMesh, unsigned iFace) override;
    /// Stores r, r², 1/r and the radius in the local space of the cursor level's geometry,
    /// which it returns.
    float SetDabRadius(float r);
    /// @}

    /// \name Tools
    /// @{
    /// Shows the stencil message when Projection has neither stamp nor stencil; otherwise hides
    /// the hint, unless the tool is Clone, whose own message stays.
    void CheckStencilRequirement();
    /// The text a dodge mode adds to the effect program's name.
    static QString DodgeModeText(int iMode);
    ToolKind Kind() const { return m_eToolKind; }
    unsigned ToolID() const { return m_iToolID; }
    QString SecondaryShaderName() const { return m_sShaderSecondaryName.Value(); }
    /// @}

    /// \name Process-wide switches
    /// The environment switches are read once, by the first brush; the paint buffer follows
    /// the preference "Enable paint buffer" at every construction.
    /// @{
    static bool ContextFlushSwitch();
    static bool UndoHackSwitch();
    static bool DisableUndoSwitch();
    static bool PaintBufferSwitch();
    /// Lets the next brush read the environment again (tests).
    static void ForgetSwitches();
    /// Whether a stroke's tiles get no versions: the environment switch or "nopaintundo".
    static bool IsUndoDisabled();
    /// @}

    /// \name Shader programs
    /// @{
    static constexpr const char *s_pVertexProgramFile = "Shaders/TexturePaint/paint_vp.bin";
    static constexpr const char *s_pPaintProgramFile = "Shaders/TexturePaint/paint_%1.bin";
    static constexpr const char *s_pEffectProgramFile = "Shaders/TexturePaint/paint_FX_%1.bin";
    /// The texture units of the paint program's samplers.
    enum TextureUnit : int
    {
        tuDab = 0,      ///< the dab image, or the opacity texture
        tuTile = 1,     ///< a copy of the tile's texels under the dab
        tuStencil = 2,  ///< the brush stencil or the clone and blur source
        tuDepth = 3,    ///< the viewport's depth texture
        tuSnapshot = 4, ///< the tile as the stroke found it
        tuFalloff = 5   ///< the facing-angle falloff lookup
    };
    /// One parameter value of the paint programs: up to 16 floats.
    struct ProgramValue
    {
        const char *m_pName = nullptr;
        std::vector<float> m_aValues;
        bool m_bVertex = false; ///< a parameter of the vertex program
    };
    using ProgramValues = std::vector<ProgramValue>;
    /// The values set when the batch state is prepared: "modifier", "cameraMatrix" (not for
    /// colour effects), "depthTolerance", "dryMode" and "maskMode".
    ProgramValues PreparedValues() const;
    /// The values set before each batch: "color" or "effectsParameters", the dab, the plane,
    /// the facing-angle falloff, the screen inverses; and, of the vertex program,
    /// "modelViewProj" and "cameraDir".
    ProgramValues BatchValues() const;
    /// What "maskMode" tells the program: 0 plain; 1, 2 through the inverted or plain stencil;
    /// 3, 4 the stencil's colour, plain or inverted; 5 the clone or blur source; 7 through the
    /// viewport's depth (flood, opacity texture).
    int ShaderMode() const;
    /// The dab's strength s: brush strength over its maximum, × the stamp factor with a
    /// stamp, × the dab strength.
    float BatchStrength() const;
    /// The contrast factor of the value, clamped to −10 … 10 and negated with the inverse
    /// modifier: 1 − 0.1·|c| for negative values, else c + 1.
    static float ContrastFactor(float fContrast, bool bInverse);
    /// The depth tolerance of a flood from the view's depth values: 0.001 of the range between
    /// the nearest drawn depth and the farthest below 1, or 0.000001 when that range is below
    /// 0.001; nothing drawn counts as the range 0 to 1.
    static float DepthTolerance(const float *pDepths, size_t iCount);
    /// The hue of the colour's red, green and blue in degrees; −359.99899 for a grey.
    static float HueInDegrees(const Color &cColour);
    /// The fixed model-view matrix of every batch: (u, v, z) to (2u − 1, 1 − 2v, 2z).
    static Matrix UVSpaceMatrix();
    /// How often programs were built, and whether the last build gave both programs.
    unsigned ProgramBuilds() const { return m_iProgramBuilds; }
    bool ProgramsUsable() const;
    CgProgram *VertexProgram() const { return m_pVertexProgram.get(); }
    CgProgram *PaintProgram() const { return m_pPaintProgram.get(); }
    /// Sets the batch state up for the tool: no blending or depth test, the stroke's frame
    /// buffer and the paint program bound, the prepared values, textures on units 0, 2, 3
    /// and 5.
    void PrepareBatchState();
    /// Sends the batch values and points the coordinate arrays at the shared vertex buffers.
    void SetBatchParameters();
    /// @}

    /// \name Dab stamp image
    /// @{
    /// The size of a source capture for a view of that size: twice the view for Clone, at most
    /// 4096 a side, the view for Blur, at most 2048, scaled down keeping the proportions.
    static QSize CaptureSize(int iViewWidth, int iViewHeight, bool bClone);
    /// The side of the plain dab for a first tile of that size: ⌊size × ratio⌋, at least 256
    /// and at most 4096 texels.
    static QSize PlainDabSize(unsigned iTileWidth, unsigned iTileHeight, float fRatio);
    /// The process-wide stamp whose image is the dab; null before the first dab.
    static BrushStamp *DabStamp();
    /// The texture made from the dab image; null before the first dab or without OpenGL.
    static Texture *DabTexture();
    /// The facing-angle falloff lookup: 512 × 2 half-float texels, texel j = F(j ÷ 512).
    static Image *FalloffLookupImage();
    static Texture *FalloffLookupTexture();
    /// How often the dab image was built.
    static unsigned DabImageBuilds();
    /// Deletes the process-wide stamp (a flood has none).
    static void DeleteDabStamp();
    /// Deletes the stamp, its pristine copy, the stamp texture and the falloff lookup.
    static void DeleteDabImages();
    /// Builds the falloff lookup from this brush's falloff.
    void RebuildFalloffLookup();
    /// @}

    /// \name Process-wide data
    /// @{
    static Color s_cDabImageColor;   ///< key of the cached dab image: its paint colour
    static QString s_sDabImageStamp; ///< and its stamp name
    /// The clone positions per mirror side: source screen, source projected, offsets.
    static Store<Vector> s_aCloneScreen;
    static Store<Vector> s_aCloneProjected;
    static Store<Vector> s_aCloneOffset;
    static void ClearClonePositions();
    /// @}

    /// \name Attributes, in the order they are made
    /// @{
    AttributePointer<KeyboardEventNotifier> m_pKeyboard;
    AttributeInstance<QString> m_sShaderFileName;       ///< "shaderfilename"
    AttributeInstance<QString> m_sShaderSecondaryName;  ///< " shaderfileSecondaryName "
    AttributePointer<Camera> m_pActiveCamera;           ///< "activecamera"
    AttributePointer<Scene> m_pScene;                   ///< "scene"
    EventGate m_eSceneRendered;
    EventGate m_ePaintStart;
    AttributePointer<SubdivisionLevel> m_pMesh;         ///< "mesh": the level under the cursor
    AttributeInstance<Color> m_cPaintColor;             ///< "paintcolor"
    AttributeFloatRange m_fBlurRadius;                  ///< "blurradius"
    AttributeFloatRange m_fExposure;                    ///< "exposure"
    AttributeFloatRange m_fContrast;                    ///< "contrast"
    AttributeFloatRange m_fHueShift;                    ///< "hueShift"
    AttributeEnumeration m_iDodgeMode;                  ///< "dodgeMode"
    /// @}

    /// \name Tool and stroke state
    /// @{
    ToolKind m_eToolKind = tkPainting;
    unsigned m_iToolID = toolPaintBrush;
    bool m_bStamp = false;   ///< the stamp mask is enabled
    bool m_bStencil = false; ///< the stencil mask is enabled (taken at stroke begin)
    bool m_bPaintBuffer = false;
    bool m_bFlooding = false;
    SubdivisionLevel *m_pCurrentLevel = nullptr;
    unsigned m_iDivisor = 1;
    unsigned m_iStartFace = 0;
    TexturePool *m_pActiveTexture = nullptr;
    Layer *m_pPaintLayer = nullptr;
    Material *m_pMaterial = nullptr;
    std::vector<Tile *> m_aTiles; ///< owned, in the order the stroke first touched them
    int32_t m_iUndoState = usNotRecorded;
    bool m_bOverlappingTextures = false;
    bool m_bSmoothingChanged = false;
    bool m_bSavedSmoothing = false;
    QString m_sOverlayIcon;
    QPoint m_cOverlayOffset;
    QString m_sNotLoadedMessage;
    bool m_bNotLoadedShown = false;
    bool m_bSourceNeedsRefresh = true;
    bool m_bStampRebuildRequested = false;
    bool m_bBadUVShown = false;
    float m_fDepthTolerance = 0.0001f; ///< set by a flood
    bool m_bViewDepth = true;          ///< whether the view had a depth texture at the last set-up
    /// @}

    /// \name Shader programs
    /// @{
    std::unique_ptr<CgProgram> m_pVertexProgram;
    std::unique_ptr<CgProgram> m_pPaintProgram;
    QString m_sLoadedShaderName;          ///< the names the programs were built from
    QString m_sLoadedSecondaryName;
    /// The OpenGL context the programs were built in: they bind only while it is current.
    QPointer<QOpenGLContext> m_pProgramContext;
    unsigned m_iProgramBuilds = 0;
    bool m_bProgramFailureShown = false;  ///< the status line told that the tool cannot paint
    /// @}

    /// \name GL bookkeeping
    /// @{
    bool m_bGLSetUp = false;
    bool m_bGLNeedsSetUp = true;
    unsigned m_iFramebuffer = 0;
    int m_iSavedFramebuffer = 0;
    int m_aSavedViewport[4] = {0, 0, 0, 0}; ///< the view's, while the batch state is set up
    /// The hidden surface and context made current after each dab while the context-flush switch
    /// is on; both owned.
    QOffscreenSurface *m_pFlushSurface = nullptr;
    QOpenGLContext *m_pFlushContext = nullptr;
    /// @}

    /// \name Stencils
    /// @{
    BrushStencil *m_pStencil = nullptr;       ///< owned; null when the registry gives none
    BrushStencil *m_pSourceStencil = nullptr; ///< owned; made for the first clone or blur stroke
    Texture *m_pOpacityTexture = nullptr;     ///< owned
    float m_fSavedStencilVisibility = 1.0f;
    Matrix m_cDabProjection;
    /// @}

    /// \name The current dab
    /// @{
    Vector m_vLocalCenter;
    Vector m_vWorldCenter;
    float m_fRadius = 1.0f;
    float m_fRadiusSquared = 1.0f;
    float m_fInverseRadius = 1.0f;
    float m_fLocalRadius = 1.0f;
    float m_fDabStrength = 0.0f;
    Vector m_vNormalSum;
    Vector m_vPositionSum;
    float m_fWeightSum = 0.0f;
    float m_fPlaneOffset = 0.0f;
    Matrix m_cProjection;
    Matrix m_cLocalToWorld;   ///< of the cursor level's geometry
    float m_fBrushOffset = 0.0f; ///< the preference "paintbrushoffset", read with the radius
    unsigned m_iMirrorSide = 0;
    AxisAlignedBoundingBox *m_pDirty = nullptr;
    /// Vertex buffers of the current dab: the entry of each level vertex (or s_iNoEntry) and
    /// the number of vertices collected.
    std::vector<unsigned> m_aVertexEntries;
    unsigned m_iCollectedVertices = 0;
    /// The shared vertex buffers of the dab, one entry per vertex entry.
    Store<Vector> m_aWorldPositions{"unknown"};
    Store<Vector> m_aTilePositions{"unknown"};
    Store<Vector> m_aNormals{"unknown"};
    Store<TC> m_aStampCoordinates{"unknown"};
    Store<TC> m_aTexCoordinates{"unknown"};
    Store<TC> m_aStencilCoordinates{"unknown"};
    static constexpr unsigned s_iNoEntry = 0xFFFFFFFFu;
    /// @}

protected:
    /// \name Work the drawing and stencil code does
    /// @{
    /// Loads the shader programs of the current names.
    virtual void LoadPrograms();
    /// Rebuilds the cached dab image when a setting changed; false when the dab ends (the
    /// brush's material has no active texture pool).
    virtual bool UpdateStampImage();
    /// Places the stamp for the dab (stamp flag, local centre and normal, local radius, matrix).
    virtual void PlaceStamp(const SurfacePoint &cPoint);
    /// Draws the collected faces into their tiles.
    virtual void RenderDab();
    /// Prepares the brush stencil from the scene's stencil: colour mode, image, placement on
    /// the geometry, the dab projection, the opacity texture and the inversion; its visibility
    /// is saved and set to 0 for the stroke.
    virtual void SetupStencil();
    /// Fills the source stencil for Clone (a texture unprojected from the view) or Blur (the
    /// view's unprojected paint, blurred by the registered image filter by "blurradius").
    /// Raises the registry's error, with a status message, when the tool's helper is missing.
    virtual void CaptureSource();
    /// The blurred copy of the image for Blur (a new image); the image itself otherwise.
    Image *BlurredSource(Image *pImage);
    /// The clone and blur source handling of a dab: a Ctrl dab sets this side's source, the
    /// first dab after it fixes the offset, and the overlay icon follows the source; Blur sets
    /// its source at its first dab with a zero offset. False ends the dab (a Ctrl dab, or
    /// Clone without a source, which the status line tells).
    virtual bool HandleCloneSource();
    /// The side's records at this dab: the source's screen and capture positions, offset 0.
    void SetCloneSource();
    /// The side's offsets: from the source to this dab, on the screen and in the capture.
    void FixCloneOffset();
    /// @}

    /// The tile record of the layer tile, made (with an undoable operation opened on the tile)
    /// on the first touch in the stroke; null when the tile cannot be painted.
    Tile *TouchTile(Texture *pLayerTile, TexturePool *pLayerPool, Texture *pPaint);
    /// Makes the level below current while the current one is too dense to paint, and sets the
    /// start face of the dab from the face picked on the cursor level.
    void StepDown(unsigned iPickedFace);
    /// Writes the default GL state; the state then needs set-up again.
    void RestoreGLState();
    /// Builds the programs of the current shader names, logging what fails.
    void BuildPrograms();
    /// Builds the programs when the names changed since the last build and a context is
    /// current (a tool may be chosen while none is; the first batch then builds them).
    void EnsurePrograms();

    /// \name Collecting the faces of a dab
    /// @{
    struct Corner;
    /// Appends a vertex entry to every shared buffer in use; abandons the dab when one
    /// cannot grow.
    unsigned AddEntry(const Vector &vLocal, const Vector &vNormal, const TC &cWrapped);
    void AddIndex(Tile &cTile, unsigned iEntry);
    /// Empties the buffers and index lists, then raises the shared out-of-memory error.
    [[noreturn]] void AbandonDab();
    /// Empties the shared vertex buffers.
    void ResetDabBuffers();
    /// Gives every shared vertex buffer room for s_iReservedEntries entries.
    void ReserveDabBuffers();
    static constexpr uint32_t s_iReservedEntries = 4096;
    TC StampCoordinates(const Vector &vLocal) const;
    bool UsesStencilCoordinates() const;
    TC StencilCoordinates(const Vector &vLocal) const;
    /// The point of the face whose texture coordinate is corner k's expanded one.
    Vector ExtrapolatedCorner(const std::array<Corner, 4> &aCorners, unsigned n, unsigned k) const;
    /// Whether the edge from corner a to the next is a UV border: no neighbour, other
    /// coordinates across it, or UVs folding over it.
    bool EdgeNeedsStrip(const Mesh &cMesh, unsigned iFace, const std::array<Corner, 4> &aCorners, unsigned n,
                        unsigned a) const;
    void AddBorderStrips(const Mesh &cMesh, unsigned iFace, const std::array<Corner, 4> &aCorners, unsigned n,
                         unsigned iExpanded, const std::array<Vector, 8> &aSlotLocal, const std::array<TC, 8> &aSlotTC,
                         std::array<unsigned, 8> &aSlotEntries, Tile &cTile);
    /// The badly-formed-UV message, once per stroke.
    void ShowBadUVMessage();
    /// Whether the tool's program reads the tile as the stroke found it.
    bool ReadsTheLayer() const;
    /// Copies the tile into the record's snapshot, with the GL state handed back meanwhile.
    void TakeSnapshot(Tile &cTile);
    /// @}

private:
    void StepDownLevels();
    /// Reads the switches as every construction does.
    void ReadSwitches();
    /// The attribute display every activation starts from.
    void ResetDisplay();
    /// The settings every tool starts from on its first activation.
    void ApplyFirstUseDefaults(unsigned iTool);
    /// The tool's own settings and display.
    void ApplyTool(const BrushConfiguration &cTool, bool bFirstUse);
    /// The tool's first size made to fit the scene's meshes, when there are any.
    void FitSizeToScene();
    void DeleteTiles();

    /// The Paint Brush's first size, the measure of the other tools' first sizes.
    static constexpr float s_fPaintBrushSize = 25.0f;
    /// The blur's first strength: half of its range.
    static constexpr float s_fBlurStrength = 0.5f;
};

} // namespace kalvex
