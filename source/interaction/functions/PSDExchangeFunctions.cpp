// The exchange of the view with an outside image editor: export and re-import, each run once
// when pressed or run from a menu.
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TargetGeometries.h"

namespace GUI {

void AddPSDExchangeBlocks(FunctionBlocks &cBlocks)
{
    cBlocks.Add(QStringLiteral("Export screen to PSD"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        if (Interface *pInterface = Interface::Current(); pInterface && IsStart(eKind))
            pInterface->ExportScreenToPSD();
        return nullptr;
    });
    cBlocks.Add(QStringLiteral("Re-Import from PSD"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        if (Interface *pInterface = Interface::Current(); pInterface && IsStart(eKind))
            pInterface->ChooseAndReimportPSD();
        return nullptr;
    });
}

} // namespace GUI
