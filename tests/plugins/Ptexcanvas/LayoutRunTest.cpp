// The layout run without paint: grids packed into tiles become the mesh's texture coordinates
// and the faces' recorded positions; every layout is checked by the independent validator.
#include "PtexcanvasTestSupport.h"

#include "Error.h"
#include "Ptexcanvas/UVLatticer.h"
#include "scene/SceneTestSupport.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/paint/LayoutValidator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A mesh in a scene with a generator under it, tiles of 2048 and a border of 5.
struct LayoutRun
{
    // Every face gets 64 × 64 texels, which with the border of 5 on both sides makes a cell of 64
    // + 2 × 5 = 74. The positions expected in the tests rest on these numbers.
    explicit LayoutRun(const PlainMesh &cMesh)
    {
        m_pLevel = m_cScene.AddGeometry(cMesh)->GetActiveLevel();
        m_pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        m_pLevel->AddChild(m_pGenerator);
        m_pGenerator->SetUVTileSize(2048);
        for (unsigned f = 0; f < m_pLevel->FaceCount(); ++f)
            m_pGenerator->SetFaceSize(f, 64, 64);
    }
    /// Corner k of face f in texels.
    std::pair<float, float> Corner(unsigned f, unsigned k) const
    {
        // Quads and triangles are read through different accessors, so the level's type decides; k
        // runs to 3 for quads and to 2 for triangles.
        const TC &t = m_pLevel->Type() == Topology::typeQuad ? m_pLevel->QuadVertexTC(f, k) : m_pLevel->TriangleVertexTC(f, k);
        // The tile offset stays in the result: a corner in the second tile column has a first
        // value above 2048.
        return {t.u * 2048.0f, t.v * 2048.0f};
    }
    // Hands the validator the positions the generator recorded beside the coordinates in the mesh,
    // so the two are checked against each other. An empty string means that no fault was found.
    QString Validate() const
    {
        std::vector<std::pair<int32_t, int32_t>> aPositions;
        for (const UVGenerator::FaceRecord &r : m_pGenerator->FaceRecords())
            aPositions.emplace_back(r.m_iX, r.m_iY);
        return ValidateLayout(*m_pLevel, 2048, m_pGenerator->BleedBorder(), aPositions);
    }

    PtexcanvasSettings m_cSettings;
    SceneFixture m_cScene;
    XSubdivisionLevel *m_pLevel = nullptr;
    UVGenerator *m_pGenerator = nullptr;
};

using Corners = std::vector<std::pair<float, float>>;

// Gathers the corners for one comparison. Scaling by 2048, a power of two, loses no precision, so
// whole texel positions can be compared exactly.
Corners CornersOf(const LayoutRun &r, unsigned f, unsigned n)
{
    Corners a;
    for (unsigned k = 0; k < n; ++k)
        a.push_back(r.Corner(f, k));
    return a;
}

} // namespace

TEST(LayoutRun, SingleQuadLiesInsideItsBorder)
{
    LayoutRun r(Grid(1, 1));
    // The positions below assume this border, so the test stops if it differs.
    ASSERT_EQ(r.m_pGenerator->BleedBorder(), 5u);
    // Runs without the topology, from tile (0, 0), with the number of tiles left to the packer.
    r.m_pGenerator->GenerateUVs(false, Vector(0, 0, 0), -1);
    // The block starts after the border at 5 and ends at 5 + 64 = 69.
    EXPECT_EQ(CornersOf(r, 0, 4), (Corners{{5, 5}, {69, 5}, {69, 69}, {5, 69}}));
    EXPECT_EQ(r.m_pGenerator->FaceRecords()[0].m_iX, 5);
    EXPECT_EQ(r.m_pGenerator->FaceRecords()[0].m_iY, 5);
    EXPECT_EQ(r.m_pLevel->AttributeValue(QStringLiteral("isptexuvlayout")), QStringLiteral("true"));
    EXPECT_EQ(r.Validate(), QString());
    EXPECT_EQ(r.m_pGenerator->TileCount(), 1);

    // Three tile rows up.
    r.m_pGenerator->GenerateUVs(false, Vector(0, 3, 0), -1);
    // The offset is added in whole tiles: 3 + 5 / 2048 is about 3.0024, the same texel as before
    // three rows higher.
    EXPECT_FLOAT_EQ(r.m_pLevel->QuadVertexTC(0, 0).v, 3.0f + 5.0f / 2048.0f);
    EXPECT_EQ(r.m_pGenerator->FaceUVArea(0), (UVGeneratorNode::DimData2{{0, 3}}));
    EXPECT_EQ(r.Validate(), QString());

    // Two tiles for one grid: refused, the coordinates stay.
    const Corners aBefore = CornersOf(r, 0, 4);
    try
    {
        r.m_pGenerator->GenerateUVs(false, Vector(0, 0, 0), 2);
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("Cannot pack UVs into specified number of tiles"));
        // The error is thrown as a pointer, and the catcher has to discard it.
        pError->Discard();
    }
    // The mesh keeps the coordinates of the previous run, three rows up, while the generator's own
    // list of tiles is empty after the refusal.
    EXPECT_EQ(CornersOf(r, 0, 4), aBefore);
    EXPECT_TRUE(r.m_pGenerator->Tiles().empty());
}

