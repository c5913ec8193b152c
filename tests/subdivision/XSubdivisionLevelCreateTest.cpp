#include "LevelComparison.h"
#include "LevelFixture.h"
#include "foundation/ApplicationVersion.h"
#include "support/MemoryLimit.h"
#include "objectmodel/StreamHooks.h"

#include "Error.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cstdint>
#include <vector>

using kalvex::Error;
using kalvex::Vector;
using kalvex::detail::SubdivisionSettings;
using namespace kalvex::test;

namespace {

// Reads four corners per face, so it only fits levels of quads, which each subdivided level here
// is, whatever its base was. The faces stay in level order, so entry 4 * f + k of the brute-force
// result belongs to side k of face f.
std::vector<std::vector<uint32_t>> Corners(const XSubdivisionLevel &cLevel)
{
    std::vector<std::vector<uint32_t>> aFaces;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        aFaces.push_back({cLevel.QuadIndex(f, 0), cLevel.QuadIndex(f, 1), cLevel.QuadIndex(f, 2), cLevel.QuadIndex(f, 3)});
    return aFaces;
}

/// Counts the resets of the held-modifier flag while it lives.
struct HeldModifierSpy
{
    HeldModifierSpy()
    {
        // The counter is static because the hook is a plain function pointer and its lambda can
        // capture nothing. Each new spy sets it back to 0, so a test reads only its own resets.
        s_iResets = 0;
        m_pOld = kalvex::detail::s_cStreamHooks.m_pResetHeldModifier;
        kalvex::detail::s_cStreamHooks.m_pResetHeldModifier = [] { ++s_iResets; };
    }
    // Puts back the hook that was there before; otherwise later tests would go on counting into
    // this spy.
    ~HeldModifierSpy() { kalvex::detail::s_cStreamHooks.m_pResetHeldModifier = m_pOld; }
    static inline int s_iResets = 0;
    void (*m_pOld)();
};

} // namespace

// Vertices follow from V + B + F + (corners − B) / 2, where the last two terms with B count each
// edge once. The cube gives 8 + 0 + 6 + 24 / 2 = 26 and the grid 9 + 8 + 4 + (16 − 8) / 2 = 25.
// Faces are one per old corner, so the triangles give 3 + 3 = 6, and each open edge splits in two.
TEST(XSubdivisionLevel, PlannedCountsRightAfterNextLevelBeforeAnyFace)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        unsigned m_iV, m_iF, m_iB;
    };
    const Case aCases[] = {
        {"closed cube (V 8, F 6, B 0)", Cube(), 26, 24, 0},
        {"open 2 x 2 grid (V 9, F 4, B 8)", Grid(2, 2), 25, 16, 16},
        // 4 + 4 + 2 + (6 − 4) / 2 = 11.
        {"two triangles (V 4, F 2, B 4)", TwoTriangles(), 11, 6, 8},
    };
    for (const Case &c : aCases)
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(c.m_cMesh);
        XSubdivisionLevel *pNext = pBase->NextLevel(true);
        ASSERT_NE(pNext, nullptr) << c.m_pName;
        // The new level is still empty: only the recorded counts are filled in, and TotalFaceCount
        // answers from them until faces exist.
        EXPECT_EQ(pNext->FaceCount(), 0u) << c.m_pName;
        EXPECT_EQ(pNext->m_iRecordedVertexCount, c.m_iV) << c.m_pName;
        EXPECT_EQ(pNext->m_iRecordedFaceCount, c.m_iF) << c.m_pName;
        EXPECT_EQ(pNext->TotalFaceCount(), c.m_iF) << c.m_pName;
        EXPECT_EQ(pNext->m_iOpenEdgeCount, c.m_iB) << c.m_pName;
        EXPECT_EQ(pNext->LevelBelow(), pBase) << c.m_pName;
        EXPECT_EQ(pNext->Index(), 1u) << c.m_pName;
        EXPECT_EQ(pNext->FaceComponents() & kalvex::Topology::compTCI, 0u) << c.m_pName;
    }
}

