// The controller's tool state: the current and previous brush, the brush operation behind
// the current tool, the stencil switch, the transform manipulator, and the stroke steps that
// carry a drag to the brush operation.
#include "interaction/GUIInterface.h"

#include "ScriptWriter.h"
#include "Action.h"
#include "AxisAlignedBoundingBox.h"
#include "BrushOperation.h"
#include "Image.h"
#include "Kernel.h"
#include "Manipulator.h"
#include "PickerLS.h"
#include "Scene.h"
#include "SurfacePoint.h"
#include "app/Kalvex.h"
#include "brush/Brush.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/TabPanel.h"
#include "render/SceneView.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtWidgets/QScrollArea>

namespace GUI {
namespace {

kalvex::XCamera *SceneActiveCamera()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    return pScene ? dynamic_cast<kalvex::XCamera *>(pScene->ActiveCamera()) : nullptr;
}

kalvex::Stencil *ActiveCameraStencil()
{
    kalvex::XCamera *pCamera = SceneActiveCamera();
    return pCamera ? pCamera->Stencil() : nullptr;
}

/// The view draws the surface the step changed.
void RedrawAfterStep(kalvex::SceneView &cView)
{
    if (kalvex::XCamera *pCamera = SceneActiveCamera())
        pCamera->RequestRedraw();
    cView.update();
}

} // namespace

bool Interface::SetToolActionEnabled(const QString &sName, bool bEnabled)
{
    for (kalvex::Action *pAction : kalvex::Action::Actions())
        if (pAction->Name() == sName)
        {
            pAction->SetEnabled(bEnabled);
            return true;
        }
    return false;
}

void Interface::SetNamedFunctionEnabled(const QString &sName, bool bEnabled)
{
    for (Handler &cHandler : m_cEvents.table)
        if (cHandler.name == sName)
            cHandler.enabled = bEnabled;
}

void Interface::SelectBrush(::Brush *pBrush, bool)
{
    if (!pBrush)
    {
        if (temporaryBrush && m_pPreviousBrush)
        {
            temporaryBrush = false;
            ::Brush *pPrevious = m_pPreviousBrush;
            m_pPreviousBrush = nullptr;
            SelectBrush(pPrevious, true);
            return;
        }
        m_pPreviousBrush = nullptr;
        return;
    }
    if (pBrush == m_pBrush)
        return;
    m_pPreviousBrush = m_pBrush;
    m_pBrush = pBrush;
    ActivateBrushOperation(*pBrush);
    kalvex::Kernel()->Log(QStringLiteral("%1[%2] brush selected\n").arg(pBrush->DisplayName(), pBrush->Name()));
}

void Interface::ActivateBrushOperation(const ::Brush &cBrush)
{
    auto *pKernel = kalvex::Kernel();
    if (cBrush.m_iOperationType != ::Brush::s_iClassBrushType || !cBrush.m_pBrushClass)
    {
        pKernel->m_pActiveBrush.SetValue(nullptr, 0);
        return;
    }
    // One operation per brush class, kept while tools of that class follow each other.
    if (!m_pOperation || m_pOperation->RuntimeClass() != cBrush.m_pBrushClass)
    {
        pKernel->m_pActiveBrush.SetValue(nullptr, 0);
        m_pOperation.reset(dynamic_cast<kalvex::BrushOperation *>(cBrush.m_pBrushClass->CreateInstances(1)));
    }
    if (!m_pOperation)
        return;
    m_pOperation->SetActiveConfiguration(cBrush.m_sConfigurationName);
    pKernel->m_pActiveBrush.SetValue(m_pOperation.get(), 0);
}

void Interface::SelectBrush(const QString &sName, bool bFlag)
{
    SelectBrush(sName.isEmpty() ? nullptr : ::Brush::ByName(sName), bFlag);
}

kalvex::BrushOperation *Interface::ActiveBrushOperation() const
{
    return dynamic_cast<kalvex::BrushOperation *>(kalvex::Kernel()->m_pActiveBrush.Value());
}

QString Interface::CurrentToolName() const
{
    if (const kalvex::BrushOperation *pOperation = ActiveBrushOperation())
        return pOperation->Name();
    return m_pBrush ? m_pBrush->Name() : QString();
}

