// Brush selection: making a tool current with its operation, size, mirror mode, cursors,
// stamp, stencil and pending choices, and the changes of the current tool's stamp, stencil,
// falloff, size and strength; the transform manipulator of the transform tools.
#include "interaction/GUIInterface.h"

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Manipulator.h"
#include "NURBSCurve.h"
#include "Scene.h"
#include "ScriptWriter.h"
#include "Transformation.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "brush/Stamp.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/StrokeEnvironment.h"
#include "mesh/XGeometry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <algorithm>

namespace GUI {
namespace {

constexpr int s_iObjectSelectionKind = 5;
constexpr int s_iColorPickerKind = 27;
constexpr int s_iSourcePickerCursor = 5;
/// The stencil request of a tool that uses the stencil while it has no image.
constexpr int s_iStencilRequestMessage = 7;
/// The stencil's key reminders.
constexpr int s_iStencilReminderMessage = 5;
constexpr int s_iPersistentStartHandle = kalvex::Manipulator::None;

// Free functions have no translation context of their own, so the texts are looked up under the
// Interface class.
QString Translated(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

// The shared list keeps ownership of the curve. An index outside the list gives null.
kalvex::NURBSCurve *FalloffPreset(int iIndex)
{
    const kalvex::detail::FalloffCurveList &aPresets = kalvex::detail::SharedFalloffCurves();
    return iIndex >= 0 && size_t(iIndex) < aPresets.size() ? aPresets[size_t(iIndex)].get() : nullptr;
}

int FalloffPresetCount()
{
    return int(kalvex::detail::SharedFalloffCurves().size());
}

/// Fills the curve's look-up table once; it is kept filled as the curve changes.
void EnsurePrecalculated(kalvex::NURBSCurve &cCurve)
{
    cCurve.m_bPrecalculate = true;
    if (cCurve.m_aPrecalc.ItemCount() == 0)
        cCurve.PrecalculateValues();
}

/// The manipulator mode a transform tool needs: 0 move, 1 scale, 2 rotate; −1 for others.
int ManipulatorMode(int iKind)
{
    switch (iKind)
    {
    case 21:
        return 0;
    case 23:
        return 1;
    case 22:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// The order matters: the old tool's size and mirror mode are read while it is still current, then
// the tool is switched, then both are handed to the new one. Stamp, stencil and pending choices
// follow, because they act on whichever tool is current.
void Interface::SelectBrush(::Brush *pBrush, bool bForce)
{
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    // Choosing the current tool again only shows its page; pending choices stay pending, and
    // bForce has no effect.
    if (pBrush && pBrush == m_pBrush)
    {
        cEnvironment.ShowBrushPage(pBrush);
        return;
    }
    if (!pBrush)
    {
        // A null tool ends a temporary choice by returning to the tool before it. Without one, the
        // current tool stays and only the memory of the previous one is dropped.
        if (temporaryBrush && m_pPreviousBrush)
        {
            temporaryBrush = false;
            SelectBrush(m_pPreviousBrush, bForce);
            return;
        }
        m_pPreviousBrush = nullptr;
        return;
    }

    const int iKind = pBrush->m_iOperationType;
    if (iKind == s_iColorPickerKind)
        cEnvironment.SetCursors(QStringLiteral("Icons/dropper.png"), QStringLiteral("Icons/dropper.png"));
    else if (pBrush->m_iCursorMode == s_iSourcePickerCursor)
        cEnvironment.SetCursors(QString(), QStringLiteral("Icons/sourcepicker.png"));
    else
        cEnvironment.SetCursors(QString(), QString());

    const bool bBrushCursor = iKind != s_iObjectSelectionKind && iKind != s_iColorPickerKind;
    // The overlay is redrawn only on a change between tools with a brush cursor and the two kinds
    // without one.
    if (bBrushCursor != m_bBrushCursor)
    {
        m_bBrushCursor = bBrushCursor;
        DrawToolOverlay(0);
    }

    // Before any tool had a size, the brushes' shared size stands for it, so that the first
    // plug-in brush does not keep a size of 0.
    if (m_fGlobalBrushSize <= 0.0f)
        m_fGlobalBrushSize = ::Brush::s_fGlobalSize;
    // m_pBrush is still the old tool here, so this collects the size the user leaves behind. A
    // built-in tool with a size of its own does not contribute it.
    if (IsBuiltInBrush())
    {
        if (m_pBrush->m_bSharedSize)
            m_fGlobalBrushSize = m_pBrush->Size();
    }
    else if (m_pOperation && m_pOperation->UsesGlobalBrushSize())
        m_fGlobalBrushSize = m_pOperation->BrushSize();
    // Read before the switch and set again after it, so the mirror mode carries over from tool to
    // tool.
    const int iMirrorMode = MirrorMode();

    m_pPreviousBrush = m_pBrush;
    m_pBrush = pBrush;

    auto *pKernel = kalvex::Kernel();
    pKernel->Log(QStringLiteral("%1[%2] brush selected\n").arg(pBrush->DisplayName(), pBrush->StringID()));
    pKernel->SetStatus(kalvex::Kernel::stNormal, Translated("%1 brush selected").arg(pBrush->DisplayName()));

    if (iKind == ::Brush::s_iClassBrushType && pBrush->m_pBrushClass)
    {
        // Several tools can share one operation class and differ only in their configuration, so a
        // running operation of the right class is kept and merely given the new configuration
        // below.
        if (m_pOperation && m_pOperation->RuntimeClass() == pBrush->m_pBrushClass)
            pKernel->m_pActiveBrush.SetValue(m_pOperation.get(), 0);
        else
        {
            kalvex::Node *pNode = pBrush->m_pBrushClass->CreateInstances(1);
            auto *pOperation = dynamic_cast<kalvex::BrushOperation *>(pNode);
            // An instance that is not a brush operation is deleted here, and the tool then goes on
            // with a null operation.
            if (!pOperation)
                delete pNode;
            pKernel->m_pActiveBrush.SetValue(pOperation, 0);
            SetBrushOperation(pOperation);
        }
        if (kalvex::BrushOperation *pOperation = m_pOperation.get())
        {
            pOperation->SetActiveConfiguration(pBrush->m_sConfigurationName);
            // Only a configuration not yet initialised takes its falloff from the preset; an
            // initialised one keeps what it has. The configuration has to be made active first,
            // since the question is about the active one.
            if (!pOperation->IsConfigurationInited(pOperation->ActiveConfiguration()) &&
                pOperation->FalloffIndex() < FalloffPresetCount())
            {
                // The operation copies the preset with its table of values, which its dabs
                // weigh by: a preset never sampled before would leave it without a falloff.
                kalvex::NURBSCurve *pPreset = FalloffPreset(pOperation->FalloffIndex());
                if (pPreset)
                    EnsurePrecalculated(*pPreset);
                pOperation->SetFalloff(pPreset);
            }
            if (pOperation->UsesGlobalBrushSize() && m_fGlobalBrushSize > 0.0f)
                pOperation->SetBrushSize(m_fGlobalBrushSize);
            pKernel->m_pActiveBrush.SetValue(pOperation, 0);
        }
    }
    else
    {
        // A built-in tool, or a plug-in tool without a class, works without an operation, so the
        // previous one is let go. Its size passes on through the shared static size instead.
        pKernel->m_pActiveBrush.SetValue(nullptr, 0);
        SetBrushOperation(nullptr);
        // Before any tool had a size there is none to hand on: the shared size keeps its own.
        if (m_fGlobalBrushSize > 0.0f)
            ::Brush::s_fGlobalSize = m_fGlobalBrushSize;
    }

    SetMirrorMode(iMirrorMode);

    // Read after the switch, so this is the new tool's stamp and not the old one's.
    const kalvex::StampConfiguration cStamp = StampConfig();
    if (!m_pStamp)
        m_pStamp = new ::Stamp();
    m_pStamp->Load(cStamp.m_sFileName);
    m_pStamp->m_bInUse = cStamp.m_bEnabled;

    if (IsBuiltInBrush())
    {
        cEnvironment.SetStencilForTool(pBrush->m_bUsesStencil);
        if (pBrush->m_bUsesStencil && !cEnvironment.StencilVisible())
            ShowHUDMessage(s_iStencilRequestMessage, pBrush->DisplayName(), QString(), QString());
        else
            HideHUDMessage(s_iStencilRequestMessage);
    }

    bool bRefresh = bForce;
    if (!pBrush->m_sPendingStamp.isEmpty())
    {
        // The path is taken before the member is cleared, and the member is cleared before
        // SetStamp, so a pending stamp is applied once and not again at the next selection.
        const QString sFile = QDir(pBrush->m_sPendingStamp).absolutePath();
        pBrush->m_sPendingStamp.clear();
        SetStamp(sFile);
        bRefresh = true;
    }
    if (!pBrush->m_sPendingStencil.isEmpty())
    {
        const QString sFile = QDir(pBrush->m_sPendingStencil).absolutePath();
        pBrush->m_sPendingStencil.clear();
        SetStencil(sFile);
        bRefresh = true;
    }
    // −1 means that nothing is pending. The local copy outlives the reset of the member, because
    // the refresh below still has to know whether there was a choice.
    const int iPendingFalloff = pBrush->m_iPendingFalloff;
    if (iPendingFalloff != -1)
    {
        pBrush->m_iPendingFalloff = -1;
        SetFalloff(iPendingFalloff);
    }
    // The trays and the tool page are brought up to date only when a pending choice was present or
    // the caller forces it; an ordinary switch skips this.
    if (iPendingFalloff != -1 || bRefresh)
    {
        if (IsBuiltInBrush())
            ActivateLayerSystem(pBrush->m_sKind == QLatin1String("texturing") ? 1 : 0);
        const kalvex::StampConfiguration &cOwn = pBrush->m_aStampConfiguration.Value();
        cEnvironment.SelectTrayItem(QStringLiteral("Stamp"), m_pStamp->m_bInUse ? cOwn.m_sFileName : QStringLiteral("OFF"));
        cEnvironment.SelectTrayItem(QStringLiteral("Tool"), pBrush->StringID());
        // A plug-in tool keeps its falloff index in its operation; the tool's own index serves
        // built-in tools and plug-ins without an operation.
        const int iFalloff = IsBuiltInBrush() || !m_pOperation ? pBrush->m_iFalloffIndex : m_pOperation->FalloffIndex();
        cEnvironment.SelectTrayItem(QStringLiteral("Falloff"), QString::number(iFalloff));
        cEnvironment.ShowBrushPage(pBrush);
        cEnvironment.SetBrushDialogColor(pBrush);
    }

    EnsurePrecalculated(pBrush->Falloff());
    // Each completed switch ends the temporary state, so code that wants a temporary tool must set
    // the flag after this call returns.
    temporaryBrush = false;
    UpdateManipulator();
    if (kalvex::Scene *pScene = pKernel->Scene())
        pScene->ContentChanged();
}

void Interface::SetStamp(const QString &sName)
{
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    // A stamp that is already in use under the same name is not loaded again. One that is switched
    // off does not count as in use, so choosing its name turns it back on.
    const bool bInUseAlready = m_pStamp && m_pStamp->m_bInUse && sName == StampConfig().m_sFileName;
    if (m_pBrush && m_pBrush->m_bStampAllowed && !bInUseAlready)
    {
        kalvex::Kernel()->Log(QStringLiteral("Stamp set to %1\n").arg(sName));
        if (!m_pStamp)
            m_pStamp = new ::Stamp();
        const bool bOff = sName == QLatin1String("OFF");
        if (bOff)
            m_pStamp->m_bInUse = false;
        else
        {
            m_pStamp->Load(sName);
            m_pStamp->m_bInUse = true;
        }
        // "OFF" is a name for the caller only; the configuration stores it as an empty file name
        // with the stamp disabled.
        const QString sFile = bOff ? QString() : sName;
        if (IsBuiltInBrush())
        {
            // The configuration is copied, changed and set back as a whole, so its other settings
            // survive and the change goes through the attribute.
            kalvex::StampConfiguration cStamp = m_pBrush->m_aStampConfiguration.Value();
            cStamp.m_bEnabled = !bOff;
            cStamp.m_sFileName = sFile;
            m_pBrush->m_aStampConfiguration.SetValue(cStamp, 0);
        }
        else if (m_pOperation)
        {
            kalvex::StampConfiguration cStamp = m_pOperation->StampConfig();
            cStamp.m_bEnabled = !bOff;
            cStamp.m_sFileName = sFile;
            m_pOperation->SetStampConfig(cStamp);
        }
    }
    // The operation is told even when the tool allows no stamp or the stamp was already in use.
    if (m_pOperation)
        m_pOperation->OnMaskChanged(kalvex::BrushOperation::mtStamp);
    cEnvironment.ShowBrushPage(m_pBrush);
}

void Interface::SetStencil(const QString &sName)
{
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    kalvex::Kernel()->Log(QStringLiteral("Stencil set to %1\n").arg(sName));
    if (sName == QLatin1String("OFF"))
    {
        kalvex::ScriptWriter::Stencil(sName);
        cEnvironment.HideStencil();
        HideHUDMessage(s_iStencilReminderMessage);
        cEnvironment.StencilRemoved();
    }
    else
    {
        cEnvironment.LoadStencil(sName);
        HideHUDMessage(s_iStencilRequestMessage);
    }
    if (m_pOperation)
        m_pOperation->OnMaskChanged(kalvex::BrushOperation::mtStencil);
    if (kalvex::Node *pStencil = cEnvironment.StencilNode())
        Widgets().ShowPropertiesInPanel(pStencil);
    cEnvironment.UpdateStencil();
}

void Interface::SetOverlayStamp(::Stamp *pStamp)
{
    // Without this test, passing the current stamp would delete it and then keep a dangling
    // pointer.
    if (pStamp == m_pStamp)
        return;
    // The interface owns its stamp and takes over the new one. Null is allowed: SelectBrush and
    // SetStamp create a stamp when they find none.
    delete m_pStamp;
    m_pStamp = pStamp;
}

void Interface::SetFalloff(int iIndex)
{
    const bool bBuiltIn = IsBuiltInBrush();
    if (!bBuiltIn && !m_pOperation)
        return;
    const int iCurrent = bBuiltIn ? m_pBrush->m_iFalloffIndex : m_pOperation->FalloffIndex();
    // An index outside the presets or equal to the current one changes nothing. The range test is
    // also what lets the preset be dereferenced below.
    if (iIndex < 0 || iIndex >= FalloffPresetCount() || iIndex == iCurrent)
        return;
    m_iFalloffPresetIndex = iIndex;
    kalvex::NURBSCurve *pPreset = FalloffPreset(iIndex);
    // The table must be filled before the curve is handed on, so that the tool's copy comes with
    // its values.
    EnsurePrecalculated(*pPreset);
    if (bBuiltIn)
    {
        // Taken from the old index before it is replaced. The tool's own curve is then overwritten
        // in place, so later edits to it leave the shared preset alone.
        m_pPreviousFalloff = FalloffPreset(iCurrent);
        m_pBrush->m_iFalloffIndex = iIndex;
        *m_pBrush->m_pFalloff = *pPreset;
    }
    else
    {
        m_pPreviousFalloff = m_pOperation->Falloff();
        m_pOperation->SetFalloff(pPreset);
        m_pOperation->SetFalloffIndex(iIndex);
    }
    StrokeEnvironment::Current().ShowBrushPage(m_pBrush);
}

void Interface::ChangeBrushSize(float fSize)
{
    // Scripts may change the size before any tool is chosen: nothing to change then.
    if (!m_pBrush)
        return;
    // Before any tool had a size, the brushes' shared size stands for it, so that the first
    // plug-in brush does not keep a size of 0.
    if (m_fGlobalBrushSize <= 0.0f)
        m_fGlobalBrushSize = ::Brush::s_fGlobalSize;
    if (IsBuiltInBrush())
    {
        // A shared size goes into the static member and so reaches each tool that shares it;
        // otherwise only this tool changes.
        if (m_pBrush->m_bSharedSize)
            ::Brush::s_fGlobalSize = fSize;
        else
            m_pBrush->m_fSize = fSize;
        if (m_pOperation && m_pOperation->UsesGlobalBrushSize())
            m_pOperation->SetBrushSize(fSize);
        StrokeEnvironment::Current().ShowBrushPage(m_pBrush);
        return;
    }
    m_pOperation->SetBrushSize(fSize);
    if (m_pBrush->m_bSharedSize)
        ::Brush::s_fGlobalSize = fSize;
}

void Interface::ChangeBrushStrength(float fStrength)
{
    // A script line may set the strength before any tool is chosen: nothing to change then.
    if (!m_pBrush)
        return;
    // The tool and its operation each have their own maximum, so they may end up different: 0.9
    // against limits of 1.0 and 0.5 leaves 0.9 in the tool and 0.5 in the operation.
    m_pBrush->m_fStrength = std::min(fStrength, m_pBrush->m_fMaxStrength);
    if (m_pOperation)
        m_pOperation->SetBrushStrength(std::min(fStrength, m_pOperation->MaxBrushStrength()));
    if (IsBuiltInBrush())
        StrokeEnvironment::Current().ShowBrushPage(m_pBrush);
}

kalvex::NURBSCurve *Interface::CurrentFalloffPreset() const
{
    return FalloffPreset(m_iFalloffPresetIndex);
}

void Interface::UpdateManipulator()
{
    // With neither a selection nor an active geometry there is nothing to attach to, and an
    // existing manipulator is left as it is. This also ensures that first() below is never called
    // on an empty selection without an active geometry.
    if (!m_pBrush || (m_aSelection.isEmpty() && !m_pActiveGeometry))
        return;
    StrokeEnvironment &cEnvironment = StrokeEnvironment::Current();
    const int iMode = ManipulatorMode(m_pBrush->m_iOperationType);
    if (iMode < 0)
    {
        if (m_pManipulator)
        {
            SetCurrentManipulator(nullptr);
            cEnvironment.RedrawActiveCamera();
        }
        return;
    }
    // A manipulator already in the right mode is kept, so choosing a tool of the same mode does
    // not rebuild it.
    if (m_pManipulator && m_pManipulator->Mode() == iMode)
        return;
    // The old manipulator goes before the geometry is examined, so a geometry that cannot take a
    // new one ends up with none rather than one in the wrong mode.
    SetCurrentManipulator(nullptr);
    kalvex::Geometry *pGeometry = m_pActiveGeometry ? m_pActiveGeometry : m_aSelection.first();
    auto *pXGeometry = dynamic_cast<kalvex::XGeometry *>(pGeometry);
    kalvex::Transformation *pTransformation = pGeometry ? pGeometry->Transformation() : nullptr;
    if (!pXGeometry || !pTransformation)
        return;
    const kalvex::AxisAlignedBoundingBox cBox = pXGeometry->GetAABB(false);
    // Start handle "none": a gizmo that stays until the tool changes.
    SetCurrentManipulator(kalvex::Manipulator::Create(pTransformation, iMode, cBox.high.x - cBox.low.x,
                                                      s_iPersistentStartHandle, nullptr));
    cEnvironment.RedrawActiveCamera();
    Widgets().ShowPropertiesInPanel(pTransformation);
}

kalvex::detail::PointerValues Interface::CurrentPointerValues() const
{
    kalvex::detail::PointerValues cValues;
    cValues.m_fX = m_fCursorX;
    cValues.m_fY = m_fCursorY;
    cValues.m_fPressure = m_fPressure;
    // The interface supplies no tilt here, so readers of these values find 0.
    cValues.m_fTilt = 0.0f;
    return cValues;
}

} // namespace GUI
