#include "mesh/XMesh.h"

#include "support/TestMeshes.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test {
namespace {

// An n × n grid of unit quads whose vertex (x, y) has the index and TC index y·(n + 1) + x and
// the coordinate (0.1 x, 0.1 y). With a seam, the faces right of column s use their own copies
// of the column's coordinates (same values, indices after the grid's), so the column is a UV
// seam. iExtra unused coordinates follow.
struct UVGrid
{
    UVGrid(unsigned n, unsigned iSeam = 0, unsigned iExtra = 0) : m_n(n)
    {
        const unsigned iVertices = (n + 1) * (n + 1);
        const unsigned iCopies = iSeam ? n + 1 : 0;
        PolygonList aQuads;
        for (unsigned y = 0; y < n; ++y)
            for (unsigned x = 0; x < n; ++x)
                aQuads.push_back({Vertex(x, y), Vertex(x + 1, y), Vertex(x + 1, y + 1), Vertex(x, y + 1)});
        m_pMesh = std::make_unique<XMesh>(0u, iVertices, 0u, iVertices + iCopies + iExtra, true);
        BuildFans(*m_pMesh, aQuads);
        for (unsigned y = 0; y <= n; ++y)
            for (unsigned x = 0; x <= n; ++x)
            {
                m_pMesh->SetVertexPosition(Vertex(x, y), Vector(float(x), float(y), 0.0f));
                m_pMesh->VertexTC(Vertex(x, y)) = TC(0.1f * float(x), 0.1f * float(y));
            }
        for (unsigned y = 0; y <= n && iSeam; ++y)
            m_pMesh->VertexTC(iVertices + y) = m_pMesh->VertexTC(Vertex(iSeam, y));
        for (unsigned f = 0; f < n * n && iSeam; ++f)
            if (f % n >= iSeam)
                for (unsigned k = 0; k < 4; ++k)
                    if (m_pMesh->QuadIndex(f, k) % (n + 1) == iSeam)
                        m_pMesh->SetQuadTCI(f, k, iVertices + m_pMesh->QuadIndex(f, k) / (n + 1));
        for (unsigned i = 0; i < iExtra; ++i)
            m_pMesh->VertexTC(iVertices + iCopies + i) = TC(0.7f, 0.7f);
    }
    unsigned Vertex(unsigned x, unsigned y) const { return y * (m_n + 1) + x; }
    TC &Coordinate(unsigned x, unsigned y) { return m_pMesh->VertexTC(Vertex(x, y)); }
    std::vector<TC> Coordinates() const
    {
        std::vector<TC> aAll;
        for (unsigned t = 0; t < m_pMesh->TCCount(); ++t)
            aAll.push_back(m_pMesh->VertexTC(t));
        return aAll;
    }

