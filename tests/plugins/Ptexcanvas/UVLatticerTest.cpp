/*
 * Builds small meshes, has a latticer divide their faces into rectangular grids, and checks the
 * grids' shape, contents, margins and centres. SetMesh does the dividing, using the face sizes
 * held by the mesh's generator, so sizes and the dimension limit are set before it and the grids
 * are queried after it. Most layouts are judged by the rule that a face of a quad mesh lies in
 * exactly one cell. The remaining tests cover where the search starts, how triangles are handled,
 * and the errors raised.
 */
#include "PtexcanvasTestSupport.h"

#include "Ptexcanvas/UVLatticer.h"
#include "support/ExpectError.h"

#include <map>
#include <set>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Every face of the mesh that has a grid cell, with the number of cells naming it.
std::map<int, int> CellsPerFace(const UVLatticer &l)
{
    // Counts by the face numbers of the mesh given to SetMesh, also when the latticer works on a
    // clone made of quads.
    std::map<int, int> a;
    for (unsigned g = 0; g < l.GridCount(); ++g)
    {
        int w = 0, h = 0;
        l.GridDimensions(g, w, h);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                ++a[l.GridFace(g, c, r)];
    }
    return a;
}

/// The faces of a quad mesh each in exactly one cell.
void ExpectEveryFaceOnce(const UVLatticer &l, unsigned iFaces)
{
    // The number of distinct faces shows that none is missing, and the count of 1 for each shows
    // that none is placed twice.
    const std::map<int, int> a = CellsPerFace(l);
    EXPECT_EQ(a.size(), iFaces);
    for (const auto &[f, n] : a)
        EXPECT_EQ(n, 1) << "face " << f;
}

void ExpectNear(const Vector &a, const Vector &b)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-5f) << i;
}

} // namespace

TEST(UVLatticer, RegularGridBecomesOneSquareGridAndLongCandidatesAreHalved)
{
    PtexcanvasSettings cSettings;
    LaidOut cLaid(MakeXMesh(Grid(4, 4)));
    UVLatticer &l = *cLaid.m_pGenerator->Latticer();
    l.SetMesh(cLaid.m_pMesh.get());
    ASSERT_EQ(l.GridCount(), 1u);
    int w = 0, h = 0;
    l.GridDimensions(0, w, h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // Cells are addressed column first and numbered along the rows: column 1 of row 2 is
            // face 2 * 4 + 1 = 9.
            EXPECT_EQ(l.GridFace(0, c, r), r * 4 + c);
            EXPECT_EQ(l.GridRotation(0, c, r), 0);
        }
    ExpectNear(l.GridCentre(0), Vector(2, 2, 0));
    EXPECT_EQ(l.GridMargin(0, 5), 5u);
    EXPECT_EQ(RecordedProgress::Titles().count(QStringLiteral("Finding Grids...")), 1);

    // A 5 × 4 candidate keeps half its rows as columns; the kept set has the largest average.
    LaidOut cWide(MakeXMesh(Grid(5, 4)));
    UVLatticer &m = *cWide.m_pGenerator->Latticer();
    m.SetMesh(cWide.m_pMesh.get());
    UVLatticer::FaceCursor cStart;
    // Asserted because FindGrids below needs a filled-in cursor.
    ASSERT_TRUE(m.FindStartCursor(cStart));
    const auto pFirst = m.FindGrids(7, cStart);
    EXPECT_EQ(pFirst->m_aGrids[0]->m_iWidth, 2);
    EXPECT_EQ(pFirst->m_aGrids[0]->m_iHeight, 4);
    // Repeats the search for the limits 1 to 7 and keeps the best average, to compare with the set
    // that SetMesh chose. The average is read after UpdateAverageArea has been called.
    float fBest = 0.0f;
    for (int d = 1; d <= 7; ++d)
    {
        auto pSet = m.FindGrids(d, cStart);
        pSet->UpdateAverageArea();
        fBest = std::max(fBest, pSet->m_fAverageArea);
        for (const auto &pGrid : pSet->m_aGrids)
        {
            const int iShort = std::min(pGrid->m_iWidth, pGrid->m_iHeight), iLong = std::max(pGrid->m_iWidth, pGrid->m_iHeight);
            // A grid is square, or its short side is at most half its long side: 2 x 4 and 1 x 3
            // pass, 3 x 4 does not.
            EXPECT_TRUE(iShort == iLong || iShort <= std::max(1, iLong / 2)) << d << ": " << pGrid->m_iWidth << " x " << pGrid->m_iHeight;
        }
    }
    float fKept = 0.0f;
    for (unsigned g = 0; g < m.GridCount(); ++g)
    {
        int gw = 0, gh = 0;
        m.GridDimensions(g, gw, gh);
        fKept += float(gw * gh);
    }
    // Cells divided by grids is the average area. The 20 faces fill 20 cells in any complete
    // layout, so the largest average also means the fewest grids.
    EXPECT_FLOAT_EQ(fKept / float(m.GridCount()), fBest);
    ExpectEveryFaceOnce(m, 20);
}

