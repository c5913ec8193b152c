/*
 * Runs whole detail transfers between small synthetic meshes and checks what they leave behind:
 * vertex positions, marks, created layers, status lines and the scene itself. A test builds a
 * TransferScene, sets options on its node, installs a ScriptedBoxes so that message boxes answer
 * themselves, and then calls Run. One test calls Preprocess, Transfer and Finish itself, because
 * it has to change vertices between the first two. Two others skip the scene and check the
 * arithmetic of AttributeSampler and BoneSampler with numbers worked out by hand. The OpenMP
 * thread count and the main window parts outlive a test, so the tests that change them set them
 * back.
 */
#include "TransferTestSupport.h"
#include "TargetMeshes.h"

#include "Bakeworks/AttributeSampler.h"
#include "Bakeworks/AttributeTransfer.h"
#include "Bakeworks/BoneSampler.h"

#include "LayerMeshData.h"
#include "MeshRenderer.h"
#include "Picker.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "subdivision/XSubdivisionLevel.h"
#include "app/MainWindowParts.h"
#include "gui/dialogs/ProgressBar.h"
#include "support/ScriptCapture.h"

#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr float s_fRadius = 2.0f;

/// A cube around the origin.
PlainMesh CentredCube()
{
    PlainMesh m = Cube();
    for (Vector &p : m.m_aPositions)
        p = (p * 2.0f - Vector(1.0f, 1.0f, 1.0f)) * (s_fRadius / std::sqrt(3.0f));
    return m;
}

/// Moves every vertex of the level onto the bumpy sphere r = R (1 + 0.05 sin 3x sin 3y).
void Bump(SubdivisionLevel &cLevel)
{
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
    {
        // Only the direction of the old position counts, so the level must have no vertex at the
        // origin. The sines take the unit direction, and the new radius stays between 1.9 and 2.1.
        const Vector d = cLevel.VertexPosition(v).Normalized();
        cLevel.SetVertexPosition(v, d * (s_fRadius * (1.0f + 0.05f * std::sin(3.0f * d.x) * std::sin(3.0f * d.y))));
    }
}

/// The distance from the point to the nearest bilinear patch of a quad level (the surface the
/// transfer reads), each near patch searched by Gauss-Newton steps from its centre.
float DistanceToPatches(const Mesh &cMesh, const Vector &p)
{
    // With no patch near the point this huge value is returned, so a stray vertex fails the
    // caller's tolerance check instead of slipping through.
    double fBest = 1e30;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        const Vector c0 = cMesh.QuadVertexPosition(f, 0), c1 = cMesh.QuadVertexPosition(f, 1),
                     c2 = cMesh.QuadVertexPosition(f, 2), c3 = cMesh.QuadVertexPosition(f, 3);
        float w[3];
        // Cheap rejection before the iteration: a face is skipped when both of its triangles are
        // more than 0.1 away (0.01 squared). The weights in w are not used.
        if (p.DistanceFromTriangleSquared(c0, c1, c2, w) > 0.01f && p.DistanceFromTriangleSquared(c2, c3, c0, w) > 0.01f)
            continue;
        float u = 0.5f, v = 0.5f;
        for (int k = 0; k < 30; ++k)
        {
            const Vector r = AttributeSampler::Bilinear(c0, c1, c2, c3, u, v) - p;
            // Bu and Bv are the derivatives of the bilinear patch by u and v. At v = 0 Bu is the
            // edge c0-c1, at v = 1 it is the edge c3-c2.
            const Vector Bu = (c1 - c0) * (1.0f - v) + (c2 - c3) * v;
            const Vector Bv = (c3 + (c2 - c3) * u) - (c0 + (c1 - c0) * u);
            // The normal equations of the step: a, b, b, d form the 2×2 matrix and e, g the right
            // side, solved below by Cramer's rule.
            const double a = Bu | Bu, b = Bu | Bv, d = Bv | Bv, e = -(Bu | r), g = -(Bv | r);
            const double fDet = a * d - b * b;
            // A collapsed patch, or one with parallel derivatives, has no unique step. The current
            // u and v are kept and still measured below.
            if (std::fabs(fDet) < 1e-20)
                break;
            // Clamping keeps the foot point on the patch, so a point beside it is measured to its
            // border and not to the extended surface.
            u = std::clamp(float(u + (e * d - b * g) / fDet), 0.0f, 1.0f);
            v = std::clamp(float(v + (a * g - b * e) / fDet), 0.0f, 1.0f);
        }
        fBest = std::min(fBest, double((AttributeSampler::Bilinear(c0, c1, c2, c3, u, v) - p).Length()));
    }
    return float(fBest);
}

