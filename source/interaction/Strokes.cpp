// Strokes and flood: the input steps of the brushing tool, the dabs of each step (with
// mirrored hits, steady stroke and stroke smoothing), the stroke's begin, target checks and
// end with its undo record, and the flood of whole geometries.
#include "interaction/GUIInterface.h"

#include "BrushOperation.h"
#include "Error.h"
#include "Interface.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "Timer.h"
#include "app/MainWindowParts.h"
#include "brush/Brush.h"
#include "brush/Operations/BrushOperation.h"
#include "brush/Operations/StrokeRecord.h"
#include "brush/Stamp.h"
#include "interaction/StampPlacement.h"
#include "interaction/StrokeEnvironment.h"
#include "interaction/StrokeSmoother.h"
#include "mesh/Layer3D.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace GUI {
namespace {

constexpr int s_iTexturePaintKind = 25;

QString Translated(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

/// The refusal of a stroke that the status line was given last; empty once taken back.
QString &ShownRefusal()
{
    static QString s_sText;
    return s_sText;
}

void Warn(const char *pText)
{
    const QString sText = Translated(pText);
    kalvex::Kernel()->SetStatus(kalvex::Kernel::stWarning, sText);
    ShownRefusal() = sText;
}

/// A stroke that begins shows that the cause of an earlier refusal (a locked or hidden layer,
/// a mesh without texture coordinates) is gone: the refusal leaves the status line, unless
/// another message has taken its place since.
void TakeBackRefusal()
{
    QString &sShown = ShownRefusal();
    if (sShown.isEmpty())
        return;
    if (kalvex::detail::MainWindowStatus() == sShown)
        kalvex::Kernel()->SetStatus(kalvex::Kernel::stNormal, QString());
    sShown.clear();
}

/// An inverted tool swaps the plain and the inverse stroke.
int SwappedModifier(int iModifier, bool bInverted)
{
    if (!bInverted)
        return iModifier;
    return iModifier == 0 ? 2 : iModifier == 2 ? 0 : iModifier;
}

kalvex::XGeometry *GeometryOf(const kalvex::Mesh *pMesh)
{
    return pMesh ? dynamic_cast<kalvex::XGeometry *>(pMesh->Geometry()) : nullptr;
}

Layer3D *ActiveSculptLayer(kalvex::XGeometry *pGeometry)
{
    return pGeometry ? dynamic_cast<Layer3D *>(static_cast<XLayerContainer *>(pGeometry)->ActiveLayer()) : nullptr;
}

/// Whether the layer has, or can make, its data for the level and is locked to it. An
/// unlocked layer is locked to the level here, at its first stroke: only the locked level's
/// offsets ever follow the layer's strength, visibility, deletion and copies. A layer locked
/// to another level refuses (the locking shows why).
bool PrepareLayerLevel(Layer3D &cLayer, kalvex::Mesh *pMesh)
{
    auto *pLevel = dynamic_cast<XSubdivisionLevel *>(pMesh);
    if (!pLevel)
        return true;
    if (!cLayer.FindLayerLevel(pLevel) && !cLayer.CreateLevelData(pLevel))
        return false;
    return cLayer.LockToLevel(pLevel);
}

/// The low-resolution tablet switch, read at the first smoothed input of the process.
bool UsesLowResolutionTabletData()
{
    static const bool s_bLowResolution = std::getenv("KALVEX_USE_LOWRES_TABLET_DATA") != nullptr;
    return s_bLowResolution;
}

/// The radius in pixels of a brush of the size at the hit, on a view w pixels wide: half the
/// projected width of the brush there; false (r unchanged) without a camera to project with.
bool RadiusOnScreen(StrokeEnvironment &cEnvironment, const kalvex::Vector &cHit, float fSize, float w, float &r)
{
    kalvex::Vector cCentre, cSide;
    if (!cEnvironment.Project(cHit, false, cCentre) ||
        !cEnvironment.Project(cHit + cEnvironment.CameraRight() * (fSize * 0.5f), false, cSide))
        return false;
    r = w * (cSide.x - cCentre.x) * 0.5f;
    return true;
}

} // namespace

void Interface::StrokeInput(kalvex::PickerLS &cPick, bool bFirst, int iModifier)
{
    ApplyPicks(cPick, bFirst, iModifier);
}

void Interface::StrokeInput(bool bBegin, int iModifier)
{
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    QRect cView;
    if (cEnvironment.ViewRectangle(cView))
        cEnvironment.RefreshCursorHits(m_cPicker, float(cView.width()) * m_fCursorX, float(cView.height()) * m_fCursorY);
    if (m_pStrokeOperation && m_pStrokeOperation->m_pClassBrush && !m_pStrokeOperation->m_bNeedsSurfacePoint)
    {
        // Brushes read the third and fourth values as the pen's pressure and tilt.
        kalvex::AxisAlignedBoundingBox cEmpty;
        m_pStrokeOperation->m_pClassBrush->MouseMove(m_fCursorX, m_fCursorY, m_fPressure, 0.0f, cEmpty);
    }
    const float W = float(cView.width());
    const float H = float(cView.height());
    if (bBegin)
    {
        ApplyPicks(m_cPicker, true, iModifier);
        m_fLaggedX = m_fCursorX;
        m_fLaggedY = m_fCursorY;
        m_fLastDabX = W * m_fCursorX;
        m_fLastDabY = H * m_fCursorY;
        // A smoothed stroke's path starts at the press: the smoother stamps there, and the
        // way to the first move is stamped with the move.
        if (!UsesSteadyStroke() && !UsesStrokeSmoothing())
            return;
    }

    if (UsesSteadyStroke())
    {
        const kalvex::Vector v(W * (m_fCursorX - m_fLaggedX), H * (m_fCursorY - m_fLaggedY), 0.0f);
        const float u = SteadyStrokeDistance() * W;
        const float fLength = v.Length();
        if (fLength < u)
        {
            if (!m_pStrokeOperation)
                return;
            // Within the steady distance the stroke holds still: the hits at the lagged point
            // reach the operation with no size and no strength.
            kalvex::PickerLS cHits;
            cEnvironment.PickInView(cHits, W * m_fLaggedX, H * m_fLaggedY);
            for (unsigned i = 0; i < cHits.HitCount(); ++i)
                m_pStrokeOperation->ProcessPoint(*cHits.Hit(i), 0.0f, 0.0f, kalvex::Vector(), cHits.Hit(i)->m_iPass);
            return;
        }
        // A zero distance with no motion has no direction to move in.
        if (fLength > 0.0f)
        {
            const kalvex::Vector cMove = v * ((fLength - u) / fLength);
            m_fLaggedX += W > 0.0f ? cMove.x / W : 0.0f;
            m_fLaggedY += H > 0.0f ? cMove.y / H : 0.0f;
        }
        if (!UsesStrokeSmoothing())
        {
            kalvex::PickerLS cHits;
            cEnvironment.PickInView(cHits, W * m_fLaggedX, H * m_fLaggedY);
            ApplyPicks(cHits, false, iModifier);
            return;
        }
    }
    else
    {
        m_fLaggedX = m_fCursorX;
        m_fLaggedY = m_fCursorY;
    }

    if (!UsesStrokeSmoothing())
    {
        FillStrokeGap(W * m_fCursorX, H * m_fCursorY, iModifier);
        ApplyPicks(m_cPicker, false, iModifier);
        return;
    }
    // A move that ends off the mesh still reaches the smoother: the path it smooths crosses
    // the mesh up to its edge, and is stamped wherever it lies on it.
    if (!m_pStrokeOperation || !(m_cPicker.m_bHasHits || UsesSteadyStroke() || m_fScreenRadius != 0.0f))
        return;
    StrokeSmoother &cSmoother = StrokeSmoother::Instance();
    m_fPressure = cSmoother.FilterPressure(m_fPressure);
    float d = BrushSize();
    if (PressureControlsBrushSize())
        d *= kalvex::BrushOperation::PressureFactor(BrushSizeBias(), m_fPressure);
    float r = m_fScreenRadius != 0.0f ? m_fScreenRadius : d;
    if (m_cPicker.m_bHasHits && m_cPicker.HitCount() > 0)
    {
        RadiusOnScreen(cEnvironment, m_cPicker.Hit(0)->m_cPosition, d, W, r);
        m_fScreenRadius = r;
    }
    const bool bTablet = m_fTabletX >= 0.0 && !UsesSteadyStroke() && !UsesLowResolutionTabletData();
    const float fX = bTablet ? float(m_fTabletX) : W * m_fLaggedX;
    const float fY = bTablet ? float(m_fTabletY) : H * m_fLaggedY;
    cSmoother.AddPoint(fX, fY, r, 1.0f, 1.0f, 0.0f);
}

void Interface::FillStrokeGap(float fX, float fY, int iModifier)
{
    const float fFromX = std::exchange(m_fLastDabX, fX);
    const float fFromY = std::exchange(m_fLastDabY, fY);
    // Only the tools that lay dabs (the sculpt and paint tools); a stamp sized by the drag is
    // placed once, at the press: its moves only size it.
    const bool bDabs = m_pBrush && (m_pBrush->m_iOperationType == s_iTexturePaintKind ||
                                    m_pBrush->m_sKind == QLatin1String("Sculpt Tools") ||
                                    m_pBrush->m_sKind == QLatin1String("Paint Tools"));
    const bool bSizing = !IsBuiltInBrush() && m_pOperation && m_pOperation->StampSizingMode() != 0;
    if (!bDabs || bSizing || !m_pStrokeOperation || fFromX < 0.0f)
        return;
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    QRect cView;
    if (!cEnvironment.ViewRectangle(cView))
        return;
    // The brush's size on the screen is taken where the mesh is: at the move's end, or, once the
    // pointer has left the mesh (a fast move often ends past its edge), at the last dab, so that
    // the way up to the edge is stamped too.
    const kalvex::PickHit *pAnchor = m_cPicker.m_bHasHits && m_cPicker.HitCount() > 0 ? m_cPicker.Hit(0) : nullptr;
    kalvex::PickerLS cFrom;
    if (!pAnchor)
    {
        cEnvironment.PickInView(cFrom, fFromX, fFromY);
        pAnchor = cFrom.m_bHasHits && cFrom.HitCount() > 0 ? cFrom.Hit(0) : nullptr;
    }
    float fRadius = 0.0f;
    if (!pAnchor || !RadiusOnScreen(cEnvironment, pAnchor->m_cPosition, BrushSize(), float(cView.width()), fRadius))
        return;
    const float fSpacing = 0.25f * std::fabs(fRadius);
    const float fDX = fX - fFromX, fDY = fY - fFromY;
    const float fLength = std::sqrt(fDX * fDX + fDY * fDY);
    if (fSpacing < 1.0f || fLength <= fSpacing)
        return;
    // At most a few hundred dabs for one move, however small the brush.
    const int iSteps = std::min(int(fLength / fSpacing), 256);
    for (int i = 1; i <= iSteps && m_pStrokeOperation; ++i)
    {
        const float t = float(i) / float(iSteps + 1);
        kalvex::PickerLS cHits;
        cEnvironment.PickInView(cHits, fFromX + t * fDX, fFromY + t * fDY);
        ApplyPicks(cHits, false, iModifier);
    }
}

void Interface::ApplyPicks(kalvex::PickerLS &cPicker, bool bBegin, int iModifier)
{
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    if (m_pStamp)
        m_pStamp->m_bPerPoint = false;

    // 1. The target: the first hit whose mesh and geometry are unlocked.
    kalvex::Mesh *pTarget = nullptr;
    for (unsigned i = 0; i < cPicker.HitCount(); ++i)
    {
        kalvex::Mesh *pMesh = cPicker.Hit(i)->m_pMesh;
        if (!pMesh)
            break;
        if (!Operations::IsLockedLevel(pMesh))
        {
            pTarget = pMesh;
            break;
        }
    }

    // 2. The press begins the stroke and remembers where it began.
    if (bBegin)
    {
        if (!BeginStroke(pTarget, SwappedModifier(iModifier, IsInverted())))
            return;
        const uint32_t iCount = std::max(cPicker.HitCount(), 2u);
        m_aStrokeStartPoints.SetItemCount(iCount);
        m_aStrokeStartNormals.SetItemCount(iCount);
        for (unsigned i = 0; i < cPicker.HitCount(); ++i)
        {
            const kalvex::PickHit &cHit = *cPicker.Hit(i);
            const uint32_t iSide = cHit.m_iPass == 0 ? 0u : 1u;
            m_aStrokeStartPoints[iSide] = cHit.LocalPosition();
            m_aStrokeStartNormals[iSide] = cHit.m_cNormal;
        }
        m_pStrokeStartNode = pTarget;
        const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
        if (pPreferences && pPreferences->localfocus.Value())
            if (const kalvex::PickHit *pCursorHit = cPicker.PrimaryHit(); pCursorHit && pCursorHit->m_iPass == 0)
                if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
                    if (auto *pCamera = dynamic_cast<kalvex::XCamera *>(pScene->ActiveCamera()))
                        pCamera->m_cRotationCenter.SetValue(pCursorHit->m_cPosition, 0);
        if (UsesStrokeSmoothing() || (UsesSteadyStroke() && cPicker.m_bHasHits))
            return;
    }

    // 3. The modifier of the step.
    const int iStepModifier = SwappedModifier(iModifier, IsInverted());
    if (m_pStrokeOperation)
        m_pStrokeOperation->m_iStrokeModifier = iStepModifier;

    // 4. Size and strength from the pressure.
    StampCall cCall;
    cCall.m_bBegin = bBegin;
    cCall.m_fSize = BrushSize();
    if (PressureControlsBrushSize())
        cCall.m_fSize *= kalvex::BrushOperation::PressureFactor(BrushSizeBias(), m_fPressure);
    const float h =
        PressureControlsBrushStrength() ? kalvex::BrushOperation::PressureFactor(BrushStrengthBias(), m_fPressure) : 1.0f;
    kalvex::AxisAlignedBoundingBox cDirty;

    // 5. A stamp sized by dragging needs the stroke's start on the same mesh.
    cCall.m_iSizingMode = !IsBuiltInBrush() && m_pOperation ? int(m_pOperation->StampSizingMode()) : 0;
    cEnvironment.SetStampDrag(false);
    if (cCall.m_iSizingMode != 0 &&
        (m_aStrokeStartPoints.ItemCount() == 0 || static_cast<kalvex::Node *>(pTarget) != m_pStrokeStartNode))
        return;

    if (cPicker.m_bHasHits && cPicker.HitCount() > 0)
    {
        // 6. A lone mirrored hit gives no dab.
        if (cPicker.HitCount() == 1 && cPicker.Hit(0)->m_iPass != 0)
            return;
        for (float &fDraw : cCall.m_aDraw)
            fDraw = float(DrawStampRandom());
        const unsigned iCount = cPicker.HitCount();
        const bool bReversed = iCount == 2 && cPicker.Hit(1)->m_iPass == 0;
        for (unsigned k = 0; k < iCount; ++k)
        {
            const unsigned i = bReversed ? iCount - 1 - k : k;
            const kalvex::PickHit cHit = *cPicker.Hit(i);

            // 7. The hit's target. A mesh that refuses in the middle of a stroke ends the
            // stroke as a release would, so what was applied so far stays undoable.
            if (cHit.m_pMesh != m_pStrokeLevel && !PrepareStrokeTarget(cHit.m_pMesh))
            {
                EndStroke(false);
                return;
            }
            if (Layer3D *pLayer = ActiveSculptLayer(GeometryOf(cHit.m_pMesh)); pLayer && pLayer->Locked() && CanLockLayer())
                continue;
            if (m_pStamp)
                m_pStamp->m_fFirstValue = m_pStamp->m_fSecondValue = cCall.m_fSize;

            // 8 and 9. The stamp and the hit the dab goes to.
            kalvex::PickHit cUse = cHit;
            if (m_pStamp && m_pStamp->m_bImageLoaded && m_pStamp->m_bInUse)
            {
                if (!PlaceStamp(cCall, cHit, i, cUse))
                    continue;
            }
            else
            {
                cCall.m_iSizingMode = 0;
                cCall.m_cOffset = kalvex::Vector();
            }
            cEnvironment.SetStampDrag(cCall.m_iSizingMode != 0);

            // 10. The dab.
            if (iModifier == 3 || !m_pStrokeOperation)
                continue;
            if (cUse.m_pMesh && cUse.m_bLocked && (m_pStrokeOperation->m_bNeedsSurfacePoint || i != 0))
                continue;
            if (m_pStrokeLevel)
            {
                cEnvironment.SetStencilMatrix(GeometryOf(cUse.m_pMesh) ? GeometryOf(cUse.m_pMesh)->Transformation() : nullptr);
                if (static_cast<kalvex::Mesh *>(cUse.m_pMesh) != m_pStrokeLevel)
                    continue;
            }
            if (h * cCall.m_fSize != 0.0f &&
                m_pStrokeOperation->ProcessPoint(cUse, cCall.m_fSize, h, cCall.m_cOffset, cUse.m_iPass) &&
                !m_pStrokeOperation->m_cDirtyBox.IsEmpty())
            {
                cDirty.Extend(m_pStrokeOperation->m_cDirtyBox.low);
                cDirty.Extend(m_pStrokeOperation->m_cDirtyBox.high);
            }
        }
    }
    else if (m_pStrokeOperation)
    {
        // 11. No surface under the cursor.
        if (m_pStrokeOperation->m_pClassBrush)
            m_pStrokeOperation->m_pClassBrush->MouseMove(m_fCursorX, m_fCursorY, m_fPressure, 0.0f, cDirty);
        else if (!m_pStrokeOperation->m_bNeedsSurfacePoint &&
                 m_pStrokeOperation->ProcessPoint(kalvex::PickHit(), cCall.m_fSize, h, kalvex::Vector(), 0) &&
                 !m_pStrokeOperation->m_cDirtyBox.IsEmpty())
        {
            cDirty.Extend(m_pStrokeOperation->m_cDirtyBox.low);
            cDirty.Extend(m_pStrokeOperation->m_cDirtyBox.high);
        }
    }

    // 12. One redraw per step, of what the dabs changed.
    cEnvironment.RedrawBox(cDirty);
}

bool Interface::BeginStroke(kalvex::Mesh *pMesh, int iModifier)
{
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    if (kalvex::Kernel()->IsTestModeOn())
        kalvex::Timer::ResetAll();

    DeleteStrokeOperation();
    if (m_pBrush && m_pBrush->m_iOperationType == ::Brush::s_iClassBrushType && m_pBrush->m_pBrushClass)
    {
        m_pStrokeOperation = new Operations::BrushOperation(m_pBrush, nullptr, 0);
        m_pStrokeOperation->m_pClassBrush = m_pOperation.get();
        m_pStrokeOperation->m_bNeedsSurfacePoint = false;
    }
    else if (m_pBrush)
        m_pStrokeOperation = CreateStrokeOperation(m_pBrush->m_iOperationType);

    if (!PrepareStrokeTarget(pMesh))
    {
        DeleteStrokeOperation();
        return false;
    }
    TakeBackRefusal();

    if (m_pStrokeOperation && m_pStrokeOperation->m_pClassBrush)
    {
        const int iTrigger = !m_bMiddle ? 0 : (m_bLeft ? 2 : 1);
        const int iPassed = iModifier == 0 && smoothingStroke ? 3 : iModifier;
        m_pStrokeOperation->m_pClassBrush->BeginStroke(pMesh, kalvex::BrushOperation::Modifier(iPassed),
                                                        kalvex::BrushOperation::TriggerType(iTrigger));
    }
    if (cEnvironment.StencilVisible() && !cEnvironment.StencilHidesWhenSculpting())
    {
        cEnvironment.SetStencilStroke(true);
        cEnvironment.RedrawActiveCamera();
    }
    if (UsesStrokeSmoothing())
    {
        StrokeSmoother &cSmoother = StrokeSmoother::Instance();
        orvt::Drawpane::StrokeParameters cParameters;
        cParameters.m_fSpacing = StrokeSmoothingDistance() * 8.0f + 0.5f;
        cSmoother.SetStrokeParameters(cParameters);
        cSmoother.m_iModifier = iModifier;
        cSmoother.BeginStroke();
    }
    m_bStrokeInProgress = true;
    return true;
}

Operations::BrushOperation *Interface::CreateStrokeOperation(int iKind)
{
    Operations::Operation *pOperation = CreateOperation(iKind);
    auto *pStrokeOperation = dynamic_cast<Operations::BrushOperation *>(pOperation);
    if (!pStrokeOperation)
        delete pOperation;
    return pStrokeOperation;
}

bool Interface::PrepareStrokeTarget(kalvex::Mesh *pMesh)
{
    kalvex::XGeometry *pGeometry = GeometryOf(pMesh);
    Layer3D *pLayer = ActiveSculptLayer(pGeometry);
    if (pMesh)
    {
        if (pLayer && pLayer->Locked() && CanLockLayer())
        {
            Warn(QT_TRANSLATE_NOOP("GUI::Interface", "Could not edit locked layer!"));
            return false;
        }
        if (pLayer && !pLayer->Visible() && CanLockLayer())
        {
            Warn(QT_TRANSLATE_NOOP("GUI::Interface", "Could not edit invisible layer!"));
            return false;
        }
        // The tools that paint texels: the built-in texture painting kind, and the plug-in tools
        // of the paint tools' category.
        const bool bPaints = m_pBrush && (m_pBrush->m_iOperationType == s_iTexturePaintKind ||
                                          m_pBrush->m_sKind == QLatin1String("Paint Tools"));
        if (bPaints && !pMesh->HasTC())
        {
            StrokeEnvironment::Current().CreateTextureCoordinates(*pMesh);
            if (!pMesh->HasTC())
            {
                Warn(QT_TRANSLATE_NOOP("GUI::Interface", "This mesh does not have texture coordinates so cannot be painted."));
                // The ways to paint it: UVs made for it, or per-face painting, as a new
                // paint layer on such a mesh offers them.
                SetNodeAttribute(QStringLiteral("Ptexcanvas"), QStringLiteral("Ptexcanvas"),
                                 QStringLiteral("NoTextureCoordinates"), QStringLiteral("true"));
                ClearPressedFunctions();
                return false;
            }
        }
    }

    m_pStrokeLevel = nullptr;
    if (pMesh && pLayer && CanLockLayer() && !PrepareLayerLevel(*pLayer, pMesh))
        return false;

    if (m_pStrokeOperation)
    {
        if (m_pStrokeOperation->m_bNeedsSurfacePoint && !pMesh)
            return false;
        if (pMesh && !m_pStrokeOperation->m_bMayLeaveFirstMesh && pGeometry)
            m_pStrokeLevel = pGeometry->GetActiveLevel();
        kalvex::BrushOperation *pWrapped = m_pStrokeOperation->m_pClassBrush;
        // A stroke that reaches another mesh keeps its dab history.
        if ((!pWrapped || pWrapped->Name() != QLatin1String("Pop/Push")) && !m_pStrokeOperation->m_pStrokeRecord)
        {
            try
            {
                m_pStrokeOperation->m_pStrokeRecord = new Operations::StrokeRecord();
            }
            catch (kalvex::Error *pError)
            {
                if (pError->Code() != 1)
                    throw;
                pError->Discard();
            }
        }
        if (pGeometry && !(pWrapped && pWrapped->CustomPicker()))
            SetActiveGeometry(pGeometry);
    }

    if (m_pBrush && m_pBrush->m_sKind == QLatin1String("texturing") &&
        !dynamic_cast<kalvex::TexturePool *>(ActivePaintLayer()))
    {
        ClearPressedFunctions();
        kalvex::Kernel()->Interface()->ShowNewPaintLayerDialog();
        return false;
    }
    return true;
}

void Interface::DeleteStrokeOperation()
{
    if (!m_pStrokeOperation)
        return;
    delete m_pStrokeOperation->m_pStrokeRecord;
    m_pStrokeOperation->m_pStrokeRecord = nullptr;
    delete m_pStrokeOperation;
    m_pStrokeOperation = nullptr;
}

void Interface::EndStroke(bool bGroup)
{
    if (!m_bStrokeInProgress)
        return;
    // The smoother's path still trails the pointer: ending its stroke runs it on to the last
    // point, and those stamps are dabs of this stroke, so they go in while the stroke operation
    // still takes them (and, for a built-in brush, before it is recorded for undo). A stroke
    // that one of the smoother's stamps ends (on a mesh that refuses it) ends at once instead.
    StrokeSmoother &cSmoother = StrokeSmoother::Instance();
    if (UsesStrokeSmoothing() && !cSmoother.IsStamping())
    {
        // A smoothed path begins at the press; a press that found no surface gave it no
        // point, and a stroke without moves would leave nothing: its one point is where the
        // button went down (the lagged point, which no move has carried on).
        if (cSmoother.IsStrokeActive() && !cSmoother.HasPoints())
            if (QRect cView; StrokeEnvironment::Current().ViewRectangle(cView))
                cSmoother.AddPoint(float(cView.width()) * m_fLaggedX, float(cView.height()) * m_fLaggedY,
                                   m_fScreenRadius, 1.0f, 1.0f, 0.0f);
        cSmoother.EndStroke();
        // A dab on a mesh that refuses the stroke has ended it already.
        if (!m_bStrokeInProgress)
            return;
    }
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    m_bStrokeInProgress = false;
    m_cOverlayIcon.m_bShown = false;
    const bool bTestMode = kalvex::Kernel()->IsTestModeOn();
    if (bTestMode)
    {
        kalvex::Timer::LogAll();
        kalvex::Timer::ResetAll();
    }
    if (m_pStrokeOperation)
    {
        if (m_pStrokeOperation->m_pClassBrush)
            m_pStrokeOperation->m_pClassBrush->EndStroke();
        else
            StoreOperation(m_pStrokeOperation, true, bGroup, true);
        DeleteStrokeOperation();
        if (cEnvironment.StencilVisible() && !cEnvironment.StencilHidesWhenSculpting())
        {
            cEnvironment.SetStencilStroke(false);
            cEnvironment.RedrawActiveCamera();
        }
    }
    // Ends a smoother whose stroke one of its stamps ended; the rest of its path finds no
    // stroke. After the run-on above this does nothing.
    if (UsesStrokeSmoothing())
        cSmoother.EndStroke();
    m_fLaggedX = m_fLaggedY = 0.0f;
    m_fScreenRadius = 0.0f;
    m_fLastDabX = m_fLastDabY = -1.0f;
    if (bTestMode)
    {
        kalvex::Kernel()->Log(QStringLiteral("Timing for poststroke\n"));
        kalvex::Timer::LogAll();
    }
    if (m_pStamp)
        m_pStamp->m_bPerPoint = false;
}

void Interface::Flood(bool bFromCamera)
{
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    auto *pKernel = kalvex::Kernel();
    pKernel->SetStatus(kalvex::Kernel::stNormal, Translated("flooding..."));
    const bool bStampInUse = m_pStamp && m_pStamp->m_bInUse;
    if (m_pStamp)
        m_pStamp->m_bInUse = false;
    auto RestoreStamp = [this, bStampInUse]() {
        if (m_pStamp)
            m_pStamp->m_bInUse = bStampInUse;
    };

    kalvex::Scene *pScene = pKernel->Scene();
    const bool bFacesSelected = kalvex::XScene::HasSelectedFaces();
    kalvex::Geometry *pUnderCursor = nullptr;
    if (m_cPicker.HitCount() > 0 && m_cPicker.Hit(0)->m_pMesh)
        pUnderCursor = m_cPicker.Hit(0)->m_pMesh->Geometry();
    if (!bFacesSelected && m_aSelection.isEmpty() && pUnderCursor)
        SetActiveGeometry(pUnderCursor);

    // The geometries are chosen first and found again by their number before each flood:
    // the events let run between them may delete one.
    QList<int> aChosen;
    const unsigned iGeometries = pScene ? pScene->GeometryCount() : 0;
    for (unsigned i = 0; i < iGeometries; ++i)
    {
        kalvex::Geometry *pGeometry = pScene->Geometry(i);
        auto *pXGeometry = dynamic_cast<kalvex::XGeometry *>(pGeometry);
        bool bFlood = false;
        if (bFacesSelected)
            bFlood = pXGeometry && pXGeometry->HasSelectedFaces();
        else
            bFlood = m_aSelection.contains(pGeometry) ||
                     (m_aSelection.isEmpty() && (pGeometry == m_pActiveGeometry || pGeometry == pUnderCursor)) ||
                     iGeometries == 1;
        if (bFlood)
            aChosen.append(kalvex::XScene::GeometryID(pGeometry));
    }

    bool bFirst = true;
    for (int iID : aChosen)
    {
        auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(kalvex::XScene::GeometryByID(iID));
        if (!pGeometry)
            continue;
        kalvex::Mesh *pLevel = pGeometry->GetActiveLevel();
        const int iModifier = IsInverted() ? 2 : 0;
        if (!BeginStroke(pLevel, iModifier))
        {
            RestoreStamp();
            return;
        }
        cEnvironment.ProcessPendingEvents();
        // The events may have taken the geometry away.
        pGeometry = dynamic_cast<kalvex::XGeometry *>(kalvex::XScene::GeometryByID(iID));
        pLevel = pGeometry ? pGeometry->GetActiveLevel() : nullptr;
        if (pLevel && m_pStrokeOperation)
        {
            Layer3D *pLayer = ActiveSculptLayer(pGeometry);
            if (pLayer && CanLockLayer() && !PrepareLayerLevel(*pLayer, pLevel))
            {
                DeleteStrokeOperation();
                m_bStrokeInProgress = false;
                RestoreStamp();
                return;
            }
            pKernel->Log(QStringLiteral("Flood\n"));
            m_pStrokeOperation->m_iStrokeModifier = iModifier;
            cEnvironment.SetStencilMatrix(pGeometry->Transformation());
            m_pStrokeOperation->Flood(pLevel, bFromCamera);
        }
        EndStroke(!bFirst);
        bFirst = false;
    }

    pKernel->SetStatus(kalvex::Kernel::stNormal, Translated("done."));
    RestoreStamp();
    cEnvironment.RedrawActiveCamera();
}

} // namespace GUI
