// Growing the face selection by one ring, selecting along open borders, setting up the
// topological symmetry from two selected faces, and focusing the camera on the point under
// the cursor or on the selection.
#include "Kernel.h"
#include "LogFile.h"
#include "MeshSelector.h"
#include "PickerLS.h"
#include "Preferences.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TargetGeometries.h"
#include "mesh/XGeometry.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>
#include <memory>

namespace GUI {
namespace SelectionGrowingBlocks {

/// The face across the side, or false when the side has no neighbour.
bool Neighbour(const XSubdivisionLevel &cLevel, unsigned iFace, unsigned iSide, unsigned &outFace)
{
    // A link packs the neighbouring face times the side count, plus a remainder that the division
    // drops: link 14 leads to face 3 on a quad level (14 / 4) and to face 4 on a triangle level
    // (14 / 3). Values with the top bit set mean no neighbour, and outFace is then left unwritten.
    const bool bTriangles = cLevel.Type() == kalvex::Topology::typeTriangle;
    const unsigned iLink = bTriangles ? cLevel.TriangleAdjacency(iFace, iSide) : cLevel.QuadAdjacency(iFace, iSide);
    if (iLink >= 0x80000000u)
        return false;
    outFace = iLink / (bTriangles ? 3u : 4u);
    return true;
}

/// Each unselected face of the active level of every target that the test picks is
/// selected, one selector change for the whole command.
void SelectWhere(Interface &cInterface, kalvex::XScene &cScene, bool bOnlyWithSelection,
                 bool (*fPick)(const XSubdivisionLevel &, unsigned))
{
    const std::unique_ptr<kalvex::MeshSelector> pSelector(kalvex::MeshSelector::CreateInstance());
    if (!pSelector)
        return;
    // False only for the first level handed to the selector, so that the later targets join the
    // same change instead of starting a new one.
    bool bAppend = false;
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        XSubdivisionLevel *pLevel = cGeometry.GetActiveLevel();
        if (!pLevel || (bOnlyWithSelection && pLevel->SelectedFaceCount() == 0))
            return;
        kalvex::Store<unsigned int> aFaces;
        // The faces are gathered before any is selected. Selecting inside this loop would let a
        // newly selected face count as a neighbour for the next ones, and growing would spread
        // further than one ring.
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            if (!pLevel->IsFaceSelected(f) && fPick(*pLevel, f))
                aFaces.Add(f);
        pSelector->Select(pLevel, true, aFaces, bAppend);
        bAppend = true;
    });
}

bool HasSelectedNeighbour(const XSubdivisionLevel &cLevel, unsigned iFace)
{
    unsigned iOther;
    // The range check must stay ahead of the selection test, which would otherwise be asked about
    // a face number the level does not have.
    for (unsigned k = 0; k < cLevel.SideCount(); ++k)
        if (Neighbour(cLevel, iFace, k, iOther) && iOther < cLevel.FaceCount() && cLevel.IsFaceSelected(iOther))
            return true;
    return false;
}

bool HasOpenSide(const XSubdivisionLevel &cLevel, unsigned iFace)
{
    unsigned iOther;
    for (unsigned k = 0; k < cLevel.SideCount(); ++k)
        if (!Neighbour(cLevel, iFace, k, iOther))
            return true;
    return false;
}

/// A triangle level whose faces are fans of larger polygons.
bool CarriesPolygons(const XSubdivisionLevel &cLevel)
{
    // A generic count equal to the face count means that each triangle stands for itself. Two
    // triangles forming one quad give 1 against 2, so the level carries polygons.
    return cLevel.Type() == kalvex::Topology::typeTriangle && cLevel.m_iGenericFaceCount != 0 &&
           cLevel.m_iGenericFaceCount != cLevel.FaceCount();
}