/// A sphere of triangles, of another layout than the source's.
PlainMesh TargetSphere()
{
    PlainMesh m = TriangleSphere(9, 14);
    for (Vector &p : m.m_aPositions)
        p = p * s_fRadius;
    return m;
}

} // namespace

// Both search methods must put the vertices they locate on the source's bilinear surface.
// Tolerances are relative to the radius: 1e-4 allows a distance of 2e-4 for method 0, 1e-3 allows
// 2e-3 for method 1.
TEST(TransferRun, TargetVerticesLandOnTheSourceSurface)
{
    const struct
    {
        int m_iMethod;
        float m_fSearch;
        float m_fTolerance;
    } aCases[] = {{0, 1.0f, 1e-4f}, {1, 1.0f, 1e-3f}};
    for (const auto &cCase : aCases)
    {
        TransferScene s(TargetSphere(), 1, CentredCube(), 3);
        // The bumps go onto the highest source level before the run, so the surface that is read
        // differs from a smooth subdivided cube.
        Bump(*s.m_pSource->HighestLevel());
        s.m_pNode->m_iMethod.SetValue(cCase.m_iMethod, Attribute::tfSilent);
        s.m_pNode->m_fSearchDistance.SetValue(cCase.m_fSearch, Attribute::tfSilent);
        s.m_pNode->m_bTransferJointWeights.SetValue(false, Attribute::tfSilent);
        ScriptedBoxes cBoxes;
        s.m_pNode->Run();
        SubdivisionLevel &T = *s.m_pTarget->HighestLevel();
        const SubdivisionLevel &S = *s.m_pSource->HighestLevel();
        // After a run, the vertices that found a source point carry the stroke ID just below the
        // target's current collection ID. It is read after Run, since an earlier value need not
        // match.
        const uint32_t iStamp = T.CollectionID() - 1;
        unsigned iLocated = 0;
        for (unsigned v = 0; v < T.VertexCount(); ++v)
        {
            if (T.VertexData(v).m_iStrokeID != iStamp)
                continue;
            ++iLocated;
            ASSERT_LE(DistanceToPatches(S, T.VertexPosition(v)), cCase.m_fTolerance * s_fRadius)
                << "method " << cCase.m_iMethod << " vertex " << v;
        }
        // Without this count the loop above would also pass when no vertex was stamped at all.
        EXPECT_GT(iLocated, T.VertexCount() * 9 / 10) << cCase.m_iMethod;
        EXPECT_EQ(s.m_cScene.m_pScene->GeometryCount(), 2u) << "the temporary source copy is gone";
        EXPECT_EQ(s.m_cScene.m_pScene->ActiveGeometry(), s.m_pTarget);
        EXPECT_EQ(s.m_pNode->Locator(), nullptr);
    }
}

