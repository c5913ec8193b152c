// Importing texture coordinates from another geometry, and the corner-position matcher.

#include "GeometryOperationFixture.h"

#include "mesh/CornerPositionMatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace kalvex;
using namespace kalvex::test;
using namespace kalvex::test::geometryops;

namespace {

/// The plain search the matcher replaces: every source face against every target face and
/// rotation, the first match in face order, then rotation order.
std::vector<detail::CornerMatch> BruteForceMatch(const Mesh &cSource, const Mesh &cTarget, float t)
{
    // The side count comes from the source alone and is used for both meshes, so the target must
    // have the same kind of faces, quads with quads or triangles with triangles.
    const unsigned n = cSource.SideCount();
    // The face loop below runs only while an entry still holds s_iNone, so the search relies on a
    // default CornerMatch starting with that value. A source face without a match keeps it.
    std::vector<detail::CornerMatch> aMatches(cSource.FaceCount());
    const auto Corner = [n](const Mesh &m, unsigned f, unsigned k) {
        return m.VertexPosition(n == 4 ? m.QuadIndex(f, k) : m.TriangleIndex(f, k));
    };
    for (unsigned s = 0; s < cSource.FaceCount(); ++s)
        for (unsigned f = 0; f < cTarget.FaceCount() && aMatches[s].m_iTargetFace == detail::CornerMatch::s_iNone; ++f)
            for (unsigned r = 0; r < n; ++r)
            {
                bool bMatch = true;
                for (unsigned k = 0; k < n && bMatch; ++k)
                {
                    // Rotation r pairs target corner k with source corner (k + r) % n. For a quad
                    // and r = 1, target corners 0, 1, 2, 3 are compared with source corners 1, 2,
                    // 3, 0.
                    const Vector d = Corner(cSource, s, (k + r) % n) - Corner(cTarget, f, k);
                    // Squared lengths are compared and the limit itself counts as a match.
                    // Squaring also drops the sign of t, so -0.02 accepts the same corners as
                    // 0.02, and 0 accepts only a zero distance.
                    bMatch = d.x * d.x + d.y * d.y + d.z * d.z <= t * t;
                }
                if (bMatch)
                {
                    // The break leaves only the rotation loop. Storing the face ends the face loop
                    // as well, because its condition no longer finds s_iNone, and so the first
                    // match stays.
                    aMatches[s] = {f, r};
                    break;
                }
            }
    return aMatches;
}

/// A one-quad mesh with its corners at the positions given.
PlainMesh OneQuad(const std::vector<Vector> &aCorners)
{
    PlainMesh cMesh;
    cMesh.m_aPositions = aCorners;
    cMesh.m_aFaces = {{0, 1, 2, 3}};
    return cMesh;
}

const std::vector<Vector> s_aSquare{Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0)};

/// The corners rotated by one place: corner k + 1 of the result is corner k.
std::vector<Vector> Rotated(const std::vector<Vector> &aCorners, const Vector &cOffset = Vector(0, 0, 0))
{
    // Adding n - 1 instead of subtracting 1 keeps k = 0 from going below zero. With four corners
    // the result holds corners 3, 0, 1, 2.
    const size_t n = aCorners.size();
    std::vector<Vector> aResult;
    for (unsigned k = 0; k < n; ++k)
        aResult.push_back(aCorners[(k + n - 1) % n] + cOffset);
    return aResult;
}

std::vector<unsigned> QuadTCIs(const XSubdivisionLevel &cLevel, unsigned f)
{
    return {cLevel.QuadTCI(f, 0), cLevel.QuadTCI(f, 1), cLevel.QuadTCI(f, 2), cLevel.QuadTCI(f, 3)};
}

} // namespace