unsigned SelectedPolygons(const XSubdivisionLevel &cLevel)
{
    if (!CarriesPolygons(cLevel))
        return cLevel.SelectedFaceCount();
    unsigned iCount = 0;
    // Only the triangle that is not fake counts, so a polygon adds one however many triangles it
    // has: a selected quad made of triangle 6 and fake triangle 7 counts once.
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        iCount += cLevel.IsFaceSelected(f) && !cLevel.IsFakeTriangle(f) ? 1u : 0u;
    return iCount;
}

unsigned PolygonStart(const XSubdivisionLevel &cLevel, unsigned iFace)
{
    // Relies on the fake triangles of a polygon directly following its first one: with 8 and 9
    // fake and 7 not, face 9 leads back to 7. The test against 0 keeps the unsigned index from
    // wrapping.
    while (iFace > 0 && cLevel.IsFakeTriangle(iFace))
        --iFace;
    return iFace;
}

/// Tries the selected pairs of the level; true on the first that sets up the symmetry.
bool InitFromSelection(XSubdivisionLevel &cLevel)
{
    if (cLevel.Type() != kalvex::Topology::typeTriangle)
    {
        // The face count serves as "none found yet", since no face has that number. Later selected
        // faces are each tried with the first one.
        unsigned iFirst = cLevel.FaceCount();
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            if (cLevel.IsFaceSelected(f))
            {
                if (iFirst == cLevel.FaceCount())
                    iFirst = f;
                else if (cLevel.InitSymmetry(iFirst, f))
                    return true;
            }
        return false;
    }
    for (unsigned k = 0; k < cLevel.FaceCount(); ++k)
    {
        if (!cLevel.IsFaceSelected(k))
            continue;
        const unsigned iStart = PolygonStart(cLevel, k);
        for (unsigned s = 0; s < 3; ++s)
        {
            unsigned n;
            if (!Neighbour(cLevel, iStart, s, n) || n >= cLevel.FaceCount())
                continue;
            // Two triangles of the same polygon are also neighbours across their inner edge;
            // comparing the polygon starts rules out such a pair.
            if (cLevel.IsFaceSelected(n) && PolygonStart(cLevel, n) != iStart && cLevel.InitSymmetry(k, n))
                return true;
        }
    }
    return false;
}

void SetSymmetry(Interface &cInterface, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Set symmetry\n"));
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
    {
        auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(cScene.Geometry(i));
        XSubdivisionLevel *pLevel = pGeometry ? pGeometry->GetActiveLevel() : nullptr;
        // Exactly two polygons must be selected on the active level; other geometries are passed
        // over, and the search goes on through the scene.
        if (!pLevel || SelectedPolygons(*pLevel) != 2)
            continue;
        // A matching selection on level 2 or higher ends the whole command, so later geometries
        // are not tried.
        if (pLevel->Index() > 1)
        {
            ShowStatus(tr("This tool can be used only on full level 0 or 1 objects."), 2);
            return;
        }
        if (InitFromSelection(*pLevel))
        {
            if (cInterface.MirrorPlanes() == -1)
                cInterface.ShowHUDMessage(10, QString(), QString());
            ShowStatus(pLevel->Type() == kalvex::Topology::typeTriangle
                           ? tr("Symmetry initialized. Since this is not a full quad mesh you have to repeat this on the "
                                  "second subdivision level.")
                           : tr("Symmetry initialized."));
            return;
        }
    }
    ShowStatus(tr("Symmetry not found. Select two adjacent faces which are on opposite sides of the topological axis and "
                    "try again."),
               2);
    RedrawActiveCamera();
}

/// Makes the point the camera's aim and rotation centre (standing at the framing distance
/// for the size with "zoomwhilefocus", else keeping the distance), then lets the stencil
/// follow the new view, redraws and picks again under the cursor.
void FocusCamera(Interface &cInterface, kalvex::Camera &cCamera, const kalvex::Vector &cPoint, float fSize)
{
    auto *pCamera = dynamic_cast<kalvex::XCamera *>(&cCamera);
    if (!pCamera)
        return;
    // The point has to be used before the pick at the end: FocusOnMouse passes the position inside
    // the current cursor hit, which a new pick may replace.
    pCamera->Focus(cPoint, fSize);
    pCamera->ContentChanged();
    if (kalvex::Stencil *pStencil = pCamera->Stencil())
        pStencil->UpdateMatrix();
    pCamera->RequestRedraw();
    RepeatCursorPick(cInterface);
}