TEST(TransferRun, FoundVerticesLoseTheMissedMarkAndFarSourcesSelectEveryFace)
{
    {
        // Half the target lies beyond the search distance: those vertices keep their mark.
        TransferScene s(Grid(4, 1), 1, Grid(2, 1), 1);
        s.m_pNode->m_iMethod.SetValue(0, Attribute::tfSilent);
        s.m_pNode->m_fSearchDistance.SetValue(0.25f, Attribute::tfSilent);
        ScriptedBoxes cBoxes;
        // The steps of Run are called singly here, because the marks have to be set after the
        // preparation and before the transfer.
        ASSERT_TRUE(s.m_pNode->Preprocess());
        SubdivisionLevel &T = *s.m_pTarget->HighestLevel();
        for (unsigned v = 0; v < T.VertexCount(); ++v)
            T.VertexData(v).SetSelected(true);
        s.m_pNode->Transfer();
        // The source ends at x = 2 and the search reaches 0.25 further, so the vertices at x = 3
        // and 4 are missed. The limit 2.5 lies between the two groups.
        for (unsigned v = 0; v < T.VertexCount(); ++v)
            EXPECT_EQ(T.VertexData(v).IsSelected(), T.VertexPosition(v).x > 2.5f) << v;
        s.m_pNode->Finish();
    }
    TransferScene s(Grid(2, 2), 1, Dome(2), 1);
    TransferScene::Place(*s.m_pSource, [] {
        Matrix m;
        m.SetIdentity();
        // Row 3 holds the translation. Fifty units up is far beyond the search distance of 1 that
        // TransferScene sets, so no target vertex can find the source.
        m.SetRow(3, Vector(0.0f, 0.0f, 50.0f));
        return m;
    }());
    s.m_pNode->m_bSelectMissedRegions.SetValue(true, Attribute::tfSilent);
    // Positions are copied out first because a transfer writes to the same level in place. The
    // comparison at the end is exact: a missed vertex must not move even by a rounding error.
    const std::vector<Vector> aBefore = [&] {
        std::vector<Vector> a;
        for (unsigned v = 0; v < s.m_pTarget->HighestLevel()->VertexCount(); ++v)
            a.push_back(s.m_pTarget->HighestLevel()->VertexPosition(v));
        return a;
    }();
    ScriptedBoxes cBoxes; // the overlap warning answers Yes
    s.m_pNode->Run();
    SubdivisionLevel &T = *s.m_pTarget->HighestLevel();
    for (unsigned f = 0; f < T.FaceCount(); ++f)
        EXPECT_TRUE(T.IsFaceSelected(f)) << f;
    for (unsigned v = 0; v < T.VertexCount(); ++v)
        EXPECT_EQ(T.VertexPosition(v), aBefore[v]) << v;
}

TEST(TransferRun, IdenticalLevelsChangeNothingAndTheCopyGoesAlsoAfterAnError)
{
    {
        TransferScene s(Dome(2), 1, Dome(2), 1);
        // With this option a transfer that runs creates a layer, so an empty layer list afterwards
        // shows that the equal levels were recognised beforehand.
        s.m_pNode->m_bTransferBaseAsSculptLayer.SetValue(true, Attribute::tfSilent);
        ScriptedBoxes cBoxes;
        s.m_pNode->Run();
        EXPECT_EQ(s.m_pNode->m_aCreatedLayers.ItemCount(), 0u) << "no transfer ran";
        EXPECT_EQ(s.m_pNode->WorkingSourceLevel(), nullptr) << "Finish ran";
    }
    // A triangle source: the working level is a temporary copy, which leaves the scene also
    // when the run fails, in the preparation or in the transfer.
    for (const bool bInTransfer : {false, true})
    {
        TransferScene s(Grid(2, 2), 1, TriangleGrid(2, 2), 1);
        // Two ways to fail: a layer on the triangle level is refused during the transfer, while a
        // zero search distance is refused in the preparation, as TransferScene selects ray
        // casting.
        if (bInTransfer)
            ASSERT_NE(s.m_pSource->LowestLevel()->AddLayer(), nullptr);
        else
            s.m_pNode->m_fSearchDistance.SetValue(0.0f, Attribute::tfSilent);
        ScriptedBoxes cBoxes;
        // RaisedMessage catches the error and discards it, so the state of the scene can still be
        // checked after the failed run.
        const std::string sError = RaisedMessage([&] { s.m_pNode->Run(); });
        EXPECT_EQ(sError, bInTransfer ? "Layers on non-quad levels not supported yet"
                                      : "Search distance must be greater than zero when using raycasting to extract maps");
        // Two geometries are the target and the source; a third would be the working copy left
        // behind.
        EXPECT_EQ(s.m_cScene.m_pScene->GeometryCount(), 2u) << sError;
        EXPECT_EQ(s.m_pNode->WorkingSourceLevel(), nullptr);
    }
}

