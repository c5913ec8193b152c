/*
 * Refines small meshes by one level with RefinePlain and compares the new points with weights
 * written out by hand in each test. The checks rely on the order of the refined points: the old
 * vertices keep their indices, face points come next, and edge points follow, mostly looked up
 * through EdgePointOf. The hand-written weights of each rule add up to one, which is a quick check
 * when one is edited. Random meshes and fans of 200 faces are also compared with OpenSubdiv where
 * it is installed.
 */
#include "AwkwardShapes.h"
#include "LevelComparison.h"
#include "OpenSubdivReference.h"
#include "PlainRefinement.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <set>

using kalvex::Vector;
using namespace kalvex::test;


TEST(CatmullClarkRules, SingleQuadKeepsCornersWithMidpointsAndCentroid)
{
    PlainMesh cMesh;
    // The four corners do not lie in one plane, so the face point is a true average in z as well:
    // (1, 1.25, 0.375).
    cMesh.m_aPositions = {Vector(0, 0, 0), Vector(2, 0, 0.5f), Vector(2, 3, 1), Vector(0, 2, 0)};
    cMesh.m_aFaces = {{0, 1, 2, 3}};
    const PlainLevel cLevel = RefinePlain(cMesh);
    const auto &p = cMesh.m_aPositions;
    // A corner that belongs to a single face stays where it is, so the tolerance is 0 and even a
    // rounding change fails.
    for (uint32_t v = 0; v < 4; ++v)
        ExpectNear(cLevel.m_aPositions[v], p[v], 0, "corner");
    ExpectNear(cLevel.m_aPositions[4], (p[0] + p[1] + p[2] + p[3]) * 0.25f, 1e-6f, "face point");
    // Edge points 5..8 on sides 0..3.
    for (uint32_t k = 0; k < 4; ++k)
        ExpectNear(cLevel.m_aPositions[5 + k], (p[k] + p[(k + 1) % 4]) * 0.5f, 1e-6f, "edge point");
}

TEST(CatmullClarkRules, CubeCornersAndEdgesFollowTheClosedForms)
{
    PlainMesh cMesh = Cube();
    // The shift gives weights that do not sum to one a visible error, which a cube centred on the
    // origin could hide.
    for (Vector &p : cMesh.m_aPositions)
        p = p * 2.0f + Vector(0.3f, -0.1f, 0.7f); // off the origin, not unit
    const PlainLevel cLevel = RefinePlain(cMesh);
    const auto &P = cMesh.m_aPositions;
    for (uint32_t v = 0; v < 8; ++v)
    {
        Vector cEdges, cDiagonals;
        for (uint32_t w = 0; w < 8; ++w)
        {
            // Relies on cube vertices being numbered by one bit per axis, so the count of
            // differing bits tells how two corners relate. For v = 0, corners 1, 2 and 4 are edge
            // neighbours, 3, 5 and 6 are face diagonals, and 7 differs in three bits, shares no
            // face with it and gets no weight.
            const int iBits = __builtin_popcount(v ^ w);
            if (iBits == 1)
                cEdges += P[w];
            else if (iBits == 2)
                cDiagonals += P[w];
        }
        // Valence 3: (1 − 7/12) P + 1/6 Σ edge neighbours + 1/36 Σ diagonals.
        ExpectNear(cLevel.m_aPositions[v], P[v] * (5.0f / 12.0f) + cEdges / 6.0f + cDiagonals / 36.0f, 1e-5f,
                   "corner " + std::to_string(v));
    }
    // Every edge: 0.375 × its ends + 0.0625 × the far corners of both faces.
    for (uint32_t a = 0; a < 8; ++a)
        for (int iBit = 0; iBit < 3; ++iBit)
        {
            const uint32_t b = a ^ (1u << iBit);
            // Each edge turns up from both of its ends; keeping only a < b leaves 12 of the 24
            // visits.
            if (b < a)
                continue;
            Vector cFar;
            // Flipping one of the other two bits steps into one of the two faces on the edge. For
            // edge 0-1 this adds corners 2 and 3, then 4 and 5, and the weights give 2 × 0.375 + 4
            // × 0.0625 = 1.
            for (int iOther = 0; iOther < 3; ++iOther)
                if (iOther != iBit)
                    cFar += P[a ^ (1u << iOther)] + P[b ^ (1u << iOther)];
            ExpectNear(cLevel.m_aPositions[EdgePointOf(cMesh, cLevel, a, b)], (P[a] + P[b]) * 0.375f + cFar * 0.0625f, 1e-5f,
                       "edge " + std::to_string(a) + "-" + std::to_string(b));
        }
}

