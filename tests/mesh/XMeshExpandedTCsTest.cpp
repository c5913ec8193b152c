#include "mesh/XMesh.h"

#include "support/TestMeshes.h"
#include "Kernel.h"
#include "Preferences.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test {
namespace {

// The preferences node, built in a scratch working folder, with the bleed distance given.
struct BleedSetting
{
    explicit BleedSetting(float fBleed)
    {
        m_sPrevious = QDir::currentPath();
        QDir::setCurrent(m_cFolder.path());
        m_pPreferences = std::make_unique<Preferences>();
        Set(fBleed);
    }
    ~BleedSetting()
    {
        m_pPreferences.reset();
        QDir::setCurrent(m_sPrevious);
    }
    void Set(float fBleed) { m_pPreferences->paintbleeddistance.SetValue(fBleed, Attribute::tfSilent); }

    ServiceFixture m_cServices;
    QTemporaryDir m_cFolder;
    QString m_sPrevious;
    std::unique_ptr<Preferences> m_pPreferences;
};

// A UV island of n × n quads spread evenly over [lo, hi]²; vertex (x, y) has the index and
// the TC index y·(n + 1) + x.
std::unique_ptr<XMesh> Island(unsigned n, float fLow, float fHigh)
{
    const unsigned iVertices = (n + 1) * (n + 1);
    PolygonList aQuads;
    for (unsigned y = 0; y < n; ++y)
        for (unsigned x = 0; x < n; ++x)
        {
            const unsigned v = y * (n + 1) + x;
            aQuads.push_back({v, v + 1, v + n + 2, v + n + 1});
        }
    auto pMesh = std::make_unique<XMesh>(0u, iVertices, 0u, iVertices, true);
    BuildFans(*pMesh, aQuads);
    for (unsigned y = 0; y <= n; ++y)
        for (unsigned x = 0; x <= n; ++x)
        {
            const float u = fLow + (fHigh - fLow) * float(x) / float(n);
            const float v = fLow + (fHigh - fLow) * float(y) / float(n);
            pMesh->SetVertexPosition(y * (n + 1) + x, Vector(u, v, 0.0f));
            pMesh->VertexTC(y * (n + 1) + x) = TC(u, v);
        }
    return pMesh;
}

void ExpectTC(const TC &cActual, float u, float v, const char *pCase)
{
    EXPECT_NEAR(cActual.u, u, 2e-6f) << pCase;
    EXPECT_NEAR(cActual.v, v, 2e-6f) << pCase;
}

TEST(XMeshExpandedTCs, BordersMoveOutwardWithMitredCorners)
{
    BleedSetting cBleed(10.0f); // d = 0.01
    auto pMesh = Island(2, 0.25f, 0.75f);
    // Quad 0 (bottom left) no longer sees quad 1 across its side 1: that side is a border
    // for quad 0 alone, and the centre coordinate lies on it and on no other border side.
    pMesh->SetQuadAdjacency(0, 1, Topology::s_iNoNeighbour);
    pMesh->CreateExpandedTCs();

    ASSERT_TRUE(pMesh->HasExpandedTCs());
    EXPECT_EQ(pMesh->m_fExpandedTCParameter, 10.0f);
    ExpectTC(pMesh->ExpandedTC(0), 0.24f, 0.24f, "corner (0, 0)");
    ExpectTC(pMesh->ExpandedTC(2), 0.76f, 0.24f, "corner (2, 0)");
    ExpectTC(pMesh->ExpandedTC(8), 0.76f, 0.76f, "corner (2, 2)");
    ExpectTC(pMesh->ExpandedTC(6), 0.24f, 0.76f, "corner (0, 2)");
    ExpectTC(pMesh->ExpandedTC(7), 0.5f, 0.76f, "straight top border");
    ExpectTC(pMesh->ExpandedTC(3), 0.24f, 0.5f, "straight left border");
    EXPECT_EQ(pMesh->ExpandedTC(4), pMesh->VertexTC(4)) << "one border side only";
}

TEST(XMeshExpandedTCs, ZeroBleedMovesOnlyWhatTheTileClampMoves)
{
    BleedSetting cBleed(0.0f);
    auto pMesh = Island(2, 0.0f, 1.0f);
    pMesh->VertexTC(4) = TC(0.4f, 0.6f); // the centre, off the grid
    pMesh->CreateExpandedTCs();
    ASSERT_TRUE(pMesh->HasExpandedTCs());

    // Coordinates on the tile's edge 1 are pulled in by 1 × 0.000001; on edge 0 the margin is 0.
    const float fEdge = 1.0f - 0.000001f;
    ExpectTC(pMesh->ExpandedTC(0), 0.0f, 0.0f, "corner (0, 0)");
    EXPECT_EQ(pMesh->ExpandedTC(8), TC(fEdge, fEdge)) << "corner (1, 1)";
    EXPECT_EQ(pMesh->ExpandedTC(2).u, fEdge) << "corner (1, 0)";
    EXPECT_EQ(pMesh->ExpandedTC(5).u, fEdge) << "border (1, 0.5)";
    ExpectTC(pMesh->ExpandedTC(1), 0.5f, 0.0f, "border (0.5, 0)");
    EXPECT_EQ(pMesh->ExpandedTC(4), TC(0.4f, 0.6f)) << "interior";
}

TEST(XMeshExpandedTCs, ValidUntilTheBleedOrTheCoordinateCountChanges)
{
    BleedSetting cBleed(2.0f);
    auto pMesh = Island(1, 0.25f, 0.75f);
    EXPECT_FALSE(pMesh->HasExpandedTCs());
    pMesh->CreateExpandedTCs();
    EXPECT_TRUE(pMesh->HasExpandedTCs());
    ExpectTC(pMesh->ExpandedTC(0), 0.248f, 0.248f, "bleed 2");

    cBleed.Set(3.0f);
    EXPECT_FALSE(pMesh->HasExpandedTCs());
    pMesh->CreateExpandedTCs();
    EXPECT_TRUE(pMesh->HasExpandedTCs());
    ExpectTC(pMesh->ExpandedTC(0), 0.247f, 0.247f, "bleed 3");

    pMesh->SetTCCount(pMesh->TCCount());
    EXPECT_FALSE(pMesh->HasExpandedTCs());

    // Without coordinates nothing is built.
    pMesh->SetTCCount(0);
    pMesh->CreateExpandedTCs();
    EXPECT_FALSE(pMesh->HasExpandedTCs());
}

} // namespace
} // namespace kalvex::test
