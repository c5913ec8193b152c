// The tool, falloff and temporary-brush switches. A tool slot or selection brush whose key
// is held until it auto-repeats is chosen only for as long as the key is held; a short press
// keeps the choice. "Temporary smooth" smooths with the Smooth brush while held.
#include "NURBSCurve.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "gui/widgets/MTray.h"
#include "interaction/Brusher.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/RectangleSelector.h"
#include "interaction/functions/FunctionBlocks.h"
#include "render/SceneView.h"

namespace GUI {
namespace {

// Bounds both the tool slots and the falloff slots, which are numbered from 1 to 9.
constexpr int s_iSlotCount = 9;
/// Brush kinds of the switches.
constexpr int s_iObjectSelectionKind = 5;
constexpr int s_iPaintLayerMaskKind = 12;
constexpr int s_iPluginBrushKind = 26;

Function *ToolSlot(int iSlot, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return nullptr;
    // A tap sends start and stop, a held key start, repeats and stop. ReleaseHeld is called in
    // both cases, so the mark set by a repeat is what tells them apart.
    if (IsStart(eKind))
        MTray::PressItem(pInterface->TrayInView(), iSlot, false);
    // The tray is looked up again: the press may have changed what is in view.
    if (eKind == FunctionEvent::Repeat)
        MTray::MarkHeld(pInterface->TrayInView());
    else if (IsStop(eKind))
        MTray::ReleaseHeld(pInterface->TrayInView());
    return nullptr;
}

Function *LastFalloff()
{
    Interface *pInterface = Interface::Current();
    const kalvex::NURBSCurve *pCurrent = pInterface ? pInterface->CurrentFalloffPreset() : nullptr;
    if (!pCurrent)
        return nullptr;
    const kalvex::detail::FalloffCurveList &aCurves = kalvex::detail::SharedFalloffCurves();
    // Compares addresses, so an equal curve held in another object is not found. The loop counts
    // down without the unsigned index passing zero: 3 curves give 2, 1, 0, and an empty list is
    // never entered. Without a match nothing is checked.
    for (size_t i = aCurves.size(); i-- > 0;)
        if (aCurves[i].get() == pCurrent)
        {
            MTray::ShowItemChecked(QStringLiteral("Falloff"), QStringLiteral("%1").arg(i), false);
            break;
        }
    return nullptr;
}

/// A brush chosen for good by a tap, or while its key is held.
Function *HoldableBrush(::Brush *pBrush, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return nullptr;
    if (IsStart(eKind))
        pInterface->SelectBrush(pBrush, true);
    // The flag is the only difference between a tap and a hold here, as the stop event passes a
    // null brush after either. It must therefore be set before the stop arrives.
    if (eKind == FunctionEvent::Repeat)
        pInterface->temporaryBrush = true;
    else if (IsStop(eKind))
        pInterface->SelectBrush(static_cast<::Brush *>(nullptr), true);
    return nullptr;
}

/// Tools that smooth their own values: for them the function draws like "Draw".
bool KeepsOwnSmoothing(const QString &sTool)
{
    // The names must match exactly, including case.
    for (const char *pName : {"Freeze", "Mask", "Weights", "Pose", "Create Joint", "Move Pivot"})
        if (sTool == QLatin1String(pName))
            return true;
    return false;
}

Function *TemporarySmooth(EventHandler &cHandler, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return nullptr;
    // Read anew at every event. A start that switches to Smooth thus makes bSmoothing true for the
    // moves and the release that follow, and those two do nothing if another tool has become
    // current in between.
    const QString sTool = pInterface->CurrentToolName();
    if (KeepsOwnSmoothing(sTool))
        return EventHandler::CreateTool(cHandler, eKind, true);
    const bool bSmoothing = sTool == QLatin1String("Smooth");
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (IsStart(eKind))
    {
        const ::Brush *pBrush = pInterface->CurrentBrush();
        // Selection brushes return their own tool before the stencil is hidden or the brush is
        // switched, so this path leaves nothing to restore.
        if (pBrush && pBrush->m_sKind == QLatin1String("selection"))
        {
            if (EventHandler::SelectsFacesByRectangle())
                return new RectangleSelector(1);
            return new Brusher(1, false);
        }
        if (pView)
            pView->SetStencilShown(false);
        if (bSmoothing)
            pInterface->SelectBrush(static_cast<::Brush *>(nullptr), false);
        // The brush is chosen and marked temporary before StrokeInput opens the stroke, so the
        // stroke begins with Smooth.
        pInterface->SelectBrush(::Brush::ByName(QStringLiteral("Smooth")), false);
        pInterface->temporaryBrush = true;
        pInterface->StrokeInput(true, 0);
        return nullptr;
    }
    if (eKind == FunctionEvent::Move && bSmoothing)
        pInterface->StrokeInput(false, 0);
    else if (eKind == FunctionEvent::Release && bSmoothing)
    {
        if (pView)
            pView->SetStencilShown(true);
        // The stroke ends while Smooth is still current; only then is the brush given up through
        // the null selection.
        pInterface->EndStroke(false);
        pInterface->SelectBrush(static_cast<::Brush *>(nullptr), false);
    }
    return nullptr;
}

} // namespace

void AddToolSwitchingBlocks(FunctionBlocks &cBlocks)
{
    cBlocks.Add(QStringLiteral("Temporary smooth"), TemporarySmooth);
    // The index is captured by value because the lambda runs long after this loop has ended.
    for (int i = 1; i <= s_iSlotCount; ++i)
        cBlocks.Add(QStringLiteral("Tool slot %1").arg(i), [i](EventHandler &, FunctionEvent eKind) { return ToolSlot(i, eKind); });
    // Acts on start only, so holding the key does not make this choice temporary; the falloff
    // slots below work the same way.
    cBlocks.Add(QStringLiteral("Plugin tool"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        if (Interface *pInterface = Interface::Current(); pInterface && IsStart(eKind))
            pInterface->SelectBrush(::Brush::ByType(s_iPluginBrushKind), true);
        return nullptr;
    });
    for (int i = 1; i <= s_iSlotCount; ++i)
        cBlocks.Add(QStringLiteral("Falloff slot %1").arg(i), [i](EventHandler &, FunctionEvent eKind) -> Function * {
            if (IsStart(eKind))
                MTray::PressItem(QStringLiteral("Falloff"), i, false);
            return nullptr;
        });
    cBlocks.Add(QStringLiteral("Last falloff"), [](EventHandler &, FunctionEvent eKind) {
        return IsStart(eKind) ? LastFalloff() : nullptr;
    });
    // The brush is looked up at each event, not at registration, so no brush pointer is kept in
    // the block. The two blocks below do the same by type.
    cBlocks.Add(QStringLiteral("Select faces brush"), [](EventHandler &, FunctionEvent eKind) {
        return HoldableBrush(::Brush::ByName(QStringLiteral("Faces")), eKind);
    });
    cBlocks.Add(QStringLiteral("Select object brush"), [](EventHandler &, FunctionEvent eKind) {
        return HoldableBrush(::Brush::ByType(s_iObjectSelectionKind), eKind);
    });
    cBlocks.Add(QStringLiteral("Paint layer mask"), [](EventHandler &, FunctionEvent eKind) {
        return HoldableBrush(::Brush::ByType(s_iPaintLayerMaskKind), eKind);
    });
}

} // namespace GUI