TEST(XSubdivisionLevel, ALevelFilledThroughItsSettersSubdividesLikeAConstructedOne)
{
    // A plug-in builds a level empty and then gives it faces and vertices: it has no planned
    // counts of its own, so the current ones stand for them.
    const PlainMesh cCube = Cube();
    LevelFixture cFixture;
    auto pLevel = std::make_unique<XSubdivisionLevel>(0u, 0u, 0u, 0u, true);
    // The count comes first, since the setters below write into faces that must already exist; the
    // same holds for the vertices.
    pLevel->SetFaceCount(unsigned(cCube.m_aFaces.size()));
    for (unsigned f = 0; f < cCube.m_aFaces.size(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pLevel->SetQuadIndex(f, k, cCube.m_aFaces[f][k]);
    pLevel->SetVertexCount(unsigned(cCube.m_aPositions.size()));
    for (unsigned v = 0; v < cCube.m_aPositions.size(); ++v)
        pLevel->SetVertexPosition(v, cCube.m_aPositions[v]);
    // Adjacency is worked out from the corner indices, so it has to wait until every face has its
    // corners.
    pLevel->BuildAdjacency(true);
    // From here the fixture owns the level, and pLevel is empty; the test goes on through m_pBase.
    cFixture.m_pBase = std::move(pLevel);

    XSubdivisionLevel *pNext = cFixture.m_pBase->NextLevel(true);
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(pNext->m_iRecordedVertexCount, 26u);
    EXPECT_EQ(pNext->m_iRecordedFaceCount, 24u);

    LevelFixture cReference;
    XSubdivisionLevel *pReference = cReference.Base(cCube)->NextLevel(true);
    ASSERT_NE(pReference, nullptr);
    EXPECT_EQ(pNext->m_iRecordedVertexCount, pReference->m_iRecordedVertexCount);
}

// With false, NextLevel only reports what exists; with true it creates the level at the first call
// and returns that same level at later ones, so repeated requests never replace a level that
// others point to.
TEST(XSubdivisionLevel, NextLevelCreatesOnlyWhenAskedAndOnce)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Cube());
    EXPECT_EQ(pBase->NextLevel(false), nullptr);
    XSubdivisionLevel *pNext = pBase->NextLevel(true);
    EXPECT_EQ(pBase->NextLevel(true), pNext);
    EXPECT_EQ(pNext->NextLevel(false), nullptr);

    // The first request in benchmark mode turns level messages off, also one that only asks.
    cFixture.m_cServices.m_cApplication.SetModeOn(kalvex::detail::RunMode::Benchmark, true);
    // Messages must be on beforehand, or the check after the call would pass without the call
    // having done anything.
    ASSERT_TRUE(SubdivisionSettings::LevelMessages());
    EXPECT_EQ(pNext->NextLevel(false), nullptr);
    EXPECT_FALSE(SubdivisionSettings::LevelMessages());
}

