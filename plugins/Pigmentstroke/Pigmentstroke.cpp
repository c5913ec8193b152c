// The paint brush's life: construction with its attributes, the process-wide switches,
// copying between tools, and its answers to node and kernel events.
#include "Pigmentstroke.h"

#include "Shadercoat/CgProgram.h"

#include "BrushConfiguration.h"
#include "BrushStencil.h"
#include "Camera.h"
#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "Preferences.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>

namespace kalvex {

namespace {

/// An environment switch: −1 undecided, else whether the variable was present.
constinit int s_iContextFlush = -1;
constinit int s_iUndoHack = -1;
constinit int s_iDisableUndo = -1;
/// Off at load; every construction reads the preference again (off without it).
constinit bool s_bPaintBuffer = false;

/// Whether the Ctrl flag (bit 26 of Qt's modifier flags) is set.
constexpr int32_t s_iControlModifier = 0x04000000;
/// The paint tools' strength scale: a strength of 100 paints at full strength.
constexpr float s_fMaxStrength = 100.0f;

} // namespace

Pigmentstroke::Pigmentstroke()
    : m_pKeyboard(this, QString()), m_sShaderFileName(this, QStringLiteral("shaderfilename")),
      m_sShaderSecondaryName(this, QStringLiteral(" shaderfileSecondaryName ")),
      m_pActiveCamera(this, QStringLiteral("activecamera")), m_pScene(this, QStringLiteral("scene")),
      m_eSceneRendered(this, QString()), m_ePaintStart(this, QString()), m_pMesh(this, QStringLiteral("mesh")),
      m_cPaintColor(this, QStringLiteral("paintcolor")),
      m_fBlurRadius(this, QStringLiteral("blurradius"), 0.0f, 1.0f, 1.0f, 2),
      m_fExposure(this, QStringLiteral("exposure"), 0.0f, 1.0f, 1.0f, 2),
      m_fContrast(this, QStringLiteral("contrast"), 0.0f, 1.0f, 1.0f, 2),
      m_fHueShift(this, QStringLiteral("hueShift"), -180.0f, 180.0f, 1.0f, 0), m_iDodgeMode(this, QStringLiteral("dodgeMode"))
{
    // These start hidden; selecting a tool through SetActiveConfiguration later decides which
    // attributes the panel shows.
    for (Attribute *pAttribute : std::initializer_list<Attribute *>{&m_pKeyboard, &m_sShaderFileName,
                                                                    &m_sShaderSecondaryName, &m_pActiveCamera, &m_pScene,
                                                                    &m_eSceneRendered, &m_ePaintStart, &m_pMesh,
                                                                    &m_fContrast, &m_iDodgeMode})
        pAttribute->SetVisible(false);
    m_cPaintColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    m_cDabProjection.SetIdentity();
    m_cProjection.SetIdentity();
    m_cLocalToWorld.SetIdentity();
    // The order of these items numbers the dodge modes, from Highlights to All. DodgeModeText
    // turns such a number into part of the effect program's name, so a reordering here has to be
    // matched there.
    for (const char *pMode : {"Highlights", "Midtones", "Shadows", "All"})
        m_iDodgeMode.AddItem(tr(pMode));

    ReadSwitches();
    m_sNotLoadedMessage = tr("Some areas are not loaded. To paint these areas, you must first load their UV tiles. Hold the "
                             "cursor over the area and press Up key to load or unload the tile");

    if (Node *pNode = Kernel()->CreateClassInstance(BrushStencil::StaticClass()))
    {
        // An instance of another class is deleted at once, because nothing else would own it. The
        // stencil then stays null and the saved visibility keeps its default of 1, so users of
        // m_pStencil must allow for null.
        m_pStencil = dynamic_cast<BrushStencil *>(pNode);
        if (!m_pStencil)
            delete pNode;
        else
            m_fSavedStencilVisibility = m_pStencil->Visibility();
    }

    auto *pKernel = Kernel();
    m_pKeyboard.Connect(pKernel->m_pKeyboardEvent);
    m_eSceneRendered.Connect(pKernel->m_eSceneRendered);
    m_ePaintStart.Connect(pKernel->m_eRedrawBegin);
    Scene *pScene = pKernel->Scene();
    m_pActiveCamera = pScene ? pScene->ActiveCamera() : nullptr;
    m_pScene = pScene;

    // The template has to load before the maximum strength is checked, since it may supply that
    // maximum. With the fallback of 100, a brush strength of 25 gives a factor of 0.25 before the
    // stamp and dab factors.
    LoadTemplate(QString(), false);
    // A dab's strength is the brush strength over the maximum, and the interface clamps the
    // strength to it: a brush whose template sets no maximum would paint nothing.
    if (!(m_fMaxBrushStrength.Value() > 0.0f))
        m_fMaxBrushStrength = s_fMaxStrength;
    m_bInverted.SetVisible(false);
    m_cFalloffBasedOnFacingAngle.SetVisible(true);
}

Pigmentstroke::~Pigmentstroke()
{
    // The context goes before the surface it may still be current on. The pointers deleted here
    // may be null, as several are made only when first needed.
    delete m_pFlushContext;
    delete m_pFlushSurface;
    delete m_pOpacityTexture;
    delete m_pSourceStencil;
    delete m_pStencil;
    // The stamp cache is rebuilt by the next dab of any brush.
    DeleteDabImages();
    DeleteTiles();
}

void Pigmentstroke::ReadSwitches()
{
    // A negative value means not read yet, so later brushes skip the lookup. Only presence counts:
    // a variable set to 0 still turns its switch on.
    if (s_iContextFlush < 0)
        s_iContextFlush = qEnvironmentVariableIsSet("KALVEX_PAINT_CONTEXT_FLUSH") ? 1 : 0;
    if (s_iUndoHack < 0)
        s_iUndoHack = qEnvironmentVariableIsSet("KALVEX_PAINT_UNDO_HACK") ? 1 : 0;
    if (s_iDisableUndo < 0)
        s_iDisableUndo = qEnvironmentVariableIsSet("KALVEX_PAINT_DISABLE_UNDO") ? 1 : 0;
    const Preferences *pPreferences = Kernel()->Preferences();
    const Attribute *pPreference = pPreferences ? pPreferences->AttributeByID(QStringLiteral("Enable paint buffer")) : nullptr;
    // The match is exact and case-sensitive, so "True" or "1" leaves the buffer off, as do missing
    // preferences or a missing attribute.
    s_bPaintBuffer = pPreference && pPreference->AsString() == QLatin1String("true");
    // The brush keeps its own copy. Constructing another brush may change the shared flag, but not
    // this member.
    m_bPaintBuffer = s_bPaintBuffer;
}

bool Pigmentstroke::ContextFlushSwitch()
{
    // Undecided (−1) reads as off, so before the first brush is built the answer is false whatever
    // the environment holds.
    return s_iContextFlush > 0;
}

bool Pigmentstroke::UndoHackSwitch()
{
    return s_iUndoHack > 0;
}

bool Pigmentstroke::DisableUndoSwitch()
{
    return s_iDisableUndo > 0;
}

bool Pigmentstroke::PaintBufferSwitch()
{
    return s_bPaintBuffer;
}

void Pigmentstroke::ForgetSwitches()
{
    // Brushes that already exist keep their m_bPaintBuffer; only the shared values are reset.
    s_iContextFlush = s_iUndoHack = s_iDisableUndo = -1;
    s_bPaintBuffer = false;
}

bool Pigmentstroke::IsUndoDisabled()
{
    const Preferences *pPreferences = Kernel()->Preferences();
    // The preference is read at every call, so changing it takes effect without a new brush,
    // unlike the environment switch.
    return DisableUndoSwitch() || (pPreferences && pPreferences->nopaintundo.Value());
}

void Pigmentstroke::ClearClonePositions()
{
    // The three stores are indexed by mirror side and shared by all brushes, so they are emptied
    // together to keep their entries matched.
    s_aCloneScreen.Clear();
    s_aCloneProjected.Clear();
    s_aCloneOffset.Clear();
}

BrushOperation &Pigmentstroke::operator=(const BrushOperation &cOther)
{
    // The cast pointer has the derived type, so this picks the overload below and does not call
    // itself again. A brush of another class passes on its base part only.
    if (const auto *pOther = dynamic_cast<const Pigmentstroke *>(&cOther))
        return *this = *pOther;
    return BrushOperation::operator=(cOther);
}

Pigmentstroke &Pigmentstroke::operator=(const Pigmentstroke &cOther)
{
    if (&cOther == this)
        return *this;
    // Beyond the base part, only the colour and the shader file name are taken over here. Tiles,
    // stencils and programs are owned by each brush, and copying their pointers would lead to a
    // double delete.
    BrushOperation::operator=(cOther);
    m_cPaintColor = cOther.m_cPaintColor.Value();
    m_sShaderFileName = cOther.m_sShaderFileName.Value();
    return *this;
}

void Pigmentstroke::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // Most changes only raise a flag here, leaving the costly refresh to later drawing code.
    if (&cAttribute == &m_fBlurRadius && eType == etValueChanged)
        m_bSourceNeedsRefresh = true;
    else if ((&cAttribute == &m_pActiveCamera || &cAttribute == &m_pScene) && eType == etContentChanged)
        m_bSourceNeedsRefresh = true;
    else if (&cAttribute == &m_pFalloffCurve && eType == etContentChanged)
        m_bStampRebuildRequested = true;
    else if (&cAttribute == &m_pMesh && eType == etNodeDestroyed)
    {
        // The tile records belong to painting on the mesh that is going away, so they are dropped
        // along with the scene link.
        DeleteTiles();
        m_pScene = nullptr;
        m_bSourceNeedsRefresh = true;
    }
    else if (&cAttribute == &m_iDodgeMode && eType == etValueChanged)
    {
        Kernel()->Log(QStringLiteral("Pigmentstroke: DodgeMode Changed"));
        // Selecting the active tool again renews the shader names, which depend on the dodge mode,
        // and with them the programs.
        SetActiveConfiguration(ActiveConfiguration());
    }
    else if (&cAttribute == &m_pKeyboard && eType == etValueChanged && m_pKeyboard.Value())
    {
        // The mask ignores other modifiers: Ctrl with Shift, 0x06000000, still leaves 0x04000000
        // and counts as picking. Any other tool, or a key event without Ctrl, clears the icon.
        const bool bPicking = m_eToolKind == tkClone && (m_pKeyboard.Value()->m_iModifiers & s_iControlModifier) != 0;
        m_sOverlayIcon = bPicking ? QString::fromLatin1(s_pSourcePickerIcon) : QString();
        Kernel()->Redraw();
    }
    // The base class sees every event, handled above or not, and always after this class has
    // updated its own state.
    BrushOperation::OnNodeEvent(cAttribute, eType);
}

void Pigmentstroke::OnEvent(const EventGate &cGate)
{
    if (&cGate == &m_eSceneRendered)
        m_bGLNeedsSetUp = true;
    else if (&cGate == &m_ePaintStart)
    {
        // The GL state is handed back before the view redraws, and only if this brush had set it
        // up. After a rendered scene it is enough to mark the state, so that it is set up again
        // before use.
        if (m_bGLSetUp)
            RestoreGLState();
        m_bGLNeedsSetUp = true;
    }
    BrushOperation::OnEvent(cGate);
}

void Pigmentstroke::DeleteTiles()
{
    for (Tile *pTile : m_aTiles)
    {
        // The snapshot is the only texture a record owns. The paint, second and layer textures and
        // the pool belong to others and must not be deleted here.
        delete pTile->m_pSnapshot;
        delete pTile;
    }
    // Clearing the list makes a repeated call harmless, such as the destructor running after the
    // mesh was destroyed.
    m_aTiles.clear();
}

} // namespace kalvex
