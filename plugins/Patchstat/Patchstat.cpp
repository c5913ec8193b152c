/*
 * Watches the camera, the keyboard, the scene's geometries and the paint layers, and decides when
 * to redraw the tile buffer or load all tiles. The constructor ties the node's gates to the
 * kernel's events; from then on keyboard changes arrive in OnNodeEvent and the rest in OnEvent.
 * The two share state: the keyboard sets m_bNavigating, repaints count camera changes while it is
 * set, and letting go of Alt turns that count into m_bRefreshPending for the next repaint to use
 * up. Other repaints act only on a jump in paint layer memory.
 */
#include "Patchstat.h"

#include "PatchstatPreferences.h"
#include "Shadercoat/CgProgram.h"

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Camera.h"
#include "Kernel.h"
#include "RenderTarget.h"
#include "Scene.h"
#include "Texture.h"

#include <cmath>

namespace kalvex {

Patchstat *Patchstat::s_pPatchstat = nullptr;
int64_t Patchstat::s_iPaintLayerMemory = -1;

Patchstat::Patchstat()
    : Node(QStringLiteral("Patchstat"), QString()), m_cFrameEvent(this, QString()), m_cSymmetryEvent(this, QString()),
      m_cGeometryAddedEvent(this, QString()), m_cGeometryRemovedEvent(this, QString()),
      m_cLayerAddedEvent(this, QString()), m_cLayerRemovedEvent(this, QString()),
      m_bForceRefresh(this, QStringLiteral("ForceRefreshVisibleTiles")),
      m_pKeyboard(this, QStringLiteral("KeyboardEvent"))
{
    // Outside test mode tiles are always loaded whole, and the choice is not offered.
    PatchstatPreferences::Register();
    if (!Kernel()->IsTestModeOn() && PatchstatPreferences::s_cLoadProxyTexture)
    {
        PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute->SetVisible(false);
        PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute->SetValue(false, Attribute::tfSilent);
    }
    // Only a placeholder: the first repaint that finds a camera replaces it before anything is
    // compared.
    m_cPrevCameraMatrix.SetIdentity();

    // The class keyword is needed because Kernel is also the name of the function that returns the
    // kernel.
    class Kernel *pKernel = kalvex::Kernel();
    m_cFrameEvent.Connect(pKernel->m_eRedrawBegin);
    m_cSymmetryEvent.Connect(pKernel->m_eSymmetryChanged);
    m_cGeometryAddedEvent.Connect(pKernel->m_eGeometryAdded);
    m_cGeometryRemovedEvent.Connect(pKernel->m_eGeometryRemoved);
    m_cLayerAddedEvent.Connect(pKernel->m_ePaintLayerAdded);
    m_cLayerRemovedEvent.Connect(pKernel->m_ePaintLayerRemoved);
    m_pKeyboard.SetVisible(false);
    m_pKeyboard.Connect(pKernel->m_pKeyboardEvent);
    m_bForceRefresh.SetValue(false, Attribute::tfSilent);
}

Patchstat::~Patchstat()
{
    delete m_pVertexProgram;
    delete m_pFragmentProgram;
    delete m_pRenderTarget;
    delete m_pColorTexture;
    delete m_pDepthTexture;
}

void Patchstat::Initializer()
{
    s_pPatchstat = new Patchstat();
    s_pPatchstat->SetName(QStringLiteral("Patchstat"));
}

void Patchstat::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_pKeyboard)
    {
        // Alt held means the camera is being moved: only count its changes until Alt is let
        // go, then look again at the next repaint if the view changed more than once.
        const KeyboardEventNotifier *pKey = m_pKeyboard.Value();
        if (!pKey)
            return;
        m_bNavigating = (pKey->m_iModifiers & Qt::AltModifier) != 0;
        if (m_bNavigating)
            return;
        if (m_iCameraChangeCount > 1)
        {
            m_bRefreshPending = true;
            m_iCameraChangeCount = 0;
        }
        return;
    }
    if (cAttribute.ID() == QLatin1String("ForceRefreshVisibleTiles"))
        RedrawBuffer();
}

void Patchstat::OnEvent(const EventGate &cGate)
{
    // With the auto loader off no gate has any effect, so camera changes are not counted either.
    if (!PatchstatPreferences::UseAutoLoader())
        return;
    class Kernel *pKernel = Kernel();
    if (const BrushOperation *pBrush = pKernel->m_pActiveBrush.Value())
        if (const BrushConfiguration *pTool = pBrush->ActiveConfiguration())
            if (pTool->Category() == QLatin1String("Pose Tools"))
                return;
    Scene *pScene = pKernel->Scene();
    if (!pScene || !pScene->ActiveCamera())
        return;
    if (cGate == m_cFrameEvent)
    {
        // Runs ahead of the early returns below, since the changes to be counted happen while
        // m_bNavigating is set.
        CameraStatusUpdate();
        if (m_bRefreshPending)
        {
            // Cleared whether or not memory is low, so one release of Alt causes one redraw at
            // most. This repaint then skips the memory comparison.
            m_bRefreshPending = false;
            if (IsVideoMemoryLow())
                RedrawBuffer();
            return;
        }
        if (m_bNavigating)
            return;
        const int64_t iMemory = PaintLayerMemoryUsage(true);
        const long long iTotal = pKernel->TotalVideoMemory();
        // An unknown total (0) is no jump: the memory then never counts as low.
        const bool bJump = m_iLastPaintLayerMemory == 0 ||
                           (iTotal > 0 && std::abs(double(m_iLastPaintLayerMemory - iMemory)) / double(iTotal) > 0.5);
        // Stored on each repaint that gets here, so the comparison is between neighbouring
        // measurements and slow growth does not add up to a jump.
        m_iLastPaintLayerMemory = iMemory;
        if (!bJump)
            return;
        if (IsVideoMemoryLow())
            RedrawBuffer();
        else
            LoadAllTiles();
        return;
    }
    if (cGate == m_cSymmetryEvent || cGate == m_cGeometryAddedEvent || cGate == m_cGeometryRemovedEvent)
        UpdateTangentMirror();
    else if (cGate == m_cLayerAddedEvent || cGate == m_cLayerRemovedEvent)
        PaintLayerMemoryUsage(true);
}

void Patchstat::CameraStatusUpdate()
{
    Scene *pScene = Kernel()->Scene();
    const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    // The first camera found only sets the starting matrix; a change needs something to differ
    // from.
    if (!m_bCameraKnown)
    {
        if (!pCamera)
            return;
        UpdatePrevCameraParameters(pCamera->Matrix(false));
        m_bCameraKnown = true;
    }
    if (!m_bNavigating || !pCamera)
        return;
    const Matrix cMatrix = pCamera->Matrix(false);
    // Counts repaints that show a changed view, not how far the camera moved. The stored matrix
    // follows only while navigating, so a move made with Alt up is counted at the first repaint
    // after Alt goes down.
    if (!(cMatrix == m_cPrevCameraMatrix))
        ++m_iCameraChangeCount;
    UpdatePrevCameraParameters(cMatrix);
}

void Patchstat::UpdatePrevCameraParameters(const Matrix &cMatrix)
{
    m_cPrevCameraMatrix = cMatrix;
}

// Returns null for a geometry without an entry. Otherwise the pointer leads into the table itself,
// so it must not be kept across a change of the table.
const MirrorEntry *Patchstat::MirrorTableEntry(unsigned iGeometryID) const
{
    const auto it = m_mMirrorTable.constFind(iGeometryID);
    return it == m_mMirrorTable.constEnd() ? nullptr : &*it;
}

} // namespace kalvex