TEST(XSubdivisionLevel, NonManifoldLevelIsRefusedAndSubdivideFailsWithSettingsRestored)
{
    LevelFixture cFixture;
    HeldModifierSpy cSpy;
    XSubdivisionLevel *pBase = cFixture.Base(Cube());
    // The flag is set by hand on a sound cube, so the refusal can come only from the flag and not
    // from the geometry.
    pBase->m_bHasTShape = true;
    SubdivisionSettings::SetLevelMessages(false); // the box shows all the same
    // A held button is faked so that the test can see it released once the box has been shown.
    kalvex::detail::InterfaceServices::Current().SetMouseButtonHeld(true);

    EXPECT_EQ(pBase->NextLevel(true), nullptr);
    ASSERT_EQ(cFixture.m_cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
    const auto &cBox = cFixture.m_cServices.m_cApplication.m_aMessageBoxes[0];
    EXPECT_EQ(cBox.m_sText, QStringLiteral("Cannot subdivide meshes with edges shared by more than two polygons!"));
    EXPECT_EQ(cBox.m_eType, kalvex::Kernel::mtCritical);
    EXPECT_EQ(cBox.m_sTitle, kalvex::ApplicationTitle());
    EXPECT_EQ(HeldModifierSpy::s_iResets, 1);
    EXPECT_FALSE(kalvex::detail::InterfaceServices::Current().IsMouseButtonHeld());
    // Asking again without creating shows that the refusal left no empty level behind.
    EXPECT_EQ(pBase->NextLevel(false), nullptr);

    // Each setting is given the opposite of the argument Subdivide receives for it: UV creation
    // false against true, smooth positions false against true, smooth UVs true against false. If
    // Subdivide failed without restoring one of them, the check after the catch would find the
    // argument's value.
    kalvex::SubdivisionLevel::SetUVCreation(false);
    SubdivisionSettings::SetSmoothPositions(false);
    SubdivisionSettings::SetSmoothUVs(true);
    try
    {
        pBase->Subdivide(true, true, false);
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_EQ(pError->Message(), QStringLiteral("Subdivision operation for the object Body (level: 0, faces: 6) is failed"));
        EXPECT_STREQ(pError->Function(), "XSubdivisionLevel::Subdivide");
        EXPECT_STREQ(pError->File(), "Subdiv");
        // Errors are thrown as pointers, so the handler has to let go of them itself through
        // Discard.
        pError->Discard();
    }
    EXPECT_FALSE(kalvex::SubdivisionLevel::UVCreation());
    EXPECT_FALSE(SubdivisionSettings::SmoothPositions());
    EXPECT_TRUE(SubdivisionSettings::SmoothUVs());
    // The settings outlive this test, and others rely on these values; the linear test, for
    // instance, expects smooth positions to be on after its call.
    kalvex::SubdivisionLevel::SetUVCreation(true);
    SubdivisionSettings::SetSmoothPositions(true);
    SubdivisionSettings::SetSmoothUVs(false);
}

TEST(XSubdivisionLevel, PlannedCountsThatOverflowAreRefusedBeforeAnythingIsMade)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Cube());
    // Four times 0x50000000 is 0x140000000, which cut to 32 bits would be 0x40000000: a count that
    // looks valid but is far too small, so the product has to be checked before it is used.
    pBase->m_iRecordedFaceCount = 0x50000000u; // 4F corners do not fit 32 bits
    EXPECT_EQ(pBase->NextLevel(true), nullptr);
    ASSERT_EQ(cFixture.m_cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_aMessageBoxes[0].m_sText,
              QStringLiteral("Not enough memory to complete this operation."));
    // An empty prefix shows that the refusal came before the level was given any temporary file
    // name.
    EXPECT_TRUE(pBase->TempFilePrefix().isEmpty());
}

