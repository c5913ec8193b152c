#include "Briskcarve/NormalCalculator.h"
#include "Briskcarve/PatchMap.h"

#include "mesh/XGeometry.h"
#include "objectmodel/MemoryStream.h"
#include "objectmodel/XStream.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <memory>
#include <set>

using namespace kalvex;

namespace {

/// The used entries of the face (up to the first 0xFFFFFFFF), and whether the rest are all none.
std::vector<uint32_t> UsedEntries(const PatchMap &cMap, unsigned f, bool &outRestNone)
{
    std::vector<uint32_t> aUsed;
    unsigned j = 0;
    for (; j < PatchMap::s_iEntriesPerFace && cMap.Neighbour(f, j) != PatchMap::s_iNone; ++j)
        aUsed.push_back(cMap.Neighbour(f, j));
    outRestNone = true;
    for (; j < PatchMap::s_iEntriesPerFace; ++j)
        outRestNone = outRestNone && cMap.Neighbour(f, j) == PatchMap::s_iNone;
    return aUsed;
}

/// A map made below the level the way the brush makes it.
PatchMap *MapOf(XSubdivisionLevel &cLevel)
{
    return dynamic_cast<PatchMap *>(cLevel.ChildByClass(PatchMap::StaticClass(), true));
}

/// A memory stream of the given stream version's age: no newer than that version.
class OldStream : public detail::MemoryStream
{
public:
    explicit OldStream(int iVersion) : m_iVersion(iVersion) {}
    bool IsNewerThan(int iVersion) const override { return m_iVersion > iVersion; }
    int m_iVersion;
};

} // namespace

// Closed 4 × 4 torus: every face lists itself, its eight neighbours, then none.
TEST(PatchMap, TorusFacesListThemselvesAndTheirEightNeighbours)
{
    test::ServiceFixture cServices;
    auto pLevel = test::MakeLevel(test::TorusGrid(4, 4));
    PatchMap *pMap = MapOf(*pLevel);
    ASSERT_NE(pMap, nullptr);
    ASSERT_EQ(pMap->EntryCount(), 16u * 10u);
    for (unsigned f = 0; f < 16; ++f)
    {
        bool bRestNone = false;
        const std::vector<uint32_t> aUsed = UsedEntries(*pMap, f, bRestNone);
        ASSERT_EQ(aUsed.size(), 9u) << f;
        EXPECT_EQ(aUsed[0], f);
        EXPECT_TRUE(bRestNone);
        std::set<uint32_t> aExpected;
        const int x = int(f % 4), y = int(f / 4);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                aExpected.insert(uint32_t(((y + dy + 4) % 4) * 4 + (x + dx + 4) % 4));
        EXPECT_EQ(std::set<uint32_t>(aUsed.begin(), aUsed.end()), aExpected) << f;
    }
}

// Open grid: a corner face has four faces around it, an edge face six, an inner one nine;
// around a pole of twelve faces only the first ten met are kept.
TEST(PatchMap, OpenBordersAndCrowdedCornersKeepAtMostTen)
{
    test::ServiceFixture cServices;
    struct Case
    {
        test::PlainMesh m_cMesh;
        unsigned m_iFace;
        size_t m_iUsed;
    };
    const Case aCases[] = {{test::Grid(3, 3), 0, 4}, {test::Grid(3, 3), 1, 6}, {test::Grid(3, 3), 4, 9},
                           {test::QuadFan(12), 0, 10}};
    for (const Case &c : aCases)
    {
        auto pLevel = test::MakeLevel(c.m_cMesh);
        PatchMap *pMap = MapOf(*pLevel);
        ASSERT_NE(pMap, nullptr);
        bool bRestNone = false;
        const std::vector<uint32_t> aUsed = UsedEntries(*pMap, c.m_iFace, bRestNone);
        EXPECT_EQ(aUsed.size(), c.m_iUsed) << c.m_iFace;
        EXPECT_EQ(aUsed[0], c.m_iFace);
        EXPECT_TRUE(bRestNone);
        EXPECT_EQ(std::set<uint32_t>(aUsed.begin(), aUsed.end()).size(), aUsed.size()) << "entries repeat";
        for (uint32_t g : aUsed)
            EXPECT_LT(g, pLevel->FaceCount());
    }
}

