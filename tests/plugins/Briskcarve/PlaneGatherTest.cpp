#include "BriskcarveFixture.h"
#include "PatchFixture.h"

#include "Briskcarve/SculptingPreferences.h"

#include "AttributeInstance.h"
#include "FaceEnumerator.h"
#include "SubdivisionLevel.h"
#include "brush/Operations/OperationFactory.h"
#include "objectmodel/OperationBuffer.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace kalvex;

namespace {

/// The gathering as one serial walk over the patch level: every vertex of each patch the walk
/// asks for goes through the vertex path's gathering step, which counts each vertex once.
class SerialPlaneGather : public FaceEnumerator
{
public:
    explicit SerialPlaneGather(Briskcarve &b) : m_rBrush(b) {}
    bool Tester(Mesh *, unsigned iPatch) override
    {
        const unsigned k = unsigned(m_rBrush.m_iGridLevel);
        const unsigned n = (1u << k) + 1u;
        const Store<unsigned int> &aCorners = SubdivisionLevel::QuadVertexIndexTable(k);
        const unsigned a = iPatch * unsigned(m_rBrush.m_iPatchFaceCount);
        bool bAny = false;
        for (unsigned j = 0; j < n * n; ++j)
            if (m_rBrush.AccumulatePlaneVertex(m_rBrush.m_pLevel->QuadIndex(a + aCorners[j] / 4, aCorners[j] % 4)))
            {
                bAny = true;
                ++m_iVertices;
            }
        return bAny;
    }
    unsigned m_iVertices = 0;

private:
    Briskcarve &m_rBrush;
};

/// The plane sums of one dab: as the brush gathered them, and as the serial walk does.
struct DabSums
{
    Vector m_vNormal, m_vPosition;
    float m_fWeight;
    Vector m_vSerialNormal, m_vSerialPosition;
    float m_fSerialWeight;
    unsigned m_iSerialVertices;
};
std::vector<DabSums> s_aSums;

/// Stands in for the patch walk: notes the sums the dab gathered, gathers them again the
/// serial way (nothing has moved yet), then runs the real walk.
void CompareThenWalk(Briskcarve &b, unsigned iStartPatch)
{
    DabSums c{b.m_vPlaneNormalSum, b.m_vPlanePositionSum, b.m_fPlaneWeightSum, {}, {}, 0.0f, 0};
    b.m_vPlaneNormalSum = b.m_vPlanePositionSum = Vector(0.0f, 0.0f, 0.0f);
    b.m_fPlaneWeightSum = 0.0f;
    SerialPlaneGather cSerial(b);
    b.m_pPatchLevel->EnumerateFaces(iStartPatch, &cSerial, false);
    b.m_pLevel->ClearVertexMarks();
    c.m_vSerialNormal = b.m_vPlaneNormalSum;
    c.m_vSerialPosition = b.m_vPlanePositionSum;
    c.m_fSerialWeight = b.m_fPlaneWeightSum;
    c.m_iSerialVertices = cSerial.m_iVertices;
    s_aSums.push_back(c);
    Briskcarve::s_pPatchWalkOverride = nullptr;
    b.WalkPatches(iStartPatch);
    Briskcarve::s_pPatchWalkOverride = &CompareThenWalk;
}

void SetPreference(const char *pKey, bool bValue)
{
    auto *pAttribute = dynamic_cast<AttributeInstance<bool> *>(SculptingPreferences::Find(pKey));
    ASSERT_NE(pAttribute, nullptr) << pKey;
    *pAttribute = bValue;
}

struct GatherRun
{
    std::vector<DabSums> m_aSums;
    std::vector<Vertex> m_aVertices;
};

/// Flatten strokes with the averaged plane over a rough 65,536-face torus level, with radii of
/// 8 faces (one thread) and 30 faces (the brush reaches round the tube, and the shares are
/// computed on several threads), under the two preferences; on iThreads threads.
GatherRun RunFlatten(int iThreads, bool bVertexWeights, bool bOriginalData)
{
    omp_set_num_threads(iThreads);
    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    test::SculptFixture f;
    test::ToolSet cTools;
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::TorusGrid(32, 32), 4);
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    const float fFace = (pLevel->QuadVertexPosition(0, 0) - pLevel->QuadVertexPosition(0, 2)).Length();
    std::mt19937 cRandom(7);
    std::uniform_real_distribution<float> cJitter(-0.4f * fFace, 0.4f * fFace);
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->SetVertexPosition(v, pLevel->VertexPosition(v) + Vector(cJitter(cRandom), cJitter(cRandom), cJitter(cRandom)));
    pLevel->RecalculateNormals(true);

