// The limit surface against OpenSubdiv: limit positions, normals and face-varying texture
// coordinates of the vertices of a three times uniformly refined copy, at the matching face
// coordinates of the coarse faces (scheme Catmark, boundaries "edge and corner", texture
// coordinates with linear boundaries).
#include "MeshRenderer/LimitSurfaceSmoother.h"

#include "plugins/Bakeworks/TargetMeshes.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#ifdef KALVEX_HAVE_OPENSUBDIV
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>
#endif

#include <array>
#include <cmath>
#include <map>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

#ifdef KALVEX_HAVE_OPENSUBDIV
namespace {

using namespace OpenSubdiv;

// The value type handed to OpenSubdiv's PrimvarRefiner, which requires Clear and AddWithWeight of
// it. Positions, tangents and texture coordinates share the type; a texture coordinate leaves v[2]
// at 0.
struct OsdPoint
{
    float v[3];
    void Clear(void * = nullptr) { v[0] = v[1] = v[2] = 0.0f; }
    // Accumulates instead of assigning, since the refiner clears a destination once and then adds
    // its weighted sources one after another.
    void AddWithWeight(const OsdPoint &c, float w)
    {
        for (int i = 0; i < 3; ++i)
            v[i] += w * c.v[i];
    }
};

/// Where a refined vertex lies: a coarse face and face coordinates in it.
struct Place
{
    int m_iFace;
    double u, v;
};

/// Follows the refinement of coarse face f down to level iDepth, recording the place of every
/// vertex of its descendants (the corners of a face at P, its edge points at the midpoints,
/// its face point at the centre).
void Track(const Far::TopologyRefiner &cRefiner, int iLevel, int iDepth, int f, const double (*P)[2], int iCoarse,
           std::map<int, Place> &aPlaces)
{
    // Depth-first recursion: each call handles one face, with P[k] the coarse face coordinates of
    // its k-th vertex, and only faces at iDepth write to aPlaces. Vertices are found by index, so
    // the order of OpenSubdiv's children doesn't matter.
    const Far::TopologyLevel &cLevel = cRefiner.GetLevel(iLevel);
    const Far::ConstIndexArray aVertices = cLevel.GetFaceVertices(f);
    if (iLevel == iDepth)
    {
        // A vertex shared by several descendants arrives more than once and emplace keeps the
        // first entry. The others are equal: the coordinates are repeated halvings of 0 and 1,
        // multiples of 1/8 at level 3, which a double holds exactly.
        for (int k = 0; k < 4; ++k)
            aPlaces.emplace(aVertices[k], Place{iCoarse, P[k][0], P[k][1]});
        return;
    }
    const Far::ConstIndexArray aEdges = cLevel.GetFaceEdges(f);
    // Next-level vertex index → face coordinates, for the nine children of this quad: four
    // corners, four edge points and one face point.
    std::map<int, std::array<double, 2>> aChild;
    for (int k = 0; k < 4; ++k)
    {
        aChild[cLevel.GetVertexChildVertex(aVertices[k])] = {P[k][0], P[k][1]};
        // Edge k of a face joins its vertices k and k + 1, hence the wrap with % 4 for the last
        // one. On the whole coarse face edge 1 runs from (1, 0) to (1, 1), so its child lies at
        // (1, 0.5).
        aChild[cLevel.GetEdgeChildVertex(aEdges[k])] = {(P[k][0] + P[(k + 1) % 4][0]) / 2, (P[k][1] + P[(k + 1) % 4][1]) / 2};
    }
    // The midpoint of one diagonal is enough because P always describes a square.
    aChild[cLevel.GetFaceChildVertex(f)] = {(P[0][0] + P[2][0]) / 2, (P[0][1] + P[2][1]) / 2};
    const Far::TopologyLevel &cNext = cRefiner.GetLevel(iLevel + 1);
    for (int c : cLevel.GetFaceChildFaces(f))
    {
        const Far::ConstIndexArray aChildVertices = cNext.GetFaceVertices(c);
        // Q follows the child's own vertex order, which keeps the rule "edge k joins vertices k
        // and k + 1" true one level down. The at() calls throw if a child had a vertex outside the
        // nine.
        double Q[4][2];
        for (int k = 0; k < 4; ++k)
        {
            Q[k][0] = aChild.at(aChildVertices[k])[0];
            Q[k][1] = aChild.at(aChildVertices[k])[1];
        }
        Track(cRefiner, iLevel + 1, iDepth, c, Q, iCoarse, aPlaces);
    }
}

/// OpenSubdiv's limit of the mesh (and of its texture coordinates, one per vertex, when
/// given) at the vertices of level 3, with the place of each vertex.
struct OsdLimit
{
    std::vector<OsdPoint> m_aPositions, m_aTangents1, m_aTangents2, m_aTCs;
    std::map<int, Place> m_aPlaces;          ///< level-3 vertex → place
    std::map<int, Place> m_aTCPlaces;        ///< level-3 face-varying value → place
};

// Refines the mesh to level 3, carries positions and texture coordinates along level by level,
// evaluates the limit there, and finally notes the place of each result. Faces must be quads; an
// empty aTCs leaves the texture members empty.
OsdLimit Limit(const PlainMesh &cMesh, const std::vector<TC> &aTCs)
{
    std::vector<int> aSizes(cMesh.m_aFaces.size(), 4), aCorners;
    for (const auto &aFace : cMesh.m_aFaces)
        aCorners.insert(aCorners.end(), aFace.begin(), aFace.end());
    Far::TopologyDescriptor cDescriptor;
    cDescriptor.numVertices = int(cMesh.m_aPositions.size());
    cDescriptor.numFaces = int(aSizes.size());
    // The descriptor stores bare pointers, so aSizes, aCorners and cChannel have to outlive the
    // Create call. That is why cChannel is declared outside the if below.
    cDescriptor.numVertsPerFace = aSizes.data();
    cDescriptor.vertIndicesPerFace = aCorners.data();
    Far::TopologyDescriptor::FVarChannel cChannel;
    if (!aTCs.empty())
    {
        cChannel.numValues = int(aTCs.size());
        // With one texture coordinate per vertex, the vertex indices of the corners serve as value
        // indices too, so the layout has no seams inside the mesh.
        cChannel.valueIndices = aCorners.data();
        cDescriptor.numFVarChannels = 1;
        cDescriptor.fvarChannels = &cChannel;
    }
    Sdc::Options cOptions;
    cOptions.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    cOptions.SetFVarLinearInterpolation(Sdc::Options::FVAR_LINEAR_BOUNDARIES);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    std::unique_ptr<Far::TopologyRefiner> pRefiner(
        Factory::Create(cDescriptor, Factory::Options(Sdc::SCHEME_CATMARK, cOptions)));
    Far::TopologyRefiner::UniformOptions cUniform(3);
    cUniform.fullTopologyInLastLevel = true; // the limit needs the last level's neighbourhoods
    pRefiner->RefineUniform(cUniform);

    OsdLimit cLimit;
    std::vector<OsdPoint> aLevel(cMesh.m_aPositions.size());
    for (size_t i = 0; i < aLevel.size(); ++i)
        aLevel[i] = {{cMesh.m_aPositions[i].x, cMesh.m_aPositions[i].y, cMesh.m_aPositions[i].z}};
    std::vector<OsdPoint> aTCLevel(aTCs.size());
    for (size_t i = 0; i < aTCs.size(); ++i)
        aTCLevel[i] = {{aTCs[i].u, aTCs[i].v, 0.0f}};
    Far::PrimvarRefiner cPrimvar(*pRefiner);
    // Interpolate(l, …) reads values of level l − 1 and writes those of level l, so the levels
    // must be taken in order. After each swap aLevel holds level l, and level 3 when the loop
    // ends.
    for (int l = 1; l <= 3; ++l)
    {
        std::vector<OsdPoint> aNext(pRefiner->GetLevel(l).GetNumVertices());
        // The destination is taken by non-const reference, so it needs a named pointer; the result
        // of data() could not be passed directly.
        OsdPoint *pNext = aNext.data();
        cPrimvar.Interpolate(l, aLevel.data(), pNext);
        aLevel.swap(aNext);
        if (!aTCs.empty())
        {
            std::vector<OsdPoint> aNextTC(pRefiner->GetLevel(l).GetNumFVarValues(0));
            OsdPoint *pNextTC = aNextTC.data();
            cPrimvar.InterpolateFaceVarying(l, aTCLevel.data(), pNextTC, 0);
            aTCLevel.swap(aNextTC);
        }
    }
    cLimit.m_aPositions.resize(aLevel.size());
    cLimit.m_aTangents1.resize(aLevel.size());
    cLimit.m_aTangents2.resize(aLevel.size());
    OsdPoint *pPositions = cLimit.m_aPositions.data(), *pTangents1 = cLimit.m_aTangents1.data(),
             *pTangents2 = cLimit.m_aTangents2.data();
    // The limit masks apply to the values of the last refined level, which is what aLevel now
    // holds. The results are indexed by level-3 vertex, like m_aPlaces.
    cPrimvar.Limit(aLevel.data(), pPositions, pTangents1, pTangents2);
    if (!aTCs.empty())
    {
        cLimit.m_aTCs.resize(aTCLevel.size());
        OsdPoint *pTCs = cLimit.m_aTCs.data();
        cPrimvar.LimitFaceVarying(aTCLevel.data(), pTCs, 0);
    }

    // Face coordinates of a coarse face's vertices 0 to 3, in order. The smoother is asked with
    // the same (u, v), so both sides must agree on this numbering.
    static const double s_aCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::map<int, Place> aFaceVertexPlaces;
    for (int f = 0; f < int(cMesh.m_aFaces.size()); ++f)
    {
        std::map<int, Place> aPlaces;
        Track(*pRefiner, 0, 3, f, s_aCorners, f, aPlaces);
        // insert keeps existing entries: a vertex on an edge between coarse faces 2 and 5 stays
        // placed in face 2. Each level-3 vertex is therefore compared once, in the lowest-numbered
        // coarse face that contains it.
        cLimit.m_aPlaces.insert(aPlaces.begin(), aPlaces.end());
    }
    if (!aTCs.empty())
    {
        // A face-varying value belongs to one island: the place of its vertex in the face that
        // uses it at that corner.
        const Far::TopologyLevel &cLast = pRefiner->GetLevel(3);
        for (int f = 0; f < cLast.GetNumFaces(); ++f)
        {
            // Values and vertices of a face are listed in the same corner order, so index k pairs
            // them. The place comes from m_aPlaces and may name a neighbouring coarse face;
            // without seams the texture coordinate there is the same.
            const Far::ConstIndexArray aValues = cLast.GetFaceFVarValues(f, 0);
            const Far::ConstIndexArray aVertices = cLast.GetFaceVertices(f);
            for (int k = 0; k < 4; ++k)
                cLimit.m_aTCPlaces.emplace(aValues[k], cLimit.m_aPlaces.at(aVertices[k]));
        }
    }
    return cLimit;
}

Vector AsVector(const OsdPoint &c)
{
    return Vector(c.v[0], c.v[1], c.v[2]);
}

} // namespace

