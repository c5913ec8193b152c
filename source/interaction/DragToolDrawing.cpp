/*
 * Draws the current manipulator first and then the active selector's band, which is given the
 * interface's cursor; either may be missing, and without an interface nothing is drawn.
 */
#include "interaction/DragToolDrawing.h"

#include "Manipulator.h"
#include "interaction/GUIInterface.h"
#include "interaction/RectangleSelector.h"

namespace GUI {

void DrawDragTools(kalvex::SceneView &cView)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return;
    if (kalvex::Manipulator *pManipulator = pInterface->CurrentManipulator())
        pManipulator->Draw(true);
    if (const RectangleSelector *pSelector = RectangleSelector::Active())
        pSelector->DrawBand(cView, pInterface->CursorX(), pInterface->CursorY());
}

} // namespace GUI
