// Level creation, the position update between levels and the vertex normals give the same
// bits for any number of threads. The meshes are large enough (tens of thousands of faces)
// for the parallel paths to run: a random open mesh of quads, fan triangles and hexagons
// (borders, holes, poles of valence 3 and 5), a triangulated open grid whose diagonals
// alternate (poles of valence 4 and 8), the level below of the triangle rules, and a grid
// whose second level has over a million faces. A new level learns whether any vertex below
// carries a stroke mark wherever that vertex lies. The position
// update also keeps grouped corners from one call to the next; it must follow corners that
// changed in between. Texture coordinates carried up to new levels (shared across edges, split
// at seams) get the same indices and values for any thread count, and the same as a rebuild of
// the level's coordinates gives, also where seams through the vertices below part equal values.
#include "LevelFixture.h"

#include "Vertex.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using kalvex::Vector;
using namespace kalvex::test;

namespace {

/// nx × ny cells of two triangles each, the diagonal flipped in every other cell.
PlainMesh TriangulatedGrid(unsigned nx, unsigned ny)
{
    PlainMesh m;
    for (unsigned j = 0; j <= ny; ++j)
        for (unsigned i = 0; i <= nx; ++i)
            m.m_aPositions.push_back(Vector(float(i), float(j), 0.05f * float((i * 7 + j * 3) % 11)));
    for (unsigned j = 0; j < ny; ++j)
        for (unsigned i = 0; i < nx; ++i)
        {
            const uint32_t a = j * (nx + 1) + i, b = a + 1, c = a + nx + 2, d = a + nx + 1;
            if ((i + j) % 2 == 0)
                m.m_aFaces.insert(m.m_aFaces.end(), {{a, b, c}, {a, c, d}});
            else
                m.m_aFaces.insert(m.m_aFaces.end(), {{a, b, d}, {b, c, d}});
        }
    return m;
}

/// The raw bytes of what a level computed: corners, vertex records (positions, normals and
/// the rest), face states, CC positions above level 0.
struct Snapshot
{
    std::vector<std::string> m_aParts;
    std::vector<std::string> m_aNames;

    template <class T>
    void Add(const std::string &sName, const T *pItems, size_t iCount)
    {
        m_aNames.push_back(sName);
        m_aParts.emplace_back(reinterpret_cast<const char *>(pItems), iCount * sizeof(T));
    }
    void AddLevel(const std::string &sName, const XSubdivisionLevel &cLevel)
    {
        std::vector<uint32_t> aCorners;
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < cLevel.SideCount(); ++k)
                aCorners.push_back(cLevel.SideCount() == 4 ? cLevel.QuadIndex(f, k) : cLevel.TriangleIndex(f, k));
        Add(sName + " corners", aCorners.data(), aCorners.size());
        Add(sName + " vertices", cLevel.VertexCount() ? &cLevel.VertexData(0) : nullptr, cLevel.VertexCount());
        std::vector<unsigned char> aStates;
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            aStates.push_back(cLevel.FaceState(f));
        Add(sName + " face states", aStates.data(), aStates.size());
        if (cLevel.FaceComponents() & kalvex::Topology::compFaceID)
        {
            std::vector<unsigned> aIDs;
            for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
                aIDs.push_back(cLevel.FaceID(f));
            Add(sName + " face ids", aIDs.data(), aIDs.size());
        }
        if (cLevel.LevelBelow())
            Add(sName + " CC positions", cLevel.m_aCCPositions.Items(), cLevel.m_aCCPositions.ItemCount());
    }
};

