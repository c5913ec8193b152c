#pragma once
// Levels for the level tests: level 0 built from a plain mesh the way an import builds it
// (faces, positions, the mesh's own adjacency build; polygons as fans of triangles), the
// chain of levels above it owned and deleted finest first, the temporary folder redirected
// into a folder of the test's own, and the service doubles installed.

#include "support/ServiceFixture.h"
#include "support/TemporaryFolder.h"
#include "support/TestLevels.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>

namespace kalvex::test {

/// The services, a temporary folder, the settings as they were, and a chain of levels.
struct LevelFixture
{
    LevelFixture()
    {
        m_bLevelMessages = detail::SubdivisionSettings::LevelMessages();
        detail::SubdivisionSettings::SetLevelMessages(true);
    }
    ~LevelFixture()
    {
        if (m_pBase)
        {
            // Finest first, each unlinked from the one below before it goes.
            std::vector<XSubdivisionLevel *> aLevels;
            for (XSubdivisionLevel *p = m_pBase->NextLevel(false); p; p = p->NextLevel(false))
                aLevels.push_back(p);
            for (auto it = aLevels.rbegin(); it != aLevels.rend(); ++it)
            {
                (*it)->LevelBelow()->m_pNextLevel.SetValue(nullptr, 0);
                (*it)->m_aRenderers.Clear();
                delete *it;
            }
            m_pBase->m_aRenderers.Clear();
            m_pBase.reset();
        }
        detail::SubdivisionSettings::SetLevelMessages(m_bLevelMessages);
    }

    XSubdivisionLevel *Base(const PlainMesh &cMesh)
    {
        m_pBase = MakeLevel(cMesh);
        return m_pBase.get();
    }
    /// Level i of the chain (0 the base).
    XSubdivisionLevel *Level(unsigned i)
    {
        XSubdivisionLevel *p = m_pBase.get();
        while (p && i-- > 0)
            p = p->NextLevel(false);
        return p;
    }

    TemporaryFolder m_cTemp;
    ServiceFixture m_cServices;
    std::unique_ptr<XSubdivisionLevel> m_pBase;

private:
    bool m_bLevelMessages;
};

} // namespace kalvex::test