TEST(XSubdivisionLevel, SubdivideBuildsTheChildrenAndPositionsOfEveryFaceKind)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        bool m_bPolygons;
    };
    // The flag tells RefinePlain whether the base is held as polygons; the two triangles form a
    // pure triangle mesh and therefore pass false.
    const Case aCases[] = {
        {"cube", Cube(), false},
        {"grid", Grid(3, 2), false},
        {"two triangles", TwoTriangles(), false},
        {"polygons", RandomMesh(5, false, true), true},
    };
    for (const Case &c : aCases)
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(c.m_cMesh);
        kalvex::SubdivisionLevel *pResult = pBase->Subdivide(false, true, false);
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        ASSERT_NE(pNext, nullptr) << c.m_pName;
        // Subdivide returns the base class pointer, so the comparison is made on that type.
        EXPECT_EQ(static_cast<kalvex::SubdivisionLevel *>(pNext), pResult) << c.m_pName;
        // The level's own children, numbering and positions are those of the plain builders.
        const PlainLevel cExpected = RefinePlain(c.m_cMesh, true, c.m_bPolygons);
        const PlainLevel cActual = AsPlain(*pNext, *pBase);
        EXPECT_EQ(cActual.m_aCorners, cExpected.m_aCorners) << c.m_pName;
        // This one is an ASSERT because the loop below indexes the expected positions with the
        // level's own vertex numbers.
        ASSERT_EQ(pNext->VertexCount(), cExpected.m_iVertexCount) << c.m_pName;
        EXPECT_EQ(pNext->m_iRecordedVertexCount, cExpected.m_iVertexCount) << c.m_pName;
        EXPECT_EQ(pNext->m_iRecordedFaceCount, pNext->FaceCount()) << c.m_pName;
        for (unsigned v = 0; v < pNext->VertexCount(); ++v)
            ExpectNear(pNext->VertexPosition(v), cExpected.m_aPositions[v], 1e-6f, std::string(c.m_pName) + " vertex " + std::to_string(v));
        // The level is absolute with its CC positions kept; the base is unmapped.
        EXPECT_TRUE(pNext->m_bAbsolute) << c.m_pName;
        EXPECT_EQ(pNext->m_aCCPositions.ItemCount(), pNext->VertexCount()) << c.m_pName;
        // An unmapped level has all its faces hidden and a mapped one has none, so the two counts
        // together show that display has passed from the base to the new level.
        EXPECT_EQ(pBase->m_iHiddenFaceCount, pBase->FaceCount()) << c.m_pName;
        EXPECT_EQ(pNext->m_iHiddenFaceCount, 0u) << c.m_pName;
        EXPECT_TRUE(pNext->m_bNormalsValid) << c.m_pName;
    }
}

TEST(XSubdivisionLevel, SubdividedLevelsMatchOpenSubdiv)
{
    SKIP_WITHOUT_OPENSUBDIV();
    // Three seeds, open or closed, quads or polygons: twelve meshes, each named in its failure
    // message so that one can be rebuilt alone.
    for (unsigned iSeed = 11; iSeed <= 13; ++iSeed)
        for (bool bClosed : {false, true})
            for (bool bPolygons : {false, true})
            {
                const PlainMesh cMesh = RandomMesh(iSeed, bClosed, bPolygons);
                LevelFixture cFixture;
                XSubdivisionLevel *pBase = cFixture.Base(cMesh);
                pBase->Subdivide(false, true, false);
                const std::string sName = std::to_string(iSeed) + (bClosed ? " closed" : " open") + (bPolygons ? " polygons" : " quads");
                ExpectMatchesOpenSubdiv(cMesh, AsPlain(*pBase->NextLevel(false), *pBase), sName);
            }
    const PlainMesh cFan = TriangleFan(200); // a pole of 200 polygons
    // The fan holds vertices 0 to 200, so the three positions added here become 201, 202 and 203.
    // The new triangle runs edge 2 to 1 against the fan's 1 to 2, and the quad runs 201 to 1
    // against the triangle's 1 to 201, which keeps the winding consistent and each edge shared by
    // at most two faces.
    PlainMesh cMixed = cFan;
    cMixed.m_aFaces.push_back({1, 201, 2});
    cMixed.m_aPositions.push_back(Vector(2, 0.1f, 0));
    cMixed.m_aFaces.push_back({1, 202, 203, 201}); // a quad makes it a polygon mesh
    cMixed.m_aPositions.push_back(Vector(1.5f, -1, 0));
    cMixed.m_aPositions.push_back(Vector(2.5f, -0.5f, 0));
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(cMixed);
    pBase->Subdivide(false, true, false);
    // Without this check the comparison could pass on a plain triangle level and never reach the
    // polygon code.
    ASSERT_TRUE(pBase->IsPolygonLevel());
    ExpectMatchesOpenSubdiv(cMixed, AsPlain(*pBase->NextLevel(false), *pBase), "pole of 200 polygons");
}