TEST(LayoutRun, GridCellsSharePoints)
{
    LayoutRun r(Grid(2, 2));
    r.m_pGenerator->GenerateUVs(false, Vector(0, 0, 0), -1);
    // Four quads have 16 corners, but cells of one grid share their points: 3 × 3 = 9.
    EXPECT_EQ(r.m_pLevel->TCCount(), 9u);
    EXPECT_EQ(r.Validate(), QString());
}

TEST(LayoutRun, LoneTrianglesAndFans)
{
    {
        PlainMesh c;
        c.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)};
        c.m_aFaces = {{0, 1, 2}};
        LayoutRun r(c);
        r.m_pGenerator->GenerateUVs(false, Vector(0, 0, 0), -1);
        // A triangle keeps 2 × 5 = 10 texels from the cell's edges, and its legs span the full 64,
        // ending at 74.
        EXPECT_EQ(CornersOf(r, 0, 3), (Corners{{10, 10}, {74, 10}, {10, 74}})) << "the lower-left half, twice the border";
        EXPECT_EQ(r.Validate(), QString());
    }
    {
        PlainMesh c;
        // The step of 1.2566371 is a fifth of a full turn in radians.
        for (int i = 0; i < 5; ++i)
            c.m_aPositions.push_back(Vector(std::cos(float(i) * 1.2566371f), std::sin(float(i) * 1.2566371f), 0.0f));
        c.m_aFaces = {{0, 1, 2, 3, 4}};
        LayoutRun r(c);
        // The five-sided face is stored as a fan of three triangles around its first corner. The
        // first gives corners 0 to 2, and the last corner of each of the other two gives corners 3
        // and 4.
        ASSERT_EQ(r.m_pLevel->FaceCount(), 3u);
        r.m_pGenerator->GenerateUVs(false, Vector(0, 0, 0), -1);
        // A regular pentagon of radius 32 around the middle of its 74 × 74 cell, from angle 0.
        const Corners aCorners = {r.Corner(0, 0), r.Corner(0, 1), r.Corner(0, 2), r.Corner(1, 2), r.Corner(2, 2)};
        for (unsigned k = 0; k < 5; ++k)
        {
            // The middle is 74 / 2 = 37 and the radius 64 / 2 = 32, so corner 0 is expected at
            // (69, 37).
            const double a = double(k) * 2.0 * 3.14159265358979 / 5.0;
            EXPECT_NEAR(aCorners[k].first, 37.0 + 32.0 * std::cos(a), 1e-3) << k;
            EXPECT_NEAR(aCorners[k].second, 37.0 + 32.0 * std::sin(a), 1e-3) << k;
        }
        EXPECT_EQ(r.Validate(), QString());
    }
}

// Several grids and all three packing modes: the validator holds for each.
TEST(LayoutRun, EveryPackingModeGivesAValidLayout)
{
    // -1 packs automatically with the tree, and 1 demands a single tile.
    for (int iTiles : {-1, -2, 1})
    {
        LayoutRun r(Grid(12, 9));
        // -2: automatic, first-fit instead of tree packing.
        auto *pTree = dynamic_cast<AttributeInstance<bool> *>(
            Kernel()->Preferences()->AttributeByID(QStringLiteral("Use BSP Tree For PTEX UVs")));
        ASSERT_NE(pTree, nullptr);
        pTree->SetValue(iTiles != -2, Attribute::tfSilent);
        // Oblong faces make a swap of width and height show. The 108 faces cover 884736 of a
        // tile's 4194304 texels, so the single tile demanded has room for them.
        for (unsigned f = 0; f < r.m_pLevel->FaceCount(); ++f)
            r.m_pGenerator->SetFaceSize(f, 128, 64);
        r.m_pGenerator->GenerateUVs(false, Vector(0, 1, 0), iTiles);
        EXPECT_EQ(r.Validate(), QString()) << iTiles;
        EXPECT_GT(r.m_pGenerator->LayoutUtilization(), 0.0f);
        // The preference belongs to the kernel and outlives this run, so tree packing is switched
        // back on for whatever follows.
        pTree->SetValue(true, Attribute::tfSilent);
    }
}
