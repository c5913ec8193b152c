/*
 * Checks how a quad mesh's faces are merged, four at a time, into square grids of 1, 4 or 16
 * faces, and how the mesh is renumbered to match. A typical test sets the three preferences,
 * builds a mesh with the subdivision, shuffle or chart helpers, and calls GridOf, which triggers
 * the reduction, so settings and face marks must be in place before that call. CountLevels then
 * gives the grid sizes, and ExpectSoundGrid compares the renumbered mesh with its plain source.
 * Later tests cover skipped reductions, linking under a wrong parent, and saving and loading,
 * including files with one damaged word.
 */
#include "LatticerMeshes.h"

#include "Latticer/KalvexLatticer.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/OperationBuffer.h"
#include "objectmodel/XStream.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Services, preferences with the three settings, and the grid of a mesh made on demand.
class LatticerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Registration comes first because SetSettings looks the attributes up by name and
        // dereferences the results.
        KalvexLatticer::RegisterPreferences();
        SetSettings(true, 100000, 0);
    }

    // Each attribute must exist under exactly this text and with this value type, as the cast
    // results are used directly. The limits are face counts; a change affects only grids created
    // afterwards.
    void SetSettings(bool bEnabled, int iUpper, int iLower)
    {
        dynamic_cast<AttributeInstance<bool> *>(m_pPreferences->AttributeByID(QStringLiteral("Enable preprocessing on load")))
            ->SetValue(bEnabled, 0);
        dynamic_cast<AttributeInstance<int> *>(
            m_pPreferences->AttributeByID(QStringLiteral("Preprocessing face count upper limit")))
            ->SetValue(iUpper, 0);
        dynamic_cast<AttributeInstance<int> *>(
            m_pPreferences->AttributeByID(QStringLiteral("Preprocessing face count lower limit")))
            ->SetValue(iLower, 0);
    }

    /// The mesh's grid, created and linked (the reduction runs) through the mesh.
    static KalvexLatticer *GridOf(Mesh &cMesh)
    {
        auto *pGrid = dynamic_cast<KalvexLatticer *>(cMesh.ChildByClass(Latticer::StaticClass(), true));
        // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that
        // returns a value. Callers may therefore receive null.
        EXPECT_NE(pGrid, nullptr);
        return pGrid;
    }

    /// The last line logged since the capture began or was cleared, with its line end.
    QString LastLogLine() const
    {
        // Empty parts are skipped, so the line end that closes the log does not count as a last,
        // empty line. With nothing logged the result is a null string.
        const QStringList aLines = m_cLog.Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return aLines.isEmpty() ? QString() : aLines.last() + QLatin1Char('\n');
    }

    // Declared first, so the capture exists before the services and preferences are built and
    // outlives both.
    LogCapture m_cLog;
    ServiceFixture m_cServices;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
};

/// Grids per level 0, 1, 2.
using LevelCounts = std::array<unsigned, 3>;

LevelCounts CountLevels(const Latticer &cGrid)
{
    // The braces zero the counters. A level above 2 makes at() throw instead of writing past the
    // array.
    LevelCounts aCounts{};
    for (unsigned g = 0; g < cGrid.LatticerCount(); ++g)
        ++aCounts.at(cGrid.LatticerLevel(g));
    return aCounts;
}

/// Each quad as its corner cycle starting at its smallest vertex, sorted.
std::vector<std::array<uint32_t, 4>> CornerCycles(const Mesh &cMesh)
{
    std::vector<std::array<uint32_t, 4>> aCycles;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        std::array<uint32_t, 4> aCycle;
        for (unsigned k = 0; k < 4; ++k)
            aCycle[k] = cMesh.QuadIndex(f, k);
        // Rotation removes the choice of starting corner but keeps the winding: (5, 8, 7, 4)
        // becomes (4, 5, 8, 7), while a flipped face still compares as different.
        std::rotate(aCycle.begin(), std::min_element(aCycle.begin(), aCycle.end()), aCycle.end());
        aCycles.push_back(aCycle);
    }
    // Sorting makes the comparison independent of face numbers, which the reduction changes.
    std::sort(aCycles.begin(), aCycles.end());
    return aCycles;
}

