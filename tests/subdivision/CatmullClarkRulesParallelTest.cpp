#include "PlainRefinement.h"
#include "mesh/CornerBuckets.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using kalvex::Vector;
using kalvex::detail::CatmullClarkRules;
using kalvex::detail::CornerBuckets;
using kalvex::detail::LevelChildren;
using namespace kalvex::test;

namespace {

/// The CC positions as bytes, for comparisons bit for bit.
std::string ParallelRulesBytes(const std::vector<Vector> &aPositions)
{
    return std::string(reinterpret_cast<const char *>(aPositions.data()), aPositions.size() * sizeof(Vector));
}

/// Where edge point k of a quad sits among its children's corners (both places).
constexpr unsigned s_aQuadEdgeSlots[4][2] = {{1, 4}, {6, 13}, {15, 10}, {8, 3}};

/// How the children's vertex corners of a refined level are spoiled before the rules run.
enum class SpoiledNumbers
{
    None,
    Missing,     ///< some vertices below named by no child (no number)
    OutOfRange,  ///< some named past the level's end
    Conflicting, ///< some faces name another number for a corner's vertex than its other faces
    SharedEdgePoint, ///< a quad's second border side takes its first's edge point; its own goes unnamed
    FacePointAtAVertex, ///< some faces name one of their corners' vertices as their face point
};

/// Serial and parallel rules on one refined mesh whose children's vertex corners were
/// spoiled as asked; every table, note and position holds noise on entry. With bRoom the
/// level has room past its vertices for one number per face below, which no rule names
/// unless spoiled; without, a level numbered as made has a rule for every position.
struct ParallelRulesCase
{
    PlainMesh m_cMesh;
    PlainLevel m_cLevel;
    std::vector<uint32_t> m_aCorners;
    uint32_t m_iCount; ///< CC positions

    ParallelRulesCase(const PlainMesh &cMesh, SpoiledNumbers eSpoil, bool bRoom) : m_cMesh(cMesh), m_cLevel(RefinePlain(cMesh))
    {
        m_aCorners = m_cMesh.FlatCorners();
        m_iCount = m_cLevel.m_iVertexCount + (bRoom ? uint32_t(m_cMesh.m_aFaces.size()) : 0);
        const unsigned b = m_cLevel.m_iSidesBelow;
        const unsigned *pSlot = b == 4 ? LevelChildren::s_aQuadCornerSlot : LevelChildren::s_aTriangleCornerSlot;
        std::mt19937 cRandom(17);
        const uint32_t F = uint32_t(m_cMesh.m_aFaces.size());
        for (uint32_t f = 0; f < F && eSpoil == SpoiledNumbers::SharedEdgePoint && b == 4; ++f)
        {
            unsigned aBorder[2], iBorders = 0;
            for (unsigned k = 0; k < 4 && iBorders < 2; ++k)
                if (LevelChildren::IsBorder(m_cLevel.m_aBelowAdjacency[4 * f + k]))
                    aBorder[iBorders++] = k;
            uint32_t *pChildren = m_cLevel.m_aCorners.data() + std::size_t(16) * f;
            if (iBorders == 2)
                for (unsigned iSlot : s_aQuadEdgeSlots[aBorder[1]])
                    pChildren[iSlot] = pChildren[s_aQuadEdgeSlots[aBorder[0]][0]];
        }
        for (uint32_t f = 0; f < F && eSpoil != SpoiledNumbers::None && eSpoil != SpoiledNumbers::SharedEdgePoint;
             f += 1 + cRandom() % 23)
        {
            const unsigned m = cRandom() % b;
            uint32_t &iNumber = m_cLevel.m_aCorners[std::size_t(4 * b) * f + pSlot[m]];
            if (eSpoil == SpoiledNumbers::FacePointAtAVertex)
                m_cLevel.m_aCorners[std::size_t(4 * b) * f + 2] = m_aCorners[std::size_t(b) * f + m];
            else if (eSpoil == SpoiledNumbers::OutOfRange)
                iNumber = m_iCount + cRandom() % 5;
            else if (eSpoil == SpoiledNumbers::Conflicting)
                iNumber = m_cLevel.m_iVertexCount + f;
            else
                // Every face at the vertex: no child names it.
                for (uint32_t g = 0; g < F; ++g)
                    for (unsigned k = 0; k < b; ++k)
                        if (m_aCorners[std::size_t(b) * g + k] == m_aCorners[std::size_t(b) * f + m])
                            m_cLevel.m_aCorners[std::size_t(4 * b) * g + pSlot[k]] = LevelChildren::s_iNone;
        }
    }

