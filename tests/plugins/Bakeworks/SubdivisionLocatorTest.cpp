/*
 * Checks how a surface point on a target level is carried to a source level by face index and face
 * coordinates alone. A quad splits into four per level, so two levels fit when their quad counts
 * differ by a power of four; triangles and polygons first become one quad per corner.
 * ListedExtraction supplies the two level lists through the locator's owner link. Triangle-based
 * targets need their polygons listed first, by Prepare or ListPolygons, while quad targets are
 * located without that. The tests go from stored form and preparation to single answers, the
 * separate mapping steps and use from several threads.
 */
#include "Bakeworks/Mapper.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/TargetLocation.h"
#include "Bakeworks/VectorDisplacementMap.h"

#include "Error.h"
#include "Store.h"
#include "objectmodel/MemoryStream.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "LocatorTestSupport.h"
#include "TargetMeshes.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <thread>

using namespace kalvex;
using namespace kalvex::test;

// The locator adds nothing to the bytes of its base class, which is why a plain Locator with the
// same owner serves as the expectation.
TEST(SubdivisionLocator, StoredFormIsTheLocatorPartAndVersionZeroDropsAnInteger)
{
    ListedExtraction cMapper;
    SubdivisionLocator cLocator;
    cLocator.m_pOwner = &cMapper;
    detail::MemoryStream cStream;
    cLocator.Serialize(cStream);
    detail::MemoryStream cPlain;
    Locator cBase;
    cBase.m_pOwner = &cMapper;
    cBase.Serialize(cPlain);
    EXPECT_EQ(cStream.Bytes(), cPlain.Bytes());

    VersionZeroStream<SubdivisionLocator> cOld;
    // The value is arbitrary. If version 0 did not consume these four bytes, they would be taken
    // for the start of the owner pointer and the last check would fail.
    cOld << int32_t(77);
    cOld.WritePointer(&cMapper);
    // The qualified call writes the node part only; Locator's own Serialize would write the owner
    // link a second time.
    cBase.Node::Serialize(cOld);
    cOld.Reopen(false);
    SubdivisionLocator cRead;
    cRead.Serialize(cOld);
    EXPECT_EQ(cRead.m_pOwner, &cMapper);
}