// A level large enough to be filled on the threads (a 130 × 130 grid beside a pole of twelve
// faces) gets the same table on one, three and eight threads, with the fan's crowded faces
// keeping ten entries and the grid's inner faces nine.
TEST(PatchMap, ALargeLevelsTableIsTheSameOnAnyThreadCount)
{
    test::ServiceFixture cServices;
    test::PlainMesh cMesh = test::Grid(130, 130);
    const test::PlainMesh cFan = test::QuadFan(12);
    const unsigned iFanFirstVertex = unsigned(cMesh.m_aPositions.size()), iFanFirstFace = unsigned(cMesh.m_aFaces.size());
    for (const Vector &p : cFan.m_aPositions)
        cMesh.m_aPositions.push_back(p + Vector(0.0f, 0.0f, 5.0f));
    for (std::vector<unsigned> aFace : cFan.m_aFaces)
    {
        for (unsigned &v : aFace)
            v += iFanFirstVertex;
        cMesh.m_aFaces.push_back(aFace);
    }
    ASSERT_GE(cMesh.m_aFaces.size(), size_t(PatchMap::s_iParallelFaces));
    const int iBefore = omp_get_max_threads();
    std::vector<uint32_t> aOneThread;
    for (int iThreads : {1, 3, 8})
    {
        omp_set_num_threads(iThreads);
        auto pLevel = test::MakeLevel(cMesh);
        PatchMap *pMap = MapOf(*pLevel);
        ASSERT_NE(pMap, nullptr);
        const std::vector<uint32_t> aTable(pMap->m_aFaceNeighbours.Items(), pMap->m_aFaceNeighbours.Items() + pMap->EntryCount());
        if (aOneThread.empty())
        {
            aOneThread = aTable;
            bool bRestNone = false;
            EXPECT_EQ(UsedEntries(*pMap, 131, bRestNone).size(), 9u);
            EXPECT_EQ(UsedEntries(*pMap, iFanFirstFace, bRestNone).size(), 10u);
        }
        else
            EXPECT_TRUE(aTable == aOneThread) << iThreads << " threads";
    }
    omp_set_num_threads(iBefore);
}

// Any parent but a mesh is refused; made through the registry below one, none is left. A
// level of triangles has no four corners per face to walk: its map stays empty.
TEST(PatchMap, RefusesAParentThatIsNoMesh)
{
    test::ServiceFixture cServices;
    auto pTriangles = test::MakeLevel(test::TriangleFan(5));
    PatchMap *pEmpty = MapOf(*pTriangles);
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->EntryCount(), 0u);

    XGeometry cGeometry;
    PatchMap cMap;
    test::ExpectError([&] { cGeometry.AddChild(&cMap); }, QStringLiteral("Wrong parrent for PatchMap class"),
                      "PatchMap::OnLinked", "Briskcarve");
    EXPECT_EQ(cMap.Parent(), nullptr);
    EXPECT_EQ(cGeometry.ChildByClass(PatchMap::StaticClass(), true), nullptr);
    EXPECT_EQ(cGeometry.ChildByClass(PatchMap::StaticClass(), 0u), nullptr);
}