// Splits a face coordinate into a sub-face and the coordinate within it, then goes back. For u =
// 0.9, v = 0.1 and n = 2, scaling by 4 gives 3.6 and 0.4: column 3, row 0, cell 3, rest (0.6,
// 0.4). A value on an inner border belongs to the lower cell, so 0.5 with n = 1 gives cell 0 and
// rest 1.
TEST(TransferRun, SubFaceArithmetic)
{
    const Store<unsigned int> &aOne = SubdivisionLevel::QuadIndexTable(1);
    const struct
    {
        float u, v;
        unsigned n;
        unsigned m_iCell; // row × 2ⁿ + column
        float m_fU, m_fV;
    } aCases[] = {
        {0.25f, 0.75f, 1, 2, 0.5f, 0.5f},
        {0.5f, 0.5f, 1, 0, 1.0f, 1.0f},
        {0.0f, 1.0f, 1, 2, 0.0f, 1.0f},
        {0.9f, 0.1f, 2, 3, 0.6f, 0.4f},
    };
    for (const auto &c : aCases)
    {
        const AttributeSampler::SubFace r = AttributeSampler::FaceCoordinatesToSubFace(c.u, c.v, c.n);
        // The table turns the row-by-row cell number into the sub-face's number within its parent.
        EXPECT_EQ(r.m_iFace, SubdivisionLevel::QuadIndexTable(c.n)[c.m_iCell]) << c.u << " " << c.v;
        EXPECT_NEAR(r.m_fU, c.m_fU, 1e-6f);
        EXPECT_NEAR(r.m_fV, c.m_fV, 1e-6f);
        // Back up to the parent: the same point of face 3.
        const AttributeSampler::SubFace p = AttributeSampler::SubFaceToParentFace(3 * (1u << (2 * c.n)) + r.m_iFace, r.m_fU, r.m_fV, c.n);
        EXPECT_EQ(p.m_iFace, 3u);
        EXPECT_NEAR(p.m_fU, c.u, 1e-6f);
        EXPECT_NEAR(p.m_fV, c.v, 1e-6f);
    }
    // The reference was taken before the loop asked for the table of two levels and must still
    // show the four entries of one level.
    EXPECT_EQ(aOne.ItemCount(), 4u);
    // At the middle each corner counts a quarter: (0 + 1 + 3 + 2) / 4 = 1.5.
    EXPECT_FLOAT_EQ(AttributeSampler::Bilinear(0.0f, 1.0f, 3.0f, 2.0f, 0.5f, 0.5f), 1.5f);
}

TEST(TransferRun, BaseAsSculptLayerKeepsPositionsAndRecordsTheOffsets)
{
    PlainMesh cLifted = Grid(2, 2);
    for (Vector &p : cLifted.m_aPositions)
        p.z += 0.25f;
    // The source is the same grid lifted by 0.25, well inside the search distance of 1, so the
    // expected offset is (0, 0, 0.25) at each of the 3 × 3 vertices.
    TransferScene s(Grid(2, 2), 1, cLifted, 1);
    s.m_pNode->m_bTransferBaseAsSculptLayer.SetValue(true, Attribute::tfSilent);
    s.m_pNode->m_iMethod.SetValue(0, Attribute::tfSilent);
    ScriptedBoxes cBoxes;
    s.m_pNode->Run();
    ASSERT_EQ(s.m_pNode->m_aCreatedLayers.ItemCount(), 1u);
    LayerMeshData *pLayer = s.m_pNode->m_aCreatedLayers[0];
    EXPECT_EQ(pLayer->Name(), QStringLiteral("Transferred Details"));
    EXPECT_GT(pLayer->VertexCount(), 0u);
    EXPECT_EQ(pLayer->VertexCount(), 9u);
    for (unsigned e = 0; e < pLayer->VertexCount(); ++e)
        ExpectNear(pLayer->VertexDelta(e), Vector(0.0f, 0.0f, 0.25f), 1e-5f, "offset");
}

