// The undo and redo functions: one step back or forward when pressed or run from a menu.
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"

namespace GUI {

void AddUndoBlocks(FunctionBlocks &cBlocks)
{
    cBlocks.Add(QStringLiteral("Undo"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        if (Interface *pInterface = Interface::Current(); pInterface && IsStart(eKind))
            pInterface->Undo();
        return nullptr;
    });
    cBlocks.Add(QStringLiteral("Redo"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        if (Interface *pInterface = Interface::Current(); pInterface && IsStart(eKind))
            pInterface->Redo();
        return nullptr;
    });
}

} // namespace GUI