// The table survives a stream newer than 328; older streams hold none and read empty.
TEST(PatchMap, StreamKeepsTheTableFromVersion329)
{
    test::ServiceFixture cServices;
    auto pLevel = test::MakeLevel(test::Grid(3, 2));
    PatchMap *pMap = MapOf(*pLevel);
    ASSERT_NE(pMap, nullptr);
    for (int iVersion : {505, 329, 328})
    {
        OldStream cStream(iVersion);
        pMap->Serialize(cStream);
        cStream.Reopen(false);
        PatchMap cRead;
        cRead.m_aFaceNeighbours.Add(7);
        cRead.Serialize(cStream);
        if (iVersion > 328)
        {
            ASSERT_EQ(cRead.EntryCount(), pMap->EntryCount());
            EXPECT_TRUE(std::equal(pMap->m_aFaceNeighbours.Items(), pMap->m_aFaceNeighbours.Items() + pMap->EntryCount(),
                                   cRead.m_aFaceNeighbours.Items()));
        }
        else
            EXPECT_EQ(cRead.EntryCount(), 0u);
    }
}

// A count larger than the file can hold is corruption: nothing is allocated, the map is empty.
TEST(PatchMap, CorruptCountIsReportedAndLeavesTheMapEmpty)
{
    test::ServiceFixture cServices;
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("map.kvx"));
    auto pLevel = test::MakeLevel(test::Grid(2, 2));
    PatchMap *pMap = MapOf(*pLevel);
    {
        XStream cStream;
        cStream.Open(sFile, true);
        pMap->Serialize(cStream);
        ASSERT_TRUE(cStream.Close());
    }
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::ReadWrite));
    QByteArray aBytes = cFile.readAll();
    const uint32_t aCountAndFirst[2] = {40, 0};
    const qsizetype iAt = aBytes.indexOf(QByteArray(reinterpret_cast<const char *>(aCountAndFirst), 8));
    ASSERT_GE(iAt, 0);
    const uint32_t iHuge = 0x40000000u;
    aBytes.replace(iAt, 4, QByteArray(reinterpret_cast<const char *>(&iHuge), 4));
    cFile.seek(0);
    cFile.write(aBytes);
    cFile.close();

    XStream cStream;
    cStream.Open(sFile, false);
    PatchMap cRead;
    cRead.m_aFaceNeighbours.Add(7);
    EXPECT_TRUE(test::RaisedGeneralError([&] { cRead.Serialize(cStream); }));
    EXPECT_EQ(cRead.EntryCount(), 0u);
}

// Inside a flat grid the average is the face normal; at a border vertex the start face,
// reported once in each direction, weighs twice; the average is not normalised again.
TEST(NormalCalculator, AveragesTheFaceNormalsAroundAVertex)
{
    test::ServiceFixture cServices;
    auto pGrid = test::MakeLevel(test::Grid(2, 2));
    NormalCalculator cInner(pGrid.get());
    const Vector cFlat = cInner.Compute(4, 0); // the middle vertex (1, 1)
    EXPECT_NEAR((cFlat - pGrid->FaceNormal(0).Normalized()).Length(), 0.0f, 1e-6f);
    EXPECT_EQ(cInner.m_iCount, 4u);

    // A bent strip of two faces: face 0 flat, face 1 standing up along x = 1.
    test::PlainMesh cBent;
    cBent.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(1, 0, 1),
                          Vector(1, 1, 1)};
    cBent.m_aFaces = {{0, 1, 2, 3}, {1, 4, 5, 2}};
    auto pBent = test::MakeLevel(cBent);
    NormalCalculator cBorder(pBent.get());
    const Vector n0 = pBent->FaceNormal(0).Normalized(), n1 = pBent->FaceNormal(1).Normalized();
    const Vector cAverage = cBorder.Compute(1, 0);
    // Reports: face 0, face 1, then face 0 again from the other side: (2·n0 + n1) / 3.
    EXPECT_EQ(cBorder.m_iCount, 3u);
    EXPECT_NEAR((cAverage - (n0 * 2.0f + n1) * (1.0f / 3.0f)).Length(), 0.0f, 1e-6f);
    EXPECT_LT(cAverage.Length(), 0.99f);

    // A vertex that is no corner of the face: the face's own normal.
    const Vector cNone = cBorder.Compute(5, 0);
    EXPECT_EQ(cBorder.m_iCount, 0u);
    EXPECT_NEAR((cNone - n0).Length(), 0.0f, 1e-6f);
}
