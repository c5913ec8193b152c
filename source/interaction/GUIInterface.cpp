#include "interaction/GUIInterface.h"

#include "Action.h"
#include "Error.h"
#include "Kernel.h"
#include "Scene.h"
#include "app/Interactivity.h"
#include "app/Kalvex.h"
#include "app/ProgressState.h"
#include "app/StartupSwitches.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "interaction/FunctionTable.h"
#include "render/SceneView.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QMessageBox>

namespace GUI {
namespace {

constinit Interface *s_pCurrentInterface = nullptr;

} // namespace

Interface::Interface(void *, void *)
{
    m_pPreviousServices = kalvex::detail::InterfaceServices::Install(this);
    s_pCurrentInterface = this;
    m_cEvents.Dispatch(FunctionEvent::Register, QString());
}

Interface::~Interface()
{
    if (s_pCurrentInterface == this)
        s_pCurrentInterface = nullptr;
    if (&kalvex::detail::InterfaceServices::Current() == this)
        kalvex::detail::InterfaceServices::Install(m_pPreviousServices);
}

Interface *Interface::Current()
{
    return s_pCurrentInterface;
}

void Interface::SelectGeometry(kalvex::Geometry *pGeometry, bool bSelect, bool bMakeActive)
{
    if (!pGeometry)
    {
        if (!bSelect)
            m_aSelection.clear();
        return;
    }
    if (!bSelect)
    {
        m_aSelection.removeAll(pGeometry);
        if (m_pActiveGeometry == pGeometry)
            m_pActiveGeometry = nullptr;
        return;
    }
    if (!m_aSelection.contains(pGeometry))
        m_aSelection.append(pGeometry);
    if (bMakeActive)
        SetActiveGeometry(pGeometry);
}

void Interface::SetActiveGeometry(kalvex::Geometry *pGeometry)
{
    m_pActiveGeometry = pGeometry;
}

kalvex::Geometry *Interface::ActiveGeometry() const
{
    return m_pActiveGeometry;
}

QList<kalvex::Geometry *> Interface::SelectedGeometries() const
{
    return m_aSelection;
}

void Interface::ActivateLayerSystem(int iLayerSystem)
{
    if (CombinedLayerDialog *pPanel = CombinedLayerDialog::Current())
        pPanel->SetLayerSystem(iLayerSystem);
}

void Interface::ClearCurrentNodeAndSelection()
{
    m_aSelection.clear();
    m_pActiveGeometry = nullptr;
}

void Interface::Record(const MouseRecord &cMouse)
{
    m_cLastMouse = cMouse;
    m_bLeft = cMouse.m_bLeft;
    m_bMiddle = cMouse.m_bMiddle;
    m_bRight = cMouse.m_bRight;
    m_iModifiers = cMouse.m_iModifiers;
    ++m_iHandledEvents;
}

void Interface::OnMouseButton(const MouseRecord &cMouse, bool)
{
    Record(cMouse);
}

void Interface::OnMouseWheel(const MouseRecord &cMouse)
{
    Record(cMouse);
}

void Interface::OnMouseMove(const MouseRecord &cMouse)
{
    Record(cMouse);
}

void Interface::OnKeyPress(QKeyEvent *pEvent)
{
    m_iModifiers = int32_t(pEvent->modifiers().toInt());
    ++m_iHandledEvents;
    if (pEvent->isAutoRepeat())
        return;
    // A hotkey runs its function once per press and stays held until a key is released.
    const int iCode = pEvent->key() | int(pEvent->modifiers().toInt());
    for (const kalvex::detail::HotkeyEntry &cEntry : HotkeyTable())
    {
        if (cEntry.m_iKeyCode == 0 || cEntry.m_iKeyCode != iCode)
            continue;
        m_sHeldHotkey = cEntry.m_sFunction;
        ExecuteFunction(cEntry.m_sFunction);
        pEvent->accept();
        return;
    }
}

void Interface::OnKeyRelease(QKeyEvent *pEvent)
{
    m_iModifiers = int32_t(pEvent->modifiers().toInt());
    ++m_iHandledEvents;
}

void Interface::SetTabletOffsets(double fX, double fY)
{
    m_fTabletOffsetX = fX;
    m_fTabletOffsetY = fY;
}

void Interface::SetNormalizedCursor(float fX, float fY)
{
    m_fCursorDX = fX - m_fCursorX;
    m_fCursorDY = fY - m_fCursorY;
    m_fCursorX = fX;
    m_fCursorY = fY;
}

void Interface::RequestCancel()
{
    kalvex::detail::s_cProgressState.m_bCancelRequested = true;
}

bool Interface::IsCancelRequested() const
{
    return kalvex::detail::s_cProgressState.m_bCancelRequested;
}

bool Interface::RefuseAfterSavePrompt(const QString &sTitle)
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene || !pScene->Dirty() || kalvex::detail::CurrentStartupSwitches().m_bBenchmark)
        return false;
    // A run without a user cannot answer: it goes on without saving.
    if (!kalvex::detail::CanPresentMessageBox())
        return false;
    kalvex::detail::KernelBox cBox;
    cBox.m_iType = kalvex::Kernel::mtQuestion;
    cBox.m_sTitle = sTitle;
    cBox.m_sText = QObject::tr("Scene was modified. Do you wish to save?");
    cBox.m_iButtons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    cBox.m_iDefaultButton = QMessageBox::Save;
    cBox.m_aButtonTexts.insert(QMessageBox::Save, QObject::tr("Save"));
    cBox.m_aButtonTexts.insert(QMessageBox::Discard, QObject::tr("&Don't save"));
    cBox.m_aButtonTexts.insert(QMessageBox::Cancel, QObject::tr("Cancel"));
    switch (kalvex::detail::PresentKernelBox(cBox))
    {
    case QMessageBox::Save:
        break;
    case QMessageBox::Discard:
        return false;
    default:
        return true;
    }
    QString sFile = pScene->FileName();
    if (sFile.isEmpty())
        sFile = kalvex::Kernel()->SaveFileDialog(sTitle, QString(), QStringLiteral("Kalvex scene (*.kvx)"), true, nullptr);
    if (sFile.isEmpty())
        return true;
    try
    {
        return !pScene->Save(sFile);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
        return true;
    }
}