// Runs Prepare on pairs of levels and compares the message it raises, where an empty message means
// the pair is accepted. Accepted pairs with a triangle-based target are also located once, since
// Prepare has to leave behind what that first step needs.
TEST(SubdivisionLocator, PrepareTable)
{
    auto pQuads10 = MakeLevel(Grid(5, 2));    // 10 quads
    // 10 · 4 · 4 = 160.
    auto pQuads160 = MakeLevel(Grid(20, 8));  // 160 quads: two levels finer by count
    auto pQuads40 = MakeLevel(Grid(10, 4));   // 40 quads
    // From 10 the reachable counts are 40, 160 and so on, so 30 falls between two levels.
    auto pQuads30 = MakeLevel(Grid(10, 3));   // 30 quads: no number of levels reaches it
    auto pTriangles = MakeLevel(TriangleFan(4, true)); // 4 real triangles → 12 quads
    auto pQuads12 = MakeLevel(Grid(4, 3));
    PlainMesh cPentagon;
    // The angle step is a fifth of a full turn, giving a regular pentagon.
    for (unsigned j = 0; j < 5; ++j)
        cPentagon.m_aPositions.push_back(Vector(std::sin(1.2566371f * float(j)), std::cos(1.2566371f * float(j)), 0.0f));
    cPentagon.m_aFaces = {Polygon(5)};
    auto pPentagon = MakeLevel(cPentagon); // one pentagon → 5 quads
    auto pQuads5 = MakeLevel(Grid(5, 1));

    VectorDisplacementMap cVector;
    cVector.m_bEnabled.SetValue(true, Attribute::tfSilent);
    const std::string sTopology = "Kalvex cannot use the \"Subdivision\" Locate Method on these meshes, because they do not "
                                  "have the same base-level topology. Set Locate Method to \"Raycasting\" and try again.";
    struct Case
    {
        const char *m_pName;
        std::vector<SubdivisionLevel *> m_aTargets, m_aSources;
        bool m_bVectorMap;
        std::string m_sMessage;
        int m_iFirstLevel; ///< the first level's face count for a triangle-based target, else 0
    };
    // The first row names the same level twice as source: entries are counted, not distinct
    // meshes, so two sources against one target are refused. The last two rows use the same meshes
    // and differ only in the listed vector map, which changes the wording of the refusal.
    const Case aCases[] = {
        {"two sources, one container", {pQuads10.get()}, {pQuads160.get(), pQuads160.get()}, false,
         "Subdivision based map extraction is available only when the number of source and target meshes are the same", 0},
        {"missing source", {pQuads10.get()}, {nullptr}, false, "Invalid mesh", 0},
        {"missing target", {nullptr}, {pQuads10.get()}, false, "Invalid mesh", 0},
        {"quads two levels apart", {pQuads10.get()}, {pQuads160.get()}, false, "", 0},
        {"quads one level apart", {pQuads10.get()}, {pQuads40.get()}, false, "", 0},
        {"triangles to quads", {pTriangles.get()}, {pQuads12.get()}, false, "", 12},
        {"pentagon to quads", {pPentagon.get()}, {pQuads5.get()}, false, "", 5},
        {"mismatch", {pQuads10.get()}, {pQuads30.get()}, false, sTopology, 0},
        {"mismatch with a vector map", {pQuads10.get()}, {pQuads30.get()}, true,
         "Kalvex cannot extract a Vector Displacement Map from these meshes, because they do not have the same "
         "base-level topology.",
         0},
    };
    for (const Case &cCase : aCases)
    {
        // A new extraction and locator for each row keep polygons listed for one target from
        // helping the next.
        ListedExtraction cMapper;
        cMapper.m_aTargetLevels = cCase.m_aTargets;
        cMapper.m_aSourceLevels = cCase.m_aSources;
        if (cCase.m_bVectorMap)
            cMapper.m_aListed.push_back(&cVector);
        SubdivisionLocator cLocator;
        cLocator.m_pOwner = &cMapper;
        EXPECT_EQ(PrepareMessage(cLocator), cCase.m_sMessage) << cCase.m_pName;
        // Refused pairs have nothing to locate, and quad targets have no triangle step to check.
        if (!cCase.m_sMessage.empty() || cCase.m_iFirstLevel == 0)
            continue;
        // The stored first-level count steers the first step: a location on the target's
        // first triangle reaches the source.
        TargetLocation cTarget;
        // 0.2 + 0.2 stays below 1, so the point lies inside the triangle.
        cTarget.Fill(cCase.m_aTargets[0], 0, 0.2f, 0.2f, 1.0f);
        SurfacePoint cSource;
        EXPECT_TRUE(cLocator.LocateSurfacePoint(cSource, cTarget)) << cCase.m_pName;
        EXPECT_EQ(cSource.Mesh(), cCase.m_aSources[0]) << cCase.m_pName;
    }

    // Without an extraction nothing happens.
    SubdivisionLocator cAlone;
    // The owner link was never set, and Prepare must return without raising.
    EXPECT_EQ(PrepareMessage(cAlone), "");
}

