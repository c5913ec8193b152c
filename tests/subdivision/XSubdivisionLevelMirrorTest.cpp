// Mirroring and flipping positions and sculpt-layer offsets across the topological axis of a
// level-1 cube that is symmetric across x = 0 in shape too, so that the mirror vertex of each
// vertex and the expected mirrored values follow from the geometry alone.
#include "SymmetryFixtures.h"

#include "Error.h"
#include "brush/Operations/VertexOperation.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The level-1 cube with its symmetry across x = 0 set up and the tangent-mirror table made,
/// and for each vertex its mirror vertex found by position.
struct MirrorCube
{
    MirrorCube()
    {
        m_cGeometry.Build(CentredCube(), 2);
        m_pLevel = m_cGeometry.Level(1);
        const auto [a, b] = SeedsAcross(*m_pLevel, 0);
        EXPECT_TRUE(m_pLevel->InitSymmetry(a, b));
        EXPECT_TRUE(m_pLevel->PrepareTangentMirror());
        for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
            for (unsigned u = 0; u < m_pLevel->VertexCount(); ++u)
                if (Near(m_pLevel->VertexPosition(u), Reflect(m_pLevel->VertexPosition(v), 0)))
                    m_aMirror.push_back(u);
        EXPECT_EQ(m_aMirror.size(), m_pLevel->VertexCount());
        for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
            m_aSymmetricX.push_back(m_pLevel->VertexPosition(v).x);
    }

    /// A sculpt layer locked to the level with an offset on every vertex, applied to it.
    LayerLevel *AddLayer(unsigned iSeed)
    {
        Layer3D *pLayer = m_cGeometry.m_pGeometry->CreateSculptLayer(nullptr, nullptr);
        EXPECT_TRUE(pLayer && pLayer->LockToLevel(m_pLevel));
        LayerLevel *pData = pLayer->FindLayerLevel(m_pLevel);
        std::mt19937 cRandom(iSeed);
        std::uniform_real_distribution<float> cOffset(-0.1f, 0.1f);
        pData->SetVertexCount(m_pLevel->VertexCount());
        for (unsigned v = 0; v < m_pLevel->VertexCount(); ++v)
        {
            pData->SetVertexData(v, v, 1.0f);
            pData->SetVertexDelta(v, v, Vector(cOffset(cRandom), cOffset(cRandom), cOffset(cRandom)), false);
        }
        pData->ApplyToLevel(pData->Transparency());
        return pData;
    }

    /// The recorded values by vertex, each checked to name a face of its vertex.
    std::map<unsigned, Vector> Recorded() const
    {
        std::map<unsigned, Vector> aValues;
        for (const ModifiedVertexInfo &cInfo : m_pLevel->m_aModifiedVertices)
        {
            bool bUses = false;
            for (unsigned k = 0; k < 4; ++k)
                bUses = bUses || m_pLevel->QuadIndex(cInfo.m_iFace, k) == cInfo.m_iVertex;
            EXPECT_TRUE(bUses) << "vertex " << cInfo.m_iVertex;
            EXPECT_TRUE(aValues.emplace(cInfo.m_iVertex, Vector(cInfo.x, cInfo.y, cInfo.z)).second);
        }
        return aValues;
    }

    /// Whether the vertex receives a value in the mode: mode 0 fills the unmarked side
    /// (x < 0, the first seed's), mode 1 the marked side, mode 2 both; axis vertices always.
    bool Receives(unsigned v, int iMode) const
    {
        if (m_aMirror[v] == v || iMode == 2)
            return true;
        const bool bMarked = m_aSymmetricX[v] > 0.0f;
        return iMode == 0 ? !bMarked : bMarked;
    }

    SymmetryGeometry m_cGeometry;
    XSubdivisionLevel *m_pLevel = nullptr;
    std::vector<unsigned> m_aMirror;
    std::vector<float> m_aSymmetricX; ///< x of each vertex while the cube is symmetric
};

