/*
 * Carries one brush stroke from press to release. Press saves and overrides the tool's smoothing
 * flags where needed and starts the stroke, Move feeds it, and Release ends it and restores what
 * Press changed. The object deletes itself at the end of Release, so it must be created with new
 * and not touched afterwards.
 */
#include "interaction/Brusher.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "Scene.h"
#include "brush/Brush.h"
#include "interaction/GUIInterface.h"
#include "render/ActiveCamera.h"
#include "render/SceneView.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

namespace GUI {
namespace {

/// The tools whose temporary smoothing smooths their values instead of the surface.
bool IsFreezeOrMask(const Interface &cInterface)
{
    const QString sTool = cInterface.CurrentToolName();
    return sTool == QLatin1String("Freeze") || sTool == QLatin1String("Mask");
}

bool HidesWhenSculpting(const kalvex::Stencil *pStencil)
{
    return pStencil && pStencil->m_bHideWhenSculpt.Value();
}

} // namespace

Brusher::Brusher(int iModifier, bool bSmoothing) : modifier(iModifier), smoothing(bSmoothing)
{
}

void Brusher::Press(float, float)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return;
    // For these tools a smoothing stroke has to smooth values and not paint along, so both flags
    // are overridden. The saved ones go back in Release under the same condition.
    if (::Brush *pBrush = pInterface->CurrentBrush(); pBrush && smoothing && IsFreezeOrMask(*pInterface))
    {
        savedSmoothValues = pBrush->m_bSmoothValues;
        savedSmoothAndPaint = pBrush->m_bSmoothAndPaint;
        pBrush->m_bSmoothValues = true;
        pBrush->m_bSmoothAndPaint = false;
    }
    pInterface->smoothingStroke = smoothing;

    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    if (!pCamera)
        return;
    // A camera from an older file may have no stencil: the stroke still runs.
    kalvex::Stencil *pStencil = pCamera->Stencil();
    // A visible stencil with no image, or one of zero width, is switched off before the stroke
    // begins.
    if (pStencil && pStencil->Visible() && (!pStencil->StencilImage() || pStencil->StencilImage()->Width() == 0))
        pInterface->SetStencil(QStringLiteral("OFF"));
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView)
        return;
    // The stroke has to be started first, since the stencil is hidden only if a stroke really is
    // in progress.
    pInterface->StrokeInput(true, modifier);
    if (HidesWhenSculpting(pStencil) && pInterface->IsStrokeInProgress())
        pView->SetStencilShown(false);
}

void Brusher::Move(float, float)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return;
    if (pInterface->IsStrokeInProgress())
        if (kalvex::BrushOperation *pOperation = pInterface->ActiveBrushOperation())
            if (kalvex::Attribute *pWeights = pOperation->AttributeByID(QStringLiteral("smoothweightpaint")))
                pWeights->SetFromString(smoothing ? QStringLiteral("true") : QStringLiteral("false"),
                                        kalvex::Attribute::tfSilent);
    // A tool that applies its patches at release only smooths the preview while moving.
    pInterface->StrokeInput(false, pInterface->PatchesAtRelease() ? 3 : modifier);
}

void Brusher::Release(float, float)
{
    Interface *pInterface = Interface::Current();
    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    if (pInterface && pCamera)
    {
        kalvex::SceneView *pView = kalvex::SceneView::Current();
        if (pInterface->PatchesAtRelease())
        {
            // The moves passed 3 in place of the modifier, so the real one is given once here,
            // before EndStroke closes the stroke.
            pInterface->StrokeInput(false, modifier);
            if (pView)
                pView->SetStrokeOverlay(false);
            pCamera->RequestRedraw();
        }
        pInterface->EndStroke(false);
        if (HidesWhenSculpting(pCamera->Stencil()) && pView)
            pView->SetStencilShown(true);
        if (::Brush *pBrush = pInterface->CurrentBrush(); pBrush && smoothing && IsFreezeOrMask(*pInterface))
        {
            pBrush->m_bSmoothValues = savedSmoothValues;
            pBrush->m_bSmoothAndPaint = savedSmoothAndPaint;
        }
    }
    // The flag was set at the press whatever followed, so it is cleared whatever follows.
    if (pInterface)
        pInterface->smoothingStroke = false;
    delete this;
}

} // namespace GUI