/// What every reduction keeps: each face in exactly one grid of consecutive faces, the map
/// agreeing, the quads and positions of the mesh, and each grid face's corners at its points.
void ExpectSoundGrid(const Mesh &cMesh, const Latticer &cGrid, const PlainMesh &cBefore)
{
    std::vector<unsigned> aCovered(cMesh.FaceCount(), 0);
    for (unsigned g = 0; g < cGrid.LatticerCount(); ++g)
    {
        // Faces along one side: levels 0, 1 and 2 give 1, 2 and 4, hence 1, 4 and 16 faces per
        // grid.
        const unsigned s = 1u << cGrid.LatticerLevel(g);
        // The lowest face number is searched over the whole grid, so no particular order of faces
        // inside it is assumed.
        unsigned iFirst = ~0u;
        for (unsigned y = 0; y < s; ++y)
            for (unsigned x = 0; x < s; ++x)
                iFirst = std::min(iFirst, cGrid.LatticerFaceIndex(g, x, y));
        for (unsigned y = 0; y < s; ++y)
            for (unsigned x = 0; x < s; ++x)
            {
                const unsigned f = cGrid.LatticerFaceIndex(g, x, y);
                // Guards the index into aCovered below. A failure leaves this helper only; the
                // calling test goes on.
                ASSERT_LT(f, cMesh.FaceCount());
                // Being within s * s of the lowest number is not enough alone; with the check that
                // each face is covered once, it proves the grid fills an unbroken range.
                EXPECT_LT(f - iFirst, s * s) << "grid " << g << " is not consecutive";
                ++aCovered[f];
                EXPECT_EQ(cGrid.LatticerIndexByFaceIndex(f), g);
                // Corner c of face (x, y) as grid points, going round the face: face (1, 2) has
                // (1, 2), (2, 2), (2, 3), (1, 3). This also requires the mesh's quad to start at
                // the grid's (x, y) corner, whatever corner it started at before.
                const unsigned aX[4] = {x, x + 1, x + 1, x}, aY[4] = {y, y, y + 1, y + 1};
                for (unsigned c = 0; c < 4; ++c)
                    EXPECT_EQ(cMesh.QuadIndex(f, c), cGrid.LatticerVertexIndex(g, aX[c], aY[c]))
                        << "grid " << g << " face (" << x << ", " << y << ") corner " << c;
            }
    }
    EXPECT_TRUE(std::all_of(aCovered.begin(), aCovered.end(), [](unsigned n) { return n == 1; }));
    // The mesh under test is already renumbered, so the expected quads come from a fresh mesh
    // built from the plain source.
    EXPECT_EQ(CornerCycles(cMesh), CornerCycles(*MakeXMesh(cBefore)));
    // Compared index by index: faces may move, vertices may not.
    for (unsigned v = 0; v < cBefore.m_aPositions.size(); ++v)
        EXPECT_EQ(cMesh.VertexPosition(v), cBefore.m_aPositions[v]);
}

// One row of the reduction table: a source mesh, the lower limit in force, and the grids expected
// per level.
struct ReductionCase
{
    const char *m_pName;
    PlainMesh m_cMesh;
    // A pass runs only while the number of grids is above this limit.
    int m_iLowerLimit;
    LevelCounts m_aExpected;
};

