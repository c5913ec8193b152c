// The file commands as named functions: opening, importing, the new scene, saving,
// exporting and screen images, each run once when pressed or run from a menu.
#include "Preferences.h"
#include "Kernel.h"
#include "foundation/StartupSwitches.h"
#include "objectmodel/KernelState.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TargetGeometries.h"

namespace GUI {
namespace {

using ImportKind = Interface::ImportKind;

void AddCommand(FunctionBlocks &cBlocks, const char *pName, void (*fRun)(Interface &))
{
    cBlocks.Add(QString::fromLatin1(pName), [fRun](EventHandler &, FunctionEvent eKind) -> Function * {
        if (Interface *pInterface = Interface::Current(); pInterface && IsStart(eKind))
            fRun(*pInterface);
        return nullptr;
    });
}

void Load(Interface &cInterface, bool bMerge, ImportKind eKind)
{
    cInterface.LoadFiles(kalvex::Scene::LoadData::ByMerge(bMerge), QString(), eKind);
}

/// A layer is asked for on purpose, so the warning about a large mesh without levels stays
/// quiet for it; the warning is on again afterwards whatever happens.
void ImportAsLayer(Interface &cInterface)
{
    kalvex::detail::SetHighResolutionWarning(false);
    try
    {
        Load(cInterface, true, ImportKind::AsLayer);
    }
    catch (...) // the warning comes back on whatever the failure, which passes on
    {
        kalvex::detail::SetHighResolutionWarning(true);
        throw;
    }
    kalvex::detail::SetHighResolutionWarning(true);
}

} // namespace

void AddFileBlocks(FunctionBlocks &cBlocks)
{
    AddCommand(cBlocks, "Open", [](Interface &cInterface) { Load(cInterface, false, ImportKind::File); });
    AddCommand(cBlocks, "Import", [](Interface &cInterface) { Load(cInterface, true, ImportKind::File); });
    AddCommand(cBlocks, "Import as layer", &ImportAsLayer);
    AddCommand(cBlocks, "Import UV", [](Interface &cInterface) { Load(cInterface, true, ImportKind::UVs); });
    AddCommand(cBlocks, "New scene", [](Interface &cInterface) {
        if (!cInterface.NewScene() || kalvex::detail::CurrentStartupSwitches().m_bBenchmark)
            return;
        const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
        if (pPreferences && pPreferences->showwelcomedialog.Value())
            Interface::Widgets().ShowWelcomeDialog();
    });
    AddCommand(cBlocks, "Save scene", [](Interface &cInterface) { cInterface.SaveScene(false); });
    AddCommand(cBlocks, "Save scene as", [](Interface &cInterface) { cInterface.SaveScene(true); });
    AddCommand(cBlocks, "Export faces", [](Interface &cInterface) { cInterface.ExportCommand(false); });
    AddCommand(cBlocks, "Export for texture baking", [](Interface &cInterface) { cInterface.ExportCommand(true); });
    AddCommand(cBlocks, "Save screen image", [](Interface &cInterface) { cInterface.SaveScreenImage(); });
}

} // namespace GUI
