// The drawing functions: each event goes to the tool factory, whose tool then follows the
// cursor until the release.
#include "interaction/EventHandler.h"
#include "interaction/functions/FunctionBlocks.h"

namespace GUI {

void AddDrawingBlocks(FunctionBlocks &cBlocks)
{
    for (const char *pName : {"Draw", "Draw secondary", "Draw secondary inverse", "Draw secondary constrained",
                              "Draw secondary constrained inverse"})
        cBlocks.Add(QString::fromLatin1(pName), [](EventHandler &cHandler, FunctionEvent eKind) {
            return EventHandler::CreateTool(cHandler, eKind, false);
        });
}

} // namespace GUI