TEST_F(LatticerTest, ReducesQuadMeshesIntoGridsOfUpToSixteenFaces)
{
    const PlainMesh cCube2 = Subdivided(Cube(), 2);
    // The twice-subdivided cube has 6 * 16 = 96 faces, which two passes turn into 24 and then 6
    // grids. Limit 24 therefore stops after the first pass and 23 allows the second. The 6 x 6
    // patch gives 9 grids of four, of which only four can merge again: 5 * 4 + 16 = 36 faces.
    const ReductionCase aCases[] = {
        {"cube subdivided twice", cCube2, 0, {0, 0, 6}},
        {"cube subdivided three times", Subdivided(Cube(), 3), 0, {0, 0, 24}},
        {"open 4 x 4 patch", Grid(4, 4), 0, {0, 0, 1}},
        {"open 6 x 6 patch", Grid(6, 6), 0, {0, 5, 1}},
        {"lower limit 24 stops after one pass", cCube2, 24, {0, 24, 0}},
        {"lower limit 23 runs both passes", cCube2, 23, {0, 0, 6}},
        {"lower limit equal to the face count: no pass", cCube2, 96, {96, 0, 0}},
        {"torus: no vertex to start from", RandomMesh(3, true, false, 8, 6), 0, {48, 0, 0}},
        {"three faces around the pole", Subdivided(QuadFan(3), 1), 0, {0, 3, 0}},
        {"five faces around the pole", Subdivided(QuadFan(5), 1), 0, {0, 5, 0}},
    };
    for (const ReductionCase &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        // Has to precede GridOf, where the limit takes effect.
        SetSettings(true, 100000, cCase.m_iLowerLimit);
        auto pMesh = MakeXMesh(cCase.m_cMesh);
        const KalvexLatticer *pGrid = GridOf(*pMesh);
        ASSERT_NE(pGrid, nullptr);
        EXPECT_EQ(CountLevels(*pGrid), cCase.m_aExpected);
        ExpectSoundGrid(*pMesh, *pGrid, cCase.m_cMesh);
    }
}

TEST_F(LatticerTest, ReportsTheRemovedShareAndCounts)
{
    // 90 of 96 faces are saved, 93.75 %, reported as 94. A limit equal to the face count still
    // logs a result, of 0 %, unlike a limit above it, which logs a skip.
    for (const auto &[iLower, sLine] :
         {std::make_pair(0, QStringLiteral("Face count reduced by 94% (96 faces into 6 grids)\n")),
          std::make_pair(96, QStringLiteral("Face count reduced by 0% (96 faces into 96 grids)\n"))})
    {
        SetSettings(true, 100000, iLower);
        auto pMesh = MakeXMesh(Subdivided(Cube(), 2));
        const KalvexLatticer *pGrid = GridOf(*pMesh);
        EXPECT_EQ(LastLogLine(), sLine);
        if (iLower == 96)
        {
            // With nothing merged, face and grid numbers coincide.
            for (unsigned f = 0; f < 96; ++f)
                EXPECT_EQ(pGrid->LatticerIndexByFaceIndex(f), f);
        }
    }
}

TEST_F(LatticerTest, AnyFaceOrderAndStartingCornerGivesOneGridPerCubeFace)
{
    const PlainMesh cCube2 = Subdivided(Cube(), 2);
    for (unsigned iSeed = 1; iSeed <= 25; ++iSeed)
    {
        SCOPED_TRACE(iSeed);
        // The seed fixes both the face order and the starting corners, so the seed in the trace is
        // enough to repeat a failure.
        const PlainMesh cMesh = Shuffled(cCube2, iSeed);
        auto pMesh = MakeXMesh(cMesh);
        const KalvexLatticer *pGrid = GridOf(*pMesh);
        EXPECT_EQ(CountLevels(*pGrid), (LevelCounts{0, 0, 6}));
        ExpectSoundGrid(*pMesh, *pGrid, cMesh);
    }
}

TEST_F(LatticerTest, TextureSeamsStopMerging)
{
    // The steps are kept apart because both parent lists are needed: 6 faces become 24, then 96.
    const SubdividedMesh cOnce = Subdivide(Cube());
    const SubdividedMesh cTwice = Subdivide(cOnce.m_cMesh);
    // Chart numbers per fine face. The first list uses the parent among the 24 faces, the second
    // goes one step further to the cube face: fine face 37 has parent 9, which has parent 2.
    std::vector<unsigned> aByFineFace = cTwice.m_aParents, aByCubeFace;
    for (unsigned iParent : cTwice.m_aParents)
        aByCubeFace.push_back(cOnce.m_aParents[iParent]);
    const struct
    {
        const char *m_pName;
        std::vector<unsigned> m_aCharts;
        // Charts of 4 faces allow the first pass but put a seam between the resulting grids, so
        // the second merges nothing. Charts of 16 faces allow both passes.
        LevelCounts m_aExpected;
    } aCases[] = {{"cut along the once-subdivided edges", aByFineFace, {0, 24, 0}},
                  {"cut along the cube's edges", aByCubeFace, {0, 0, 6}}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        auto pMesh = MakeChartedMesh(cTwice.m_cMesh, cCase.m_aCharts);
        const KalvexLatticer *pGrid = GridOf(*pMesh);
        EXPECT_EQ(CountLevels(*pGrid), cCase.m_aExpected);
        ExpectSoundGrid(*pMesh, *pGrid, cTwice.m_cMesh);
        // Texture-coordinate indices were renumbered with their faces.
        for (unsigned g = 0; g < pGrid->LatticerCount(); ++g)
        {
            // Corner 2 of the face at (0, 0) is the grid point (1, 1), so both sides must name the
            // same index. ExpectSoundGrid compares vertex indices only.
            const unsigned f = pGrid->LatticerFaceIndex(g, 0, 0);
            EXPECT_EQ(pMesh->QuadTCI(f, 2), pGrid->LatticerTCIndex(g, 1, 1));
        }
    }
}