TEST(XSubdivisionLevel, LinearSubdivisionKeepsCornersAndPutsNewVerticesOnTheOldFaces)
{
    LevelFixture cFixture;
    const PlainMesh cCube = Cube();
    XSubdivisionLevel *pBase = cFixture.Base(cCube);
    pBase->Subdivide(false, false, false);
    EXPECT_TRUE(SubdivisionSettings::SmoothPositions()); // back after the call
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    const PlainLevel cExpected = RefinePlain(cCube, false);
    // The tolerance is 0: linear positions must equal the plain builder's exactly.
    for (unsigned v = 0; v < pNext->VertexCount(); ++v)
        ExpectNear(pNext->VertexPosition(v), cExpected.m_aPositions[v], 0, "vertex " + std::to_string(v));
    // Old vertices keep their numbers at the front of the new level. The cube's 8 corners are 0 to
    // 7, and the 12 edge and 6 face vertices follow as 8 to 25.
    for (unsigned v = 0; v < 8; ++v)
        EXPECT_EQ(pNext->VertexPosition(v), cCube.m_aPositions[v]);
    for (unsigned v = 8; v < pNext->VertexCount(); ++v)
    {
        // On a face of the unit cube: one coordinate is 0 or 1.
        const Vector &p = pNext->VertexPosition(v);
        EXPECT_TRUE(p.x == 0 || p.x == 1 || p.y == 0 || p.y == 1 || p.z == 0 || p.z == 1) << v;
    }
}

TEST(XSubdivisionLevel, AdjacencyOfLevelsEqualsBruteForce)
{
    // Quads: derived on levels 1 to 3, nothing stored.
    for (const PlainMesh &cMesh : {Cube(), RandomMesh(21, false, false), RandomMesh(22, true, false)})
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pLevel = cFixture.Base(cMesh);
        for (unsigned iLevel = 1; iLevel <= 3; ++iLevel)
        {
            pLevel->Subdivide(false, true, false);
            pLevel = pLevel->NextLevel(false);
            // A count of 0 means that no table is stored, so the answers below are computed from
            // the numbering of the children.
            EXPECT_EQ(pLevel->AdjacencyCount(), 0u);
            // An entry packs the neighbour as 4 × face + side, so 39 reads as side 3 of face 9.
            const auto aExpected = BruteForceAdjacency(Corners(*pLevel), 4);
            for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
                for (unsigned k = 0; k < 4; ++k)
                    ASSERT_EQ(pLevel->QuadAdjacency(f, k), aExpected[4 * f + k]) << "level " << iLevel << " face " << f;
        }
        // Child 0, side 1 of quad 2: 4 × (4 × 2 + 1) + 3; writes are ignored while derived.
        XSubdivisionLevel *pOne = cFixture.Level(1);
        EXPECT_EQ(pOne->QuadAdjacency(8, 1), 4u * 9u + 3u);
        // The value 77 would be side 1 of face 19; reading 39 again below proves that the write
        // had no effect.
        pOne->SetQuadAdjacency(8, 1, 77);
        EXPECT_EQ(pOne->QuadAdjacency(8, 1), 4u * 9u + 3u);
    }
    // A child on a border side of an open grid answers −1.
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(Grid(1, 1));
        pBase->Subdivide(false, true, false);
        EXPECT_EQ(cFixture.Level(1)->QuadAdjacency(1, 1), 0xFFFFFFFFu);
        EXPECT_EQ(cFixture.Level(1)->TriangleAdjacency(0, 0), 0xFFFFFFFFu);
    }
    // Triangles and polygons: stored.
    for (const PlainMesh &cMesh : {TwoTriangles(), TriangleFan(5), RandomMesh(23, true, true), RandomMesh(24, false, true)})
    {
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(cMesh);
        pBase->Subdivide(false, true, false);
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        // One entry per side, four per child: the two triangles have 6 children and so 24 entries.
        ASSERT_EQ(pNext->AdjacencyCount(), 4 * pNext->FaceCount());
        const auto aExpected = BruteForceAdjacency(Corners(*pNext), 4);
        for (unsigned f = 0; f < pNext->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                ASSERT_EQ(pNext->QuadAdjacency(f, k), aExpected[4 * f + k]) << "face " << f;
    }
}

