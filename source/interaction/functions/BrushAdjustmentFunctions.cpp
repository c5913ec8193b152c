// The brush adjustments: the orient-to-surface and project-through switches, size and
// strength steps of ten per cent, the size and strength indicator, size and strength drags
// with the cursor, the eyedropper cursor and colour sampling with the "Eyedropper" brush.
#include "Kernel.h"
#include "LogFile.h"
#include "PickHit.h"
#include "Scene.h"
#include "brush/Brush.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "render/CameraPictureDrawing.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>

namespace GUI {
namespace {

constexpr float s_fStepFactor = 0.1f;
constexpr float s_fStepFloor = 0.01f;    ///< at or below it a step up restarts
constexpr float s_fStepRestart = 0.02f;

bool IsStep(FunctionEvent eKind)
{
    return eKind == FunctionEvent::Press || eKind == FunctionEvent::Repeat;
}

void RefreshBrushProperties()
{
    const QList<PropertiesDialog *> &aDialogs = PropertiesDialog::OpenDialogs();
    if (!aDialogs.isEmpty())
        aDialogs.front()->ShowType(QStringLiteral("Brush"), nullptr);
}

/// The properties tab after a size or strength step: the brush page reads the values again,
/// and a page still shown from before the tool's operation ran gives way to that operation's
/// settings, which hold the values the step changed. The operation's own rows follow their
/// values by themselves.
void ShowNewBrushValues(const Interface &cInterface)
{
    const QList<PropertiesDialog *> &aDialogs = PropertiesDialog::OpenDialogs();
    if (!aDialogs.isEmpty() && (!cInterface.ActiveBrushOperation() || aDialogs.front()->BrushPage()))
        RefreshBrushProperties();
}

/// The switch of the current brush entry named by the member.
FunctionBlock BrushOptionSwitch(bool Brush::*pFlag, const char *pLogText, bool bRedraw)
{
    return [pFlag, pLogText, bRedraw](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr;
        if (!pBrush || !IsStart(eKind))
            return nullptr;
        bool &bFlag = pBrush->*pFlag;
        bFlag = !bFlag;
        kalvex::utils::LogFile::Log(QString::fromLatin1(pLogText).arg(bFlag ? QStringLiteral("on") : QStringLiteral("off")));
        if (bRedraw)
            kalvex::detail::RepaintSceneViewNow();
        RefreshBrushProperties();
        return nullptr;
    };
}

float StepDown(float fValue)
{
    return fValue - s_fStepFactor * fValue;
}

float StepUp(float fValue)
{
    return fValue <= s_fStepFloor ? s_fStepRestart : fValue + s_fStepFactor * fValue;
}

FunctionBlock SizeStep(float (*fStep)(float))
{
    return [fStep](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface || !IsStep(eKind))
            return nullptr;
        pInterface->SetBrushSize(fStep(pInterface->BrushSize()));
        kalvex::detail::RepaintSceneViewNow();
        ShowNewBrushValues(*pInterface);
        return nullptr;
    };
}

FunctionBlock StrengthStep(float (*fStep)(float))
{
    return [fStep](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface)
            return nullptr;
        if (IsStep(eKind))
        {
            pInterface->SetStrengthIndicator(true);
            pInterface->SetBrushStrength(fStep(pInterface->BrushStrength()));
            kalvex::detail::RepaintSceneViewNow();
            ShowNewBrushValues(*pInterface);
        }
        else if (IsStop(eKind))
            pInterface->SetStrengthIndicator(false);
        return nullptr;
    };
}

FunctionBlock IndicatorWhileHeld()
{
    return [](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface)
            return nullptr;
        if (IsStart(eKind))
        {
            pInterface->SetStrengthIndicator(true);
            kalvex::detail::RepaintSceneViewNow();
        }
        if (IsStop(eKind))
        {
            pInterface->SetStrengthIndicator(false);
            kalvex::detail::RepaintSceneViewNow();
        }
        return nullptr;
    };
}

/// The view, its camera and the brush depth that drags measure world lengths with.
struct DragFrame
{
    float m_fWidth = 0.0f; ///< pixels
    float m_fHeight = 0.0f;
    kalvex::XCamera *m_pCamera = nullptr;
    bool m_bSurface = false; ///< a surface point lies under the cursor
    float m_fDepth = 0.0f;

