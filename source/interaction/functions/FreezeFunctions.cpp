// Setting the freeze values of the scene's levels: from the face selection, inverted, all
// free, and the hand-overs to the layer panels.
#include "LogFile.h"
#include "MeshFreezer.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TargetGeometries.h"
#include "mesh/XGeometry.h"
#include "objectmodel/LayerPanelServices.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>

namespace GUI {
namespace FreezeBlocks {

using FreezeValue = float (*)(const XSubdivisionLevel &, unsigned iVertex, bool bAnySelection);

/// Hands one value per vertex of the level to the freezer; the first call of a command
/// replaces, later ones extend.
void FreezeLevel(kalvex::MeshFreezer &cFreezer, XSubdivisionLevel &cLevel, FreezeValue fValue, bool bAnySelection,
                 bool &ioExtend)
{
    kalvex::Store<float> aValues("unknown");
    aValues.SetItemCountForOverwrite(cLevel.VertexCount());
    // The value function sees one vertex at a time and the level is handed over only afterwards,
    // so InvertFreeze reads the old values of the whole level before any of them is replaced.
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        aValues[v] = fValue(cLevel, v, bAnySelection);
    cFreezer.Freeze(&cLevel, aValues, ioExtend);
    // Set through the reference, so the flag carries over to the next level and geometry of the
    // same command. Each command must start with its own false.
    ioExtend = true;
}

// Freezes the vertices of the selection, or the targets as a whole when nothing is selected, and
// then clears the face selection.
void FreezeSelected(Interface &cInterface, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Freeze selected\n"));
    std::unique_ptr<kalvex::MeshFreezer> pFreezer(kalvex::MeshFreezer::CreateInstance());
    if (!pFreezer)
        return;
    // Asked once for the whole scene, before the loop. A level without selected faces therefore
    // gets 0 everywhere when another level has some, instead of being frozen completely.
    const bool bAnySelection = AnyFaceSelection(cScene);
    bool bExtend = false;
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        ForEachLevel(cGeometry, [&](XSubdivisionLevel &cLevel) {
            FreezeLevel(
                *pFreezer, cLevel,
                [](const XSubdivisionLevel &c, unsigned v, bool bAny) {
                    // With a selection on vertices 1 and 2 of four, the values are 0, 1, 1, 0;
                    // with no selection in the scene they are 1, 1, 1, 1.
                    return !bAny || c.VertexData(v).IsSelected() ? 1.0f : 0.0f;
                },
                bAnySelection, bExtend);
        });
    });
    // Destroys the freezer before the selection is cleared; left to the end of the scope, it would
    // outlive that change.
    pFreezer.reset();
    cScene.SelectAllFaces(false);
}

/// Every level of every geometry gets the value of each vertex.
void FreezeEveryLevel(kalvex::XScene &cScene, FreezeValue fValue)
{
    // Without a freezer the command ends before any level is touched.
    std::unique_ptr<kalvex::MeshFreezer> pFreezer(kalvex::MeshFreezer::CreateInstance());
    if (!pFreezer)
        return;
    bool bExtend = false;
    ForEachGeometry(cScene, [&](kalvex::XGeometry &cGeometry) {
        ForEachLevel(cGeometry, [&](XSubdivisionLevel &cLevel) { FreezeLevel(*pFreezer, cLevel, fValue, false, bExtend); });
    });
}

void InvertFreeze(Interface &, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Invert freeze\n"));
    // A value of 0.25 becomes 0.75, so partly frozen vertices stay partly frozen and a second run
    // leads back to the start.
    FreezeEveryLevel(cScene, [](const XSubdivisionLevel &c, unsigned v, bool) { return 1.0f - c.VertexFreeze(v); });
}

void UnfreezeAll(Interface &, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Unfreeze all\n"));
    // Writes an explicit 0 for every vertex through the same path as the other commands, whatever
    // the selection is.
    FreezeEveryLevel(cScene, [](const XSubdivisionLevel &, unsigned, bool) { return 0.0f; });
}

} // namespace FreezeBlocks

void AddFreezeBlocks(FunctionBlocks &cBlocks)
{
    using namespace FreezeBlocks;
    AddSceneBlock(cBlocks, "Freeze selected", FreezeSelected);
    AddSceneBlock(cBlocks, "Invert freeze", InvertFreeze);
    AddSceneBlock(cBlocks, "Unfreeze all", UnfreezeAll);
    // The two layer commands need neither the interface nor the scene, so they are added directly
    // and test the event kind themselves; without that test a key release would run them a second
    // time.
    cBlocks.Add(QStringLiteral("Freeze from sculpt layer"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        if (IsStart(eKind))
            kalvex::detail::LayerPanelServices::Current().FreezeFromSculptLayer(0.5f, 0.5f);
        return nullptr;
    });
    cBlocks.Add(QStringLiteral("Freeze from paint layer"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        if (IsStart(eKind))
            kalvex::detail::LayerPanelServices::Current().FreezeFromPaintLayer();
        return nullptr;
    });
}

} // namespace GUI