void FocusOnMouse(Interface &cInterface, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Camera focus on mouse\n"));
    const kalvex::PickHit *pHit = cInterface.CursorHits().PrimaryHit();
    kalvex::Camera *pCamera = cScene.ActiveCamera();
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pHit || !pHit->m_pMesh || !pCamera)
        return;
    const float fSmart = pPreferences ? pPreferences->smartfocus.Value() : 0.0f;
    // The framing size grows with the brush and shrinks as the preference rises: brush size 2 with
    // a setting of 50 gives 4. A setting of 0 or absent preferences give 0, which avoids the
    // division and leaves the camera's near distance as the size.
    const float fBrush = fSmart != 0.0f ? cInterface.BrushSize() * 100.0f / fSmart : 0.0f;
    FocusCamera(cInterface, *pCamera, pHit->m_cPosition, std::max(pCamera->Near(), fBrush));
}

void FocusOnSelection(Interface &cInterface, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Camera focus on selection\n"));
    // With a face selection anywhere in the scene, only geometries whose lowest level has selected
    // faces count; with none, all geometries do.
    const bool bAny = AnyFaceSelection(cScene);
    kalvex::Vector cMin(0.0f, 0.0f, 0.0f), cMax(-1.0f, -1.0f, -1.0f);
    bool bEmpty = true;
    ForEachGeometry(cScene, [&](kalvex::XGeometry &cGeometry) {
        const XSubdivisionLevel *pLowest = cGeometry.GetLowestLevel();
        if (!pLowest || (bAny && pLowest->SelectedFaceCount() == 0))
            return;
        const kalvex::AxisAlignedBoundingBox cBox = cGeometry.WorldBoundingBox(true);
        if (cBox.IsEmpty())
            return;
        for (int a = 0; a < 3; ++a)
        {
            // The first box replaces the starting values, which would otherwise pull the result
            // towards the origin: a lone box from 4 to 10 must not get a minimum of 0.
            cMin[a] = bEmpty ? cBox.low[a] : std::min(cMin[a], cBox.low[a]);
            cMax[a] = bEmpty ? cBox.high[a] : std::max(cMax[a], cBox.high[a]);
        }
        bEmpty = false;
    });
    kalvex::Camera *pCamera = cScene.ActiveCamera();
    if (!pCamera)
        return;
    const kalvex::Vector cExtent = cMax - cMin;
    // Aims at the middle of the joint box and uses its longest side as the size: boxes spanning 0
    // to 2 and 4 to 10 on one axis give centre 5 and extent 10 there.
    FocusCamera(cInterface, *pCamera, (cMin + cMax) * 0.5f, std::max({cExtent[0], cExtent[1], cExtent[2]}));
}

} // namespace SelectionGrowingBlocks

void AddSelectionGrowingBlocks(FunctionBlocks &cBlocks)
{
    using namespace SelectionGrowingBlocks;
    // Growing can skip levels without a selection, as no face there has a selected neighbour. The
    // border command passes false because open sides exist regardless of the selection.
    AddSceneBlock(cBlocks, "Grow selection",
                  [](Interface &cInterface, kalvex::XScene &cScene) { SelectWhere(cInterface, cScene, true, HasSelectedNeighbour); });
    AddSceneBlock(cBlocks, "Select border edge",
                  [](Interface &cInterface, kalvex::XScene &cScene) { SelectWhere(cInterface, cScene, false, HasOpenSide); });
    AddSceneBlock(cBlocks, "Focus on mouse", FocusOnMouse);
    AddSceneBlock(cBlocks, "Set symmetry", SetSymmetry);
    AddSceneBlock(cBlocks, "Focus on selection", FocusOnSelection);
}

} // namespace GUI