// The base has a single quad, so an index from the table is at the same time a face index of the
// level. A vertex entry packs 4 × face + corner, which the second loop takes apart with / 4 and %
// 4. At L = 3 there are 8 × 8 cells and 9 × 9 vertices. Multiples of 1/8 are exact in a float,
// which is why plain equality is enough.
TEST(XSubdivisionLevel, QuadIndexTablesAddressTheRealChildrenOfAQuad)
{
    // A flat unit square subdivided linearly: the descendant in cell (x, y) has its corner 0 at
    // (x / n, y / n), and every grid vertex is found where the vertex table says.
    PlainMesh cSquare = Grid(1, 1);
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(cSquare);
    for (unsigned L = 1; L <= 3; ++L)
    {
        pLevel->Subdivide(false, false, false);
        pLevel = pLevel->NextLevel(false);
        const unsigned n = 1u << L;
        const auto &aTable = kalvex::SubdivisionLevel::QuadIndexTable(L);
        const auto &aVertices = kalvex::SubdivisionLevel::QuadVertexIndexTable(L);
        for (unsigned y = 0; y < n; ++y)
            for (unsigned x = 0; x < n; ++x)
                EXPECT_EQ(pLevel->QuadVertexPosition(aTable[x + n * y], 0), Vector(float(x) / n, float(y) / n, 0))
                    << "L " << L << " cell " << x << "," << y;
        for (unsigned y = 0; y <= n; ++y)
            for (unsigned x = 0; x <= n; ++x)
            {
                const unsigned iEntry = aVertices[x + (n + 1) * y];
                EXPECT_EQ(pLevel->QuadVertexPosition(iEntry / 4, iEntry % 4), Vector(float(x) / n, float(y) / n, 0))
                    << "L " << L << " vertex " << x << "," << y;
            }
    }
}

TEST(XSubdivisionLevel, OutOfMemoryDuringMappingDeletesTheEmptyNextLevel)
{
    LevelFixture cFixture;
    HeldModifierSpy cSpy;
    XSubdivisionLevel *pBase = cFixture.Base(RandomMesh(31, true, false, 40, 30));
    ASSERT_NE(pBase->NextLevel(true), nullptr);
    // Starts as true, so the false checked below can only come from the call.
    bool bMapped = true;
    {
        // The limit ends with this block; the checks after it allocate memory themselves and must
        // run without it.
        MemoryLimitAbove cLimit(1000);
        bMapped = pBase->MapNextLevel(true);
    }
    EXPECT_FALSE(bMapped);
    // The level made before the limit was set is gone too: a failed mapping deletes the empty
    // level rather than leave it for a later call to find.
    EXPECT_EQ(pBase->NextLevel(false), nullptr);
    ASSERT_EQ(cFixture.m_cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_aMessageBoxes[0].m_sText,
              QStringLiteral("Not enough memory to complete this operation."));
    EXPECT_EQ(HeldModifierSpy::s_iResets, 1);
    // The base is left as it was: mapped and visible.
    EXPECT_EQ(pBase->m_iHiddenFaceCount, 0u);
    EXPECT_TRUE(pBase->IsFaceVisible(0));
}