TEST(TransferRun, TheSameResultWithOneTwoAndEightThreads)
{
    std::vector<Vector> aFirst;
    for (const int iThreads : {1, 2, 8})
    {
        omp_set_num_threads(iThreads);
        // The scene is built anew for each thread count, since a run changes the target it works
        // on.
        TransferScene s(TargetSphere(), 1, CentredCube(), 3);
        Bump(*s.m_pSource->HighestLevel());
        s.m_pNode->m_iMethod.SetValue(0, Attribute::tfSilent);
        ScriptedBoxes cBoxes;
        s.m_pNode->Run();
        std::vector<Vector> a;
        const SubdivisionLevel &T = *s.m_pTarget->HighestLevel();
        for (unsigned v = 0; v < T.VertexCount(); ++v)
            a.push_back(T.VertexPosition(v));
        if (aFirst.empty())
            aFirst = a;
        // Compared without tolerance: the result must not depend on how the vertices are divided
        // among threads. The first pass only compares the reference with itself.
        EXPECT_EQ(a, aFirst) << iThreads;
    }
    // The thread count stays in force after the test, so it is set back to the number of
    // processors for those that follow.
    omp_set_num_threads(omp_get_num_procs());
}

TEST(TransferRun, JointWeightsAreInterpolatedKeepingTheFourHeaviestAndAddUpToOne)
{
    using W = BoneSampler::Weights;
    // Appends the pairs from m_iCount on, without a capacity check, so a list must not be longer
    // than the arrays of W.
    auto Corner = [](std::initializer_list<std::pair<uint16_t, float>> a) {
        W w;
        for (const auto &[j, f] : a)
        {
            w.m_aJoints[w.m_iCount] = j;
            w.m_aWeights[w.m_iCount] = f;
            ++w.m_iCount;
        }
        return w;
    };
    auto Weight = [](const W &w, uint16_t j) {
        for (unsigned s = 0; s < w.m_iCount; ++s)
            if (w.m_aJoints[s] == j)
                return w.m_aWeights[s];
        return 0.0f;
    };
    auto Sum = [](const W &w) {
        float f = 0.0f;
        for (unsigned s = 0; s < w.m_iCount; ++s)
        {
            EXPECT_GE(w.m_aWeights[s], 0.0f);
            f += w.m_aWeights[s];
        }
        return f;
    };
    {
        // Two joints blending across the quad: joint 1 on the left corners, 2 on the right.
        const W a[4] = {Corner({{1, 1.0f}}), Corner({{2, 1.0f}}), Corner({{2, 1.0f}}), Corner({{1, 1.0f}})};
        // Joint 1 sits on both corners at u = 0 and gets 1 - 0.3 = 0.7. The value of v drops out,
        // because the upper and lower corners agree.
        const W r = BoneSampler::Interpolate(a, 0.3f, 0.6f);
        EXPECT_NEAR(Weight(r, 1), 0.7f, 1e-4f);
        EXPECT_NEAR(Weight(r, 2), 0.3f, 1e-4f);
        EXPECT_NEAR(Sum(r), 1.0f, 1e-6f);
    }
    {
        // Five joints: the lightest (joint 5) is dropped, the rest scaled to 1.
        const W a[4] = {Corner({{1, 0.4f}, {5, 0.05f}}), Corner({{2, 0.3f}}), Corner({{3, 0.2f}}), Corner({{4, 0.1f}})};
        // A quarter of each corner gives joint 5 a weight of 0.0125, half of joint 4's 0.025, so
        // it is the one to go.
        const W r = BoneSampler::Interpolate(a, 0.5f, 0.5f);
        EXPECT_EQ(r.m_iCount, 4u);
        EXPECT_EQ(Weight(r, 5), 0.0f);
        EXPECT_NEAR(Sum(r), 1.0f, 1e-6f);
    }
    {
        // Corner weights above 1 in sum: scaled down, joint 0 gets no negative rest.
        const W a[4] = {Corner({{0, 0.5f}, {1, 0.9f}}), Corner({{0, 0.5f}, {1, 0.9f}}), Corner({{0, 0.5f}, {1, 0.9f}}),
                        Corner({{0, 0.5f}, {1, 0.9f}})};
        // The sum 1.4 is scaled to 1, about 0.357 for joint 0 and 0.643 for joint 1, which keeps
        // their ratio of 1.8.
        const W r = BoneSampler::Interpolate(a, 0.5f, 0.5f);
        EXPECT_NEAR(Sum(r), 1.0f, 1e-6f);
        EXPECT_NEAR(Weight(r, 1) / Weight(r, 0), 0.9f / 0.5f, 1e-4f);
    }
    {
        // A rest below 1 goes to joint 0.
        const W a[4] = {Corner({{3, 0.6f}}), Corner({{3, 0.6f}}), Corner({{3, 0.6f}}), Corner({{3, 0.6f}})};
        const W r = BoneSampler::Interpolate(a, 0.2f, 0.9f);
        EXPECT_NEAR(Weight(r, 3), 0.6f, 1e-6f);
        EXPECT_NEAR(Weight(r, 0), 0.4f, 1e-6f);
    }
    const W none[4] = {};
    // Corners without weights give an empty result, not a full weight on joint 0.
    EXPECT_EQ(BoneSampler::Interpolate(none, 0.5f, 0.5f).m_iCount, 0u);
}

