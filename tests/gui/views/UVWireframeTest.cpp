#include "gui/dialogs/UVWireframe.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The faint pass: from the active level (last) down past levels that are too dense or empty,
// never below the lowest; nothing when the active level is the lowest.
TEST(UVView, TheFaintWireframeShowsTheFirstLevelOfAtMostAMillionFaces)
{
    const struct
    {
        std::vector<unsigned> m_aFaceCounts;
        int m_iExpected;
    } aCases[] = {
        {{1000000, 4000000}, 0},
        {{100, 400, 1600}, 2},
        {{100}, -1},
        {{}, -1},
        {{100, 1048576}, 1},
        {{100, 1048577}, 0},
        {{5000, 0, 0}, 0},
        {{16, 64, 0}, 1},
        {{2000000, 8000000}, 0},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(GUI::FinerWireframeLevel(c.m_aFaceCounts), c.m_iExpected) << testing::PrintToString(c.m_aFaceCounts);
}

// Loops from triangle corners: a clear flag starts a loop of three, a set flag adds the
// triangle's third corner to the loop before it.
TEST(UVView, TrianglesOfOnePolygonMakeOneOutlineLoop)
{
    const struct
    {
        std::vector<unsigned> m_aCorners;
        std::vector<std::uint8_t> m_aContinues;
        std::vector<unsigned> m_aLoopCorners;
        std::vector<int> m_aFirsts, m_aCounts;
    } aCases[] = {
        // A pentagon as a fan from corner 0, then a lone triangle.
        {{0, 1, 2, 0, 2, 3, 0, 3, 4, 5, 6, 7}, {0, 1, 1, 0}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 5}, {5, 3}},
        // Two triangles.
        {{0, 1, 2, 2, 1, 3}, {0, 0}, {0, 1, 2, 2, 1, 3}, {0, 3}, {3, 3}},
        // A set flag on the first triangle still starts a loop.
        {{4, 5, 6, 4, 6, 7}, {1, 1}, {4, 5, 6, 7}, {0}, {4}},
        {{}, {}, {}, {}, {}},
    };
    for (const auto &c : aCases)
    {
        const GUI::OutlineLoops cLoops = GUI::TriangleOutlineLoops(c.m_aCorners, c.m_aContinues);
        EXPECT_EQ(cLoops.m_aCorners, c.m_aLoopCorners);
        EXPECT_EQ(cLoops.m_aFirsts, c.m_aFirsts);
        EXPECT_EQ(cLoops.m_aCounts, c.m_aCounts);
    }
}

} // namespace
