#pragma once
// Geometries for the tests of the level operations and the imports: each geometry the child
// of its own transformation (deleted with it), its levels built from plain meshes as an
// import builds them, the service doubles installed, the log captured and the temporary
// folder redirected into the test's own.

#include "MeshRenderer.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"
#include "support/TemporaryFolder.h"
#include "support/TestMeshes.h"

#include <cstdint>
#include <vector>

namespace kalvex::test::geometryops {

/// A level that records its calls to recreate texture coordinates.
class WatchedLevel : public XSubdivisionLevel
{
public:
    WatchedLevel(unsigned iFaces, unsigned iVertices, unsigned iReserved, unsigned iTCs, bool bQuads)
        : XSubdivisionLevel(iFaces, iVertices, iReserved, iTCs, bQuads)
    {
    }
    void RecreateUVs(bool bFlag) override { m_aRecreateCalls.push_back(bFlag); }
    std::vector<bool> m_aRecreateCalls;
};

/// Counts the whole-mesh change notifications.
class MeshChangeCounter : public MeshRenderer
{
public:
    void OnMeshChange() override { ++m_iMeshChanges; }
    int m_iMeshChanges = 0;
};

/// The shared grid of nx × ny unit quads, moved by the offset.
inline PlainMesh QuadStrip(unsigned nx, unsigned ny, const Vector &cOffset = Vector(0.0f, 0.0f, 0.0f))
{
    PlainMesh cMesh = Grid(nx, ny);
    for (Vector &cPosition : cMesh.m_aPositions)
        cPosition = cPosition + cOffset;
    return cMesh;
}

/// A level of the mesh (all quads or all triangles), of the concrete class or a derived
/// one, with its adjacency and its planned counts set as level creation sets them.
template <class TLevel = XSubdivisionLevel>
TLevel *NewLevel(const PlainMesh &cMesh)
{
    const bool bQuads = cMesh.SideCount() == 4;
    const unsigned n = bQuads ? 4 : 3;
    auto *pLevel = new TLevel(unsigned(cMesh.m_aFaces.size()), unsigned(cMesh.m_aPositions.size()), 0u, 0u, bQuads);
    for (unsigned v = 0; v < cMesh.m_aPositions.size(); ++v)
        pLevel->SetVertexPosition(v, cMesh.m_aPositions[v]);
    for (unsigned f = 0; f < cMesh.m_aFaces.size(); ++f)
        for (unsigned k = 0; k < n; ++k)
        {
            if (bQuads)
                pLevel->SetQuadIndex(f, k, cMesh.m_aFaces[f][k]);
            else
                pLevel->SetTriangleIndex(f, k, cMesh.m_aFaces[f][k]);
        }
    pLevel->BuildAdjacency(true);
    pLevel->m_iRecordedFaceCount = pLevel->FaceCount();
    pLevel->m_iRecordedVertexCount = pLevel->VertexCount();
    return pLevel;
}

/// One texture coordinate per corner: corner k of face f numbered n·f + k, at
/// (f + k / 10 + offset, f / 10).
inline void AddCornerTCs(XSubdivisionLevel &cLevel, float fOffset = 0.0f)
{
    const unsigned n = cLevel.SideCount();
    cLevel.SetTCCount(n * cLevel.FaceCount());
    cLevel.AddFaceComponent(Topology::compTCI);
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < n; ++k)
        {
            cLevel.VertexTC(n * f + k) = TC(float(f) + float(k) / 10.0f + fOffset, float(f) / 10.0f);
            if (n == 4)
                cLevel.SetQuadTCI(f, k, n * f + k);
            else
                cLevel.SetTriangleTCI(f, k, n * f + k);
        }
}

struct GeometryOperationFixture
{
    GeometryOperationFixture() = default;
    ~GeometryOperationFixture()
    {
        for (XTransformation *pTransformation : m_aTransformations)
        {
            // The renderers belong to the tests.
            for (TreeNode *pChild = pTransformation->FirstChild(); pChild; pChild = pChild->NextSibling())
                if (auto *pGeometry = dynamic_cast<XGeometry *>(pChild))
                    for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
                        pLevel->m_aRenderers.Clear();
            delete pTransformation;
        }
    }
    GeometryOperationFixture(const GeometryOperationFixture &) = delete;
    GeometryOperationFixture &operator=(const GeometryOperationFixture &) = delete;

    /// A geometry of that name under a transformation of its own, without levels.
    XGeometry *Empty(const QString &sName)
    {
        auto *pTransformation = new XTransformation;
        m_aTransformations.push_back(pTransformation);
        auto *pGeometry = new XGeometry;
        pTransformation->AddChild(pGeometry);
        pGeometry->SetName(sName);
        return pGeometry;
    }
    /// A geometry whose lowest (and active) level is the mesh.
    template <class TLevel = XSubdivisionLevel>
    XGeometry *Make(const PlainMesh &cMesh, const QString &sName = QStringLiteral("Body"))
    {
        XGeometry *pGeometry = Empty(sName);
        pGeometry->AddLevel(NewLevel<TLevel>(cMesh), false);
        return pGeometry;
    }
    /// Links a further level of the mesh above the highest (no refinement: any faces).
    template <class TLevel = XSubdivisionLevel>
    TLevel *Stack(XGeometry &cGeometry, const PlainMesh &cMesh)
    {
        XSubdivisionLevel *pBelow = cGeometry.GetHighestLevel();
        TLevel *pLevel = NewLevel<TLevel>(cMesh);
        pBelow->m_pNextLevel.SetValue(pLevel, 0);
        pLevel->m_pPrevLevel.SetValue(pBelow, 0);
        cGeometry.AddLevel(pLevel, false);
        return pLevel;
    }

    TemporaryFolder m_cTemp;
    ServiceFixture m_cServices;
    LogCapture m_cLog;
    std::vector<XTransformation *> m_aTransformations;
};

} // namespace kalvex::test::geometryops