bool Interface::PatchesAtRelease() const
{
    if (const kalvex::BrushOperation *pOperation = ActiveBrushOperation())
        return pOperation->PatchesAtRelease();
    return m_pBrush && m_pBrush->m_bPatchesAtRelease;
}

void Interface::SetStencil(const QString &sName)
{
    kalvex::Kernel()->Log(QStringLiteral("Stencil set to %1\n").arg(sName));
    kalvex::Stencil *pStencil = ActiveCameraStencil();
    if (sName == QLatin1String("OFF"))
    {
        kalvex::ScriptWriter::Stencil(sName);
        if (pStencil)
            pStencil->SetVisible(false);
        return;
    }
    if (pStencil)
        pStencil->SetImageFile(sName, pStencil->m_fVisibility.Value(), pStencil->m_bInvert.Value(), true);
}

void Interface::SetCurrentManipulator(kalvex::Manipulator *pManipulator)
{
    if (pManipulator != m_pManipulator)
        delete m_pManipulator;
    m_pManipulator = pManipulator;
}

QString Interface::TrayInView() const
{
    Kalvex *pWindow = Kalvex::MainWindow();
    auto *pPanel = pWindow ? qobject_cast<Frame *>(pWindow->Frames().value(0)) : nullptr;
    QWidget *pTab = pPanel && pPanel->Tabs() ? pPanel->Tabs()->currentWidget() : nullptr;
    if (auto *pScroll = qobject_cast<QScrollArea *>(pTab))
        pTab = pScroll->widget();
    return pTab ? pTab->objectName() : QString();
}

void Interface::StrokeInput(bool bBegin, int iModifier)
{
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    kalvex::PickerLS cHits;
    if (pView)
        PickInView(double(m_fCursorX) * pView->m_iWidth, double(m_fCursorY) * pView->m_iHeight, cHits);
    StrokeInput(cHits, bBegin, iModifier);
}

void Interface::StrokeInput(kalvex::PickerLS &, bool bFirst, int iModifier)
{
    kalvex::BrushOperation *pOperation = ActiveBrushOperation();
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pOperation || !pView)
        return;
    // An inverted brush swaps plain and inverse; a smoothing stroke begins smoothing.
    if (m_pBrush && m_pBrush->m_bInverted && (iModifier == 0 || iModifier == 2))
        iModifier = 2 - iModifier;
    if (bFirst && smoothingStroke && iModifier == 0)
        iModifier = 3;
    const kalvex::SurfacePoint &cPoint = pView->CursorPoint(false);
    if (bFirst)
    {
        if (!cPoint.Mesh())
            return;
        pOperation->BeginStroke(cPoint.Mesh(), kalvex::BrushOperation::Modifier(iModifier),
                                kalvex::BrushOperation::ttDefault);
        m_bStrokeInProgress = true;
    }
    if (!m_bStrokeInProgress || !cPoint.Mesh())
        return;
    kalvex::BrushOperation::StrokeSample &cSample = kalvex::BrushOperation::CurrentSample();
    cSample.m_pSurfacePoint = &cPoint;
    cSample.m_cPosition = cPoint.WorldPosition();
    // An operation whose size was never set takes the tool entry's.
    cSample.m_fSize = pOperation->EffectiveBrushSize();
    if (cSample.m_fSize <= 0.0f && m_pBrush)
        cSample.m_fSize = m_pBrush->Size();
    cSample.m_fRawStrength = PenPressure();
    cSample.m_fStrengthFactor = 1.0f;
    cSample.m_iSide = 0;
    cSample.m_bMirrored = false;
    kalvex::AxisAlignedBoundingBox cDirty;
    try
    {
        pOperation->MouseMove(m_fCursorX, m_fCursorY, PenPressure(), 0.0f, cDirty);
    }
    catch (...) // the sample must not keep pointing at the view's point; the failure passes on
    {
        cSample.m_pSurfacePoint = nullptr;
        throw;
    }
    cSample.m_pSurfacePoint = nullptr;
    RedrawAfterStep(*pView);
}

void Interface::EndStroke(bool)
{
    if (!m_bStrokeInProgress)
        return;
    m_bStrokeInProgress = false;
    if (kalvex::BrushOperation *pOperation = ActiveBrushOperation())
        pOperation->EndStroke();
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        RedrawAfterStep(*pView);
}

} // namespace GUI
