// The flat adjacency arrays the level builders and the texture-coordinate walk read: for
// levels that derive their adjacency from quads below (over a stored level, and over another
// deriving level) they hold what the levels' own reads answer, borders included.
#include "LevelFixture.h"
#include "subdivision/LevelBelow.h"

#include <gtest/gtest.h>

using namespace kalvex::test;

TEST(LevelBelow, AdjacencyFromTheParentsEqualsTheLevelsOwnReads)
{
    // Open meshes with holes: fan triangles and hexagons below a stored level 1 of quads, and
    // quads only, whose level 1 already derives its adjacency. Level 1 of the first has about
    // 70 000 faces, enough for the threads.
    for (const bool bPolygons : {true, false})
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pLevel = cFixture.Base(RandomMesh(bPolygons ? 11 : 5, false, bPolygons, 150, 120));
        for (unsigned iLevel = 1; iLevel <= 3; ++iLevel)
        {
            pLevel->Subdivide(false, true, false);
            pLevel = pLevel->NextLevel(false);
            ASSERT_EQ(pLevel->SideCount(), 4u);
            kalvex::detail::FlatAdjacency cFlat;
            ASSERT_TRUE(cFlat.Build(*pLevel, pLevel->StoredAdjacency()));
            kalvex::detail::ParentAdjacency cParents;
            const bool bDerived = cParents.Build(*pLevel);
            EXPECT_EQ(bDerived, pLevel->AdjacencyCount() == 0) << iLevel;
            const kalvex::detail::LevelAdjacency fAdjacency =
                bDerived ? cParents.Adjacency(*pLevel) : kalvex::detail::LevelAdjacency(*pLevel, pLevel->StoredAdjacency());
            unsigned iWrong = 0, iBorders = 0;
            for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
                for (unsigned k = 0; k < 4; ++k)
                {
                    const unsigned iOwn = pLevel->QuadAdjacency(f, k);
                    iWrong += cFlat.Items()[4 * f + k] != iOwn || fAdjacency(f, k) != iOwn ? 1 : 0;
                    iBorders += int32_t(iOwn) < 0 ? 1 : 0;
                }
            EXPECT_EQ(iWrong, 0u) << (bPolygons ? "polygons" : "quads") << ", level " << iLevel;
            EXPECT_GT(iBorders, 0u);
        }
    }
}
