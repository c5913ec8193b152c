#include "Briskcarve/Grid.h"

#include "SubdivisionLevel.h"
#include "scene/SceneTestSupport.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

/// The row-major cell index within the patch that a fine face of the grid's patch has.
unsigned LocalIndex(const Grid &cGrid, unsigned iFace)
{
    const unsigned n2 = unsigned(cGrid.m_iFaceCount);
    EXPECT_EQ(iFace / n2, cGrid.m_iBaseFace);
    return SubdivisionLevel::InvertedQuadIndexTable(unsigned(cGrid.m_iLevelDelta))[iFace % n2];
}

/// Whether the two faces of the level share a side.
bool ShareASide(const Mesh &cLevel, unsigned f, unsigned g)
{
    for (unsigned k = 0; k < 4; ++k)
    {
        const unsigned q = cLevel.QuadAdjacency(f, k);
        if (!(q & Topology::s_iNoNeighbour) && q / 4 == g)
            return true;
    }
    return false;
}

} // namespace

// The corner cells of every rotation, for one to four faces per side.
TEST(Grid, CornerCellsHaveTheLocalIndicesOfTheirRotation)
{
    test::SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(test::TorusGrid(4, 4), 3);
    for (unsigned d = 0; d <= 2; ++d)
    {
        const unsigned n = 1u << d;
        const unsigned aCorners[4][2] = {{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}};
        const unsigned aExpected[4][4] = {{0, n - 1, n * (n - 1), n * n - 1},
                                          {n - 1, n * n - 1, 0, n * (n - 1)},
                                          {n * n - 1, n * (n - 1), n - 1, 0},
                                          {n * (n - 1), 0, n * n - 1, n - 1}};
        for (int r = 0; r < 4; ++r)
        {
            const Grid cGrid(test::SceneFixture::Level(*pGeometry, d), 5, 0, r);
            EXPECT_EQ(cGrid.m_iSide, int(n));
            for (unsigned c = 0; c < 4; ++c)
                EXPECT_EQ(LocalIndex(cGrid, cGrid.Face(int(aCorners[c][0]), int(aCorners[c][1]))), aExpected[r][c])
                    << "d " << d << " rotation " << r << " corner " << c;
        }
    }
    test::ExpectError([&] { Grid(test::SceneFixture::Level(*pGeometry, 1), 0, 0, 4).Face(0, 0); },
                      QStringLiteral("wrong parameter"), "Grid::Face", "Briskcarve");
}

// The constructor turns the patch's (c, r) into the rotated frame.
TEST(Grid, GridFaceTurnsThePatchCellIntoTheRotatedFrame)
{
    test::SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(test::TorusGrid(4, 4), 3);
    XSubdivisionLevel *pFine = test::SceneFixture::Level(*pGeometry, 2); // n = 4
    const int aExpected[4][2] = {{1, 0}, {0, 2}, {2, 3}, {3, 1}};
    for (int r = 0; r < 4; ++r)
    {
        const GridFace cFace(pFine, 5, 0, 1, 0, r);
        EXPECT_EQ(cFace.m_iColumn, aExpected[r][0]) << r;
        EXPECT_EQ(cFace.m_iRow, aExpected[r][1]) << r;
        // Every rotation names the same fine face for the same patch cell.
        EXPECT_EQ(cFace.Face(), GridFace(pFine, 5, 0, 1, 0, 0).Face()) << r;
        EXPECT_EQ(cFace.Vertex(0), pFine->QuadIndex(cFace.Face(), unsigned(r))) << r;
    }
}

// Stepping inside a patch and across into the next one on a closed torus: in every
// rotation and direction the new face shares a side with the old one, a crossing takes the
// rotation (q − k − 2) mod 4 and lands on the far row or column, and the opposite step
// comes back.
TEST(Grid, StepsCrossIntoTheNeighbouringPatchOnATorus)
{
    test::SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(test::TorusGrid(4, 4), 2);
    XSubdivisionLevel *pBase = test::SceneFixture::Level(*pGeometry, 0);
    XSubdivisionLevel *pFine = test::SceneFixture::Level(*pGeometry, 1); // n = 2
    const int aK[4] = {0, 1, -2, -1};
    for (int r = 0; r < 4; ++r)
        for (int iDirection = 0; iDirection < 4; ++iDirection)
            for (int iCell = 0; iCell < 4; ++iCell)
            {
                SCOPED_TRACE(testing::Message() << "rotation " << r << " direction " << iDirection << " cell " << iCell);
                GridFace cFace(pFine, 5, 0, iCell % 2, iCell / 2, r);
                const unsigned iBefore = cFace.Face();
                const int iColumn = cFace.m_iColumn, iRow = cFace.m_iRow;
                const bool bBorder = (iDirection == 0 && iRow == 0) || (iDirection == 1 && iColumn == 1) ||
                                     (iDirection == 2 && iRow == 1) || (iDirection == 3 && iColumn == 0);
                const unsigned q = pBase->QuadAdjacency(5, unsigned((r + aK[iDirection] + 4) % 4));
                EXPECT_EQ(&cFace.Step(iDirection), &cFace);
                EXPECT_TRUE(ShareASide(*pFine, iBefore, cFace.Face()));
                if (bBorder)
                {
                    EXPECT_EQ(cFace.m_iBaseFace, q / 4);
                    EXPECT_EQ(cFace.m_iRotation, int((q - unsigned(aK[iDirection]) - 2) % 4));
                    EXPECT_EQ(iDirection % 2 == 0 ? cFace.m_iRow : cFace.m_iColumn,
                              iDirection == 0 || iDirection == 3 ? 1 : 0);
                }
                else
                    EXPECT_EQ(cFace.m_iBaseFace, 5u);
                cFace.Step((iDirection + 2) % 4);
                EXPECT_EQ(cFace.Face(), iBefore);
            }
}

// At an open border nothing changes; bad directions are refused.
TEST(Grid, StepStaysAtAnOpenBorder)
{
    test::SceneFixture f;
    XGeometry *pGeometry = f.AddGeometry(test::Grid(3, 3), 2);
    XSubdivisionLevel *pFine = test::SceneFixture::Level(*pGeometry, 1);
    GridFace cFace(pFine, 0, 0, 0, 0, 0);
    const unsigned iCorner = cFace.Face();
    for (int iDirection : {0, 3})
    {
        cFace.Step(iDirection);
        EXPECT_EQ(cFace.Face(), iCorner);
        EXPECT_EQ(cFace.m_iBaseFace, 0u);
        EXPECT_EQ(cFace.m_iRotation, 0);
    }
    Grid cGrid(pFine, 0, 0, 0);
    EXPECT_FALSE(cGrid.Step(-1));
    EXPECT_EQ(cGrid.m_iBaseFace, 0u);
    EXPECT_TRUE(cGrid.Step(1));
    EXPECT_EQ(cGrid.m_iBaseFace, 1u);
    for (int iDirection : {-1, 4})
        test::ExpectError([&] { cFace.Step(iDirection); }, QStringLiteral("wrong parameter"), "GridFace::Step",
                          "Briskcarve");
}