    test::MaskedBrush &b = f.m_cBrush;
    b.SetActiveConfiguration(cTools[Briskcarve::toolFlatten]);
    b.m_iDirection.SetValue(int(BrushOperation::dAveragedNormal), true);
    b.m_bUpdatePlane = true;
    SetPreference(SculptingPreferences::s_pVertexWeightsForFlatten, bVertexWeights);
    SetPreference(SculptingPreferences::s_pOriginalDataForFlatten, bOriginalData);
    s_aSums.clear();
    Briskcarve::s_pPatchWalkOverride = &CompareThenWalk;
    for (const float fRadius : {8.0f * fFace, 30.0f * fFace})
    {
        f.Begin(pLevel);
        unsigned iFace = 1234;
        for (unsigned d = 0; d < 8; ++d)
        {
            f.Dab(pLevel, iFace, 0.3f, 0.6f, fRadius, 0.8f);
            for (int s = 0; s < 4; ++s)
                iFace = pLevel->QuadAdjacency(iFace, 1) / 4;
        }
        b.EndStroke();
    }
    Briskcarve::s_pPatchWalkOverride = nullptr;
    SetPreference(SculptingPreferences::s_pVertexWeightsForFlatten, false);
    SetPreference(SculptingPreferences::s_pOriginalDataForFlatten, false);
    GatherRun o;
    o.m_aSums = s_aSums;
    o.m_aVertices.assign(pLevel->VertexArray(), pLevel->VertexArray() + pLevel->VertexCount());
    return o;
}

bool Near(const Vector &a, const Vector &b, float fScale)
{
    return (a - b).Length() <= 1e-5f * std::max(1.0f, fScale);
}

} // namespace

// Flatten's averaged plane under either "Flatten" preference, on 1, 2, 3 and 8 threads: every
// dab gathers the vertices that the serial walk over the patches gathers (as many, with the
// same sums up to their rounding), and the sums and the sculpted level agree to the bit
// between the thread counts.
TEST(PlaneGather, GathersTheSerialWalksVerticesOnAnyThreadCount)
{
    const int iBefore = omp_get_max_threads();
    struct Case
    {
        bool m_bVertexWeights, m_bOriginalData;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}})
    {
        const std::string sCase = std::string(c.m_bVertexWeights ? "vertex weights, " : "") +
                                  (c.m_bOriginalData ? "original data, " : "") + "dab ";
        const GatherRun cOne = RunFlatten(1, c.m_bVertexWeights, c.m_bOriginalData);
        ASSERT_EQ(cOne.m_aSums.size(), 16u);
        unsigned iMost = 0;
        for (size_t d = 0; d < cOne.m_aSums.size(); ++d)
        {
            const DabSums &s = cOne.m_aSums[d];
            EXPECT_GT(s.m_fSerialWeight, 0.0f) << sCase << d;
            if (!c.m_bVertexWeights)
            {
                EXPECT_EQ(s.m_fWeight, s.m_fSerialWeight) << sCase << d << ": the number of vertices";
            }
            EXPECT_NEAR(s.m_fWeight, s.m_fSerialWeight, 1e-5f * s.m_fSerialWeight) << sCase << d;
            EXPECT_TRUE(Near(s.m_vNormal, s.m_vSerialNormal, s.m_fSerialWeight)) << sCase << d;
            EXPECT_TRUE(Near(s.m_vPosition, s.m_vSerialPosition, s.m_fSerialWeight * 3.0f)) << sCase << d;
            iMost = std::max(iMost, s.m_iSerialVertices);
        }
        EXPECT_GT(iMost, 3 * Briskcarve::s_iVerticesPerThread) << sCase << "the larger dabs gather on several threads";
        for (const int iThreads : {2, 3, 8})
        {
            const GatherRun o = RunFlatten(iThreads, c.m_bVertexWeights, c.m_bOriginalData);
            ASSERT_EQ(o.m_aSums.size(), cOne.m_aSums.size());
            for (size_t d = 0; d < o.m_aSums.size(); ++d)
            {
                const DabSums &a = o.m_aSums[d], &e = cOne.m_aSums[d];
                EXPECT_TRUE(test::SameBytes(std::vector<Vector>{a.m_vNormal, a.m_vPosition, Vector(a.m_fWeight, 0.0f, 0.0f)},
                                            std::vector<Vector>{e.m_vNormal, e.m_vPosition, Vector(e.m_fWeight, 0.0f, 0.0f)}))
                    << sCase << d << " on " << iThreads << " threads";
            }
            EXPECT_TRUE(test::SameBytes(o.m_aVertices, cOne.m_aVertices)) << sCase << "level on " << iThreads << " threads";
        }
    }
    omp_set_num_threads(iBefore);
}