namespace {

/// Records the vertex notices a renderer of the target hears.
class NoticeRenderer : public MeshRenderer
{
public:
    void OnVertexPositionChange(unsigned iVertex, unsigned iSecond) override { m_aNotices.push_back({iVertex, iSecond}); }
    std::vector<std::pair<unsigned, unsigned>> m_aNotices;
};

// The status handler captures nothing, so it stores its lines in this static list. The list
// outlives a test and has to be cleared before use.
QStringList &StatusLines()
{
    static QStringList s_aLines;
    return s_aLines;
}

} // namespace

TEST(TransferRun, ARunRecordsItsLineShowsProgressAndStatusAndTellsTheRenderers)
{
    TransferScene s(Grid(2, 2), 1, Dome(2), 1);
    ScriptedBoxes cBoxes;
    GUI::ProgressBar cBar(nullptr);
    detail::MainWindowParts &cParts = detail::CurrentMainWindowParts();
    cParts.m_pProgressBar = &cBar;
    cParts.m_pSetStatus = [](int iType, const QString &sText) { StatusLines() << QStringLiteral("%1 %2").arg(iType).arg(sText); };
    StatusLines().clear();
    auto *pRenderer = new NoticeRenderer();
    s.m_pTarget->HighestLevel()->AddChild(pRenderer);
    ScriptCapture cScript;
    s.m_pNode->Run();
    // The bar is a local of this test, so the window parts must let go of it before it is
    // destroyed.
    cParts.m_pProgressBar = nullptr;
    cParts.m_pSetStatus = nullptr;

    EXPECT_TRUE(cScript.Text().contains(QStringLiteral("attributetransfer \"My Transfer Operation 1\""))) << cScript.Text().toStdString();
    EXPECT_TRUE(StatusLines().contains(QStringLiteral("0 Transferring details..."))) << StatusLines().join('|').toStdString();
    ASSERT_FALSE(StatusLines().isEmpty());
    EXPECT_EQ(StatusLines().last(), QStringLiteral("0 Done"));
    // Exactly one notice is expected, with both indices at 0xFFFFFFFF, rather than one for each
    // moved vertex.
    EXPECT_EQ(pRenderer->m_aNotices, (std::vector<std::pair<unsigned, unsigned>>{{0xFFFFFFFFu, 0xFFFFFFFFu}}));
    // The renderer belongs to the test: it leaves the level before it is deleted, so the level
    // keeps no dangling child.
    s.m_pTarget->HighestLevel()->RemoveChild(pRenderer);
    delete pRenderer;
}