    /// The length of the segment between the world points under the window points (a, b)
    /// and (0, 0) at the brush depth.
    float WorldLength(float fA, float fB) const
    {
        if (!m_pCamera)
            return 0.0f;
        return (m_pCamera->UnProjectFromWindow(fA, fB, m_fDepth) - m_pCamera->UnProjectFromWindow(0.0f, 0.0f, m_fDepth))
            .Length();
    }
};

DragFrame MakeDragFrame(Interface &cInterface, bool bMeasureDepth)
{
    DragFrame cFrame;
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (pView)
    {
        cFrame.m_fWidth = float(pView->ViewportWidth());
        cFrame.m_fHeight = float(pView->ViewportHeight());
        cFrame.m_pCamera = pView->Camera();
    }
    kalvex::PickHit *pHit = cInterface.CursorHits().PrimaryHit();
    cFrame.m_bSurface = pHit && cFrame.m_pCamera;
    if (cFrame.m_bSurface && bMeasureDepth && cInterface.BrushDepth() == 0.0f)
    {
        float fX = 0.0f, fY = 0.0f, fDepth = 0.0f;
        cFrame.m_pCamera->ProjectToWindow(pHit->m_cPosition, fX, fY, &fDepth);
        cInterface.SetBrushDepth(fDepth);
    }
    cFrame.m_fDepth = cInterface.BrushDepth();
    return cFrame;
}

void DragBrushSize(Interface &cInterface)
{
    const float fD = cInterface.CursorDX() - cInterface.CursorDY(); // right or up grows
    const DragFrame cFrame = MakeDragFrame(cInterface, true);
    const bool bScreenSpace = cInterface.IsScreenSpace();
    const float fLimit = cFrame.m_bSurface ? cFrame.WorldLength(0.5f * cFrame.m_fWidth, 0.0f) : 1.0f;
    float fSize = cInterface.BrushSize();
    const float fSnap = bScreenSpace ? 0.5f * cFrame.m_fWidth : fLimit;
    // A brush too large for the view shrinks to half its size before it follows the cursor.
    if ((bScreenSpace || cFrame.m_bSurface) && fD < 0.0f && fSize > fSnap)
        fSize = fSnap;
    else if (cFrame.m_bSurface && !bScreenSpace)
        fSize += fD < 0.0f ? -cFrame.WorldLength(cFrame.m_fWidth * fD, 0.0f) : cFrame.WorldLength(cFrame.m_fWidth * fD, 0.0f);
    else
        fSize += cFrame.m_fWidth * fD;
    cInterface.SetBrushSize(std::max(fSize, 0.0f));
    if (!cInterface.ActiveBrushOperation())
        RefreshBrushProperties();
}

void DragBrushStrength(Interface &cInterface)
{
    const float fD = cInterface.CursorDY() - cInterface.CursorDX(); // down or left weakens
    const DragFrame cFrame = MakeDragFrame(cInterface, false);
    const bool bScreenSpace = cInterface.IsScreenSpace();
    const float fLimit = cFrame.m_bSurface ? cFrame.WorldLength(0.5f * cFrame.m_fHeight, 0.0f) : 1.0f;
    float fStrength = cInterface.BrushStrength();
    const float fSnap = bScreenSpace ? 0.5f * cFrame.m_fHeight : fLimit;
    if ((bScreenSpace || cFrame.m_bSurface) && fD > 0.0f && fStrength > fSnap)
        fStrength = fSnap;
    else if (cFrame.m_bSurface)
        fStrength -= fD < 0.0f ? -cFrame.WorldLength(0.0f, cFrame.m_fHeight * fD) : cFrame.WorldLength(0.0f, cFrame.m_fHeight * fD);
    else
        fStrength -= cFrame.m_fHeight * fD;
    cInterface.SetBrushStrength(std::max(fStrength, 0.0f));
    if (!cInterface.ActiveBrushOperation())
        RefreshBrushProperties();
}