/// Subdivides iLevels times, records every level, then moves some vertices of level 1,
/// carries the change up to level 2 (relative positions, new CC positions, absolute again),
/// recomputes its normals and records it again, and then level 1's vertex records with its
/// normals recomputed (its corners grouped again after the making of level 2 gave the
/// grouping back).
Snapshot Run(const PlainMesh &cMesh, unsigned iLevels, int iThreads)
{
    omp_set_num_threads(iThreads);
    Snapshot cSnapshot;
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(cMesh);
    pLevel->RecalculateNormals(true);
    cSnapshot.AddLevel("level 0", *pLevel);
    for (unsigned i = 1; i <= iLevels; ++i)
    {
        pLevel->Subdivide(false, true, false);
        pLevel = pLevel->NextLevel(false);
        cSnapshot.AddLevel("level " + std::to_string(i), *pLevel);
    }
    if (iLevels >= 2)
    {
        XSubdivisionLevel *pStroked = cFixture.Level(1);
        for (unsigned v = 0; v < pStroked->VertexCount(); v += 5)
            pStroked->VertexPosition(v) += Vector(0.01f * float(v % 7), -0.02f * float(v % 3), 0.03f);
        pStroked->ApplyChanges(false);
        XSubdivisionLevel *pAbove = cFixture.Level(2);
        pAbove->RecalculateNormals(true);
        cSnapshot.AddLevel("level 2 after the stroke", *pAbove);
        pStroked->RecalculateNormals(true);
        cSnapshot.Add("level 1 vertices after the stroke", &pStroked->VertexData(0), pStroked->VertexCount());
    }
    return cSnapshot;
}

void ExpectSameForAnyThreadCount(const PlainMesh &cMesh, unsigned iLevels)
{
    const int iThreadsBefore = omp_get_max_threads();
    const Snapshot cOne = Run(cMesh, iLevels, 1);
    for (int iThreads : {2, 3, 8})
    {
        const Snapshot cMany = Run(cMesh, iLevels, iThreads);
        ASSERT_EQ(cMany.m_aParts.size(), cOne.m_aParts.size());
        for (size_t i = 0; i < cOne.m_aParts.size(); ++i)
        {
            EXPECT_FALSE(cOne.m_aParts[i].empty()) << cOne.m_aNames[i];
            EXPECT_TRUE(cMany.m_aParts[i] == cOne.m_aParts[i]) << cOne.m_aNames[i] << " differs with " << iThreads << " threads";
        }
    }
    omp_set_num_threads(iThreadsBefore);
}

} // namespace

TEST(XSubdivisionLevelThreads, PolygonsPolesAndBordersGiveTheSameLevelsForAnyThreadCount)
{
    // 150 × 120 cells: about 40 000 fan triangles at level 0, 70 000 quads at level 1.
    ExpectSameForAnyThreadCount(RandomMesh(11, false, true, 150, 120), 2);
}

TEST(XSubdivisionLevelThreads, LevelsOfMillionsOfFacesAreTheSameForAnyThreadCount)
{
    // 300 × 300 quads, two levels: 1.44 M faces, whose normals are summed in several slabs and
    // whose new stores are large blocks filled on every thread.
    PlainMesh cGrid = Grid(300, 300);
    for (size_t v = 0; v < cGrid.m_aPositions.size(); ++v)
        cGrid.m_aPositions[v].z = 0.05f * float((v * 7) % 11);
    ExpectSameForAnyThreadCount(cGrid, 2);
}

namespace {

/// A 260 × 260 grid that carries one coordinate per vertex, except that every seventh column
/// of faces has coordinates of its own (a seam on both sides) and every fifth row of vertices
/// takes scattered values (corners whose values meet by chance only).
XSubdivisionLevel *SeamedGrid(LevelFixture &cFixture)
{
    const unsigned n = 260;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(n, n));
    const unsigned iFaces = pLevel->FaceCount();
    pLevel->SetTCCount(pLevel->VertexCount() + 4 * iFaces);
    pLevel->AddFaceComponent(kalvex::Topology::compTCI);
    for (unsigned f = 0; f < iFaces; ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned v = pLevel->QuadIndex(f, k);
            const bool bIsland = (f % n) % 7 == 3;
            const unsigned t = bIsland ? pLevel->VertexCount() + 4 * f + k : v;
            const Vector P = pLevel->VertexPosition(v);
            pLevel->VertexTC(t) = (v / (n + 1)) % 5 == 2 ? kalvex::TC(float((v * 13) % 7) / 7.0f, float((v * 5) % 3) / 3.0f)
                                                         : kalvex::TC(P.x / float(n), P.y / float(n) + (bIsland ? 0.5f : 0.0f));
            pLevel->SetQuadTCI(f, k, t);
        }
    return pLevel;
}

