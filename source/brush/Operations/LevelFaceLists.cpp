/*
 * Streams the pending face lists of a set of levels and rebuilds a level's table of visible faces.
 * Levels are looked up by identifier each time, so a record can outlive the levels it names.
 */
#include "brush/Operations/LevelFaceLists.h"

#include "StoreStream.h"
#include "Stream.h"
#include "mesh/XGeometry.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>

namespace Operations::detail {

XSubdivisionLevel *LevelOf(int iLevelID)
{
    // The cast also turns a level of another type into null, so callers need only one check.
    return dynamic_cast<XSubdivisionLevel *>(kalvex::detail::SceneServices::Current().LevelByID(iLevelID));
}

void SerializeLevelFaceLists(kalvex::Stream &cStream, kalvex::Store<int> &aLevelIDs)
{
    if (cStream.IsStoring())
    {
        // The identifiers go first, because the reader needs them to find the level each following
        // list belongs to.
        cStream << aLevelIDs;
        for (uint32_t i = 0; i < aLevelIDs.ItemCount(); ++i)
        {
            if (XSubdivisionLevel *pLevel = LevelOf(aLevelIDs[i]))
                cStream << pLevel->m_aFaceVisibility;
            else
                cStream << int32_t(0);
        }
        return;
    }
    cStream >> aLevelIDs;
    for (uint32_t i = 0; i < aLevelIDs.ItemCount(); ++i)
    {
        if (XSubdivisionLevel *pLevel = LevelOf(aLevelIDs[i]))
            cStream >> pLevel->m_aFaceVisibility;
        else
        {
            // The list must still be consumed, or the next level would start reading in the middle
            // of this one's records.
            kalvex::Store<FaceVisibilityInfo> aDiscarded("unknown");
            cStream >> aDiscarded;
        }
    }
}

void RebuildVisibleFaces(XSubdivisionLevel &cLevel, kalvex::XGeometry *pGeometry)
{
    kalvex::Store<int> &aVisible = cLevel.m_aFaceIndexTable;
    aVisible.Clear();
    // With nothing hidden the table stays empty, and the geometry is shown whether or not this
    // level is the active one.
    if (cLevel.m_iHiddenFaceCount == 0)
    {
        if (pGeometry)
            pGeometry->SetVisible(true);
        return;
    }
    const unsigned iFaceCount = cLevel.FaceCount();
    // The minimum keeps the unsigned subtraction from wrapping. With 100 faces and 30 hidden, 70
    // slots are made; if the room cannot be had, the table is not filled.
    if (aVisible.SetItemCount(iFaceCount - std::min(cLevel.m_iHiddenFaceCount, iFaceCount), false))
    {
        uint32_t iNext = 0;
        for (unsigned f = 0; f < iFaceCount && iNext < aVisible.ItemCount(); ++f)
            if (cLevel.IsFaceVisible(f))
                aVisible[iNext++] = int(f);
        // Trims the table to the faces actually found, should the hidden count have been too high.
        aVisible.SetItemCount(iNext);
    }
    if (pGeometry && pGeometry->GetActiveLevel() == &cLevel)
        pGeometry->SetVisible(cLevel.m_iHiddenFaceCount < iFaceCount);
}

} // namespace Operations::detail