TEST(CornerPositionMatch, GivesThePlainSearchesResult)
{
    GeometryOperationFixture cFixture;
    // Random grids whose targets are shuffled, jittered copies with duplicated faces, so
    // that several faces and rotations compete and some corners fall just outside.
    struct Case
    {
        unsigned iSeed;
        bool bQuads;
        float fTolerance;
    };
    // A moved corner shifts by at most 0.02 on each axis, about 0.035 in length. Tolerances of
    // 0.05 and 0.3 therefore still accept every moved corner, while 0.01 can refuse some. The zero
    // and negative values cover the edges of the squared comparison.
    const Case aCases[] = {{1, true, 0.01f}, {2, true, 0.05f}, {3, false, 0.01f}, {4, true, 0.0f}, {5, false, -0.02f}, {6, true, 0.3f}};
    for (const Case &c : aCases)
    {
        // A fixed seed per case makes a failure repeatable with the same standard library. The
        // test does not depend on the exact numbers, since both searches get the same meshes.
        std::mt19937 cRandom(c.iSeed);
        std::uniform_real_distribution<float> cJitter(-0.02f, 0.02f);
        PlainMesh cSource = QuadStrip(6, 5);
        if (!c.bQuads)
        {
            // Each quad is split along the diagonal from corner 0 to corner 2. The positions stay
            // as they are; only the face list changes.
            std::vector<std::vector<uint32_t>> aTriangles;
            for (const auto &q : cSource.m_aFaces)
            {
                aTriangles.push_back({q[0], q[1], q[2]});
                aTriangles.push_back({q[0], q[2], q[3]});
            }
            cSource.m_aFaces = aTriangles;
        }
        PlainMesh cTarget = cSource;
        // Faces share positions, so moving one vertex moves that corner in every face that uses
        // it.
        for (Vector &p : cTarget.m_aPositions)
            if (cRandom() % 3 == 0)
                p += Vector(cJitter(cRandom), cJitter(cRandom), cJitter(cRandom));
        // The list grows during the loop, so a later pick can copy an earlier duplicate and give
        // three or more equal faces.
        for (unsigned i = 0; i < 10; ++i)
            cTarget.m_aFaces.push_back(cTarget.m_aFaces[cRandom() % cTarget.m_aFaces.size()]);
        // Shuffling after the duplicates are added mixes them with the originals, so the lowest
        // matching face index is not simply the original face.
        std::shuffle(cTarget.m_aFaces.begin(), cTarget.m_aFaces.end(), cRandom);
        // Rotating the corners keeps their cyclic order, so a face still matches its source face,
        // but often with r other than 0.
        for (auto &aFace : cTarget.m_aFaces)
            std::rotate(aFace.begin(), aFace.begin() + cRandom() % aFace.size(), aFace.end());

        std::unique_ptr<XSubdivisionLevel> pSource(NewLevel(cSource)), pTarget(NewLevel(cTarget));
        unsigned iSteps = 0;
        const auto aFast = detail::MatchFacesByPosition(*pSource, *pTarget, c.fTolerance, [&] { ++iSteps; });
        EXPECT_EQ(aFast, BruteForceMatch(*pSource, *pTarget, c.fTolerance)) << "seed " << c.iSeed;
        // The callback has to run once per source face, whether or not that face finds a match.
        EXPECT_EQ(iSteps, pSource->FaceCount());
    }
}

