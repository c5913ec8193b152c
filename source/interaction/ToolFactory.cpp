// The tool factory of the drawing functions: which viewport tool a press makes, given the
// manipulators shown, the marking menu, the curve being edited and the current brush.
#include "interaction/EventHandler.h"

#include "Error.h"
#include "Kernel.h"
#include "Light.h"
#include "Manipulator.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "Preferences.h"
#include "Scene.h"
#include "brush/Brush.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "interaction/Brusher.h"
#include "interaction/ColorPicker.h"
#include "interaction/GUIInterface.h"
#include "interaction/RectangleSelector.h"

#include <new>

namespace GUI {
namespace {

/// Brush kinds the factory tells apart.
constexpr int s_iFaceSelectionKind = 6;
constexpr int s_iColorPickingKind = 27;

/// The curve editor when it is held and its curve is being edited, else null.
kalvex::NURBSCurveEditor *EditingCurveEditor(const Interface &cInterface)
{
    kalvex::NURBSCurveEditor *pEditor = cInterface.CurveEditor();
    return pEditor && pEditor->Curve() && pEditor->Curve()->m_bEditing ? pEditor : nullptr;
}

/// A manipulator shown as a gesture target is a viewport tool once its class is one.
Function *AsTool(kalvex::Manipulator *pManipulator)
{
    return dynamic_cast<Function *>(pManipulator);
}

Function *MakeToolForPress(Interface &cInterface, bool bSmoothing)
{
    if (Function *pTool = AsTool(cInterface.CurrentManipulator()))
        return pTool;
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (kalvex::Light *pLight = pScene ? pScene->ActiveLight() : nullptr)
        if (Function *pTool = AsTool(pLight->GetManipulator()))
            return pTool;
    if (MarkingMenuManager::Instance().IsShowing())
        return nullptr;
    if (kalvex::NURBSCurveEditor *pEditor = EditingCurveEditor(cInterface))
    {
        pEditor->OnMouseClick(cInterface.CursorX(), cInterface.CursorY());
        return nullptr;
    }
    if (EventHandler::SelectsFacesByRectangle())
        return new RectangleSelector(0);
    const ::Brush *pBrush = cInterface.CurrentBrush();
    if (pBrush && pBrush->m_iOperationType == s_iColorPickingKind)
        return new ColorPicker();
    return new Brusher(0, bSmoothing);
}

} // namespace

bool EventHandler::SelectsFacesByRectangle()
{
    const Interface *pInterface = Interface::Current();
    const ::Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr;
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pBrush && pBrush->m_iOperationType == s_iFaceSelectionKind && pPreferences &&
           pPreferences->faceselectionmode.Value() == 1;
}

Function *EventHandler::CreateTool(EventHandler &, FunctionEvent eKind, bool bSmoothing)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return nullptr;
    switch (eKind)
    {
    case FunctionEvent::Press:
    case FunctionEvent::Menu:
        try
        {
            return MakeToolForPress(*pInterface, bSmoothing);
        }
        catch (kalvex::Error *pError)
        {
            // Without memory for a tool the press does nothing; other failures pass on.
            if (pError != &kalvex::Error::s_cBadAlloc)
                throw;
            pError->Discard();
            return nullptr;
        }
        catch (const std::bad_alloc &)
        {
            return nullptr;
        }
    case FunctionEvent::Release:
        if (kalvex::NURBSCurveEditor *pEditor = EditingCurveEditor(*pInterface))
            pEditor->OnMouseRelease(pInterface->CursorX(), pInterface->CursorY());
        return nullptr;
    case FunctionEvent::Move:
        if (kalvex::NURBSCurveEditor *pEditor = EditingCurveEditor(*pInterface))
            pEditor->OnMouseMove(pInterface->CursorX(), pInterface->CursorY());
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace GUI