TEST_F(LatticerTest, FourGridsWhoseSharedSideDiffersAreNotMerged)
{
    // Grid(2, 2): face 1 = (1, 2, 5, 4), face 3 = (4, 5, 8, 7) share the side 4–5.
    PlainMesh cSplit = Grid(2, 2);
    // Vertex 9 is a copy of vertex 5 at the same position. Face 3 becomes (4, 9, 8, 7), so the
    // side it shared with face 1 now differs by index though not in space, and that must be enough
    // to prevent the merge.
    cSplit.m_aPositions.push_back(cSplit.m_aPositions[5]);
    cSplit.m_aFaces[3][1] = 9;
    auto pSplit = MakeXMesh(cSplit);
    EXPECT_EQ(CountLevels(*GridOf(*pSplit)), (LevelCounts{4, 0, 0}));

    const PlainMesh cPlain = Grid(2, 2);
    // Here the vertices are shared and only the texture-coordinate indices of face 3 differ.
    auto pSeam = MakeChartedMesh(cPlain, {0, 0, 0, 1});
    EXPECT_EQ(CountLevels(*GridOf(*pSeam)), (LevelCounts{4, 0, 0}));
    // The counterpart: with a single chart the same four faces do merge, so the seam alone stopped
    // them.
    auto pWhole = MakeChartedMesh(cPlain, {0, 0, 0, 0});
    EXPECT_EQ(CountLevels(*GridOf(*pWhole)), (LevelCounts{0, 1, 0}));
}

TEST_F(LatticerTest, FaceStateMovesWithItsFace)
{
    const PlainMesh cCube2 = Subdivided(Cube(), 2);
    // Shuffled, so that faces start out of grid order and the reduction has to move them.
    auto pMesh = MakeXMesh(Shuffled(cCube2, 7));
    // Mark faces by their corner cycle so they can be found after the renumbering.
    std::map<std::array<uint32_t, 4>, std::pair<unsigned char, unsigned>> aMarks;
    // Marking each third face with a distinct ID makes a state left behind at its old number show
    // up.
    for (unsigned f = 0; f < pMesh->FaceCount(); f += 3)
    {
        pMesh->FaceState(f) |= Topology::stateSelected;
        pMesh->SetFaceVisible(f, false);
        pMesh->SetFaceID(f, 1000 + f);
    }
    // The same normalisation as in CornerCycles, for one face; it stays valid when the reduction
    // changes the face's number or starting corner.
    auto fCycle = [&](unsigned f) {
        std::array<uint32_t, 4> a;
        for (unsigned k = 0; k < 4; ++k)
            a[k] = pMesh->QuadIndex(f, k);
        std::rotate(a.begin(), std::min_element(a.begin(), a.end()), a.end());
        return a;
    };
    // Unmarked faces are recorded too, so a mark that lands on a wrong face is also caught. This
    // must follow the marking and precede GridOf.
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        aMarks[fCycle(f)] = {pMesh->FaceState(f), pMesh->FaceID(f)};
    // Called for its effect on the mesh; the grid itself is not needed.
    GridOf(*pMesh);
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
    {
        // at() throws if a face's corner cycle no longer matches one recorded before the
        // reduction.
        const auto cMark = aMarks.at(fCycle(f));
        EXPECT_EQ(pMesh->FaceState(f), cMark.first) << f;
        EXPECT_EQ(pMesh->FaceID(f), cMark.second) << f;
    }
}