void Interface::RunFunction(const QString &sName, int iEventKind)
{
    if (kalvex::detail::FunctionRecord *pRecord = kalvex::detail::FunctionTable::Find(sName))
    {
        if (pRecord->m_bEnabled && pRecord->m_fHandler)
            pRecord->m_fHandler(iEventKind);
        return;
    }
    for (kalvex::Action *pAction : kalvex::Action::Actions())
    {
        if (pAction->Name() != sName)
            continue;
        if (iEventKind == kalvex::detail::fekOptions)
            pAction->OnOptions();
        else if (pAction->IsEnabled())
            pAction->OnActivate(false);
        return;
    }
    // The 3D view's own display switches; the menus show their state.
    if (kalvex::SceneView *pView = kalvex::SceneView::Current(); pView && pView->RunNamedFunction(sName))
    {
        if (Kalvex *pWindow = Kalvex::MainWindow())
            pWindow->UpdateMenuChecks();
        return;
    }
    kalvex::Kernel()->Log(QStringLiteral("Unknown function: %1\n").arg(sName));
}

void Interface::ExecuteFunction(const QString &sName)
{
    try
    {
        RunFunction(sName, kalvex::detail::fekMenuCommand);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
    }
}

void Interface::ExecuteFunctionOptions(const QString &sName)
{
    try
    {
        RunFunction(sName, kalvex::detail::fekOptions);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report(QString());
    }
}

void Interface::BuildHotkeyTable()
{
    HotkeyTable();
}

void Interface::ReleaseCurrentBrush()
{
}

void Interface::SelectFirstBrush()
{
}

void Interface::SetCurrentCamera(kalvex::Camera *)
{
}

void Interface::ActivateCurrentBrushOperation()
{
}

} // namespace GUI