/// The indices and values of the level's coordinates.
void AddCoordinates(Snapshot &cSnapshot, const std::string &sName, const XSubdivisionLevel &cLevel)
{
    std::vector<uint32_t> aIndices;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            aIndices.push_back(cLevel.QuadTCI(f, k));
    std::vector<kalvex::TC> aValues;
    for (unsigned t = 0; t < cLevel.TCCount(); ++t)
        aValues.push_back(cLevel.VertexTC(t));
    cSnapshot.Add(sName + " coordinate indices", aIndices.data(), aIndices.size());
    cSnapshot.Add(sName + " coordinates", aValues.data(), aValues.size());
}

/// The coordinates of two levels made from the seamed grid.
Snapshot TextureCoordinateRun(int iThreads)
{
    omp_set_num_threads(iThreads);
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = SeamedGrid(cFixture);
    Snapshot cSnapshot;
    for (unsigned i = 1; i <= 2; ++i)
    {
        pLevel->Subdivide(true, true, false);
        pLevel = pLevel->NextLevel(false);
        AddCoordinates(cSnapshot, "level " + std::to_string(i), *pLevel);
    }
    return cSnapshot;
}

} // namespace

TEST(XSubdivisionLevelThreads, TextureCoordinatesOfNewLevelsAreTheSameForAnyThreadCount)
{
    const int iThreadsBefore = omp_get_max_threads();
    const Snapshot cOne = TextureCoordinateRun(1);
    for (int iThreads : {2, 3, 8})
    {
        const Snapshot cMany = TextureCoordinateRun(iThreads);
        ASSERT_EQ(cMany.m_aParts.size(), cOne.m_aParts.size());
        for (size_t i = 0; i < cOne.m_aParts.size(); ++i)
        {
            EXPECT_FALSE(cOne.m_aParts[i].empty()) << cOne.m_aNames[i];
            EXPECT_TRUE(cMany.m_aParts[i] == cOne.m_aParts[i]) << cOne.m_aNames[i] << " differs with " << iThreads << " threads";
        }
    }
    omp_set_num_threads(iThreadsBefore);
}

namespace {

/// An open mesh of about 17 000 quads with holes, one coordinate per vertex from its place,
/// where blocks of faces (three columns apart, broken every fifth row) take coordinates of
/// their own with the very same values: seams along the edges through the vertices below,
/// ending inside the mesh, that only the indices tell apart.
XSubdivisionLevel *SeamedBlocks(LevelFixture &cFixture)
{
    XSubdivisionLevel *pLevel = cFixture.Base(RandomMesh(5, false, false, 150, 120));
    const unsigned iFaces = pLevel->FaceCount(), iVertices = pLevel->VertexCount();
    pLevel->SetTCCount(iVertices + 4 * iFaces);
    pLevel->AddFaceComponent(kalvex::Topology::compTCI);
    for (unsigned f = 0; f < iFaces; ++f)
    {
        const Vector C = (pLevel->QuadVertexPosition(f, 0) + pLevel->QuadVertexPosition(f, 2)) * 0.5f;
        const int x = int(std::floor(C.x)), y = int(std::floor(C.y));
        const bool bBlock = x % 3 == 0 && y % 5 != 2;
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned v = pLevel->QuadIndex(f, k), t = bBlock ? iVertices + 4 * f + k : v;
            const Vector P = pLevel->VertexPosition(v);
            pLevel->VertexTC(t) = kalvex::TC(std::round(P.x) / 150.0f, std::round(P.y) / 120.0f);
            pLevel->SetQuadTCI(f, k, t);
        }
    }
    return pLevel;
}