TEST(XGeometryUVImport, ByVertexIDCopiesEveryLevelTheSourceHas)
{
    GeometryOperationFixture cFixture;
    // Target: three levels with coordinates of their own. Source: level 0 of another face
    // count, level 1 of the target's topology with other coordinates.
    XGeometry *pTarget = cFixture.Make<WatchedLevel>(QuadStrip(2, 1));
    auto *pTarget1 = cFixture.Stack<WatchedLevel>(*pTarget, QuadStrip(4, 2));
    auto *pTarget2 = cFixture.Stack<WatchedLevel>(*pTarget, QuadStrip(8, 4));
    // This cast is unchecked and holds only because the geometry was made with Make<WatchedLevel>.
    auto *pTarget0 = static_cast<WatchedLevel *>(pTarget->GetLowestLevel());
    for (XSubdivisionLevel *pLevel : {static_cast<XSubdivisionLevel *>(pTarget0), static_cast<XSubdivisionLevel *>(pTarget1),
                                      static_cast<XSubdivisionLevel *>(pTarget2)})
        AddCornerTCs(*pLevel, 0.5f);
    XGeometry *pSource = cFixture.Make(QuadStrip(3, 1), QStringLiteral("Source"));
    XSubdivisionLevel *pSource1 = cFixture.Stack(*pSource, QuadStrip(4, 2));
    AddCornerTCs(*pSource->GetLowestLevel());
    AddCornerTCs(*pSource1);
    // Reverse the source's index order on level 1, so that the indices are not the target's.
    for (unsigned f = 0; f < pSource1->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pSource1->SetQuadTCI(f, k, 4 * (pSource1->FaceCount() - 1 - f) + k);
    MeshChangeCounter cRenderer;
    MeshChangeCounter *pRenderer = &cRenderer;
    pTarget1->m_aRenderers.Add(pRenderer);
    // The value is copied before the import, so that the later comparison does not read the
    // level's changed state.
    const TC cKept = pTarget0->VertexTC(5);

    pTarget->ImportUVs(pSource, Geometry::matchVertexID, 0.001f);

    // Level 0 has two faces against the source's three, so it is skipped and keeps its 2 × 4 = 8
    // coordinates.
    EXPECT_EQ(pTarget0->TCCount(), 8u);
    EXPECT_EQ(pTarget0->VertexTC(5), cKept);
    ASSERT_EQ(pTarget1->TCCount(), pSource1->TCCount());
    EXPECT_EQ(pTarget1->m_iRecordedTCCount, pSource1->TCCount());
    for (unsigned t = 0; t < pSource1->TCCount(); ++t)
        EXPECT_EQ(pTarget1->VertexTC(t), pSource1->VertexTC(t));
    // Comparing coordinates alone would miss indices left as they were. With the reversed order,
    // face 0 of the eight uses 28 to 31 instead of 0 to 3.
    for (unsigned f = 0; f < pSource1->FaceCount(); ++f)
        EXPECT_EQ(QuadTCIs(*pTarget1, f), QuadTCIs(*pSource1, f));
    EXPECT_EQ(pRenderer->m_iMeshChanges, 1);
    // The source has no level 2, so the old coordinates there must go, and the level is asked to
    // recreate them, first with false and then with true.
    EXPECT_EQ(pTarget2->TCCount(), 0u);
    EXPECT_EQ(pTarget2->m_aRecreateCalls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(pTarget0->m_aRecreateCalls.empty());
    EXPECT_TRUE(pTarget1->m_aRecreateCalls.empty());
}

TEST(XGeometryUVImport, OnlyWhileTheLowestLevelIsActive)
{
    GeometryOperationFixture cFixture;
    XGeometry *pTarget = cFixture.Make<WatchedLevel>(QuadStrip(2, 1));
    auto *pTarget1 = cFixture.Stack<WatchedLevel>(*pTarget, QuadStrip(2, 1));
    XGeometry *pSource = cFixture.Make(QuadStrip(2, 1), QStringLiteral("Source"));
    AddCornerTCs(*pSource->GetLowestLevel(), 0.25f);
    // Both lowest levels have the same topology, so the active level is what keeps the import from
    // copying here.
    pTarget->SetActiveLevel(pTarget1);
    pTarget->ImportUVs(pSource, Geometry::matchVertexID, 0.001f);
    EXPECT_EQ(pTarget->GetLowestLevel()->TCCount(), 0u);
    EXPECT_TRUE(pTarget1->m_aRecreateCalls.empty());
}

TEST(XGeometryUVImport, ByPositionMatchesRotatedCorners)
{
    GeometryOperationFixture cFixture;
    struct Case
    {
        const char *pName;
        std::vector<Vector> aSourceCorners;
        std::vector<unsigned> aExpected; ///< the target's indices afterwards
        unsigned iMatched;
    };
    // Source corner k has TC index 10 + k; rotated by one, target corner k takes (k + 1) mod 4.
    const Case aCases[] = {{"rotated", Rotated(s_aSquare), {11, 12, 13, 10}, 1},
                           {"within tolerance", Rotated(s_aSquare, Vector(0.0005f, 0, 0)), {11, 12, 13, 10}, 1},
                           {"0.002 apart", Rotated(s_aSquare, Vector(0.002f, 0, 0)), {0, 0, 0, 0}, 0}};
    // Every corner is offset by the same distance: 0.0005 lies within the import tolerance of
    // 0.001, while 0.002 lies outside and leaves the face unmatched.
    for (const Case &c : aCases)
    {
        XGeometry *pTarget = cFixture.Make(OneQuad(s_aSquare));
        XGeometry *pSource = cFixture.Make(OneQuad(c.aSourceCorners), QStringLiteral("Source"));
        XSubdivisionLevel *pSourceLevel = pSource->GetLowestLevel();
        // Only indices 10 to 13 are used by the face. The count of 14 expected below, even without
        // a match, shows that the whole coordinate table is taken over, unused entries included.
        pSourceLevel->SetTCCount(14);
        pSourceLevel->AddFaceComponent(Topology::compTCI);
        for (unsigned k = 0; k < 4; ++k)
        {
            pSourceLevel->SetQuadTCI(0, k, 10 + k);
            pSourceLevel->VertexTC(10 + k) = TC(float(k), 0.5f);
        }
        // The cases share one fixture. Without this reset, a log line from an earlier case could
        // satisfy the check and the progress counts would add up.
        cFixture.m_cLog.Clear();
        RecordingApplication &cApplication = cFixture.m_cServices.m_cApplication;
        cApplication.m_iProgressStarts = cApplication.m_iProgressEnds = 0;

        pTarget->ImportUVs(pSource, Geometry::matchPosition, 0.001f);

        XSubdivisionLevel *pLevel = pTarget->GetLowestLevel();
        EXPECT_EQ(QuadTCIs(*pLevel, 0), c.aExpected) << c.pName;
        EXPECT_EQ(pLevel->TCCount(), 14u);
        EXPECT_EQ(pLevel->VertexTC(12), TC(2.0f, 0.5f));
        EXPECT_TRUE(pLevel->FaceComponents() & Topology::compTCI);
        EXPECT_TRUE(cFixture.m_cLog.Text().contains(QStringLiteral("Total: 1 faces, matched: %1\n").arg(c.iMatched))) << c.pName;
        EXPECT_EQ(cApplication.m_sProgressText, QStringLiteral("importing UV..."));
        EXPECT_EQ(cApplication.m_iProgressTotal, 1);
        EXPECT_EQ(cApplication.m_iProgressStarts, 1);
        EXPECT_EQ(cApplication.m_iProgressEnds, 1);
    }
}

TEST(XGeometryUVImport, ByPositionTheLastMatchingSourceFaceWins)
{
    GeometryOperationFixture cFixture;
    XGeometry *pTarget = cFixture.Make(OneQuad(s_aSquare));
    // Two source faces on the same corners, with indices 0..3 and 4..7.
    PlainMesh cTwice = OneQuad(s_aSquare);
    // Starting one corner later makes the two faces match with different rotations, so the final
    // indices tell which one was written last; the first face would leave 0, 1, 2, 3.
    cTwice.m_aFaces.push_back({1, 2, 3, 0});
    XGeometry *pSource = cFixture.Make(cTwice, QStringLiteral("Source"));
    AddCornerTCs(*pSource->GetLowestLevel());

    pTarget->ImportUVs(pSource, Geometry::matchPosition, 0.001f);
    // The second source face matches with r = 3: target corner k takes its corner (k + 3) mod 4.
    EXPECT_EQ(QuadTCIs(*pTarget->GetLowestLevel(), 0), (std::vector<unsigned>{7, 4, 5, 6}));
    // The total counts target faces and the matches count source faces, so the second number can
    // be the larger one.
    EXPECT_TRUE(cFixture.m_cLog.Text().contains(QStringLiteral("Total: 1 faces, matched: 2\n")));
}

TEST(XGeometryUVImport, UVPositionModeOnlyUpdatesTheLevels)
{
    GeometryOperationFixture cFixture;
    XGeometry *pTarget = cFixture.Make<WatchedLevel>(QuadStrip(2, 1));
    auto *pTarget1 = cFixture.Stack<WatchedLevel>(*pTarget, QuadStrip(4, 2));
    AddCornerTCs(*pTarget->GetLowestLevel(), 0.5f);
    XGeometry *pSource = cFixture.Make(QuadStrip(2, 1), QStringLiteral("Source"));
    XSubdivisionLevel *pSource1 = cFixture.Stack(*pSource, QuadStrip(4, 2));
    AddCornerTCs(*pSource->GetLowestLevel());
    AddCornerTCs(*pSource1);
    MeshChangeCounter cRenderer0, cRenderer1;
    MeshChangeCounter *aRenderers[2] = {&cRenderer0, &cRenderer1};
    pTarget->GetLowestLevel()->m_aRenderers.Add(aRenderers[0]);
    pTarget1->m_aRenderers.Add(aRenderers[1]);
    const TC cBefore = pTarget->GetLowestLevel()->VertexTC(3);

    // Source and target agree in topology on both levels, so a copy by vertex ID would have been
    // possible and would show in the checks below.
    pTarget->ImportUVs(pSource, Geometry::matchUVPosition, 0.001f);

    EXPECT_EQ(pTarget->GetLowestLevel()->VertexTC(3), cBefore);
    EXPECT_EQ(pTarget1->TCCount(), 0u);
    EXPECT_EQ(aRenderers[0]->m_iMeshChanges, 1);
    EXPECT_EQ(aRenderers[1]->m_iMeshChanges, 1);
    // Here level 1 gets a single call with true, unlike the false and true pair after an import by
    // vertex ID.
    EXPECT_EQ(pTarget1->m_aRecreateCalls, std::vector<bool>{true});
}

TEST(XGeometryUVImport, LevelsAboveTheImportedOnesAreRebuiltFromThem)
{
    GeometryOperationFixture cFixture;
    // Three real levels without coordinates; the source has level 0 only.
    XGeometry *pTarget = cFixture.Make(QuadStrip(2, 2));
    XSubdivisionLevel *pLevel0 = pTarget->GetLowestLevel();
    pLevel0->Subdivide(false, true, false);
    pLevel0->NextLevel(false)->Subdivide(false, true, false);
    ASSERT_EQ(pTarget->LevelCount(), 3u);
    XSubdivisionLevel *pLevel1 = pLevel0->NextLevel(false), *pLevel2 = pTarget->GetHighestLevel();
    // Without coordinates beforehand, those found after the import can only come from the rebuild.
    ASSERT_FALSE(pLevel2->HasTC());
    // The import does nothing unless the lowest level is active, so this must come before it.
    pTarget->SetActiveLevel(pLevel0);
    XGeometry *pSource = cFixture.Make(QuadStrip(2, 2), QStringLiteral("Source"));
    AddCornerTCs(*pSource->GetLowestLevel());

    pTarget->ImportUVs(pSource, Geometry::matchVertexID, 0.001f);

    // One island per face of level 0: 3 × 3 coordinates each on level 1, 5 × 5 on level 2,
    // and every face's corner at a corner of its island keeps the imported value.
    ASSERT_TRUE(pLevel1->HasTC());
    ASSERT_TRUE(pLevel2->HasTC());
    EXPECT_EQ(pLevel1->TCCount(), 4u * 9u);
    EXPECT_EQ(pLevel2->TCCount(), 4u * 25u);
    for (unsigned f = 0; f < 4; ++f)
    {
        // Face f has its first child at 4 * f on level 1 and at 16 * f on level 2, for example 8
        // and 32 for f = 2. Corner 0 of both is corner 0 of f.
        EXPECT_EQ(pLevel1->QuadVertexTC(4 * f, 0), pSource->GetLowestLevel()->QuadVertexTC(f, 0)) << f;
        EXPECT_EQ(pLevel2->QuadVertexTC(16 * f, 0), pSource->GetLowestLevel()->QuadVertexTC(f, 0)) << f;
    }
    // The message appears once for each rebuilt level, 1 and 2.
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_aLog.count(QStringLiteral("Recreating UVs\n")), 2);
}