Vector Times(const Vector &a, const Vector &b)
{
    return Vector(a.x * b.x, a.y * b.y, a.z * b.z);
}

} // namespace

TEST(XSubdivisionLevelMirror, LayerOffsetsAndPositionsOverModesAndAxes)
{
    for (bool bSource : {false, true})
        for (int iMode = 0; iMode < 3; ++iMode)
            for (int iAxis = 0; iAxis < 4; ++iAxis)
            {
                SCOPED_TRACE(testing::Message() << "source " << bSource << " mode " << iMode << " axis " << iAxis);
                MirrorCube cCube;
                XSubdivisionLevel &cLevel = *cCube.m_pLevel;
                LayerLevel *pData = bSource ? cCube.AddLayer(unsigned(7 * iMode + iAxis)) : nullptr;
                if (!bSource)
                {
                    // Positions that are no longer symmetric, so every mirrored value moves.
                    std::mt19937 cRandom(unsigned(iMode * 4 + iAxis));
                    std::uniform_real_distribution<float> cShift(-0.05f, 0.05f);
                    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
                        cLevel.AddVertexPosition(v, Vector(cShift(cRandom), cShift(cRandom), cShift(cRandom)));
                }
                std::vector<Vector> aPositions, aOffsets;
                for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
                {
                    aPositions.push_back(cLevel.VertexPosition(v));
                    aOffsets.push_back(pData ? pData->VertexDelta(pData->LayerVertexIndex(v, false)) : Vector());
                }
                Operations::VertexOperation cOperation(&cLevel, pData);

                cLevel.Mirror(cOperation, pData, pData, iMode, iAxis);

                EXPECT_FALSE(cOperation.PositionsFlag());
                // The reflection of a layer offset: across the world plane, or in tangent space,
                // which on a shape-symmetric mesh is the reflection across x = 0.
                Vector w(1.0f, 1.0f, 1.0f);
                w[iAxis == 3 ? 0 : iAxis] = -1.0f;
                const std::map<unsigned, Vector> aValues = cCube.Recorded();
                for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
                {
                    const unsigned m = cCube.m_aMirror[v];
                    const auto it = aValues.find(v);
                    ASSERT_EQ(it != aValues.end(), cCube.Receives(v, iMode)) << "vertex " << v;
                    if (it == aValues.end())
                        continue;
                    Vector cExpected;
                    if (bSource)
                        cExpected = m == v && iMode != 2 ? (Times(w, aOffsets[v]) + aOffsets[v]) * 0.5f : Times(w, aOffsets[m]);
                    else if (m == v && iMode != 2)
                        cExpected = Vector(0.0f, aPositions[v].y, aPositions[v].z);
                    else
                        cExpected = Reflect(aPositions[m], 0);
                    EXPECT_TRUE(Near(it->second, cExpected)) << "vertex " << v;
                }
                // Positions are left to the operation's execution; visible layers taken off
                // for the tangent frames are back on.
                for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
                    EXPECT_TRUE(Near(cLevel.VertexPosition(v), aPositions[v], 1e-5f)) << "vertex " << v;
            }
}

TEST(XSubdivisionLevelMirror, FrozenVertexReceivesNoChange)
{
    for (bool bSource : {false, true})
    {
        SCOPED_TRACE(bSource);
        MirrorCube cCube;
        XSubdivisionLevel &cLevel = *cCube.m_pLevel;
        LayerLevel *pData = bSource ? cCube.AddLayer(3) : nullptr;
        unsigned iFrozen = 0;
        while (cLevel.VertexPosition(iFrozen).x >= -0.01f)
            ++iFrozen;
        cLevel.SetVertexFreeze(iFrozen, 0, 1.0f);
        cLevel.AddVertexPosition(cCube.m_aMirror[iFrozen], Vector(0.0f, 0.2f, 0.0f));
        const Vector cBefore = pData ? pData->VertexDelta(pData->LayerVertexIndex(iFrozen, false)) : cLevel.VertexPosition(iFrozen);
        Operations::VertexOperation cOperation(&cLevel, pData);

        cLevel.Mirror(cOperation, pData, pData, 2, 0);

        const std::map<unsigned, Vector> aValues = cCube.Recorded();
        ASSERT_EQ(aValues.count(iFrozen), 1u);
        EXPECT_TRUE(Near(aValues.at(iFrozen), cBefore));
    }
}

