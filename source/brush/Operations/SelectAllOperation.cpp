#include "brush/Operations/SelectAllOperation.h"

#include "Kernel.h"
#include "Scene.h"
#include "Stream.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

namespace Operations {

namespace {

void AfterSelectionChange(XSubdivisionLevel &cLevel)
{
    for (uint32_t r = 0; r < cLevel.m_aRenderers.ItemCount(); ++r)
        cLevel.m_aRenderers[r]->OnMeshChange();
    kalvex::detail::InterfaceServices::Current().SelectGeometry(cLevel.Geometry(), cLevel.IsSelected(), false);
}

} // namespace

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
    m_bTarget = !m_bTarget;
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    return true;
}

void SelectAllOperation::Replay()
{
    for (const Entry &cEntry : m_aEntries)
    {
        auto *pLevel = dynamic_cast<XSubdivisionLevel *>(kalvex::detail::SceneServices::Current().LevelByID(cEntry.m_iLevelID));
        if (!pLevel)
            continue;
        const unsigned iFaceCount = pLevel->FaceCount();
        for (const int iFace : cEntry.m_aFaces)
            if (unsigned(iFace) < iFaceCount)
                pLevel->SetFaceSelected(unsigned(iFace), m_bTarget, true, true);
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
            if ((m_bTarget && pLevel->SelectedFaceCount() == iFaceCount) || pLevel->m_iHiddenFaceCount == iFaceCount)
                continue;
            Entry &cEntry = m_aEntries.emplace_back();
            cEntry.m_iLevelID = kalvex::detail::SceneServices::Current().LevelID(pLevel);
            // Room for every face: selecting a fresh level changes all of them, and growing past
            // half would copy what was recorded so far.
            cEntry.m_aFaces.reserve(qsizetype(iFaceCount));
            for (unsigned f = 0; f < iFaceCount; ++f)
                if (pLevel->IsFaceVisible(f) && pLevel->IsFaceSelected(f) != m_bTarget)
                {
                    pLevel->SetFaceSelected(f, m_bTarget, true, true);
                    cEntry.m_aFaces.append(int(f));
                }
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
        for (const Entry &cEntry : m_aEntries)
        {
            cStream << cEntry.m_iLevelID << int32_t(cEntry.m_aFaces.size());
            if (!cEntry.m_aFaces.isEmpty())
                cStream.Write(cEntry.m_aFaces.constData(), uint64_t(cEntry.m_aFaces.size()) * sizeof(int));
        }
        return;
    }
    int32_t iEntryCount = 0;
    cStream >> m_bTarget >> iEntryCount;
    if (iEntryCount < 0)
        cStream.ReportCorruption();
    cStream.RequireBytes(uint64_t(iEntryCount) * 8);
    for (int32_t i = 0; i < iEntryCount; ++i)
    {
        Entry cEntry;
        int32_t iFaceCount = 0;
        cStream >> cEntry.m_iLevelID >> iFaceCount;
        if (iFaceCount < 0)
            cStream.ReportCorruption();
        cStream.RequireBytes(uint64_t(iFaceCount) * sizeof(int));
        cEntry.m_aFaces.resize(iFaceCount);
        if (iFaceCount > 0)
            cStream.Read(cEntry.m_aFaces.data(), uint64_t(iFaceCount) * sizeof(int));
        m_aEntries.push_back(std::move(cEntry));
    }
}

} // namespace Operations