FunctionBlock BrushDrag(void (*fDrag)(Interface &))
{
    return [fDrag](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface)
            return nullptr;
        if (IsStart(eKind))
        {
            pInterface->SetSizeDrag(true);
            pInterface->SetStrengthIndicator(true);
            kalvex::detail::RepaintSceneViewNow();
        }
        if (eKind == FunctionEvent::Move)
            fDrag(*pInterface);
        if (IsStop(eKind))
        {
            pInterface->SetSizeDrag(false);
            pInterface->SetStrengthIndicator(false);
            kalvex::detail::RepaintSceneViewNow();
        }
        return nullptr;
    };
}

/// The eyedropper cursor is ours to restore only while we set it.
bool s_bDropperCursorSet = false;

Function *EyeDropperCursor(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (IsStart(eKind))
    {
        if (pInterface)
            pInterface->SetBrushCursorShown(false);
        if (!s_bDropperCursorSet)
        {
            // The hot spot (−1, −1) is the centre of the image.
            QGuiApplication::setOverrideCursor(QCursor(QPixmap(QStringLiteral("Icons/dropper_cursor.png")), -1, -1));
            s_bDropperCursorSet = true;
        }
    }
    if (IsStop(eKind))
    {
        if (pInterface)
            pInterface->SetBrushCursorShown(true);
        if (s_bDropperCursorSet)
        {
            QGuiApplication::restoreOverrideCursor();
            s_bDropperCursorSet = false;
        }
    }
    return nullptr;
}

bool IsEyedropperCurrent(const Interface &cInterface)
{
    return cInterface.CurrentBrush() && cInterface.CurrentBrush()->StringID() == QLatin1String("Eyedropper");
}

void ShowStencil(bool bShown)
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        kalvex::detail::SetStencilAllowed(*pView, bShown);
}

Function *Eyedropper(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return nullptr;
    const bool bSelectionBrush =
        pInterface->CurrentBrush() && pInterface->CurrentBrush()->StringID() == QLatin1String("selection");
    if (IsStart(eKind) && !bSelectionBrush)
    {
        ShowStencil(false);
        if (IsEyedropperCurrent(*pInterface))
            pInterface->SelectBrush(nullptr, true);
        else
            pInterface->SelectBrush(Brush::ByName(QStringLiteral("Eyedropper")), true);
        pInterface->temporaryBrush = true;
        pInterface->StrokeInput(true, 0);
        return nullptr;
    }
    if (eKind == FunctionEvent::Move && IsEyedropperCurrent(*pInterface))
        pInterface->StrokeInput(false, 0);
    else if (IsStop(eKind) && IsEyedropperCurrent(*pInterface))
    {
        ShowStencil(true);
        pInterface->EndStroke(false);
        // The eye-dropper's own stroke end may already have given the previous tool back;
        // returning a second time would select the eye-dropper again.
        if (IsEyedropperCurrent(*pInterface))
            pInterface->SelectBrush(nullptr, true);
    }
    return nullptr;
}

} // namespace

void AddBrushAdjustmentBlocks(FunctionBlocks &cBlocks)
{
    cBlocks.Add(QStringLiteral("Toggle orient to surface"),
                BrushOptionSwitch(&Brush::m_bOrientToSurface, "Toggle orient to surface %1\n", true));
    cBlocks.Add(QStringLiteral("Toggle project through"),
                BrushOptionSwitch(&Brush::m_bProjectThrough, "Toggle project through %1\n", false));
    cBlocks.Add(QStringLiteral("Scale brush down"), SizeStep(&StepDown));
    cBlocks.Add(QStringLiteral("Scale brush up"), SizeStep(&StepUp));
    cBlocks.Add(QStringLiteral("Lower brush strength"), StrengthStep(&StepDown));
    cBlocks.Add(QStringLiteral("Higher brush strength"), StrengthStep(&StepUp));
    cBlocks.Add(QStringLiteral("Show brush indicator"), IndicatorWhileHeld());
    cBlocks.Add(QStringLiteral("Show brush indicator 2"), IndicatorWhileHeld());
    cBlocks.Add(QStringLiteral("Change brush strength"), BrushDrag(&DragBrushStrength));
    cBlocks.Add(QStringLiteral("Change brush size"), BrushDrag(&DragBrushSize));
    cBlocks.Add(QStringLiteral("Show EyeDropper cursor"), &EyeDropperCursor);
    cBlocks.Add(QStringLiteral("Eyedropper"), &Eyedropper);
}

} // namespace GUI