// Compares single answers with values worked out by hand. Prepare is not called, as the levels
// here are made of quads.
TEST(SubdivisionLocator, LocateSurfacePointTable)
{
    auto pTarget = MakeLevel(Grid(2, 1));    // 2 quads
    auto pSource = MakeLevel(Grid(8, 4));    // 32 quads: two levels finer
    auto pCoarse = MakeLevel(Grid(2, 1));
    auto pFine = MakeLevel(Grid(4, 2));      // 8 quads: one level finer than pCoarse
    auto pOdd = MakeLevel(Grid(3, 2));       // 6 quads: not reachable from 2
    // Turns a cell of the 4 × 4 grid that two levels make of a quad, given as column + 4 · row,
    // into the index of the finer quad within its parent.
    const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(2);

    struct Case
    {
        const char *m_pName;
        SubdivisionLevel *m_pTarget, *m_pSource;
        unsigned m_iFace;
        float u, v;
        bool m_bFound;
        unsigned m_iExpectedFace;
        float m_fExpectedU, m_fExpectedV;
    };
    // In the first row each target face owns 16 source quads, so face 1 starts at 16. (0.3, 0.8) ·
    // 4 = (1.2, 3.2) gives column 1, row 3 and the remainder (0.2, 0.2). With u = 1.05 the value
    // is first cut to 1, and 1 · 4 = 4 stays in the last column, 3, with remainder 1 instead of
    // opening a fifth column. Going up, face 6 is 6 / 4 = 1 with quarter 2, so u = 0.4 / 2 = 0.2
    // and v = 0.6 / 2 + 0.5 = 0.8.
    const Case aCases[] = {
        {"two levels down", pTarget.get(), pSource.get(), 1, 0.3f, 0.8f, true, 16 + aTable[1 + 4 * 3], 0.2f, 0.2f},
        {"u = 1.05 taken as 1", pTarget.get(), pSource.get(), 0, 1.05f, 0.1f, true, aTable[3 + 0], 1.0f, 0.4f},
        {"u = -0.05 taken as 0", pTarget.get(), pSource.get(), 0, -0.05f, 0.1f, true, aTable[0], 0.0f, 0.4f},
        {"u = 1.2 gives nothing", pTarget.get(), pSource.get(), 0, 1.2f, 0.1f, false, 0, 0, 0},
        {"face beyond the mesh", pTarget.get(), pSource.get(), 2, 0.5f, 0.5f, false, 0, 0, 0},
        // Face 6 of the finer mesh is quarter 2 (v ≥ 0.5) of face 1.
        {"one level up", pFine.get(), pCoarse.get(), 6, 0.4f, 0.6f, true, 1, 0.2f, 0.8f},
        {"counts that do not meet", pTarget.get(), pOdd.get(), 0, 0.5f, 0.5f, false, 0, 0, 0},
    };
    for (const Case &cCase : aCases)
    {
        ListedExtraction cMapper;
        cMapper.m_aTargetLevels = {cCase.m_pTarget};
        cMapper.m_aSourceLevels = {cCase.m_pSource};
        SubdivisionLocator cLocator;
        cLocator.m_pOwner = &cMapper;
        TargetLocation cTarget;
        // Fill is given a face the mesh has, and the wanted index is written afterwards. For the
        // row beyond the mesh, face 2 of 2, the point is filled on face 1 and then renamed to 2.
        cTarget.Fill(cCase.m_pTarget, std::min(cCase.m_iFace, cCase.m_pTarget->FaceCount() - 1), cCase.u, cCase.v, 1.0f);
        cTarget.m_iFace = cCase.m_iFace;
        SurfacePoint cSource;
        // A wrong answer ends the test here, because the checks below would read a point that was
        // not filled.
        ASSERT_EQ(cLocator.LocateSurfacePoint(cSource, cTarget), cCase.m_bFound) << cCase.m_pName;
        if (!cCase.m_bFound)
            continue;
        EXPECT_EQ(cSource.Mesh(), cCase.m_pSource) << cCase.m_pName;
        EXPECT_EQ(cSource.FaceIndex(), cCase.m_iExpectedFace) << cCase.m_pName;
        EXPECT_NEAR(cSource.FaceCoordinates().x, cCase.m_fExpectedU, 1e-6f) << cCase.m_pName;
        EXPECT_NEAR(cSource.FaceCoordinates().y, cCase.m_fExpectedV, 1e-6f) << cCase.m_pName;
    }
}