// A strip of three patches of 2 × 2 faces; the brush reaches the middle of the first, one
// border vertex of the second that is none of the samples by which a patch joins at once,
// and the middle of the third, which the gathering reaches only through the second: all
// three count, as in the serial walk.
TEST(PlaneGather, ReachesPatchesThroughAVertexBetweenTheSamples)
{
    test::SculptFixture f;
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::Grid(3, 1), 2);
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    test::MaskedBrush &b = f.m_cBrush;
    b.SetPlane(true);
    b.SetGridPlane(false);
    b.m_iDirection.SetValue(int(BrushOperation::dAveragedNormal), true);
    f.Begin(pLevel);
    b.m_iGridLevel = 1;
    b.m_iPatchLevel = 0;
    b.m_iPatchFaceCount = 4;
    b.m_pPatchLevel = pGeometry->Level(0);
    ASSERT_EQ(b.m_pPatchLevel->FaceCount(), 3u);

    // Every vertex far away, but for the three under the brush (patch-grid cells (1, 1),
    // (1, 0) and (1, 1) of patches 0, 1 and 2).
    const Store<unsigned int> &aCorners = SubdivisionLevel::QuadVertexIndexTable(1);
    auto VertexOf = [&](unsigned iPatch, unsigned x, unsigned y) {
        const unsigned iCorner = aCorners[y * 3 + x];
        return pLevel->QuadIndex(4 * iPatch + iCorner / 4, iCorner % 4);
    };
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pLevel->SetVertexPosition(v, Vector(float(v), 0.0f, 100.0f));
    const Vector cCentre(0.0f, 0.0f, 0.0f);
    const unsigned aInside[3] = {VertexOf(0, 1, 1), VertexOf(1, 1, 0), VertexOf(2, 1, 1)};
    for (unsigned i = 0; i < 3; ++i)
        pLevel->SetVertexPosition(aInside[i], Vector(0.1f * float(i), 0.2f, 0.0f));
    b.m_pDab[0] = HWVector(cCentre);
    b.m_vCenter = cCentre;
    b.SetRadius(1.0f);

    SurfacePoint cHit;
    cHit.Fill(pLevel, 0, 0.5f, 0.5f);
    b.ComputeDabPlane(cHit);
    EXPECT_EQ(b.m_fPlaneWeightSum, 3.0f);
    EXPECT_EQ(b.m_vPlanePositionSum, Vector(0.3f, 0.6f, 0.0f));
    EXPECT_TRUE(Near(b.m_vPlanePoint[0], Vector(0.1f, 0.2f, 0.0f), 1.0f));
    b.EndStroke();
}