TEST(XSubdivisionLevel, OutOfMemoryAtAnyStepOfLevelCreationLeavesNoHalfBuiltLevel)
{
    // Limits rising in small steps reach every allocation of the creation in turn, the
    // position store among them; each either makes the whole level or leaves none.
    const PlainMesh cMesh = RandomMesh(31, true, false, 12, 10);
    {
        // One level made and dropped first: the lists it grows keep their room, so a refusal
        // also lands after the new level is linked in, whatever ran before in this process.
        LevelFixture cWarm;
        ASSERT_TRUE(cWarm.Base(cMesh)->MapNextLevel(true));
    }
    bool bPositionStoreRefused = false;
    bool bMapped = false;
    // Each round has a fresh fixture and 256 bytes more headroom, and the loop ends at the first
    // headroom that is enough.
    for (uint64_t iHeadroom = 0; !bMapped; iHeadroom += 256)
    {
        // Stops the test at 64 MiB of headroom, so a creation that can never succeed ends in a
        // failure and not in an endless loop.
        ASSERT_LT(iHeadroom, uint64_t(64) << 20) << "the level was never made";
        LevelFixture cFixture;
        XSubdivisionLevel *pBase = cFixture.Base(cMesh);
        {
            // A refusal may also come as an error (making the empty level's attributes).
            MemoryLimitAbove cLimit(iHeadroom);
            try
            {
                // If this throws, the assignment does not happen and bMapped stays false, so an
                // error counts as a refusal just like a returned false.
                bMapped = pBase->MapNextLevel(true);
            }
            catch (Error *pError)
            {
                pError->Discard();
            }
        }
        const QStringList &aLog = cFixture.m_cServices.m_cApplication.m_aLog;
        // The flag is kept over all rounds, as the log belongs to one round's fixture and only
        // some headrooms stop at the position store.
        bPositionStoreRefused = bPositionStoreRefused || aLog.join(QString()).contains(QStringLiteral("Cannot allocate CC pos array"));
        XSubdivisionLevel *pNext = pBase->NextLevel(false);
        if (!bMapped)
        {
            EXPECT_EQ(pNext, nullptr) << "headroom " << iHeadroom;
            EXPECT_EQ(pBase->m_iHiddenFaceCount, 0u);
            continue;
        }
        ASSERT_NE(pNext, nullptr);
        EXPECT_EQ(pNext->FaceCount(), 4 * pBase->FaceCount());
        EXPECT_EQ(pNext->VertexCount(), pNext->m_iRecordedVertexCount);
        EXPECT_EQ(pNext->m_aCCPositions.ItemCount(), pNext->VertexCount());
    }
    EXPECT_TRUE(bPositionStoreRefused);
}

TEST(XSubdivisionLevel, ALargeNewLevelsFirstNormalsOnOneThreadAreThoseOfARecomputation)
{
    // 240 × 230 random quads give a level of some 221,000 vertices: its first normals on one
    // thread are summed in its fresh vertex records. Recomputing them through a table must
    // give the same bits, and the records keep no stroke mark or state.
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(RandomMesh(5, false, false, 240, 230));
    // The thread count outlasts the test, so it is remembered here and put back after the
    // recomputation, which must also run on one thread.
    const int iThreadsBefore = omp_get_max_threads();
    omp_set_num_threads(1);
    ASSERT_TRUE(pBase->MapNextLevel(true));
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    // Guards the premise: a smaller level might not take the path meant for large ones.
    ASSERT_GT(pNext->VertexCount(), 200000u);
    std::vector<uint64_t> aMade;
    unsigned iMarked = 0;
    for (unsigned v = 0; v < pNext->VertexCount(); ++v)
    {
        aMade.push_back(pNext->VertexNormalValue(v));
        iMarked += pNext->VertexStrokeID(v) != 0 ? 1 : 0;
    }
    pNext->RecalculateNormals(true);
    omp_set_num_threads(iThreadsBefore);
    // Differences are counted and checked once, so a failure prints one number instead of up to
    // 221,000 lines.
    unsigned iDiffering = 0;
    for (unsigned v = 0; v < pNext->VertexCount(); ++v)
        iDiffering += pNext->VertexNormalValue(v) != aMade[v] ? 1 : 0;
    EXPECT_EQ(iDiffering, 0u);
    EXPECT_EQ(iMarked, 0u);
}