// Takes the locator's steps apart: MapDown over one to three levels, undone by hand for quads,
// then TriangleToQuad for polygon fans and for plain triangles, and last the inputs it must
// refuse.
TEST(SubdivisionLocator, TrianglesTurnToQuadsAndMapDownThenUpComesBack)
{
    // An all-triangle fan, a pentagon and a 20-gon (polygons as fans of triangles).
    PlainMesh cPolygons;
    for (unsigned c : {5u, 20u})
    {
        // Index of this polygon's first corner. It is 0 for the pentagon and 5 for the 20-gon,
        // which is also what shifts the second polygon by 3 in x so that the two do not overlap.
        const uint32_t iFirst = uint32_t(cPolygons.m_aPositions.size());
        for (unsigned j = 0; j < c; ++j)
        {
            const float a = 6.2831853f * float(j) / float(c);
            cPolygons.m_aPositions.push_back(Vector(std::sin(a) + 3.0f * float(iFirst > 0), std::cos(a), 0.0f));
        }
        cPolygons.m_aFaces.push_back(Polygon(c, iFirst));
    }
    auto pFan = MakeLevel(TriangleFan(6, true));
    auto pPolygons = MakeLevel(cPolygons);
    auto pQuads = MakeLevel(Grid(3, 2));
    SubdivisionLocator cLocator;
    // Listing is done directly, without Prepare and an extraction. The quad level is left out
    // because it needs no triangle step.
    cLocator.ListPolygons(pFan.get());
    cLocator.ListPolygons(pPolygons.get());

    // All triangles: winners 1 and 2 are turned so that the quads share one orientation.
    // The point in a triangle's quad lies where the triangle's three quads say it does.
    std::mt19937 cRandom(21);
    std::uniform_real_distribution<float> cUnit(0.02f, 0.98f);
    for (XSubdivisionLevel *pMesh : {pFan.get(), pPolygons.get(), pQuads.get()})
        for (int i = 0; i < 300; ++i)
        {
            float a = cUnit(cRandom), b = cUnit(cRandom);
            // The pair is drawn from a square, and its upper half lies outside the triangle.
            // Mirroring brings it back in: (0.9, 0.6) becomes (0.1, 0.4).
            if (pMesh->Type() == Topology::typeTriangle && a + b > 1.0f)
            {
                a = 1.0f - a;
                b = 1.0f - b;
            }
            SurfacePoint cPoint;
            cPoint.Fill(pMesh, unsigned(cRandom() % pMesh->FaceCount()), a, b);
            for (int k = 1; k <= 3; ++k)
            {
                // A stand-in finer mesh with room for every index k levels make.
                unsigned iQuads = pMesh->Type() == Topology::typeQuad ? pMesh->FaceCount() : 25;
                // The 25 quads are the 5 + 20 that the two polygons make, which also covers the 6
                // · 3 = 18 of the fan. For k = 3 this grows to 25 · 64 = 1600.
                for (int l = 0; l < k; ++l)
                    iQuads *= 4;
                auto pFiner = std::make_unique<XMesh>(iQuads, 4u, 0u, 0u, true);
                // Every quad uses the same four vertices; the mapping under test depends on the
                // number of quads, not on their shape.
                for (unsigned q = 0; q < iQuads; ++q)
                    for (unsigned c = 0; c < 4; ++c)
                        pFiner->SetQuadIndex(q, c, c);
                SurfacePoint cDown;
                ASSERT_TRUE(cLocator.MapDown(cPoint, pFiner.get(), k, cDown)) << k;
                // From a triangle the way down starts in one of its corner quads, so halving would
                // lead back to that quad and not to the triangle's own coordinates.
                if (pMesh->Type() != Topology::typeQuad)
                    continue;
                // Up again by halving: the quad and its coordinates come back.
                unsigned g = cDown.FaceIndex();
                float u = cDown.FaceCoordinates().x, v = cDown.FaceCoordinates().y;
                // The lowest two bits of the index name the quarter within the parent: bit 0 is
                // the right half in u, bit 1 the upper half in v. Quad 27 at (0.2, 0.2) goes to
                // quad 6 at (0.6, 0.6), then to quad 1 at (0.3, 0.8). Coordinates must be updated
                // before the shift drops those bits.
                for (int l = 0; l < k; ++l)
                {
                    u = u / 2.0f + ((g & 1u) ? 0.5f : 0.0f);
                    v = v / 2.0f + ((g & 2u) ? 0.5f : 0.0f);
                    g >>= 2;
                }
                EXPECT_EQ(g, cPoint.FaceIndex());
                EXPECT_NEAR(u, a, 1e-6f);
                EXPECT_NEAR(v, b, 1e-6f);
            }
        }

    // The step itself: a fan triangle's point lands in one of its polygon's quads, with
    // coordinates inside it; the 20-gon works too.
    for (unsigned f : {0u, 2u, 4u, 20u})
    {
        SurfacePoint cPoint;
        // Triangles 0 to 2 belong to the pentagon and 3 to 20 to the 20-gon, since a polygon of c
        // corners makes c − 2 triangles.
        cPoint.Fill(pPolygons.get(), f, 0.3f, 0.3f);
        unsigned iQuad = 0;
        float u = 0, v = 0;
        ASSERT_TRUE(cLocator.TriangleToQuad(cPoint, iQuad, u, v)) << f;
        // Quads are numbered on through the polygons: 0 to 4 for the pentagon, 5 to 24 for the
        // 20-gon.
        EXPECT_LT(iQuad, f < 3 ? 5u : 25u);
        EXPECT_GE(iQuad, f < 3 ? 0u : 5u);
        EXPECT_GE(std::min(u, v), -1e-5f);
        EXPECT_LE(std::max(u, v), 1.0f + 1e-5f);
    }
    // On an all-triangle level the quads of corners 1 and 2 are turned: a point at (s, t) in
    // corner j's quad (corner j, next midpoint, previous midpoint, centroid) comes out at
    // (s, t), (1 − t, s) and (t, 1 − s) for j = 0, 1, 2.
    const Vector K[3] = {pFan->TriangleVertexPosition(0, 0), pFan->TriangleVertexPosition(0, 1),
                         pFan->TriangleVertexPosition(0, 2)};
    const Vector cCentroid = (K[0] + K[1] + K[2]) / 3.0f;
    const float s = 0.3f, t = 0.6f;
    // With s = 0.3 and t = 0.6 the three pairs are (0.3, 0.6), (0.4, 0.3) and (0.6, 0.7). They all
    // differ, so a missing or reversed turn shows up.
    const float aExpected[3][2] = {{s, t}, {1.0f - t, s}, {t, 1.0f - s}};
    for (unsigned j = 0; j < 3; ++j)
    {
        const Vector A = K[j], B = (K[j] + K[(j + 1) % 3]) * 0.5f, C = (K[j] + K[(j + 2) % 3]) * 0.5f;
        // The weights are 0.28 for the corner, 0.12 for the next midpoint, 0.18 for the centroid
        // and 0.42 for the previous midpoint; they add up to 1, which keeps the point in the
        // triangle's plane.
        const Vector P = A * ((1 - s) * (1 - t)) + B * (s * (1 - t)) + cCentroid * (s * t) + C * ((1 - s) * t);
        SurfacePoint cPoint;
        cPoint.Fill(pFan.get(), 0, P, true);
        unsigned iQuad = 0;
        float u = 0, v = 0;
        ASSERT_TRUE(cLocator.TriangleToQuad(cPoint, iQuad, u, v));
        // Triangle 0 owns quads 0 to 2, one per corner, so the quad index equals the corner.
        EXPECT_EQ(iQuad, j);
        EXPECT_NEAR(u, aExpected[j][0], 1e-5f) << "corner " << j;
        EXPECT_NEAR(v, aExpected[j][1], 1e-5f) << "corner " << j;
    }

    // A quad level, or one not listed, makes no step.
    SurfacePoint cOnQuads;
    cOnQuads.Fill(pQuads.get(), 0, 0.5f, 0.5f);
    unsigned iQuad = 0;
    float u = 0, v = 0;
    EXPECT_FALSE(cLocator.TriangleToQuad(cOnQuads, iQuad, u, v));
    // Of the same kind as the first fan, but never passed to ListPolygons, so the refusal comes
    // from the missing listing.
    auto pUnlisted = MakeLevel(TriangleFan(3, true));
    SurfacePoint cUnlisted;
    cUnlisted.Fill(pUnlisted.get(), 0, 0.2f, 0.2f);
    EXPECT_FALSE(cLocator.TriangleToQuad(cUnlisted, iQuad, u, v));
}