/// Two levels made from a fixture, each compared with a rebuild of its coordinates, on one
/// thread and on eight: the same indices and values.
void ExpectNewLevelsAsRebuilt(XSubdivisionLevel *(*fFixture)(LevelFixture &))
{
    const int iThreadsBefore = omp_get_max_threads();
    for (int iThreads : {1, 8})
    {
        omp_set_num_threads(iThreads);
        LevelFixture cFixture;
        XSubdivisionLevel *pLevel = fFixture(cFixture);
        for (unsigned i = 1; i <= 2; ++i)
        {
            pLevel->Subdivide(true, true, false);
            pLevel = pLevel->NextLevel(false);
            Snapshot cMade, cRebuilt;
            AddCoordinates(cMade, "made", *pLevel);
            pLevel->RemoveFaceComponent(kalvex::Topology::compTCI);
            pLevel->RecreateUVs(true);
            AddCoordinates(cRebuilt, "made", *pLevel);
            ASSERT_EQ(cRebuilt.m_aParts.size(), cMade.m_aParts.size());
            for (size_t k = 0; k < cMade.m_aParts.size(); ++k)
                EXPECT_TRUE(cRebuilt.m_aParts[k] == cMade.m_aParts[k])
                    << "level " << i << ", " << cMade.m_aNames[k] << " on " << iThreads << " threads";
        }
    }
    omp_set_num_threads(iThreadsBefore);
}

} // namespace

TEST(XSubdivisionLevelThreads, ANewLevelTakesTheCoordinatesARebuildGivesIt)
{
    // A new level's corners all wait for their coordinates and are taken in one pass of their
    // own; a rebuild of the level's coordinates walks them as any transfer does. Both must
    // give the same indices and values, on one thread and on eight.
    ExpectNewLevelsAsRebuilt(SeamedGrid);
}

TEST(XSubdivisionLevelThreads, ANewLevelSplitsCoordinatesAtSeamsThroughVerticesAsARebuildDoes)
{
    // A new level pairs the corners at its edge points and at the vertices below from the
    // parents' sides; a rebuild walks the level's own adjacency. Where equal values meet
    // across a seam, only the indices below keep the corners apart.
    ExpectNewLevelsAsRebuilt(SeamedBlocks);
}

TEST(XSubdivisionLevelThreads, TrianglesGiveTheSameLevelsForAnyThreadCount)
{
    // 2 × 120 × 120 = 28 800 triangles: 86 400 corners below level 1.
    ExpectSameForAnyThreadCount(TriangulatedGrid(120, 120), 1);
}

namespace {

/// Gives vertex v of the level the number aNew[v]: positions move with their numbers and every
/// corner takes the new number, so the surface (and every position subdivision computes from
/// it) stays the same while the corners' vertex numbers change.
void Renumber(XSubdivisionLevel &cLevel, const std::vector<uint32_t> &aNew)
{
    std::vector<Vector> aPositions(cLevel.VertexCount());
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        aPositions[v] = cLevel.VertexPosition(v);
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        cLevel.VertexPosition(aNew[v]) = aPositions[v];
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            cLevel.SetQuadIndex(f, k, aNew[cLevel.QuadIndex(f, k)]);
}

std::string CCBytes(const XSubdivisionLevel &cLevel)
{
    return std::string(reinterpret_cast<const char *>(cLevel.m_aCCPositions.Items()),
                       cLevel.m_aCCPositions.ItemCount() * sizeof(Vector));
}

} // namespace

