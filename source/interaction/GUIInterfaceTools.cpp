// The controller's tool state: tool actions and named functions switched on and off, the
// brush operation behind the current tool, the transform manipulator and the tray in view.
#include "interaction/GUIInterface.h"

#include "Action.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "Manipulator.h"
#include "app/Kalvex.h"
#include "brush/Brush.h"
#include "gui/widgets/ScrolledTabs.h"

namespace GUI {

bool Interface::SetToolActionEnabled(const QString &sName, bool bEnabled)
{
    // Only the first action with the name is changed. False tells the caller that none has it.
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
    // Unlike the tool actions, each handler with the name is switched, and an unknown name goes
    // unreported.
    for (Handler &cHandler : m_cEvents.table)
        if (cHandler.name == sName)
            cHandler.enabled = bEnabled;
}

void Interface::SelectBrush(const QString &sName, bool bFlag)
{
    // An empty name passes a null brush to the pointer overload, which does the actual selecting.
    SelectBrush(sName.isEmpty() ? nullptr : ::Brush::ByName(sName), bFlag);
}

kalvex::BrushOperation *Interface::ActiveBrushOperation() const
{
    // Null when the kernel's active brush is empty or is not a BrushOperation; the queries below
    // then fall back to m_pBrush.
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
    // An active operation decides alone, even when it answers false.
    if (const kalvex::BrushOperation *pOperation = ActiveBrushOperation())
        return pOperation->PatchesAtRelease();
    return m_pBrush && m_pBrush->m_bPatchesAtRelease;
}

void Interface::SetCurrentManipulator(kalvex::Manipulator *pManipulator)
{
    // The manipulator is owned here, so the old one is deleted. Setting the same one again must
    // not delete it, or the member would point to freed memory.
    if (pManipulator != m_pManipulator)
        delete m_pManipulator;
    m_pManipulator = pManipulator;
}

QString Interface::TrayInView() const
{
    Kalvex *pWindow = Kalvex::MainWindow();
    // value(0) gives null for an empty frame list, where indexing would be out of range.
    return PanelCurrentTabName(pWindow ? pWindow->Frames().value(0) : nullptr);
}

} // namespace GUI