// Locates the same points once in sequence and once from eight threads sharing one prepared
// locator, and expects equal answers. Mixing plain triangles with a pentagon sends the threads
// through both kinds of triangle step.
TEST(SubdivisionLocator, ThreadsGiveTheAnswersOfOneThread)
{
    PlainMesh cPolygons = TriangleFan(5, true);
    cPolygons.m_aFaces.push_back({1, 2, 3, 4, 5}); // and a pentagon over the ring
    auto pTarget = MakeLevel(cPolygons);            // 5 + 3 triangles → 15 + 5 level-1 quads
    auto pSource = MakeLevel(Grid(20, 4));          // 80 quads: one level past the first
    ListedExtraction cMapper;
    cMapper.m_aTargetLevels = {pTarget.get()};
    cMapper.m_aSourceLevels = {pSource.get()};
    SubdivisionLocator cLocator;
    cLocator.m_pOwner = &cMapper;
    // Runs once before the threads start, so the listed polygons are complete when they are first
    // shared.
    ASSERT_EQ(PrepareMessage(cLocator), "");

    std::mt19937 cRandom(31);
    // Both coordinates stay at or below 0.5, so their sum cannot pass 1 and no mirroring is
    // needed.
    std::uniform_real_distribution<float> cUnit(0.0f, 0.5f);
    std::vector<TargetLocation> aTargets(100000);
    for (TargetLocation &c : aTargets)
        c.Fill(pTarget.get(), unsigned(cRandom() % pTarget->FaceCount()), cUnit(cRandom), cUnit(cRandom), 1.0f);
    // Packs an answer into one vector so that two runs can be compared directly. Face indices up
    // to 79 are exact in a float, and −1 marks a point that was not found.
    auto Answer = [&](const TargetLocation &c) {
        SurfacePoint cPoint;
        const bool bFound = cLocator.LocateSurfacePoint(cPoint, c);
        return bFound ? Vector(float(cPoint.FaceIndex()), cPoint.FaceCoordinates().x, cPoint.FaceCoordinates().y)
                      : Vector(-1.0f, 0.0f, 0.0f);
    };
    // Both arrays get their full size here; the threads only assign to existing elements, and
    // nothing is reallocated under them.
    std::vector<Vector> aSerial(aTargets.size()), aParallel(aTargets.size());
    for (size_t i = 0; i < aTargets.size(); ++i)
        aSerial[i] = Answer(aTargets[i]);
    std::vector<std::thread> aThreads;
    for (unsigned t = 0; t < 8; ++t)
        aThreads.emplace_back([&, t] {
            // Thread t takes t, t + 8, t + 16 and so on, so no element is written by two threads.
            for (size_t i = t; i < aTargets.size(); i += 8)
                aParallel[i] = Answer(aTargets[i]);
        });
    // Joining comes before the comparison, which reads what the threads wrote.
    for (std::thread &cThread : aThreads)
        cThread.join();
    size_t iDifferent = 0, iFound = 0;
    for (size_t i = 0; i < aTargets.size(); ++i)
    {
        iDifferent += aSerial[i] != aParallel[i];
        iFound += aSerial[i].x >= 0.0f;
    }
    EXPECT_EQ(iDifferent, 0u);
    // Without this, a locator that never found anything would pass, since its answers would also
    // be equal.
    EXPECT_EQ(iFound, aTargets.size());
}