TEST_F(LatticerTest, WithoutAGridEveryFaceIsItsOwnGrid)
{
    // 24 faces, so the limits 23 and 25 below each miss by one.
    const PlainMesh cCube1 = Subdivided(Cube(), 1);
    struct
    {
        const char *m_pName;
        bool m_bEnabled;
        int m_iUpper, m_iLower;
        bool m_bTriangles;
        QString m_sLog;
    } aCases[] = {
        {"triangles", true, 100000, 0, true, QString()},
        {"preference off", false, 100000, 0, false, QString()},
        {"too many faces", true, 23, 0, false,
         QStringLiteral("Skipping face reduction, too much faces in mesh (24 faces, limit is 23)\n")},
        {"too few faces", true, 100000, 25, false,
         QStringLiteral("Skipping face reduction, too few faces in mesh (24 faces, limit is 25)\n")},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        SetSettings(cCase.m_bEnabled, cCase.m_iUpper, cCase.m_iLower);
        // Drops the lines of the previous case, which the search below would otherwise find.
        m_cLog.Clear();
        auto pMesh = cCase.m_bTriangles ? MakeXMesh(TwoTriangles()) : MakeXMesh(cCube1);
        const KalvexLatticer *pGrid = GridOf(*pMesh);
        if (cCase.m_sLog.isEmpty())
        {
            // The fragment occurs in both "reduction" and "reduced", so it rules out the skip
            // messages and the result line alike.
            EXPECT_FALSE(m_cLog.Text().contains(QStringLiteral("reduc")));
        }
        else
        {
            EXPECT_EQ(LastLogLine(), cCase.m_sLog);
        }
        ASSERT_EQ(pGrid->LatticerCount(), pMesh->FaceCount());
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        {
            EXPECT_EQ(pGrid->LatticerIndexByFaceIndex(f), f);
            EXPECT_EQ(pGrid->LatticerLevel(f), 0u);
            EXPECT_EQ(pGrid->LatticerFaceIndex(f, 0, 0), f);
        }
        // The checks below need quads and a face 5, which two triangles do not have.
        if (cCase.m_bTriangles)
            continue;
        // The points of one face in the grid's corner order.
        EXPECT_EQ(pGrid->LatticerVertexIndex(5, 1, 1), pMesh->QuadIndex(5, 2));
        EXPECT_EQ(pGrid->LatticerVertexIndex(5, 0, 1), pMesh->QuadIndex(5, 3));
        // A level 0 grid has the single face (0, 0) but points 0 to 1 in each direction, so 1 is
        // the first bad face coordinate and 2 the first bad point coordinate.
        ExpectError([&] { pGrid->LatticerFaceIndex(0, 1, 0); }, QStringLiteral("Invalid grid index"),
                    "KalvexLatticer::LatticerFaceIndex", "plugins/Latticer/Latticer");
        ExpectError([&] { pGrid->LatticerVertexIndex(0, 2, 0); }, QStringLiteral("Invalid face index inside grid"),
                    "KalvexLatticer::LatticerVertexIndex", "plugins/Latticer/Latticer");
        ExpectError([&] { pGrid->LatticerTCIndex(0, 0, 2); }, QStringLiteral("Invalid face index inside grid"),
                    "KalvexLatticer::LatticerTCIndex", "plugins/Latticer/Latticer");
    }
}

// Renumbering would make face indices held by undo steps point at other faces, so a non-empty
// history must leave the mesh untouched.
TEST_F(LatticerTest, NoReductionWhileUndoStepsHoldFaceIndices)
{
    // Any bytes past the version word make the history non-empty.
    const uint32_t aStep[2] = {1, 2};
    OperationBuffer &cUndo = m_cServices.m_cInterface.Undo();
    cUndo.SetCurrentPosition(4);
    ASSERT_EQ(cUndo.Write(aStep, sizeof(aStep)), sizeof(aStep));
    ASSERT_FALSE(Kernel()->IsUndoHistoryEmpty());
    const PlainMesh cCube2 = Subdivided(Cube(), 2);
    auto pMesh = MakeXMesh(cCube2);
    const KalvexLatticer *pGrid = GridOf(*pMesh);
    EXPECT_EQ(LastLogLine(), QStringLiteral("Skipping face reduction, the undo history is not empty\n"));
    EXPECT_EQ(CountLevels(*pGrid), (LevelCounts{96, 0, 0}));
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        EXPECT_EQ(pMesh->QuadIndex(f, 0), cCube2.m_aFaces[f][0]) << "faces keep their order";
    cUndo.Clear();
    EXPECT_TRUE(Kernel()->IsUndoHistoryEmpty());
}

