// The tool factory of the drawing functions.
#include "interaction/EventHandler.h"

namespace GUI {

Function *EventHandler::CreateTool(EventHandler &, FunctionEvent, bool)
{
    return nullptr;
}

} // namespace GUI