TEST(CatmullClarkRules, GridInnerBorderAndCornerVerticesFollowTheClosedForms)
{
    PlainMesh cMesh = Grid(3, 3);
    for (Vector &p : cMesh.m_aPositions)
        p.z = 0.1f * p.x * p.y + 0.05f * p.x * p.x; // curved, so the weights matter
    const PlainLevel cLevel = RefinePlain(cMesh);
    const auto &P = cMesh.m_aPositions;
    // The grid has 3 × 3 faces and so 4 vertices in a row; this stride must change together with
    // the grid size.
    auto V = [](int i, int j) { return uint32_t(j * 4 + i); };
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i)
        {
            const uint32_t v = V(i, j);
            // The corner case has to be tested first, because a corner lies on both borders. The
            // later branches then never step outside the grid: along a border the running index is
            // 1 or 2, and inside both are. A border vertex uses only its two neighbours on that
            // border (3/4 + 2 × 1/8), an inner one all eight around it (36/64 + 4 × 6/64 + 4 ×
            // 1/64).
            const bool bBorderX = i == 0 || i == 3, bBorderY = j == 0 || j == 3;
            Vector cExpected;
            if (bBorderX && bBorderY)
                cExpected = P[v]; // outer corner: fixed
            else if (bBorderX)
                cExpected = P[v] * 0.75f + (P[V(i, j - 1)] + P[V(i, j + 1)]) * 0.125f;
            else if (bBorderY)
                cExpected = P[v] * 0.75f + (P[V(i - 1, j)] + P[V(i + 1, j)]) * 0.125f;
            else
                cExpected = P[v] * (9.0f / 16.0f) +
                            (P[V(i - 1, j)] + P[V(i + 1, j)] + P[V(i, j - 1)] + P[V(i, j + 1)]) * (3.0f / 32.0f) +
                            (P[V(i - 1, j - 1)] + P[V(i + 1, j - 1)] + P[V(i - 1, j + 1)] + P[V(i + 1, j + 1)]) / 64.0f;
            ExpectNear(cLevel.m_aPositions[v], cExpected, 1e-5f, "vertex " + std::to_string(i) + "," + std::to_string(j));
        }
}

TEST(CatmullClarkRules, TriangleVerticesFollowTheTriangleRule)
{
    // Pole of a fan of k triangles (interior), ring vertices on the border.
    for (unsigned k : {6u, 5u, 7u, 12u})
    {
        // Vertex 0 is the pole and vertices 1 to k are the ring, in order around it.
        const PlainMesh cMesh = TriangleFan(k);
        const PlainLevel cLevel = RefinePlain(cMesh);
        const auto &P = cMesh.m_aPositions;
        Vector cRing;
        for (unsigned i = 1; i <= k; ++i)
            cRing += P[i];
        // Regular (k = 6): 8/9 P + 1/54 Σ; any other valence: (1 − 4/(9k)) P + 4/(9k²) Σ.
        const float fK = float(k);
        // Valence 6 is a case of its own, not a value of the general formula: that would give the
        // pole 25/27 instead of 8/9. For k = 5 the pole keeps 41/45 and the five ring vertices
        // share 4/45.
        const Vector cPole = k == 6 ? P[0] * (8.0f / 9.0f) + cRing / 54.0f
                                    : P[0] * (1.0f - 4.0f / (9.0f * fK)) + cRing * (4.0f / (9.0f * fK * fK));
        ExpectNear(cLevel.m_aPositions[0], cPole, 1e-5f, "pole of " + std::to_string(k));
        for (unsigned i = 1; i <= k; ++i)
        {
            // The ring is closed, so vertex 1 has k before it and vertex k has 1 after it. The
            // neighbour weight is 1/12 here, not the 1/8 of a quad border.
            const Vector &A = P[i == 1 ? k : i - 1], &B = P[i == k ? 1 : i + 1];
            ExpectNear(cLevel.m_aPositions[i], P[i] * (5.0f / 6.0f) + (A + B) / 12.0f, 1e-5f,
                       "border vertex " + std::to_string(i));
        }
    }
}

