/*
 * Selects or deselects the visible faces of the scene's geometries and keeps what is needed to
 * reverse that. ExecuteAndInvert chooses between Record, which walks the levels and fills one
 * entry for each it touches, and Replay, which applies the target to the recorded faces; it then
 * flips the target. Serialize carries the entries through a stream as plain face lists and sets
 * the flag that selects Replay. Levels are held by identifier and looked up again at each replay.
 */
#include "brush/Operations/SelectAllOperation.h"

#include "Kernel.h"
#include "Scene.h"
#include "Stream.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>
#include <vector>

namespace Operations {

namespace {

// Called once the faces are set, because the interface receives the level's selection state as it
// stands at that moment; the renderers hear of the change first.
void AfterSelectionChange(XSubdivisionLevel &cLevel)
{
    for (uint32_t r = 0; r < cLevel.m_aRenderers.ItemCount(); ++r)
        cLevel.m_aRenderers[r]->OnMeshChange();
    kalvex::detail::InterfaceServices::Current().SelectGeometry(cLevel.Geometry(), cLevel.IsSelected(), false);
}

// Face lists move through the stream in pieces of this many faces.
constexpr uint32_t s_iFaceChunk = 65536;

} // namespace

uint64_t SelectAllOperation::Entry::FaceCount() const
{
    uint64_t iCount = 0;
    for (const FaceRun &cRun : m_aRuns)
        iCount += cRun.m_iCount;
    return iCount;
}

SelectAllOperation::SelectAllOperation(bool bSelect) : m_bTarget(bSelect)
{
}

SelectAllOperation::~SelectAllOperation() = default;

bool SelectAllOperation::ExecuteAndInvert()
{
    if (Applied())
        return Operation::ExecuteAndInvert();
    if (m_bRecorded)
        Replay();
    else
        Record();
    // Flipped only after the faces are set, since both paths read the target: a selecting record
    // runs with true, then holds false, and its replay deselects the same faces.
    m_bTarget = !m_bTarget;
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    return true;
}

void SelectAllOperation::Replay()
{
    for (const Entry &cEntry : m_aEntries)
    {
        // An identifier that no longer yields a subdivision level gives null; that entry is passed
        // over while the others still run.
        auto *pLevel = dynamic_cast<XSubdivisionLevel *>(kalvex::detail::SceneServices::Current().LevelByID(cEntry.m_iLevelID));
        if (!pLevel)
            continue;
        // Recorded faces at or past the present count are skipped. If face 3 of ten was selected
        // beforehand, selecting all records 0 to 2 and 4 to 9, so undoing it leaves face 3
        // selected.
        const unsigned iFaceCount = pLevel->FaceCount();
        for (const FaceRun &cRun : cEntry.m_aRuns)
            for (uint32_t i = 0; i < cRun.m_iCount; ++i)
                if (const uint32_t iFace = cRun.m_iFirst + i; iFace < iFaceCount)
                    pLevel->SetFaceSelected(iFace, m_bTarget, true, true);
        AfterSelectionChange(*pLevel);
    }
}

void SelectAllOperation::Record()
{
    const kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene)
        return;
    XSubdivisionLevel *pLastLevel = nullptr;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
    {
        auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pScene->Geometry(g));
        if (!pGeometry)
            continue;
        for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        {
            const unsigned iFaceCount = pLevel->FaceCount();
            // A level without faces is left out too, as its hidden count of 0 equals its face
            // count of 0.
            if ((m_bTarget && pLevel->SelectedFaceCount() == iFaceCount) || pLevel->m_iHiddenFaceCount == iFaceCount)
                continue;
            Entry &cEntry = m_aEntries.emplace_back();
            cEntry.m_iLevelID = kalvex::detail::SceneServices::Current().LevelID(pLevel);
            pLevel->SetVisibleFacesSelected(m_bTarget, cEntry.m_aRuns);
            AfterSelectionChange(*pLevel);
            pLastLevel = pLevel;
        }
    }
    if (pLastLevel && pLastLevel->IsSelected())
        kalvex::detail::InterfaceServices::Current().SetActiveGeometry(pLastLevel->Geometry());
}

void SelectAllOperation::Serialize(kalvex::Stream &cStream)
{
    m_bRecorded = true;
    if (cStream.IsStoring())
    {
        cStream << m_bTarget << int32_t(m_aEntries.size());
        // Each face is written as its own index, whatever runs hold it.
        std::vector<int32_t> aChunk;
        for (const Entry &cEntry : m_aEntries)
        {
            cStream << cEntry.m_iLevelID << int32_t(cEntry.FaceCount());
            aChunk.clear();
            for (const FaceRun &cRun : cEntry.m_aRuns)
                for (uint32_t i = 0; i < cRun.m_iCount; ++i)
                {
                    aChunk.push_back(int32_t(cRun.m_iFirst + i));
                    if (aChunk.size() == s_iFaceChunk)
                    {
                        cStream.Write(aChunk.data(), uint64_t(aChunk.size()) * sizeof(int32_t));
                        aChunk.clear();
                    }
                }
            if (!aChunk.empty())
                cStream.Write(aChunk.data(), uint64_t(aChunk.size()) * sizeof(int32_t));
        }
        return;
    }
    int32_t iEntryCount = 0;
    cStream >> m_bTarget >> iEntryCount;
    if (iEntryCount < 0)
        cStream.ReportCorruption();
    // Eight bytes is the least an entry takes: its identifier and its face count. The widening
    // comes before the multiplication because 536870912 entries times 8 would wrap to 0 in 32
    // bits.
    cStream.RequireBytes(uint64_t(iEntryCount) * 8);
    for (int32_t i = 0; i < iEntryCount; ++i)
    {
        Entry cEntry;
        int32_t iFaceCount = 0;
        cStream >> cEntry.m_iLevelID >> iFaceCount;
        if (iFaceCount < 0)
            cStream.ReportCorruption();
        cStream.RequireBytes(uint64_t(iFaceCount) * sizeof(int));
        // Faces a short read leaves out count as face 0, as in a list cleared before the read.
        std::vector<int32_t> aChunk;
        // Declared outside the piece loop so that a run can go on across a piece boundary. The
        // faces 4, 5, 6, 9 become a run from 4 of count 3 and a run from 9 of count 1.
        FaceRun cRun;
        for (uint32_t iDone = 0; iDone < uint32_t(iFaceCount);)
        {
            const uint32_t iPiece = std::min(uint32_t(iFaceCount) - iDone, s_iFaceChunk);
            aChunk.assign(iPiece, 0);
            cStream.Read(aChunk.data(), uint64_t(iPiece) * sizeof(int32_t));
            for (const int32_t iFace : aChunk)
            {
                if (cRun.Continues(uint32_t(iFace)))
                    ++cRun.m_iCount;
                else
                {
                    if (cRun.m_iCount)
                        cEntry.m_aRuns.append(cRun);
                    cRun = FaceRun{uint32_t(iFace), 1};
                }
            }
            iDone += iPiece;
        }
        // The last run is still open when the loop ends; an empty face list leaves its count at 0
        // and appends nothing.
        if (cRun.m_iCount)
            cEntry.m_aRuns.append(cRun);
        m_aEntries.push_back(std::move(cEntry));
    }
}

} // namespace Operations