// Gives the smoother and OpenSubdiv the same mesh and texture coordinates, then compares them at
// every place that Limit recorded. The places include the corners and edges of coarse faces, where
// u or v is exactly 0 or 1.
TEST(LimitSurfaceSmoother, MatchesOpenSubdivOnCubeFlowerAndBumpyGrid)
{
    PlainMesh cBumpy = Grid(4, 3);
    for (Vector &p : cBumpy.m_aPositions)
        p.z = 0.4f * std::sin(1.1f * p.x) * std::cos(0.8f * p.y);
    PlainMesh cFlower;
    {
        // A vertex of valence 5 ringed by a second row of quads, open at the outside.
        const unsigned n = 5;
        cFlower.m_aPositions.push_back(Vector(0.0f, 0.0f, 0.5f));
        for (unsigned r = 1; r <= 2; ++r)
            for (unsigned i = 0; i < 2 * n; ++i)
            {
                const float a = 6.2831853f * float(i) / float(2 * n);
                // Even i are the centre's edge neighbours at radius r, odd i the far corners of
                // its quads, pushed out to 1.15 r.
                const float fRadius = float(r) * (i % 2 == 0 ? 1.0f : 1.15f);
                cFlower.m_aPositions.push_back(Vector(fRadius * std::cos(a), fRadius * std::sin(a), 0.2f * float(r % 2)));
            }
        // Index of point i on ring r: the centre is 0, ring 1 takes 1 to 10 and ring 2 takes 11 to
        // 20. i wraps around, so V(1, 10) is V(1, 0) = 1 and the last quad closes the ring.
        auto V = [&](unsigned r, unsigned i) { return r == 0 ? 0u : 1 + (r - 1) * 2 * n + i % (2 * n); };
        for (unsigned i = 0; i < n; ++i)
            cFlower.m_aFaces.push_back({V(0, 0), V(1, 2 * i), V(1, 2 * i + 1), V(1, 2 * i + 2)});
        // Two outer quads per inner one, 15 faces in all. They run along the ring 1 edges against
        // the inner quads' direction, which keeps the winding consistent. Odd vertices of ring 1
        // end up with valence 3, so each inner quad has two irregular corners.
        for (unsigned i = 0; i < 2 * n; i += 2)
        {
            cFlower.m_aFaces.push_back({V(1, i), V(2, i), V(2, i + 1), V(1, i + 1)});
            cFlower.m_aFaces.push_back({V(1, i + 1), V(2, i + 1), V(2, i + 2), V(1, i + 2)});
        }
    }
    struct Fixture
    {
        const char *m_pName;
        PlainMesh m_cMesh;
    };
    const Fixture aFixtures[] = {{"cube", Cube()}, {"valence-5 flower", cFlower}, {"bumpy grid", cBumpy}};
    for (const Fixture &cFixture : aFixtures)
    {
        const PlainMesh &m = cFixture.m_cMesh;
        std::vector<TC> aTCs;
        for (const Vector &p : m.m_aPositions)
            aTCs.push_back(TC(0.3f * p.x + 0.05f * std::sin(2.0f * p.y), 0.3f * p.y + 0.05f * std::cos(1.7f * p.z)));
        auto pLevel = MakeLevel(m);
        SetVertexTCs(*pLevel, aTCs);
        auto *pSmoother = new LimitSurfaceSmoother();
        pLevel->AddChild(pSmoother);
        const OsdLimit cLimit = Limit(m, aTCs);
        // Positions are allowed an error in proportion to the mesh's size; texture coordinates
        // below use a fixed 1e-5.
        const float fTolerance = 1e-5f * m.Size();
        for (const auto &[iVertex, cPlace] : cLimit.m_aPlaces)
        {
            const std::string sWhere = std::string(cFixture.m_pName) + " face " + std::to_string(cPlace.m_iFace) + " at (" +
                                       std::to_string(cPlace.u) + ", " + std::to_string(cPlace.v) + ")";
            ExpectNear(pSmoother->SmoothPosition(unsigned(cPlace.m_iFace), cPlace.u, cPlace.v),
                       AsVector(cLimit.m_aPositions[size_t(iVertex)]), fTolerance, sWhere);
            // & is the cross product and | the dot product. The sign of the cross product depends
            // on the order of OpenSubdiv's tangents, so the check takes the absolute value and
            // leaves open which side the normal points to.
            const Vector cOsdNormal =
                (AsVector(cLimit.m_aTangents1[size_t(iVertex)]) & AsVector(cLimit.m_aTangents2[size_t(iVertex)])).Normalized();
            const Vector cNormal = pSmoother->SmoothNormal(unsigned(cPlace.m_iFace), cPlace.u, cPlace.v);
            // 0.1° apart at most: the cosine of the angle at least cos 0.1°.
            EXPECT_GT(std::fabs(cNormal | cOsdNormal), 0.9999985f) << sWhere;
        }
        // A separate loop, because face-varying values have their own numbering: iValue indexes
        // m_aTCs, not the vertices. The expected third component is 0, as set when Limit filled
        // aTCLevel.
        for (const auto &[iValue, cPlace] : cLimit.m_aTCPlaces)
        {
            const Vector cTC = pSmoother->SmoothTextureCoordinate(unsigned(cPlace.m_iFace), cPlace.u, cPlace.v);
            ExpectNear(cTC, AsVector(cLimit.m_aTCs[size_t(iValue)]), 1e-5f,
                       std::string(cFixture.m_pName) + " texture coordinate, face " + std::to_string(cPlace.m_iFace));
        }
    }
}
#endif