TEST(UVLatticer, StartCursor)
{
    PtexcanvasSettings cSettings;
    struct Case
    {
        const char *m_pWhat;
        PlainMesh m_cMesh;
        unsigned m_iVertex; ///< the vertex the start belongs to
    };
    // Every cube vertex has three faces; the pole of 256 quads must not pass for a vertex of none.
    const Case aCases[] = {{"cube", Cube(), 0}, {"pole of 256 faces", QuadFan(256), 0}, {"open grid corner", Grid(3, 3), 0}};
    // The middle case has 256 faces because a count kept in eight bits would return to 0 there.
    for (const Case &c : aCases)
    {
        LaidOut cLaid(MakeXMesh(c.m_cMesh));
        UVLatticer &l = *cLaid.m_pGenerator->Latticer();
        l.SetMesh(cLaid.m_pMesh.get());
        UVLatticer::FaceCursor cCursor;
        ASSERT_TRUE(l.FindStartCursor(cCursor)) << c.m_pWhat;
        unsigned iLastFace = 0, iCorner = 0;
        // Later matches overwrite earlier ones, so this finds the last face that uses the vertex,
        // which is where the cursor is expected.
        for (unsigned f = 0; f < c.m_cMesh.m_aFaces.size(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                if (c.m_cMesh.m_aFaces[f][k] == c.m_iVertex)
                {
                    iLastFace = f;
                    iCorner = k;
                }
        EXPECT_EQ(cCursor.m_iFace, iLastFace) << c.m_pWhat;
        // The start edge follows the vertex's corner around the quad, so corner 3 leads to edge 0.
        EXPECT_EQ(cCursor.m_iEdge, (iCorner + 1) % 4) << c.m_pWhat;
        ExpectEveryFaceOnce(l, unsigned(c.m_cMesh.m_aFaces.size()));
    }
    // Every vertex of a torus has four faces: no start.
    LaidOut cTorus(MakeXMesh(TorusGrid(4, 4)));
    cTorus.m_pGenerator->Latticer()->SetMesh(cTorus.m_pMesh.get());
    UVLatticer::FaceCursor cCursor;
    EXPECT_FALSE(cTorus.m_pGenerator->Latticer()->FindStartCursor(cCursor));
    // The faces must still be laid out completely when there is no start vertex.
    ExpectEveryFaceOnce(*cTorus.m_pGenerator->Latticer(), 16);
}

TEST(UVLatticer, SizesAndDimensionLimitTheGrids)
{
    PtexcanvasSettings cSettings;
    // A face of another size shares no row or column with its neighbours.
    LaidOut cLaid(MakeXMesh(Grid(4, 4)));
    UVLatticer &l = *cLaid.m_pGenerator->Latticer();
    // Set before SetMesh, which reads the sizes. Face 5 is an inner cell of the 4 x 4 grid, so it
    // has neighbours on all four sides.
    cLaid.m_pGenerator->SetFaceSize(5, 128, 128);
    l.SetMesh(cLaid.m_pMesh.get());
    ExpectEveryFaceOnce(l, 16);
    for (unsigned g = 0; g < l.GridCount(); ++g)
    {
        int w = 0, h = 0;
        l.GridDimensions(g, w, h);
        // If face 5 is the first cell it must be the only one. Otherwise it must not occur in that
        // grid at all, so the two branches together cover every position.
        if (l.GridFace(g, 0, 0) == 5)
            EXPECT_EQ(w * h, 1);
        else
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c)
                    EXPECT_NE(l.GridFace(g, c, r), 5);
    }

    // Dimension 1 makes every grid a single cell.
    l.SetMaxGridDimension(1);
    // The new limit takes effect when the grids are built again.
    l.SetMesh(cLaid.m_pMesh.get());
    EXPECT_EQ(l.GridCount(), 16u);
    ExpectEveryFaceOnce(l, 16);
}

TEST(UVLatticer, TrianglePairsAreClonedAndLoneTrianglesStandAlone)
{
    PtexcanvasSettings cSettings;
    const PlainMesh cGrid = Grid(3, 2);
    LaidOut cPairs(FanMesh(cGrid.m_aPositions, cGrid.m_aFaces));
    // A latticer apart from the generator's own, so that the test can delete it and see what
    // becomes of its clone.
    UVLatticer *pLatticer = static_cast<UVLatticer *>(UVLatticer::CreateInstances(1));
    // The latticer reads sizes from the mesh's generator.
    pLatticer->SetMesh(cPairs.m_pMesh.get());
    // Each quad of the clone maps to the first triangle of its pair, so quad 3 comes from face 6.
    // The second triangles, with odd numbers, get no cell.
    EXPECT_EQ(pLatticer->QuadToFaceMap(), (std::vector<int32_t>{0, 2, 4, 6, 8, 10}));
    ASSERT_TRUE(pLatticer->QuadMesh());
    EXPECT_NE(pLatticer->QuadMesh(), cPairs.m_pMesh.get());
    const std::map<int, int> aCells = CellsPerFace(*pLatticer);
    EXPECT_EQ(aCells, (std::map<int, int>{{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}}));
    EXPECT_EQ(pLatticer->OriginalFace(3), 6);
    const QStringList &aTitles = RecordedProgress::Titles();
    EXPECT_TRUE(aTitles.contains(QStringLiteral("Collecting Quads...")));
    EXPECT_EQ(aTitles.count(QStringLiteral("Cloning to new quadric mesh...")), 2);
    // The ID is taken before the delete because the clone goes with its latticer. Looking it up
    // afterwards avoids touching a dead pointer.
    const int iClone = pLatticer->QuadMesh()->ID();
    delete pLatticer;
    EXPECT_EQ(Node::ByID(iClone), nullptr);

    // Lone triangles and a pentagon fan: a cell each, twice the border around a lone one.
    const std::vector<Vector> aPositions = {Vector(0, 0, 0), Vector(3, 0, 0), Vector(0, 3, 0), Vector(10, 0, 0),
                                            Vector(11, 0, 0), Vector(11, 1, 0), Vector(10.5f, 2, 0), Vector(10, 1, 0)};
    LaidOut cLone(FanMesh(aPositions, {{0, 1, 2}, {3, 4, 5, 6, 7}}));
    UVLatticer &l = *cLone.m_pGenerator->Latticer();
    l.SetMesh(cLone.m_pMesh.get());
    ASSERT_EQ(l.GridCount(), 2u);
    // With no triangle pairs to join, no quad mesh is made.
    EXPECT_EQ(l.QuadMesh(), nullptr);
    EXPECT_EQ(l.GridFace(0, 0, 0), 0);
    EXPECT_EQ(l.GridFace(1, 0, 0), 1);
    EXPECT_EQ(l.GridMargin(0, 5), 10u);
    EXPECT_EQ(l.GridMargin(1, 5), 5u);
    ExpectNear(l.GridCentre(0), Vector(1, 1, 0));
    // The centre is the mean of the pentagon's five corners, not of its three triangles: x is 52.5
    // / 5 = 10.5 and y is 4 / 5 = 0.8.
    ExpectNear(l.GridCentre(1), Vector(10.5f, 0.8f, 0));
}

TEST(UVLatticer, Errors)
{
    PtexcanvasSettings cSettings;
    LaidOut cLaid(MakeXMesh(Grid(2, 2)));
    UVLatticer &l = *cLaid.m_pGenerator->Latticer();
    l.SetMaxGridDimension(0);
    ExpectError([&] { l.SetMesh(cLaid.m_pMesh.get()); }, QStringLiteral("Could not contruct UV grids"));
    // Restores a usable limit, so that the next error can come only from the face size.
    l.SetMaxGridDimension(7);
    // A face that does not fit a tile with its borders.
    cLaid.m_pGenerator->FaceRecords()[0].m_iUExponent = 11;
    // Exponent 11 means 2048 texels, which fills the whole tile and leaves no room for borders. It
    // is written straight into the record because SetFaceSize would hold it to the largest allowed
    // exponent.
    ExpectError([&] { l.SetMesh(cLaid.m_pMesh.get()); }, QStringLiteral("Can't create grid"));

    std::unique_ptr<XMesh> pBare = MakeXMesh(Grid(2, 2));
    ExpectError([&] { l.SetMesh(pBare.get()); }, QStringLiteral("No uv generator"));
}