TEST_F(LatticerTest, LinkingUnderANonMeshFails)
{
    TreeNode cPlain;
    // The creating lookup yields null under a plain node, and the second one finds no grid left
    // behind.
    EXPECT_EQ(cPlain.ChildByClass(Latticer::StaticClass(), true), nullptr);
    EXPECT_EQ(cPlain.ChildByClass(Latticer::StaticClass(), 0u), nullptr);
    auto *pGrid = dynamic_cast<KalvexLatticer *>(KalvexLatticer::CreateInstances(1));
    ExpectError([&] { cPlain.AddChild(pGrid); }, QStringLiteral("No mesh found as parent node"),
                "KalvexLatticer::OnLinked", "plugins/Latticer/Latticer");
    // The failed link leaves the grid without a parent, so the test still owns it and deletes it.
    EXPECT_EQ(pGrid->Parent(), nullptr);
    delete pGrid;
}

TEST_F(LatticerTest, TheOldClassNameLoadsAsTheGrid)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("KalvexScaler"));
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->Name(), QStringLiteral("KalvexLatticer"));
    // Pointer equality shows that the old name leads to the current class's own descriptor, not to
    // a second one.
    EXPECT_EQ(pClass, KalvexLatticer::StaticClass());
}

TEST_F(LatticerTest, ASavedGridLoadsAndAnswersAsBefore)
{
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("grid.kvx"));
    // The empty chart list means no texture coordinates. A 6 x 6 patch yields grids of two sizes,
    // so the round trip covers levels 1 and 2.
    auto pMesh = MakeChartedMesh(Grid(6, 6), {});
    const KalvexLatticer *pGrid = GridOf(*pMesh);
    ASSERT_EQ(CountLevels(*pGrid), (LevelCounts{0, 5, 1}));
    {
        // The inner scope ends the writing stream before the file is opened for reading.
        XStream cStream;
        cStream.Open(sFile, true);
        const_cast<KalvexLatticer *>(pGrid)->Serialize(cStream);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    std::unique_ptr<KalvexLatticer> pReadGrid(new KalvexLatticer());
    try
    {
        pReadGrid->Serialize(cStream);
    }
    catch (Error *pError)
    {
        // The error arrives by pointer; its message is read before Discard.
        ADD_FAILURE() << pError->Message().toStdString();
        pError->Discard();
    }
    ASSERT_FALSE(cStream.m_bError);
    ASSERT_NE(pReadGrid->GridMesh(), nullptr);
    // The mesh is stored along with the grid, and loading has to build a new one rather than find
    // the original.
    ASSERT_NE(pReadGrid->GridMesh(), pMesh.get());
    ASSERT_TRUE(pReadGrid->HasGrid());
    // The test takes over the loaded mesh. Declared after pReadGrid, it is destroyed before the
    // grid.
    std::unique_ptr<Node> pReadMesh(pReadGrid->GridMesh());
    ASSERT_EQ(pReadGrid->LatticerCount(), pGrid->LatticerCount());
    for (unsigned g = 0; g < pGrid->LatticerCount(); ++g)
    {
        ASSERT_EQ(pReadGrid->LatticerLevel(g), pGrid->LatticerLevel(g));
        const unsigned s = 1u << pGrid->LatticerLevel(g);
        // Points run to s inclusive, faces to s - 1: a level 2 grid has 25 points but 16 faces,
        // hence the inner condition.
        for (unsigned y = 0; y <= s; ++y)
            for (unsigned x = 0; x <= s; ++x)
            {
                EXPECT_EQ(pReadGrid->LatticerVertexIndex(g, x, y), pGrid->LatticerVertexIndex(g, x, y));
                if (x < s && y < s)
                {
                    EXPECT_EQ(pReadGrid->LatticerFaceIndex(g, x, y), pGrid->LatticerFaceIndex(g, x, y));
                }
            }
    }
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
        EXPECT_EQ(pReadGrid->LatticerIndexByFaceIndex(f), pGrid->LatticerIndexByFaceIndex(f));
}

} // namespace

