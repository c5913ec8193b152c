/*
 * Strips the face identifiers from the listed source levels on construction and adds them back in
 * Restore, which the destructor also runs. The level list is held by reference, so it must outlive
 * this object.
 */
#include "SourceFaceIdentifiers.h"

#include "Error.h"
#include "Kernel.h"
#include "SubdivisionLevel.h"

#include <algorithm>

namespace kalvex {

SourceFaceIdentifiers::SourceFaceIdentifiers(const LevelList &cSources) : m_cSources(cSources)
{
    for (uint32_t i = 0; i < cSources.Count(); ++i)
    {
        SubdivisionLevel *pSource = cSources.Level(i);
        if (!pSource || !(pSource->FaceComponents() & Topology::compFaceID))
            continue;
        if (std::find(m_aRemoved.begin(), m_aRemoved.end(), pSource) == m_aRemoved.end())
            m_aRemoved.push_back(pSource);
        pSource->RemoveFaceComponent(Topology::compFaceID);
    }
}

SourceFaceIdentifiers::~SourceFaceIdentifiers()
{
    Restore();
}

void SourceFaceIdentifiers::Restore()
{
    for (SubdivisionLevel *pLevel : m_aRemoved)
    {
        // The saved pointer is only compared until the list confirms it, because a level that has
        // left the list may already be destroyed.
        bool bListed = false;
        for (uint32_t i = 0; i < m_cSources.Count() && !bListed; ++i)
            bListed = m_cSources.Level(i) == pLevel;
        if (!bListed)
            continue;
        try
        {
            pLevel->AddFaceComponent(Topology::compFaceID);
        }
        catch (Error *pError)
        {
            // Without its identifiers the level refuses the face walks instead of crashing.
            pError->Discard();
            Kernel()->Log(QStringLiteral("The face identifiers of a source could not be restored\n"));
        }
    }
    // Emptying the record turns a second call, such as the destructor's, into a no-op.
    m_aRemoved.clear();
}

} // namespace kalvex
