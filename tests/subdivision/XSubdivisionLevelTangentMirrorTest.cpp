// Mirror partners on finer levels from the base level's symmetry table, and the tangent-mirror
// table built from them, checked against the geometric partner on meshes symmetric in shape.
#include "SymmetryFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kalvex;
using namespace kalvex::test;

TEST(XSubdivisionLevelTangentMirror, PartnerOnEveryLevelIsTheGeometricOne)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        unsigned m_iAxis;
        std::vector<unsigned> m_aSeededLevels;
        unsigned m_iFirstChecked; ///< levels below it have no partners to check
    };
    const Case aCases[] = {
        {"quad base seeded on level 0", CentredGrid(4, 2), 0, {0}, 0},
        {"quad base seeded on level 1", CentredCube(), 1, {1}, 1},
        {"triangle base, level 1 serves as the base", TwoPentagons(), 0, {0, 1}, 1},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // Each seeded level is seeded before the levels above it are made: on a triangle
        // level the walk re-fans polygons, which the levels above must be made from.
        SymmetryGeometry cGeometry;
        cGeometry.Build(c.m_cMesh, 1);
        for (unsigned n = 0; n < 3; ++n)
        {
            if (n > 0)
            {
                ASSERT_TRUE(cGeometry.Level(n - 1)->MapNextLevel(true));
            }
            if (std::find(c.m_aSeededLevels.begin(), c.m_aSeededLevels.end(), n) == c.m_aSeededLevels.end())
                continue;
            XSubdivisionLevel *pSeeded = cGeometry.Level(n);
            if (pSeeded->Type() == Topology::typeTriangle)
            {
                ASSERT_TRUE(pSeeded->InitSymmetry(0, 3));
                continue;
            }
            const auto [a, b] = SeedsAcross(*pSeeded, c.m_iAxis);
            ASSERT_TRUE(pSeeded->InitSymmetry(a, b));
        }
        for (unsigned n = c.m_iFirstChecked; n < 3; ++n)
        {
            const XSubdivisionLevel *pLevel = cGeometry.Level(n);
            for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            {
                int h = -1;
                bool bMarked = false;
                EXPECT_EQ(pLevel->TangentMirrorFace(n, f, h, bMarked), GeometricPartner(*pLevel, f, c.m_iAxis))
                    << "level " << n << " face " << f;
                EXPECT_EQ(bMarked, FaceCentroid(*pLevel, f)[c.m_iAxis] < 0.0f) << "level " << n << " face " << f;
                EXPECT_TRUE(h >= 0 && h < 4);
            }
        }
    }
}

TEST(XSubdivisionLevelTangentMirror, NoPartnerWithoutABaseEntry)
{
    SymmetryGeometry cGeometry;
    XSubdivisionLevel *pBase = cGeometry.Build(CentredGrid(4, 2), 3);
    int h = 0;
    bool bMarked = false;
    EXPECT_EQ(cGeometry.Level(2)->TangentMirrorFace(2, 5, h, bMarked), 0xFFFFFFFFu) << "no table at all";

    const auto [a, b] = SeedsAcross(*pBase, 0);
    ASSERT_TRUE(pBase->InitSymmetry(a, b));
    pBase->m_aSymmetryTable[1] = 0xFFFFFFFFu;
    // Level 2 faces 16 to 31 descend from base face 1 (16 = 4² faces each).
    EXPECT_EQ(cGeometry.Level(2)->TangentMirrorFace(2, 16, h, bMarked), 0xFFFFFFFFu);
    EXPECT_EQ(cGeometry.Level(2)->TangentMirrorFace(2, 31, h, bMarked), 0xFFFFFFFFu);
    EXPECT_NE(cGeometry.Level(2)->TangentMirrorFace(2, 32, h, bMarked), 0xFFFFFFFFu);
}