TEST(CatmullClarkRules, BorderThroughTheOriginIsStillABorder)
{
    // A border vertex at the origin between two symmetric neighbours sums to zero, and so does
    // the midpoint of a border side centred on the origin: both must still take the border rule.
    PlainMesh cMesh = Grid(2, 1);
    // Puts vertex 1 on the origin, midway between vertices 0 and 2.
    for (Vector &p : cMesh.m_aPositions)
        p = p - Vector(1, 0, 0);
    PlainMesh cCentred = Grid(1, 1);
    // Puts the ends of side 0-1 at x = −0.5 and 0.5, so that their sum is zero.
    for (Vector &p : cCentred.m_aPositions)
        p = p - Vector(0.5f, 0, 0);
    for (const PlainMesh &m : {cMesh, cCentred})
    {
        const PlainLevel cLevel = RefinePlain(m);
        for (uint32_t v = 0; v < m.m_aPositions.size(); ++v)
            if (m.m_aPositions[v] == Vector(0, 0, 0))
                ExpectNear(cLevel.m_aPositions[v], Vector(0, 0, 0), 0, "border vertex at the origin");
        // Side 0-1 lies on the border in both meshes, so its new point is the plain midpoint,
        // without any share of the face.
        const uint32_t e = EdgePointOf(m, cLevel, 0, 1);
        ExpectNear(cLevel.m_aPositions[e], (m.m_aPositions[0] + m.m_aPositions[1]) * 0.5f, 0, "border midpoint");
    }
}

TEST(CatmullClarkRules, EveryPointMovesWithTheMeshOnAwkwardShapes)
{
    // The weights of every point sum to one, whatever meets at a vertex: moving the mesh far
    // from the origin moves each new point by the same amount. A vertex on four border sides
    // that summed them all, as the border rule does for two, would drift by a third of the
    // distance to the origin at every level.
    const Vector cFar(300.0f, -200.0f, 100.0f);
    for (const NamedMesh &c : AwkwardShapes())
    {
        PlainMesh cMoved = c.m_cMesh;
        for (Vector &p : cMoved.m_aPositions)
            p = p + cFar;
        const PlainLevel cLevel = RefinePlain(c.m_cMesh), cMovedLevel = RefinePlain(cMoved);
        // Has to stop the test on a mismatch, since the loop below indexes both levels with one
        // counter.
        ASSERT_EQ(cLevel.m_aPositions.size(), cMovedLevel.m_aPositions.size()) << c.m_pName;
        // The tolerance is wider than elsewhere because floats near 300 are about 0.00003 apart.
        // The drift described above would be near 125 units, so it still stands out clearly.
        for (size_t v = 0; v < cLevel.m_aPositions.size(); ++v)
            ExpectNear(cMovedLevel.m_aPositions[v] - cFar, cLevel.m_aPositions[v], 1e-3f,
                       std::string(c.m_pName) + " vertex " + std::to_string(v));
    }
}

TEST(CatmullClarkRules, LinearSubdivisionKeepsCornersAndPutsNewVerticesOnTheFaces)
{
    PlainMesh cMesh = Cube();
    for (bool bPolygons : {false, true})
    {
        // The second argument turns smoothing off and the third sends the quads through the
        // polygon rule; both rules must give the same linear result.
        const PlainLevel cLevel = RefinePlain(cMesh, false, bPolygons);
        const auto &P = cMesh.m_aPositions;
        for (uint32_t v = 0; v < 8; ++v)
            ExpectNear(cLevel.m_aPositions[v], P[v], 0, "corner");
        for (uint32_t f = 0; f < 6; ++f)
        {
            const auto &aFace = cMesh.m_aFaces[f];
            ExpectNear(cLevel.m_aPositions[8 + f], (P[aFace[0]] + P[aFace[1]] + P[aFace[2]] + P[aFace[3]]) * 0.25f, 1e-6f,
                       "face point");
            for (unsigned k = 0; k < 4; ++k)
            {
                const uint32_t a = aFace[k], b = aFace[(k + 1) % 4];
                // Looks the point up by face and side. Every cube edge belongs to two faces, so
                // each edge point is checked from both sides.
                const uint32_t e = EdgePointOf(cLevel, f, k);
                ExpectNear(cLevel.m_aPositions[e], (P[a] + P[b]) * 0.5f, 1e-6f, "edge point");
            }
        }
    }
}

