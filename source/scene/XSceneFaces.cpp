/*
 * Answers questions about the faces of a scene and changes which of them are selected or hidden.
 * Selection and visibility changes are handed to the interface services as operation objects. For
 * visibility, each affected level first gets a pending list with one record per face to change;
 * one operation naming those levels is then stored, and the lists are emptied again. The topology
 * test stands apart: it only reads two levels and tells whether their faces use the same vertex
 * numbers.
 */
#include "scene/XScene.h"

#include "Kernel.h"
#include "brush/Operations/HideFaceOperation.h"
#include "brush/Operations/SelectAllOperation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "foundation/TransformationHooks.h"
#include "scene/SelectionSet.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>

namespace kalvex {

namespace {

/// Whether the state byte of the face has the bit.
bool HasState(const Topology &cLevel, unsigned iFace, unsigned char iBit)
{
    return (cLevel.FaceState(iFace) & iBit) != 0;
}

/// Fills the level's pending list with every face hidden.
void PendHideAll(XSubdivisionLevel &cLevel)
{
    Store<FaceVisibilityInfo> &aPending = cLevel.m_aFaceVisibility;
    aPending.Clear();
    const unsigned iFaceCount = cLevel.FaceCount();
    if (!aPending.SetItemCount(iFaceCount, false))
        return;
    FaceVisibilityInfo *pRecords = aPending.Items();
    // The second field is the wanted visibility: 0 hides the face here, 1 shows it in PendUnhide.
    for (unsigned f = 0; f < iFaceCount; ++f)
        pRecords[f] = FaceVisibilityInfo{f, 0, {0, 0, 0}};
}

/// Fills the level's pending list with its hidden active faces, which are mapped again.
void PendUnhide(XSubdivisionLevel &cLevel)
{
    Store<FaceVisibilityInfo> &aPending = cLevel.m_aFaceVisibility;
    aPending.Clear();
    // Hidden faces that are not active get no record and so stay as they are.
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        if (!HasState(cLevel, f, Topology::stateVisible) && HasState(cLevel, f, Topology::stateActive))
        {
            aPending.Add(FaceVisibilityInfo{f, 1, {0, 0, 0}});
            cLevel.FaceState(f) |= Topology::stateMapped;
        }
}

} // namespace

bool XScene::HasSelectedFaces()
{
    const Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return false;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
        if (const auto *pGeometry = dynamic_cast<const XGeometry *>(pScene->Geometry(g)); pGeometry && pGeometry->HasSelectedFaces())
            return true;
    return false;
}

// Equal means the same vertex numbers in the same order: a triangle 0,1,2 differs from 1,2,0.
// Positions are not compared, and a missing level matches nothing.
bool XScene::SameTopology(const SubdivisionLevel *pA, const SubdivisionLevel *pB)
{
    if (!pA || !pB)
        return false;
    const unsigned iFaceCount = pA->FaceCount();
    // Equal face counts and types are settled first, so the loops below can use one face index and
    // one corner count for both levels.
    if (iFaceCount != pB->FaceCount() || pA->VertexCount() != pB->VertexCount() || pA->Type() != pB->Type())
        return false;
    if (pA->Type() == Topology::typeQuad)
    {
        for (unsigned f = 0; f < iFaceCount; ++f)
            for (unsigned k = 0; k < 4; ++k)
                if (pA->QuadIndex(f, k) != pB->QuadIndex(f, k))
                    return false;
        return true;
    }
    for (unsigned f = 0; f < iFaceCount; ++f)
    {
        // A fake triangle and a real one can name the same corners, so the flag is compared as
        // well.
        if (pA->IsFakeTriangle(f) != pB->IsFakeTriangle(f))
            return false;
        for (unsigned k = 0; k < 3; ++k)
            if (pA->TriangleIndex(f, k) != pB->TriangleIndex(f, k))
                return false;
    }
    return true;
}

void XScene::SelectAllFaces(bool bSelect)
{
    Operations::SelectAllOperation cOperation(bSelect);
    detail::InterfaceServices::Current().StoreOperation(&cOperation, true, false, true);
    // The loop ends at the first index without a selection set. The event follows last, so its
    // listeners find the sets already inactive.
    for (int i = 0; kalvex::SelectionSet *pSet = SelectionSet(i); ++i)
        pSet->SetActive(false);
    Kernel()->m_eSelectionChanged.Trigger();
}

void XScene::SelectInRectangle(kalvex::Camera *, float, float, float, float, bool, int)
{
}

void XScene::HideFaces(bool bHideAll, kalvex::Geometry *pGeometry)
{
    QList<XGeometry *> aHandled;
    if (pGeometry)
    {
        if (auto *pFramework = dynamic_cast<XGeometry *>(pGeometry))
            aHandled.append(pFramework);
    }
    else
        aHandled = m_aGeometries;

    Operations::HideFaceOperation cOperation;
    for (XGeometry *pHandled : aHandled)
    {
        if (bHideAll)
        {
            // Hiding covers the whole level chain of a geometry, while showing again, further
            // down, works on the active level alone.
            for (XSubdivisionLevel *pLevel = pHandled->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
            {
                cOperation.AddLevel(LevelID(pLevel));
                PendHideAll(*pLevel);
            }
            continue;
        }
        XSubdivisionLevel *pLevel = pHandled->GetActiveLevel();
        // A level without hidden faces is left out of the operation, unless its face count no
        // longer equals the recorded one.
        if (pLevel && (pLevel->m_iHiddenFaceCount != 0 || pLevel->FaceCount() != pLevel->m_iRecordedFaceCount))
        {
            cOperation.AddLevel(LevelID(pLevel));
            PendUnhide(*pLevel);
        }
    }
    detail::InterfaceServices::Current().StoreOperation(&cOperation, true, false, true);

    // The pending lists serve one operation only. They are emptied on every level of the scene,
    // not just on the handled geometries, so no record is left for the next one.
    for (XGeometry *pEach : m_aGeometries)
        for (XSubdivisionLevel *pLevel = pEach->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
            pLevel->m_aFaceVisibility.Clear();
    if (ActiveCamera())
        detail::RedrawActiveCamera(0);
}

} // namespace kalvex