    CatmullClarkRules::Below BelowOf() const
    {
        return {m_cLevel.m_iSidesBelow, uint32_t(m_cMesh.m_aFaces.size()), m_aCorners.data(), m_cMesh.m_aPositions.data(),
                uint32_t(m_cMesh.m_aPositions.size())};
    }

    static std::vector<Vector> Noise(uint32_t iCount)
    {
        std::vector<Vector> aNoise(iCount);
        for (uint32_t i = 0; i < iCount; ++i)
            aNoise[i] = Vector(float(i % 13) - 6.0f, 1e30f, -float(i));
        return aNoise;
    }

    std::string Serial() const
    {
        const uint32_t V = uint32_t(m_cMesh.m_aPositions.size()), n = m_iCount;
        std::vector<uint32_t> aConversion(V, 7);
        std::vector<float> aSums(4 * std::size_t(V), 3.0f);
        std::vector<Vector> aOriginals(V, Vector(5.0f, 5.0f, 5.0f));
        std::vector<uint16_t> aFaces(V, 9);
        std::vector<uint8_t> aWritten(n, 1);
        std::vector<Vector> aPositions = Noise(n);
        const unsigned b = m_cLevel.m_iSidesBelow;
        const auto fAdjacency = [&](unsigned f, unsigned k) { return m_cLevel.m_aBelowAdjacency[b * f + k]; };
        const CatmullClarkRules::VertexTables cTables{aConversion.data(), aSums.data(), aOriginals.data(), aFaces.data()};
        CatmullClarkRules::QuadTriangle(BelowOf(), fAdjacency, {m_cLevel.m_aCorners.data(), aPositions.data(), n}, cTables,
                                        aWritten.data());
        return ParallelRulesBytes(aPositions);
    }

    /// bNotes: with the notes of written positions (noise on entry), else without.
    std::string Parallel(bool bNotes, bool &outSerial) const
    {
        const uint32_t n = m_iCount;
        const CatmullClarkRules::Below cBelow = BelowOf();
        CornerBuckets cBuckets;
        EXPECT_TRUE(cBuckets.Build(m_aCorners.data(), uint32_t(m_aCorners.size()), 0, cBelow.m_iVertexCount));
        std::vector<uint8_t> aWritten(n, 1);
        std::vector<Vector> aPositions = Noise(n);
        bool bRegroup = false;
        outSerial = false;
        CatmullClarkRules::QuadTriangleParallel(cBelow, m_cLevel.m_aBelowAdjacency.data(), cBuckets,
                                                {m_cLevel.m_aCorners.data(), aPositions.data(), n},
                                                bNotes ? aWritten.data() : nullptr, outSerial, bRegroup);
        EXPECT_FALSE(bRegroup);
        return ParallelRulesBytes(aPositions);
    }
};

} // namespace