TEST(CatmullClarkRules, QuadAndPolygonMeshesMatchOpenSubdiv)
{
    SKIP_WITHOUT_OPENSUBDIV();
    for (unsigned iSeed = 1; iSeed <= 4; ++iSeed)
        for (bool bClosed : {false, true})
        {
            const std::string sSeed = std::to_string(iSeed) + (bClosed ? " closed" : " open");
            // Quads through the quad rule and, the same meshes, through the polygon rule.
            const PlainMesh cQuads = RandomMesh(iSeed, bClosed, false);
            // The quad rule and the polygon rule are held to the same reference, so the two must
            // also agree with each other on quads.
            ExpectMatchesOpenSubdiv(cQuads, RefinePlain(cQuads), "quads " + sSeed);
            ExpectMatchesOpenSubdiv(cQuads, RefinePlain(cQuads, true, true), "quads as polygons " + sSeed);
            const PlainMesh cPolygons = RandomMesh(iSeed, bClosed, true);
            ExpectMatchesOpenSubdiv(cPolygons, RefinePlain(cPolygons, true, true), "polygons " + sSeed);
        }
    ExpectMatchesOpenSubdiv(Cube(), RefinePlain(Cube()), "cube");
}

TEST(CatmullClarkRules, PoleOfTwoHundredFacesIsAnOrdinaryVertex)
{
    // An 8-bit face count would wrap at 128 and divide by garbage.
    const PlainMesh cQuads = QuadFan(200);
    const PlainLevel cLevel = RefinePlain(cQuads);
    const auto &P = cQuads.m_aPositions;
    Vector cEdges, cDiagonals;
    // In the quad fan, vertices 1 to 200 are the far ends of the pole's edges and 201 to 400 the
    // corners opposite the pole. The weights are 0.99125 + 0.0075 + 0.00125 = 1.
    for (unsigned i = 1; i <= 200; ++i)
        cEdges += P[i];
    for (unsigned i = 201; i <= 400; ++i)
        cDiagonals += P[i];
    const float k = 200.0f;
    ExpectNear(cLevel.m_aPositions[0],
               P[0] * (1.0f - 7.0f / (4.0f * k)) + cEdges * (3.0f / (2.0f * k * k)) + cDiagonals * (1.0f / (4.0f * k * k)),
               1e-5f, "quad pole");

    const PlainMesh cTriangles = TriangleFan(200);
    // Sends triangles through the polygon rule, which weighs the pole differently from the
    // triangle rule: 198/200 = 0.99 here, against 1 − 4/1800, about 0.998.
    const PlainLevel cPolygons = RefinePlain(cTriangles, true, true);
    // (h − 2)/h P + Σ face points / h² + Σ neighbours / h².
    Vector cFacePoints;
    // The modulo closes the fan: the last triangle, i = 199, uses ring vertices 200 and 1.
    for (unsigned i = 0; i < 200; ++i)
        cFacePoints += (P[0] + cTriangles.m_aPositions[1 + i] + cTriangles.m_aPositions[1 + (i + 1) % 200]) / 3.0f;
    Vector cRing;
    for (unsigned i = 1; i <= 200; ++i)
        cRing += cTriangles.m_aPositions[i];
    ExpectNear(cPolygons.m_aPositions[0],
               cTriangles.m_aPositions[0] * (198.0f / 200.0f) + (cFacePoints + cRing) / (k * k), 1e-5f, "polygon pole");

    // Skips only at this point, so the hand-written checks above have already run on machines
    // without the library.
    if (!OpenSubdivReference::Available())
        GTEST_SKIP() << "OpenSubdiv (libosd-dev) is not installed: closed forms only";
    ExpectMatchesOpenSubdiv(cQuads, RefinePlain(cQuads), "quad fan");
    ExpectMatchesOpenSubdiv(cTriangles, cPolygons, "triangle fan");
}