TEST(XSubdivisionLevelMirror, TargetWithoutRecordsGetsPendingRecordsAndChanges)
{
    MirrorCube cCube;
    XSubdivisionLevel &cLevel = *cCube.m_pLevel;
    LayerLevel *pSource = cCube.AddLayer(11);
    Layer3D *pTargetLayer = cCube.m_cGeometry.m_pGeometry->CreateSculptLayer(nullptr, nullptr);
    ASSERT_TRUE(pTargetLayer->LockToLevel(&cLevel));
    LayerLevel *pTarget = pTargetLayer->FindLayerLevel(&cLevel);
    ASSERT_EQ(pTarget->VertexCount(), 0u);
    Operations::VertexOperation cOperation(&cLevel, pTarget);

    cLevel.Mirror(cOperation, pSource, pTarget, 2, 1);

    // Every vertex changes (mode 2); the target had nothing, so each value is the change
    // itself, the mirrored source offset less the vertex's own, and the pending records the
    // target got for them are finished.
    const std::map<unsigned, Vector> aValues = cCube.Recorded();
    EXPECT_EQ(aValues.size(), cLevel.VertexCount());
    for (const auto &[v, cValue] : aValues)
    {
        const Vector cOwn = pSource->VertexDelta(pSource->LayerVertexIndex(v, false));
        const Vector cMirrored = pSource->VertexDelta(pSource->LayerVertexIndex(cCube.m_aMirror[v], false));
        EXPECT_TRUE(Near(cValue, Vector(cMirrored.x, -cMirrored.y, cMirrored.z) - cOwn)) << "vertex " << v;
    }
    EXPECT_EQ(pTarget->VertexCount(), cLevel.VertexCount());
    EXPECT_EQ(pTarget->m_aPending.ItemCount(), 0u);
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        EXPECT_EQ(pTarget->MeshVertexIndex(pTarget->LayerVertexIndex(v, false)), v);
}

TEST(XSubdivisionLevelMirror, LayerLockedToAnotherLevelStopsTangentMirroring)
{
    MirrorCube cCube;
    XSubdivisionLevel &cLevel = *cCube.m_pLevel;
    LayerLevel *pSource = cCube.AddLayer(5);
    Layer3D *pElsewhere = cCube.m_cGeometry.m_pGeometry->CreateSculptLayer(nullptr, nullptr);
    ASSERT_TRUE(pElsewhere->LockToLevel(cCube.m_cGeometry.Level(0)));
    std::vector<Vector> aPositions;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        aPositions.push_back(cLevel.VertexPosition(v));
    Operations::VertexOperation cOperation(&cLevel, pSource);

    ExpectError([&] { cLevel.Mirror(cOperation, pSource, pSource, 0, 3); },
                QStringLiteral("This mesh contains layer(s) locked to another level. The mirror operation can't be "
                               "used.\nPlease switch to that level and make layers invisible and try again with mirror."));

    EXPECT_GE(cCube.m_cGeometry.m_cServices.m_cApplication.m_iWaitCursorEnds, 1);
    EXPECT_EQ(cLevel.m_aModifiedVertices.ItemCount(), 0u);
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        EXPECT_EQ(cLevel.VertexPosition(v), aPositions[v]) << "vertex " << v;
    // A world-plane mirror does not need the tangent frames and goes ahead.
    cLevel.Mirror(cOperation, pSource, pSource, 0, 0);
    EXPECT_NE(cLevel.m_aModifiedVertices.ItemCount(), 0u);
}