TEST(XSubdivisionLevelThreads, PositionUpdateFollowsCornersChangedSinceTheLastUpdate)
{
    // The grouping of the level below's corners is kept from one update to the next; after the
    // corners change (same counts) the update must not use the grouping of the old corners.
    // 130 × 130 bumpy quads: 67 600 corners below level 1, buckets of 512 vertices.
    const int iThreadsBefore = omp_get_max_threads();
    omp_set_num_threads(4);
    PlainMesh cMesh = Grid(130, 130);
    for (unsigned v = 0; v < cMesh.m_aPositions.size(); ++v)
        cMesh.m_aPositions[v].z = 0.1f * float((v * 7) % 5);
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(cMesh);
    pBase->Subdivide(false, true, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    ASSERT_NE(pNext, nullptr);
    ASSERT_TRUE(pNext->UpdateCC(false));
    const std::string sBefore = CCBytes(*pNext);

    const uint32_t V = pBase->VertexCount();
    std::vector<uint32_t> aSwapInBucket(V), aSwapAcross(V), aReversed(V);
    for (uint32_t v = 0; v < V; ++v)
        aSwapInBucket[v] = aSwapAcross[v] = v, aReversed[v] = V - 1 - v;
    std::swap(aSwapInBucket[0], aSwapInBucket[1]);
    std::swap(aSwapAcross[0], aSwapAcross[V - 1]);
    const std::pair<const char *, const std::vector<uint32_t> *> aCases[] = {
        {"two vertices of one bucket swapped", &aSwapInBucket},
        {"the first and the last vertex swapped", &aSwapAcross},
        {"every vertex renumbered", &aReversed},
    };
    for (const auto &[pCase, pNew] : aCases)
    {
        Renumber(*pBase, *pNew);
        ASSERT_TRUE(pNext->UpdateCC(false)) << pCase;
        EXPECT_TRUE(CCBytes(*pNext) == sBefore) << pCase;
    }
    omp_set_num_threads(iThreadsBefore);
}

TEST(XSubdivisionLevelThreads, SerialPositionUpdateIgnoresWhatALargerLevelLeftInTheKeptTables)
{
    // On one thread the position update of a large level keeps its tables per vertex below
    // from call to call. After a larger level's update has filled them with its own values, a
    // smaller level's update must give what its first one gave. 130 × 130 quads: 67 600 corners
    // below, enough for the kept tables.
    const int iThreadsBefore = omp_get_max_threads();
    omp_set_num_threads(1);
    PlainMesh cSmall = Grid(130, 130), cLarge = Grid(200, 150);
    for (PlainMesh *pMesh : {&cSmall, &cLarge})
        for (unsigned v = 0; v < pMesh->m_aPositions.size(); ++v)
            pMesh->m_aPositions[v].z = 0.1f * float((v * 7) % 5);
    LevelFixture cSmallLevels, cLargeLevels;
    XSubdivisionLevel *pSmall = cSmallLevels.Base(cSmall);
    XSubdivisionLevel *pLarge = cLargeLevels.Base(cLarge);
    pSmall->Subdivide(false, true, false);
    pLarge->Subdivide(false, true, false);
    XSubdivisionLevel *pSmallNext = pSmall->NextLevel(false), *pLargeNext = pLarge->NextLevel(false);
    ASSERT_TRUE(pSmallNext && pLargeNext);
    const std::string sFirst = CCBytes(*pSmallNext);
    ASSERT_TRUE(pLargeNext->UpdateCC(false));
    ASSERT_TRUE(pSmallNext->UpdateCC(false));
    EXPECT_TRUE(CCBytes(*pSmallNext) == sFirst);
    ASSERT_TRUE(pSmallNext->UpdateCC(false));
    EXPECT_TRUE(CCBytes(*pSmallNext) == sFirst);
    omp_set_num_threads(iThreadsBefore);
}

TEST(XSubdivisionLevelThreads, ANewLevelSeesAStrokeMarkOnAnyVertexBelowForAnyThreadCount)
{
    // 300 × 300 quads: 90 601 vertices below, enough for the threads to share the search.
    const int iThreadsBefore = omp_get_max_threads();
    const PlainMesh cMesh = Grid(300, 300);
    const uint32_t V = uint32_t(cMesh.m_aPositions.size());
    const struct
    {
        const char *m_pCase;
        uint32_t m_iMarked; // vertex given a mark, or V for none
    } aCases[] = {{"no mark", V}, {"the first vertex", 0}, {"a middle vertex", V / 2 + 7}, {"the last vertex", V - 1}};
    for (int iThreads : {1, 3, 8})
        for (const auto &c : aCases)
        {
            omp_set_num_threads(iThreads);
            LevelFixture cFixture;
            XSubdivisionLevel *pBase = cFixture.Base(cMesh);
            if (c.m_iMarked < V)
                pBase->SetVertexStrokeID(c.m_iMarked, 2);
            pBase->Subdivide(false, true, false);
            const XSubdivisionLevel *pNext = pBase->NextLevel(false);
            ASSERT_NE(pNext, nullptr) << c.m_pCase;
            EXPECT_EQ(pNext->m_bStrokeMarksPresent, c.m_iMarked < V) << c.m_pCase << " on " << iThreads << " threads";
        }
    omp_set_num_threads(iThreadsBefore);
}

namespace {

/// FNV-1a over the CC positions of every level of a snapshot, the stroked one included.
uint64_t CCPositionsDigest(const Snapshot &cSnapshot)
{
    uint64_t iHash = 14695981039346656037ull;
    for (size_t i = 0; i < cSnapshot.m_aParts.size(); ++i)
        if (cSnapshot.m_aNames[i].find("CC positions") != std::string::npos)
            for (const char c : cSnapshot.m_aParts[i])
                iHash = (iHash ^ uint64_t(static_cast<unsigned char>(c))) * 1099511628211ull;
    return iHash;
}

uint64_t CCDigestOfLevels(const PlainMesh &cMesh, unsigned iLevels, int iThreads)
{
    return CCPositionsDigest(Run(cMesh, iLevels, iThreads));
}

} // namespace

TEST(XSubdivisionLevelThreads, PositionsKeepTheBitsTheRulesHaveAlwaysGiven)
{
    // The bits of the CC positions the rules gave before their passes were merged and moved
    // into register lanes, on one thread (the serial rules, small meshes below the parallel
    // sizes too) and on eight: borders, holes, poles, triangles and a stroke carried up. The
    // random meshes come out with other bits from clang's builds than from g++'s (the old
    // rules' too), so each compiler has its digest.
    PlainMesh cGrid = Grid(130, 130);
    for (size_t v = 0; v < cGrid.m_aPositions.size(); ++v)
        cGrid.m_aPositions[v].z = 0.05f * float((v * 7) % 11);
    const struct
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        unsigned m_iLevels;
        uint64_t m_iDigest;
        uint64_t m_iClangDigest;
    } aCases[] = {
        {"random mesh", RandomMesh(11, false, true, 150, 120), 2, 0x55a7014d512eec11ull, 0x72330a4678a268c4ull},
        {"small random mesh", RandomMesh(5, false, true, 12, 9), 3, 0xc0540321669155b8ull, 0x4fa2240a34a1e893ull},
        {"closed random mesh", RandomMesh(7, true, false, 60, 40), 2, 0x6df7049259db2053ull, 0x3a7836c3491c6bb4ull},
        {"triangles", TriangulatedGrid(120, 120), 2, 0x296d5efec59be846ull, 0x296d5efec59be846ull},
        {"small triangles", TriangulatedGrid(7, 5), 2, 0x112938ab24ba8188ull, 0x112938ab24ba8188ull},
        {"grid", cGrid, 2, 0x300646a548c8e327ull, 0x300646a548c8e327ull},
    };
    const int iThreadsBefore = omp_get_max_threads();
    for (const auto &cCase : aCases)
    {
#ifdef __clang__
        const uint64_t iExpected = cCase.m_iClangDigest;
#else
        const uint64_t iExpected = cCase.m_iDigest;
#endif
        for (int iThreads : {1, 8})
            EXPECT_EQ(CCDigestOfLevels(cCase.m_cMesh, cCase.m_iLevels, iThreads), iExpected)
                << cCase.m_pName << " on " << iThreads << " threads";
    }
    omp_set_num_threads(iThreadsBefore);
}