namespace {

/// Replaces the 4-byte word at the offset from the first occurrence of the pattern; false
/// when the pattern is absent.
bool PatchWord(const QString &sFile, const QByteArray &aPattern, unsigned iOffset, uint32_t iValue)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::ReadWrite))
        return false;
    QByteArray aBytes = cFile.readAll();
    const qsizetype i = aBytes.indexOf(aPattern);
    if (i < 0)
        return false;
    // Copied bytewise, as the match may lie at any alignment. The offset counts from the start of
    // the pattern, and the four bytes must lie inside the file.
    std::memcpy(aBytes.data() + i + iOffset, &iValue, 4);
    // Reading moved the position to the end. The data keeps its length, so writing from the start
    // replaces the file exactly.
    cFile.seek(0);
    return cFile.write(aBytes) == aBytes.size();
}

QByteArray Words(std::initializer_list<uint32_t> aWords)
{
    QByteArray a;
    // Words are taken in the machine's own byte order, as PatchWord writes them.
    for (uint32_t w : aWords)
        a.append(reinterpret_cast<const char *>(&w), 4);
    return a;
}

TEST_F(LatticerTest, ADamagedGridLoadsAsNoGridWithACorruptionReport)
{
    // Grid(4, 4) reduces to one grid {first 0, level 2}; the map holds 16 zeros. The stored
    // grid part thus reads: grid count 1, first 0, level 2, map count 16, map entries.
    const QByteArray aStored = Words({1, 0, 2, 16, 0});
    // Offsets are bytes into the five stored words: 4 is the first face, 8 the level, 12 the map
    // count, 16 the first map entry. A first face of 1 is bad because 1 + 16 faces exceed the 16
    // map entries; entry 7 is bad because there is one grid.
    const struct
    {
        const char *m_pName;
        unsigned m_iOffset;
        uint32_t m_iValue;
    } aCases[] = {
        {"level 3", 8, 3},
        {"negative level", 8, 0xFFFFFFFFu},
        {"first face beyond the map", 4, 1},
        {"map entry beyond the grids", 16, 7},
        {"map shorter than the face count", 12, 15},
    };
    QTemporaryDir cFolder;
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pName);
        const QString sFile = cFolder.filePath(QString::fromLatin1(cCase.m_pName) + QStringLiteral(".kvx"));
        auto pMesh = MakeXMesh(Grid(4, 4));
        KalvexLatticer *pGrid = GridOf(*pMesh);
        ASSERT_EQ(CountLevels(*pGrid), (LevelCounts{0, 0, 1}));
        {
            XStream cStream;
            cStream.Open(sFile, true);
            pGrid->Serialize(cStream);
            ASSERT_TRUE(cStream.Close());
        }
        // A missing pattern fails here, so a changed storage layout cannot pass as an undamaged
        // load.
        ASSERT_TRUE(PatchWord(sFile, aStored, cCase.m_iOffset, cCase.m_iValue));
        XStream cStream;
        cStream.Open(sFile, false);
        KalvexLatticer cRead;
        EXPECT_TRUE(RaisedGeneralError([&] { cRead.Serialize(cStream); })) << "the damage is reported";
        // Damage costs the grid but not the mesh: the loaded object keeps its 16 faces and answers
        // with one grid per face, so face 5 is in grid 5.
        EXPECT_FALSE(cRead.HasGrid());
        ASSERT_NE(cRead.GridMesh(), nullptr);
        EXPECT_EQ(cRead.LatticerCount(), 16u);
        EXPECT_EQ(cRead.LatticerIndexByFaceIndex(5), 5u);
        // The mesh was created by loading and belongs to the test.
        delete cRead.GridMesh();
    }
}

} // namespace
