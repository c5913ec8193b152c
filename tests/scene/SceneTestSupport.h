#pragma once
// The scene tests' set-up: the recording services with a scene made current over them, small
// generated geometries added to it, and a listener that writes what the kernel's scene gates
// announce into a shared list of happenings.

#include "EventGate.h"
#include "Kernel.h"
#include "Node.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ServiceFixture.h"
#include "support/TemporaryFolder.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalvex::test {

/// Writes the name of each kernel gate it hears into the list.
class GateListener : public virtual Node
{
public:
    explicit GateListener(std::vector<std::string> &aHeard) : m_aHeard(aHeard)
    {
        m_eAdded.Connect(Kernel()->m_eGeometryAdded);
        m_eRemoving.Connect(Kernel()->m_eGeometryRemoving);
        m_eRemoved.Connect(Kernel()->m_eGeometryRemoved);
        m_eSelection.Connect(Kernel()->m_eSelectionChanged);
        // Connecting passes each gate's count on, which is heard like a trigger.
        m_aHeard.clear();
    }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType) override
    {
        if (&cAttribute == &m_eAdded)
            m_aHeard.push_back("added");
        else if (&cAttribute == &m_eRemoving)
            m_aHeard.push_back("removing");
        else if (&cAttribute == &m_eRemoved)
            m_aHeard.push_back("removed");
        else if (&cAttribute == &m_eSelection)
            m_aHeard.push_back("selection");
    }

    std::vector<std::string> &m_aHeard;
    EventGate m_eAdded{this, QStringLiteral("added")};
    EventGate m_eRemoving{this, QStringLiteral("removing")};
    EventGate m_eRemoved{this, QStringLiteral("removed")};
    EventGate m_eSelection{this, QStringLiteral("selection")};
};

/// A temporary folder, the recording services and one current scene, which goes first and
/// takes its geometries with it.
struct SceneFixture
{
    SceneFixture() : m_pScene(new XScene()) { detail::MakeSceneCurrent(m_pScene); }
    ~SceneFixture()
    {
        delete m_pScene;
        detail::MakeSceneCurrent(nullptr);
    }
    SceneFixture(const SceneFixture &) = delete;
    SceneFixture &operator=(const SceneFixture &) = delete;

    /// A geometry with level 0 from the mesh and iLevels − 1 subdivisions, added to the scene.
    XGeometry *AddGeometry(const PlainMesh &cMesh, unsigned iLevels = 1)
    {
        auto *pGeometry = new XGeometry();
        pGeometry->AddLevel(MakeLevel(cMesh).release(), false);
        for (unsigned i = 1; i < iLevels; ++i)
            EXPECT_TRUE(pGeometry->GetHighestLevel()->MapNextLevel(true));
        m_pScene->AddGeometry(pGeometry, nullptr);
        return pGeometry;
    }
    /// Level i of the geometry, counted from the lowest.
    static XSubdivisionLevel *Level(const XGeometry &cGeometry, unsigned i)
    {
        XSubdivisionLevel *p = cGeometry.GetLowestLevel();
        while (p && i-- > 0)
            p = p->NextLevel(false);
        return p;
    }

    TemporaryFolder m_cTemp;
    ServiceFixture m_cServices;
    XScene *m_pScene;
};

/// The visibility bit of every face of the level, in face order.
inline std::vector<bool> VisibleFaces(const XSubdivisionLevel &cLevel)
{
    std::vector<bool> aVisible;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        aVisible.push_back(cLevel.IsFaceVisible(f));
    return aVisible;
}

} // namespace kalvex::test