TEST(XSubdivisionLevelTangentMirror, WithoutABaseTableTheAxisIsRequestedOncePerLevel)
{
    SymmetryGeometry cGeometry;
    cGeometry.Build(CentredCube(), 3);
    const int iGate = Kernel()->m_eSymmetryChanged.Value();
    EXPECT_FALSE(cGeometry.Level(2)->PrepareTangentMirror());
    EXPECT_FALSE(cGeometry.Level(2)->PrepareTangentMirror());
    EXPECT_FALSE(cGeometry.Level(1)->PrepareTangentMirror());

    const auto &aStatus = cGeometry.m_cServices.m_cApplication.m_aStatus;
    ASSERT_EQ(aStatus.size(), 2u);
    for (const auto &cCall : aStatus)
    {
        EXPECT_EQ(cCall.m_sText, QStringLiteral("Please set the topological axis for this mesh."));
        EXPECT_EQ(cCall.m_iType, 1);
    }
    EXPECT_FALSE(cGeometry.Level(2)->SupportsTangentMirror());
    EXPECT_EQ(Kernel()->m_eSymmetryChanged.Value(), iGate);
}

TEST(XSubdivisionLevelTangentMirror, TableServesTheMeshMirrorReaders)
{
    SymmetryGeometry cGeometry;
    XSubdivisionLevel *pBase = cGeometry.Build(CentredGrid(4, 2), 3);
    const auto [a, b] = SeedsAcross(*pBase, 0);
    ASSERT_TRUE(pBase->InitSymmetry(a, b));
    pBase->m_vSymmetryAxis = Vector(0.0f, 0.0f, 1.0f); // copied as it stands
    XSubdivisionLevel *pLevel = cGeometry.Level(2);
    const int iGate = Kernel()->m_eSymmetryChanged.Value();

    ASSERT_TRUE(pLevel->PrepareTangentMirror());
    EXPECT_EQ(Kernel()->m_eSymmetryChanged.Value(), iGate + 1);
    EXPECT_TRUE(pLevel->PrepareTangentMirror());
    EXPECT_EQ(Kernel()->m_eSymmetryChanged.Value(), iGate + 1) << "the second call finds the table ready";

    EXPECT_EQ(pLevel->m_vSymmetryAxis, Vector(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(pLevel->m_aSymmetry.ItemCount(), pLevel->FaceCount());
    EXPECT_TRUE(pLevel->SupportsTangentMirror());
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
    {
        EXPECT_EQ(pLevel->TangentMirroredFaceIndex(f), GeometricPartner(*pLevel, f, 0)) << "face " << f;
        // The marked side is the second seed's side.
        EXPECT_EQ((pLevel->m_aSymmetry[f] & 0x80000000u) != 0, FaceCentroid(*pLevel, f).x > 0.0f) << "face " << f;
        for (unsigned c = 0; c < 4; ++c)
        {
            unsigned iFace = 0, iCorner = 0;
            const unsigned v = pLevel->MirroredCornerVertex(f, c, iFace, iCorner);
            ASSERT_LT(v, pLevel->VertexCount());
            EXPECT_TRUE(Near(pLevel->VertexPosition(v), Reflect(pLevel->QuadVertexPosition(f, c), 0)))
                << "face " << f << " corner " << c;
        }
    }
}

TEST(XSubdivisionLevelTangentMirror, PartnersOutsideTheLevelAreLeftOut)
{
    SymmetryGeometry cGeometry;
    XSubdivisionLevel *pBase = cGeometry.Build(CentredGrid(4, 2), 2);
    const auto [a, b] = SeedsAcross(*pBase, 0);
    ASSERT_TRUE(pBase->InitSymmetry(a, b));
    // As a damaged file could hold it: base face 0 names a partner far beyond the faces.
    pBase->m_aSymmetryTable[0] = 1000u * 4u;
    XSubdivisionLevel *pLevel = cGeometry.Level(1);

    ASSERT_TRUE(pLevel->PrepareTangentMirror());
    ASSERT_EQ(pLevel->m_aSymmetry.ItemCount(), 32u);
    // The four children of base face 0 name no partner, so no entry names them: the entries
    // of their true partners stay unassigned, and every other entry names a face of the level.
    unsigned iUnassigned = 0;
    for (unsigned f = 0; f < 32; ++f)
    {
        const uint32_t iEntry = pLevel->m_aSymmetry[f];
        if (iEntry == 0xFFFFFFFFu)
            ++iUnassigned;
        else
            EXPECT_LT((iEntry & 0x7FFFFFFFu) / 4, 32u) << "face " << f;
    }
    EXPECT_EQ(iUnassigned, 4u);
}
