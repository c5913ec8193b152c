// Rebuilding level boxes and changing the face selection: by pick, by texture tile, all,
// none, inverted, and saving it as a named selection set.
#include "ApplicationResources.h"
#include "LogFile.h"
#include "MeshSelector.h"
#include "PickerLS.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TargetGeometries.h"
#include "mesh/XGeometry.h"
#include "objectmodel/DialogServices.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <cstdint>
#include <memory>

namespace GUI {
namespace FaceSelectionBlocks {

// Works on the target geometries but on every subdivision level of each one, so the boxes of
// levels not shown now are refreshed too.
void RebuildOctree(Interface &cInterface, kalvex::XScene &cScene)
{
    ForEachTarget(cInterface, cScene, [](kalvex::XGeometry &cGeometry) {
        ForEachLevel(cGeometry, [](XSubdivisionLevel &cLevel) { cLevel.UpdateBoundingBox(true); });
    });
}

// Toggles the face under each cursor hit: a selected face is deselected and an unselected one
// selected. The state is read separately for each hit, so hits on different meshes can go opposite
// ways in one command.
void SelectPicked(Interface &cInterface, kalvex::XScene &)
{
    kalvex::PickerLS &cHits = cInterface.CursorHits();
    if (!cHits.PrimaryHit())
        return;
    kalvex::utils::LogFile::Log(QStringLiteral("Select picked face\n"));
    const std::unique_ptr<kalvex::MeshSelector> pSelector(kalvex::MeshSelector::CreateInstance());
    if (!pSelector)
        return;
    for (unsigned j = 0; j < cHits.HitCount(); ++j)
    {
        const kalvex::PickHit &cHit = *cHits.Hit(j);
        // A hit may carry no mesh, or a face number past the mesh's end. Both are skipped here
        // because IsFaceSelected below is asked with exactly this number.
        if (!cHit.m_pMesh || cHit.m_iFace >= cHit.m_pMesh->FaceCount())
            continue;
        kalvex::Store<unsigned int> aFaces;
        aFaces.Add(cHit.m_iFace);
        pSelector->Select(cHit.m_pMesh, !cHit.m_pMesh->IsFaceSelected(cHit.m_iFace), aFaces, j > 0);
    }
}

/// The texture coordinate of the face's first corner.
kalvex::TC FirstCornerTC(const XMesh &cMesh, unsigned iFace)
{
    // Triangles and quads have separate accessors for corner coordinates; every type other than
    // typeTriangle is read as a quad.
    return cMesh.Type() == kalvex::Topology::typeTriangle ? cMesh.TriangleVertexTC(iFace, 0) : cMesh.QuadVertexTC(iFace, 0);
}

// Selects the visible faces of the picked mesh that share the picked face's texture tile. Only a
// face's first corner decides where it belongs, so a face reaching across a border counts for the
// tile of that corner alone.
void SelectAllOnTile(Interface &cInterface, kalvex::XScene &)
{
    const kalvex::PickHit *pHit = cInterface.CursorHits().PrimaryHit();
    if (!pHit)
        return;
    kalvex::utils::LogFile::Log(QStringLiteral("Select all on level\n"));
    XMesh *pMesh = pHit->m_pMesh;
    // Without texture coordinates there is no tile to compare, and FirstCornerTC would have
    // nothing to read.
    if (!pMesh || !pMesh->HasTC())
        return;
    // Quad picks carry the corner quarter in the two top bits of the face number.
    const unsigned iPicked = pMesh->Type() == kalvex::Topology::typeTriangle ? pHit->m_iFace : pHit->m_iFace & 0x3FFFFFFFu;
    // The range check comes after the corner bits are masked off; a quad number that still carries
    // them would look far too large.
    if (iPicked >= pMesh->FaceCount())
        return;
    const kalvex::TC c = FirstCornerTC(*pMesh, iPicked);
    // The tile is the whole-number square around the corner: for c = (1.3, 0.6) it spans u from 1
    // to 2 and v from 0 to 1.
    const float fUMin = std::floor(c.u), fUMax = std::ceil(c.u), fVMin = std::floor(c.v), fVMax = std::ceil(c.v);
    kalvex::Store<unsigned int> aFaces;
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
    {
        if (!pMesh->IsFaceVisible(f))
            continue;
        const kalvex::TC t = FirstCornerTC(*pMesh, f);
        // Both borders are inclusive. With the tile above, a first corner at (2.0, 0.5) is taken
        // and one at (2.1, 0.5) is not.
        if (fUMin <= t.u && t.u <= fUMax && fVMin <= t.v && t.v <= fVMax)
            aFaces.Add(f);
    }
    const std::unique_ptr<kalvex::MeshSelector> pSelector(kalvex::MeshSelector::CreateInstance());
    if (!pSelector)
        return;
    // The last argument is false, unlike for the later hits in SelectPicked: this one call carries
    // the whole result and continues no earlier one.
    pSelector->Select(pMesh, true, aFaces, false);
}

void SelectAll(Interface &, kalvex::XScene &cScene)
{
    cScene.SelectAllFaces(true);
}

void DeselectAll(Interface &, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Deselect all faces\n"));
    cScene.SelectAllFaces(false);
    // The scene info panel keeps a selection of its own, so it is cleared along with the faces.
    kalvex::detail::DialogServices::Current().ClearSceneInfoSelection();
}

// Swaps selected and unselected on every level of every geometry, not only on the targets. Hidden
// faces enter neither list, so no call names them.
void SelectInvert(Interface &, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Select invert faces\n"));
    const std::unique_ptr<kalvex::MeshSelector> pSelector(kalvex::MeshSelector::CreateInstance());
    if (!pSelector)
        return;
    // False for the very first Select call of the command only; each later call, on this level or
    // the next, continues the same selection change.
    bool bAppend = false;
    ForEachGeometry(cScene, [&](kalvex::XGeometry &cGeometry) {
        ForEachLevel(cGeometry, [&](XSubdivisionLevel &cLevel) {
            kalvex::Store<unsigned int> aUnselected, aSelected;
            // Both lists are sized once from a count, so that a dense level does not grow
            // them step by step into fresh memory; without room they grow as they fill.
            const unsigned iFaceCount = cLevel.FaceCount();
            // Counts first, fills second. With faces 0 to 4, face 3 hidden and faces 1 and 2
            // selected, both counts are 2 and the lists become aSelected {1, 2} and aUnselected
            // {0, 4}.
            uint32_t iSelected = 0, iUnselected = 0;
            for (unsigned f = 0; f < iFaceCount; ++f)
                if (cLevel.IsFaceVisible(f))
                    ++(cLevel.IsFaceSelected(f) ? iSelected : iUnselected);
            if (aSelected.SetItemCountForOverwrite(iSelected) && aUnselected.SetItemCountForOverwrite(iUnselected))
            {
                // Nothing changes the flags between the two passes, so s and u end exactly at the
                // counted sizes and every reserved item is written.
                uint32_t s = 0, u = 0;
                for (unsigned f = 0; f < iFaceCount; ++f)
                    if (cLevel.IsFaceVisible(f))
                        (cLevel.IsFaceSelected(f) ? aSelected[s++] : aUnselected[u++]) = f;
            }
            else
            {
                // One list may already have its size when the other fails. Both are emptied, or
                // Add would append behind items that were never written.
                aSelected.Clear();
                aUnselected.Clear();
                for (unsigned f = 0; f < iFaceCount; ++f)
                    if (cLevel.IsFaceVisible(f))
                        (cLevel.IsFaceSelected(f) ? aSelected : aUnselected).Add(f);
            }
            // Both lists are complete before the first call, since that call changes the very
            // flags they were built from.
            pSelector->Select(&cLevel, true, aUnselected, bAppend);
            pSelector->Select(&cLevel, false, aSelected, true);
            bAppend = true;
        });
    });
}

void CreateSelectionSet(Interface &, kalvex::XScene &cScene)
{
    QString sName;
    auto &cDialogs = kalvex::detail::DialogServices::Current();
    // Cancelling the dialog and confirming an empty name both end the command without touching the
    // scene.
    if (!cDialogs.AskText(kalvex::ApplicationTitle(), QCoreApplication::translate("EventHandler", "Enter name:"),
                          QStringLiteral("Set1"), QStringLiteral("CreateSelectionSetHelp"),
                          QCoreApplication::translate("EventHandler", "Help..."), sName) ||
        sName.isEmpty())
        return;
    // A name already in use leads to the existing set instead of a second one of the same name.
    cScene.FindOrCreateSelectionSet(sName, true);
    cDialogs.RefreshSceneInfo();
}

} // namespace FaceSelectionBlocks

// The names are the keys FunctionBlocks::Find looks up, so renaming one here cuts off every caller
// that uses the old text.
void AddFaceSelectionBlocks(FunctionBlocks &cBlocks)
{
    using namespace FaceSelectionBlocks;
    AddSceneBlock(cBlocks, "Rebuild octree", RebuildOctree);
    AddSceneBlock(cBlocks, "Select picked", SelectPicked);
    AddSceneBlock(cBlocks, "Select all on tile", SelectAllOnTile);
    AddSceneBlock(cBlocks, "Select all", SelectAll);
    AddSceneBlock(cBlocks, "Deselect all", DeselectAll);
    AddSceneBlock(cBlocks, "Select invert", SelectInvert);
    AddSceneBlock(cBlocks, "Create selection set", CreateSelectionSet);
}

} // namespace GUI
