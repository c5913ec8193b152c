// Taking back a command's partial undo step, for commands that stop midway.
#include "gui/layers/LayerPanelSupport.h"

#include "interaction/UndoSteps.h"

namespace GUI::LayerPanel {

void UndoLastStep()
{
    kalvex::detail::InterfaceServices &cInterface = PanelServices();
    if (cInterface.UndoBuffer() && cInterface.RedoBuffer())
    {
        kalvex::detail::UndoBuffers cBuffers{cInterface.UndoBuffer(), cInterface.RedoBuffer()};
        kalvex::detail::ReplayOperations(cBuffers, *cInterface.UndoBuffer());
    }
}

} // namespace GUI::LayerPanel
