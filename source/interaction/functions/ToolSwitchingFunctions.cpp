// The tool, falloff and temporary-brush switches.
#include "interaction/functions/FunctionBlocks.h"

namespace GUI {

void AddToolSwitchingBlocks(FunctionBlocks &)
{
}

} // namespace GUI