    unsigned m_n;
    std::unique_ptr<XMesh> m_pMesh;
};

TEST(XMeshTCSmoothing, MeshWithoutCoordinatesIsRefused)
{
    ServiceFixture cServices;
    for (bool bRemoveIndices : {true, false})
    {
        UVGrid cGrid(2);
        if (bRemoveIndices)
            cGrid.m_pMesh->RemoveFaceComponent(Topology::compTCI);
        else
            cGrid.m_pMesh->SetTCCount(0);
        const std::vector<TC> aBefore = cGrid.Coordinates();
        try
        {
            cGrid.m_pMesh->SmoothTextureCoordinates(1.0f);
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_EQ(pError->Message(), QStringLiteral("Mesh has no texture coordinates"));
            pError->Discard();
        }
        EXPECT_EQ(cGrid.Coordinates(), aBefore);
    }
}

TEST(XMeshTCSmoothing, InteriorCoordinateTakesTheMeanOfItsRing)
{
    ServiceFixture cServices;
    UVGrid cGrid(4, 0, 1);
    cGrid.Coordinate(2, 2).u += 0.05f; // interior
    cGrid.Coordinate(0, 2).v += 0.03f; // on the open border
    cGrid.m_pMesh->SmoothTextureCoordinates(1.0f);

    // Itself and its four edge neighbours: u = (0.25 + 0.1 + 0.3 + 0.2 + 0.2) / 5.
    EXPECT_NEAR(cGrid.Coordinate(2, 2).u, 0.21f, 1e-6f);
    EXPECT_NEAR(cGrid.Coordinate(2, 2).v, 0.2f, 1e-6f);
    // Its neighbour (1, 2) sees the moved coordinate: u = (0.1 + 0.0 + 0.25 + 0.1 + 0.1) / 5.
    EXPECT_NEAR(cGrid.Coordinate(1, 2).u, 0.11f, 1e-6f);
    // The border coordinate stays where it was put; the unused one goes to (0, 0).
    EXPECT_EQ(cGrid.Coordinate(0, 2), TC(0.0f, 0.2f + 0.03f));
    EXPECT_EQ(cGrid.m_pMesh->VertexTC(cGrid.m_pMesh->TCCount() - 1), TC(0.0f, 0.0f));
}

TEST(XMeshTCSmoothing, SeamCoordinatesNeverMove)
{
    ServiceFixture cServices;
    UVGrid cGrid(4, 2);
    const unsigned iCopy = 25 + 2; // the right-hand copy of (2, 2)
    cGrid.Coordinate(2, 2).u += 0.05f;
    cGrid.m_pMesh->VertexTC(iCopy).u -= 0.05f;
    const TC cLeft = cGrid.Coordinate(2, 2), cRight = cGrid.m_pMesh->VertexTC(iCopy);
    for (int i = 0; i < 3; ++i)
        cGrid.m_pMesh->SmoothTextureCoordinates(1.0f);
    EXPECT_EQ(cGrid.Coordinate(2, 2), cLeft);
    EXPECT_EQ(cGrid.m_pMesh->VertexTC(iCopy), cRight);
    // A coordinate beside the seam still moves towards the moved seam coordinate.
    EXPECT_GT(cGrid.Coordinate(1, 2).u, 0.1f);
}

TEST(XMeshTCSmoothing, PartialMeshAlwaysSmoothsFromTheSavedCoordinates)
{
    ServiceFixture cServices;
    UVGrid cGrid(4);
    XMesh &cMesh = *cGrid.m_pMesh;
    cGrid.Coordinate(2, 2).u += 0.05f;
    cGrid.Coordinate(1, 1).v -= 0.04f;
    const std::vector<TC> aOriginal = cGrid.Coordinates();

    // Fewer faces than recorded: the coordinates before the pass are kept.
    cMesh.m_iRecordedFaceCount = cMesh.FaceCount() + 1;
    cMesh.SmoothTextureCoordinates(1.0f);
    const std::vector<TC> aOnce = cGrid.Coordinates();
    EXPECT_NE(aOnce, aOriginal);
    ASSERT_EQ(cMesh.m_aUnsmoothedTCs.ItemCount(), cMesh.TCCount());
    EXPECT_EQ(std::vector<TC>(cMesh.m_aUnsmoothedTCs.begin(), cMesh.m_aUnsmoothedTCs.end()), aOriginal);
    cMesh.SmoothTextureCoordinates(1.0f);
    EXPECT_EQ(cGrid.Coordinates(), aOnce);

    // All faces: the saved coordinates are restored and released, then each pass builds on
    // the one before.
    cMesh.m_iRecordedFaceCount = cMesh.FaceCount();
    cMesh.SmoothTextureCoordinates(1.0f);
    EXPECT_EQ(cGrid.Coordinates(), aOnce);
    EXPECT_EQ(cMesh.m_aUnsmoothedTCs.ItemCount(), 0u);
    cMesh.SmoothTextureCoordinates(1.0f);
    EXPECT_NE(cGrid.Coordinates(), aOnce);
}

} // namespace
} // namespace kalvex::test
