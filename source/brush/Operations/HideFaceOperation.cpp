/*
 * Swaps the wanted visibility in each level's pending list with the visibility the faces had, so
 * one routine serves both undo and redo. The record holds level identifiers only, and the flags
 * travel through the levels themselves. For each level the flags are applied first, because the
 * visible face list and the choice of active level both depend on the updated hidden-face count.
 * View, selection and layer panel are refreshed once, after all levels.
 */
#include "brush/Operations/HideFaceOperation.h"

#include "brush/Operations/LevelFaceLists.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>

namespace Operations {

namespace {

/// Applies the pending list to the face states and leaves the previous visibility in it.
void ApplyPendingVisibility(XSubdivisionLevel &cLevel)
{
    kalvex::detail::ApplicationServices &cApplication = kalvex::detail::ApplicationServices::Current();
    kalvex::Store<FaceVisibilityInfo> &aPending = cLevel.m_aFaceVisibility;
    const uint32_t iCount = aPending.ItemCount();
    // At least 1, since the modulo below would otherwise divide by zero for fewer than 25 records.
    // With 1000 records the step is 40, which gives 25 progress reports.
    const int64_t iStep = std::max<int64_t>(iCount / 25, 1);
    cApplication.ProgressStart(HideFaceOperation::tr("hiding/unhiding..."), iCount, iCount / 25);
    const unsigned iFaceCount = cLevel.FaceCount();
    for (uint32_t i = 0; i < iCount; ++i)
    {
        FaceVisibilityInfo &cRecord = aPending[i];
        if (cRecord.m_iFace < iFaceCount)
        {
            const bool bVisible = cLevel.IsFaceVisible(cRecord.m_iFace);
            const bool bWanted = cRecord.m_iFlag != 0;
            // The hidden count moves only on a real change of state, so asking to hide a face that
            // is already hidden leaves it correct.
            if (bVisible && !bWanted)
            {
                cLevel.SetFaceVisible(cRecord.m_iFace, false);
                ++cLevel.m_iHiddenFaceCount;
            }
            else if (!bVisible && bWanted)
            {
                cLevel.SetFaceVisible(cRecord.m_iFace, true);
                --cLevel.m_iHiddenFaceCount;
            }
            // Stores the state read before the change. A visible face with flag 0 is hidden and
            // its flag becomes 1, so the next execution shows it again.
            cRecord.m_iFlag = bVisible ? 1 : 0;
        }
        if ((i + 1) % iStep == 0)
            cApplication.ProgressSet(int64_t(i) + 1);
    }
}

/// From the highest level down, the first level that still shows a face becomes active.
void StepActiveLevelToVisibleFaces(kalvex::XGeometry &cGeometry)
{
    XSubdivisionLevel *pLevel = cGeometry.GetHighestLevel();
    // The walk stops at the lowest level even if all its faces are hidden, so pLevel is null only
    // when the geometry has no levels.
    while (pLevel && pLevel->m_iHiddenFaceCount == pLevel->FaceCount() && pLevel->LevelBelow())
        pLevel = pLevel->LevelBelow();
    if (!pLevel)
        return;
    // A level without a visible face is activated only when the geometry has no active level at
    // all; otherwise the current one stays.
    if (pLevel->m_iHiddenFaceCount < pLevel->FaceCount() || !cGeometry.m_pActiveLevel.Value())
    {
        cGeometry.SetActiveLevel(pLevel);
        cGeometry.ContentChanged();
    }
}

} // namespace

HideFaceOperation::HideFaceOperation() = default;

HideFaceOperation::~HideFaceOperation() = default;

// Add each level once: a second entry would apply the same pending list twice in one execution,
// and the second pass would reverse the first.
void HideFaceOperation::AddLevel(int iLevelID)
{
    m_aLevelIDs.Add(iLevelID);
}

bool HideFaceOperation::ExecuteAndInvert()
{
    for (uint32_t i = 0; i < m_aLevelIDs.ItemCount(); ++i)
    {
        XSubdivisionLevel *pLevel = detail::LevelOf(m_aLevelIDs[i]);
        // A level that can no longer be found is skipped, and the remaining levels are still
        // processed.
        if (!pLevel)
            continue;
        ApplyPendingVisibility(*pLevel);
        for (uint32_t r = 0; r < pLevel->m_aRenderers.ItemCount(); ++r)
            pLevel->m_aRenderers[r]->OnMeshChange();
        pLevel->ContentChanged();
        auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pLevel->Geometry());
        detail::RebuildVisibleFaces(*pLevel, pGeometry);
        if (pGeometry)
            StepActiveLevelToVisibleFaces(*pGeometry);
        // Closes the progress that ApplyPendingVisibility started for this level.
        kalvex::detail::ApplicationServices::Current().ProgressEnd();
    }
    kalvex::detail::InterfaceServices::Current().SelectGeometry(nullptr, false, true);
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    kalvex::detail::LayerPanelServices::Current().RefreshLayerLists(false);
    return true;
}

void HideFaceOperation::Serialize(kalvex::Stream &cStream)
{
    detail::SerializeLevelFaceLists(cStream, m_aLevelIDs);
}

} // namespace Operations