TEST(CatmullClarkRulesParallel, SpoiledNumbersGiveTheSerialBitsOnAnyThreadCount)
{
    // Levels whose numbering came from elsewhere: a vertex below named by no child, named
    // past the level's end, or named differently by its faces (the last face's number holds),
    // or one edge point named for two edges and another for none, or a face point named at a
    // vertex (the vertex point holds).
    // Quads with holes and borders, a closed quad mesh, and triangles with poles; the larger
    // ones take several of the parallel face pass's pieces, with edges across them. A vertex
    // of no face keeps no rule's position.
    PlainMesh cLoneVertex = RandomMesh(6, false, false, 40, 30);
    cLoneVertex.m_aPositions.push_back(Vector(3.0f, 4.0f, 5.0f));
    const struct
    {
        const char *m_pName;
        PlainMesh m_cMesh;
    } aMeshes[] = {
        {"open quads", RandomMesh(3, false, false, 70, 60)},
        {"closed quads", RandomMesh(4, true, false, 50, 40)},
        {"triangles", TriangleSphere(30, 40)},
        {"closed quads in pieces", RandomMesh(5, true, false, 150, 130)},
        {"triangles in pieces", TriangleSphere(90, 120)},
        {"quads and a vertex of no face", cLoneVertex},
    };
    const int iThreadsBefore = omp_get_max_threads();
    for (const auto &cMesh : aMeshes)
        for (SpoiledNumbers eSpoil :
             {SpoiledNumbers::None, SpoiledNumbers::Missing, SpoiledNumbers::OutOfRange, SpoiledNumbers::Conflicting,
              SpoiledNumbers::SharedEdgePoint, SpoiledNumbers::FacePointAtAVertex})
            for (bool bRoom : {true, false})
            {
                const ParallelRulesCase cCase(cMesh.m_cMesh, eSpoil, bRoom);
                const std::string sSerial = cCase.Serial();
                for (int iThreads : {1, 3, 8})
                {
                    omp_set_num_threads(iThreads);
                    for (bool bNotes : {true, false})
                    {
                        bool bSerial = true;
                        const std::string sParallel = cCase.Parallel(bNotes, bSerial);
                        EXPECT_FALSE(bSerial) << cMesh.m_pName;
                        EXPECT_TRUE(sParallel == sSerial) << cMesh.m_pName << ", spoil " << int(eSpoil) << ", room " << bRoom
                                                          << ", " << iThreads << " threads, notes " << bNotes;
                    }
                }
            }
    omp_set_num_threads(iThreadsBefore);
}

TEST(CatmullClarkRulesParallel, SidesNotNamedBackLeaveTheRulesToTheSerialPass)
{
    // The parallel rules pair an edge's two sides from the adjacency; where a side's neighbour
    // names another side, those are not the serial pass's visits and the caller runs that
    // instead: a first side names the partner of another first side, or a later side names
    // an earlier one that has a partner of its own (its first partner is made a border, and
    // its edge point is the earlier one's).
    const PlainMesh cMesh = RandomMesh(4, true, false, 50, 40);
    const int iThreadsBefore = omp_get_max_threads();
    omp_set_num_threads(3);
    for (bool bLaterSide : {false, true})
    {
        ParallelRulesCase cCase(cMesh, SpoiledNumbers::None, false);
        std::vector<uint32_t> &aAdjacency = cCase.m_cLevel.m_aBelowAdjacency;
        // Two first sides X1 < X2 of the closed mesh, X2 before X1's partner Y1.
        uint32_t X1 = 0;
        while (aAdjacency[X1] < X1)
            ++X1;
        const uint32_t Y1 = aAdjacency[X1];
        uint32_t X2 = X1 + 1;
        while (aAdjacency[X2] < X2)
            ++X2;
        ASSERT_LT(X2, Y1);
        if (bLaterSide)
        {
            aAdjacency[X1] = LevelChildren::s_iBorderBit;
            aAdjacency[Y1] = X2;
            uint32_t *pChildren = cCase.m_cLevel.m_aCorners.data();
            for (unsigned iSlot : s_aQuadEdgeSlots[Y1 % 4])
                pChildren[16 * (Y1 / 4) + iSlot] = pChildren[16 * (X2 / 4) + s_aQuadEdgeSlots[X2 % 4][0]];
        }
        else
            aAdjacency[X1] = aAdjacency[X2];
        bool bSerial = false;
        cCase.Parallel(true, bSerial);
        EXPECT_TRUE(bSerial) << "later side " << bLaterSide;
    }
    omp_set_num_threads(iThreadsBefore);
}
