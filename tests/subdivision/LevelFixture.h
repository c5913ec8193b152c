#pragma once
// Levels for the level tests: level 0 built from a plain mesh the way an import builds it
// (faces, positions, the mesh's own adjacency build; polygons as fans of triangles), the
// chain of levels above it owned and deleted finest first, the temporary folder redirected
// into a folder of the test's own, and the service doubles installed.

#include "SubdivisionTestMeshes.h"
#include "support/ServiceFixture.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QTemporaryDir>

#include <memory>

namespace kalvex::test {

/// Level 0 of the mesh: quads, triangles, or (other sizes present) fans with their polygon
/// list still to be built.
inline std::unique_ptr<XSubdivisionLevel> MakeLevel(const PlainMesh &cMesh, const QString &sName = QStringLiteral("Body"))
{
    const unsigned b = cMesh.SideCount();
    unsigned iFaces = 0, iFakes = 0;
    for (const auto &aFace : cMesh.m_aFaces)
    {
        iFaces += b == 4 ? 1 : unsigned(aFace.size()) - 2;
        iFakes += b == 4 ? 0 : unsigned(aFace.size()) - 3;
    }
    auto pLevel = std::make_unique<XSubdivisionLevel>(iFaces, unsigned(cMesh.m_aPositions.size()), 0u, 0u, b == 4);
    pLevel->SetName(sName);
    for (unsigned v = 0; v < cMesh.m_aPositions.size(); ++v)
        pLevel->SetVertexPosition(v, cMesh.m_aPositions[v]);
    unsigned f = 0;
    for (const auto &aFace : cMesh.m_aFaces)
    {
        if (b == 4)
        {
            for (unsigned k = 0; k < 4; ++k)
                pLevel->SetQuadIndex(f, k, aFace[k]);
            ++f;
            continue;
        }
        for (unsigned k = 0; k + 2 < aFace.size(); ++k, ++f)
        {
            pLevel->SetTriangleIndex(f, 0, aFace[0]);
            pLevel->SetTriangleIndex(f, 1, aFace[k + 1]);
            pLevel->SetTriangleIndex(f, 2, aFace[k + 2]);
            pLevel->SetFakeTriangle(f, k > 0);
        }
    }
    if (b != 4)
        pLevel->SetFakeTriangleCount(iFakes);
    pLevel->BuildAdjacency(true);
    return pLevel;
}

/// The services, a temporary folder, the settings as they were, and a chain of levels.
struct LevelFixture
{
    LevelFixture()
    {
        m_aOldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", m_cTemp.path().toUtf8());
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
        qputenv("TMPDIR", m_aOldTemp);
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

    QTemporaryDir m_cTemp;
    ServiceFixture m_cServices;
    std::unique_ptr<XSubdivisionLevel> m_pBase;

private:
    QByteArray m_aOldTemp;
    bool m_bLevelMessages;
};

} // namespace kalvex::test
