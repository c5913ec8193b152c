#include "MeshRenderer/LimitSurfaceSmoother.h"

#include "Bakeworks/TargetLocation.h"
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "Store.h"
#include "app/PluginLoader.h"
#include "mesh/XGeometry.h"
#include "plugins/Bakeworks/TargetMeshes.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/AllocationHook.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A smoother linked under the level; the test owns both.
LimitSurfaceSmoother *AttachSmoother(XMesh &cLevel)
{
    auto *pSmoother = new LimitSurfaceSmoother();
    cLevel.AddChild(pSmoother);
    return pSmoother;
}

/// A bumpy n × n grid: vertex (x, y) at (x, y, h(x, y)) with texture coordinates (x, y) / n.
PlainMesh BumpyGrid(unsigned n)
{
    PlainMesh m = Grid(n, n);
    for (Vector &p : m.m_aPositions)
        p.z = 0.3f * std::sin(1.3f * p.x) * std::cos(0.9f * p.y) + 0.05f * p.x * p.y;
    return m;
}

double B(int i, double t)
{
    const double s = 1.0 - t;
    const double a[4] = {s * s * s / 6.0, (3 * t * t * t - 6 * t * t + 4) / 6.0, (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6.0,
                         t * t * t / 6.0};
    return a[i];
}

/// n quads around a centre vertex 0, each with the ring vertices 1 + i and 1 + (i + 1) mod n
/// and an outer vertex, closed by a second ring of quads so that the centre's faces are
/// complete: valence n at the centre.
PlainMesh Flower(unsigned n)
{
    PlainMesh m;
    m.m_aPositions.push_back(Vector(0.0f, 0.0f, 0.4f));
    for (unsigned i = 0; i < n; ++i)
    {
        const float a = 6.2831853f * float(i) / float(n);
        m.m_aPositions.push_back(Vector(std::cos(a), std::sin(a), 0.1f * float(i % 2)));
    }
    for (unsigned i = 0; i < n; ++i)
    {
        const float a = 6.2831853f * (float(i) + 0.5f) / float(n);
        m.m_aPositions.push_back(Vector(1.6f * std::cos(a), 1.6f * std::sin(a), -0.2f));
    }
    for (unsigned i = 0; i < n; ++i)
        m.m_aFaces.push_back({0, 1 + i, 1 + n + i, 1 + (i + 1) % n});
    return m;
}

/// A bumpy 3 × 3 grid with a curved UV layout as level 0 of a geometry, subdivided iLevels
/// times with the framework's own subdivision.
struct SubdividedGrid
{
    explicit SubdividedGrid(int iLevels)
    {
        PlainMesh m = BumpyGrid(3);
        m_pGeometry = new XGeometry();
        m_pBase = MakeLevel(m).release();
        std::vector<TC> aTCs;
        for (const Vector &p : m.m_aPositions)
            aTCs.push_back(TC(p.x / 3.0f + 0.03f * std::sin(2.0f * p.y), p.y / 3.0f + 0.03f * std::sin(1.5f * p.x)));
        SetVertexTCs(*m_pBase, aTCs, true);
        m_pGeometry->AddLevel(m_pBase, false);
        for (int i = 0; i < iLevels; ++i)
            m_pGeometry->GetHighestLevel()->MapNextLevel(true);
        m_pTop = m_pGeometry->GetHighestLevel();
    }
    ~SubdividedGrid() { delete m_pGeometry; }
    SubdividedGrid(const SubdividedGrid &) = delete;
    SubdividedGrid &operator=(const SubdividedGrid &) = delete;

    ServiceFixture m_cServices;
    XGeometry *m_pGeometry;
    XSubdivisionLevel *m_pBase;
    XSubdivisionLevel *m_pTop;
};

/// A smoother whose texture coordinates are whatever the test says.
class ScriptedSmoother : public SurfaceSmoother
{
public:
    Vector SmoothTextureCoordinate(unsigned iFace, double dU, double dV) const override { return m_fTC(iFace, dU, dV); }
    std::function<Vector(unsigned, double, double)> m_fTC;
};

} // namespace

TEST(LimitSurfaceSmoother, RegularFacesAreBicubicBSplinePatches)
{
    const PlainMesh m = BumpyGrid(6);
    auto pLevel = MakeLevel(m);
    LimitSurfaceSmoother *pSmoother = AttachSmoother(*pLevel);
    std::mt19937 cRandom(3);
    std::uniform_real_distribution<double> cUnit(-0.2, 1.2);
    // Faces 1 to 4 in x and y of the 6 × 6 grid: all 16 control points are real vertices.
    for (unsigned y = 1; y <= 4; ++y)
        for (unsigned x = 1; x <= 4; ++x)
        {
            const unsigned f = y * 6 + x;
            for (int i = 0; i < 5; ++i)
            {
                const double u = cUnit(cRandom), v = cUnit(cRandom);
                Vector cExpected;
                double P[3] = {0, 0, 0};
                for (int j = 0; j < 4; ++j)
                    for (int k = 0; k < 4; ++k)
                    {
                        const Vector &c = m.m_aPositions[(y - 1 + j) * 7 + (x - 1 + k)];
                        for (int a = 0; a < 3; ++a)
                            P[a] += B(k, u) * B(j, v) * c[a];
                    }
                cExpected = Vector(float(P[0]), float(P[1]), float(P[2]));
                ExpectNear(pSmoother->SmoothPosition(f, u, v), cExpected, 1e-6f, "face " + std::to_string(f));
            }
        }
    // Beyond the face on an irregular one the answer stays finite.
    const Vector cFar = pSmoother->SmoothPosition(0, -3.0, 7.5);
    EXPECT_TRUE(std::isfinite(cFar.x) && std::isfinite(cFar.y) && std::isfinite(cFar.z));
}

TEST(LimitSurfaceSmoother, FaceCornersTakeTheLimitRule)
{
    for (unsigned n : {3u, 4u, 5u})
    {
        const PlainMesh m = Flower(n);
        auto pLevel = MakeLevel(m);
        LimitSurfaceSmoother *pSmoother = AttachSmoother(*pLevel);
        // (n²·v + 4·Σ edge neighbours + Σ diagonals) / (n·(n + 5)) at the centre.
        Vector cEdges, cDiagonals;
        for (unsigned i = 0; i < n; ++i)
        {
            cEdges += m.m_aPositions[1 + i];
            cDiagonals += m.m_aPositions[1 + n + i];
        }
        const float fN = float(n);
        const Vector cLimit = (m.m_aPositions[0] * (fN * fN) + cEdges * 4.0f + cDiagonals) / (fN * (fN + 5.0f));
        for (unsigned f = 0; f < n; ++f)
            ExpectNear(pSmoother->SmoothPosition(f, 0.0, 0.0), cLimit, 1e-5f, "valence " + std::to_string(n));
        // Near the centre the surface is continuous across the edge that faces 0 and n − 1
        // share (face 0's side 0, face n − 1's side 3).
        ExpectNear(pSmoother->SmoothPosition(0, 1e-3, 0.0), pSmoother->SmoothPosition(n - 1, 0.0, 1e-3), 1e-5f,
                   "across the edge at valence " + std::to_string(n));
        const Vector cNormal = pSmoother->SmoothNormal(0, 0.01, 0.01);
        EXPECT_NEAR(cNormal.Length(), 1.0f, 1e-5f);
        EXPECT_GT(cNormal | pLevel->FaceNormal(0).Normalized(), 0.5f) << "on the face's side";
    }
}

TEST(LimitSurfaceSmoother, FlatGridFramesAndTextureCoordinates)
{
    // UV = (x, y) / 4 on a flat grid: the limit texture coordinate is the plain map, the frame
    // is ((1, 0, 0), (0, 0, 1), (0, 1, 0)), on border and inner faces alike.
    PlainMesh m = Grid(4, 4);
    auto pLevel = MakeLevel(m);
    std::vector<TC> aTCs;
    for (const Vector &p : m.m_aPositions)
        aTCs.push_back(TC(p.x / 4.0f, p.y / 4.0f));
    SetVertexTCs(*pLevel, aTCs);
    LimitSurfaceSmoother *pSmoother = AttachSmoother(*pLevel);
    for (unsigned f : {0u, 5u, 15u})
        for (double u : {0.0, 0.3, 1.0})
        {
            const double v = 0.7;
            const Vector p = pLevel->QuadVertexPosition(f, 0);
            const std::string sWhere = "face " + std::to_string(f);
            ExpectNear(pSmoother->SmoothTextureCoordinate(f, u, v),
                       Vector(float((p.x + u) / 4.0), float((p.y + v) / 4.0), 0.0f), 1e-5f, sWhere + " texture");
            const Base b = pSmoother->SmoothTangent(f, u, v);
            ExpectNear(b.X, Vector(1, 0, 0), 1e-5f, sWhere + " tangent");
            ExpectNear(b.Y, Vector(0, 0, 1), 1e-5f, sWhere + " normal");
            ExpectNear(b.Z, Vector(0, 1, 0), 1e-5f, sWhere + " binormal");
        }
}

TEST(LimitSurfaceSmoother, RefusesLevelsThatAreNotQuadsAndIsChosenForQuadLevels)
{
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(
        QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/MeshRenderer.kvp"), cFolder.filePath(QStringLiteral("MeshRenderer.kvp"))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    auto pQuads = MakeLevel(Grid(2, 2));
    auto *pMade = pQuads->ChildByClass(SurfaceSmoother::StaticClass(), true);
    EXPECT_NE(dynamic_cast<LimitSurfaceSmoother *>(pMade), nullptr);

    auto pTriangles = MakeLevel(TwoTriangles());
    EXPECT_EQ(pTriangles->ChildByClass(SurfaceSmoother::StaticClass(), true), nullptr);
    EXPECT_EQ(pTriangles->FirstChild(), nullptr);

    LimitSurfaceSmoother cSmoother;
    XMesh cPlain; // a mesh, not a level
    try
    {
        cPlain.AddChild(&cSmoother);
        ADD_FAILURE() << "linked under a mesh that is no level";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_TRUE(pError->Message().contains(QStringLiteral("A limit surface needs a level made of quads")))
            << pError->Message().toStdString();
        pError->Discard();
    }
    EXPECT_EQ(cSmoother.Parent(), nullptr);
    ExpectNear(cSmoother.SmoothPosition(0, 0.5, 0.5), Vector(), 0.0f, "unlinked");
}

TEST(LimitSurfaceSmoother, ThreadsGiveTheAnswersOfOneThread)
{
    // The flower's faces meet at a vertex of valence 5 (local refinement), the grid's are
    // regular (B-spline patches).
    auto pLevel = MakeLevel(Flower(5));
    auto pGrid = MakeLevel(BumpyGrid(8));
    LimitSurfaceSmoother *aSmoothers[2] = {AttachSmoother(*pLevel), AttachSmoother(*pGrid)};
    const unsigned aFaces[2] = {5, 64};
    struct Query
    {
        unsigned m_iMesh, m_iFace;
        double u, v;
    };
    std::mt19937 cRandom(5);
    std::uniform_real_distribution<double> cUnit(0.0, 1.0);
    std::vector<Query> aQueries(100000);
    for (size_t i = 0; i < aQueries.size(); ++i)
    {
        const unsigned iMesh = i % 16 == 0 ? 0 : 1;
        aQueries[i] = {iMesh, unsigned(cRandom() % aFaces[iMesh]), cUnit(cRandom), cUnit(cRandom)};
    }
    auto Answer = [&](const Query &q) {
        return aSmoothers[q.m_iMesh]->SmoothPosition(q.m_iFace, q.u, q.v) +
               aSmoothers[q.m_iMesh]->SmoothNormal(q.m_iFace, q.u, q.v) * 10.0f;
    };
    std::vector<Vector> aSerial(aQueries.size());
    for (size_t i = 0; i < aQueries.size(); ++i)
        aSerial[i] = Answer(aQueries[i]);
    std::vector<Vector> aParallel(aQueries.size());
    std::vector<std::thread> aThreads;
    for (unsigned t = 0; t < 8; ++t)
        aThreads.emplace_back([&, t] {
            for (size_t i = t; i < aQueries.size(); i += 8)
                aParallel[i] = Answer(aQueries[i]);
        });
    for (std::thread &cThread : aThreads)
        cThread.join();
    size_t iDifferent = 0;
    for (size_t i = 0; i < aQueries.size(); ++i)
        iDifferent += aSerial[i] != aParallel[i];
    EXPECT_EQ(iDifferent, 0u);
}

TEST(LimitSurfaceSmoother, TargetLocationsRefineOnTheLimitSurfaceOfTheHighestLevel)
{
    SubdividedGrid cGrid(3);
    XSubdivisionLevel *pBase = cGrid.m_pBase, *pTop = cGrid.m_pTop;
    ASSERT_EQ(pTop->Index(), 3u);
    ASSERT_TRUE(pTop->HasTC());
    // The finest layout bent further (smoothly, the same at every copy of a coordinate), so
    // that its limit lies well away from the base level's bilinear map.
    for (unsigned t = 0; t < pTop->TCCount(); ++t)
    {
        TC &c = pTop->VertexTC(t);
        c = TC(c.u + 0.02f * std::sin(6.0f * c.v), c.v + 0.02f * std::cos(5.0f * c.u));
    }
    auto *pSmoother = dynamic_cast<LimitSurfaceSmoother *>(pTop->ChildByClass(SurfaceSmoother::StaticClass(), true));
    ASSERT_NE(pSmoother, nullptr);

    const Store<unsigned int> &aTable = SubdivisionLevel::QuadIndexTable(3);
    std::mt19937 cRandom(9);
    std::uniform_real_distribution<float> cUnit(0.15f, 0.85f);
    for (unsigned i = 0; i < 40; ++i)
    {
        const unsigned f = 4; // the middle face: texture coordinates inside it
        const TC &t0 = pBase->QuadVertexTC(f, 0), &t2 = pBase->QuadVertexTC(f, 2);
        const float u = t0.u + (t2.u - t0.u) * cUnit(cRandom), v = t0.v + (t2.v - t0.v) * cUnit(cRandom);
        TargetLocation c;
        c.FillUsingUV(pBase, f, u, v, pSmoother, 0.5f);
        ASSERT_EQ(c.Mesh(), pBase);
        EXPECT_EQ(c.m_iUVFace, 4);
        // The point mapped up to level 3 has the smoothed texture coordinate (u, v).
        const float a = c.FaceCoordinates().x * 8.0f, b = c.FaceCoordinates().y * 8.0f;
        const unsigned x = std::min(unsigned(a), 7u), y = std::min(unsigned(b), 7u);
        const unsigned g = 64 * c.FaceIndex() + aTable[x + 8 * y];
        const Vector T = pSmoother->SmoothTextureCoordinate(g, a - float(x), b - float(y));
        EXPECT_NEAR(T.x, u, 1e-4f) << i;
        EXPECT_NEAR(T.y, v, 1e-4f) << i;
    }

    // A smoother of a level that is not the highest only lets the UV face be recorded.
    auto *pLower = dynamic_cast<LimitSurfaceSmoother *>(
        pBase->NextLevel(false)->ChildByClass(SurfaceSmoother::StaticClass(), true));
    ASSERT_NE(pLower, nullptr);
    TargetLocation cUntouched;
    cUntouched.FillUsingUV(pBase, 4, 0.5f, 0.5f, pLower, 1.0f);
    EXPECT_EQ(cUntouched.Mesh(), nullptr);
    EXPECT_EQ(cUntouched.m_iUVFace, 4);
}

TEST(LimitSurfaceSmoother, RefinementStopsWithoutAStepTable)
{
    SubdividedGrid cGrid(2);
    XSubdivisionLevel *pBase = cGrid.m_pBase;
    auto *pSmoother = new ScriptedSmoother();
    cGrid.m_pTop->AddChild(pSmoother);
    const float u = 0.5f, v = 0.52f; // inside the middle face's texture coordinates
    TargetLocation cPlain;
    cPlain.FillUsingUV(pBase, 4, u, v, nullptr, 1.0f);
    ASSERT_EQ(cPlain.Mesh(), pBase);

    struct Case
    {
        const char *m_pName;
        std::function<Vector(unsigned, double, double)> m_fTC;
        bool m_bZeroEdges; ///< the finest level's texture coordinates all at one point
        bool m_bStep;      ///< a step is expected
    };
    const Case aCases[] = {
        {"a sound layout takes steps", [](unsigned, double x, double y) { return Vector(float(0.1 * x + 0.45), float(0.1 * y + 0.45), 0); },
         false, true},
        {"error exactly 0", [&](unsigned, double, double) { return Vector(u, v, 0); }, false, false},
        {"probe difference (0, 0)", [](unsigned, double, double) { return Vector(0.2f, 0.7f, 0); }, false, false},
        {"steps of 1000 or more", [](unsigned, double x, double y) { return Vector(float(0.3 + 1e-5 * x), float(0.3 + 1e-5 * y), 0); },
         false, false},
        {"singular system (NaN)", [](unsigned, double x, double y) { return Vector(float(x + y), float(x + y), 0); }, false, false},
        {"texture edge of length 0", [](unsigned, double x, double y) { return Vector(float(0.1 * x + 0.45), float(0.1 * y + 0.45), 0); },
         true, false},
    };
    for (const Case &cCase : aCases)
    {
        if (cCase.m_bZeroEdges)
            for (unsigned t = 0; t < cGrid.m_pTop->TCCount(); ++t)
                cGrid.m_pTop->VertexTC(t) = TC(0.5f, 0.5f);
        pSmoother->m_fTC = cCase.m_fTC;
        TargetLocation c;
        c.FillUsingUV(pBase, 4, u, v, pSmoother, 1.0f);
        ASSERT_EQ(c.Mesh(), pBase) << cCase.m_pName;
        const float fMoved = (c.LocalPosition() - cPlain.LocalPosition()).Length();
        if (cCase.m_bStep)
            EXPECT_GT(fMoved, 1e-3f) << cCase.m_pName;
        else
            EXPECT_LT(fMoved, 1e-5f) << cCase.m_pName;
    }
}

TEST(LimitSurfaceSmoother, FillsOnTheLimitSurfaceAllocateNothing)
{
    if (!AllocationHookAvailable())
        GTEST_SKIP() << "the allocation functions belong to the sanitizer's run time";
    SubdividedGrid cGrid(2);
    auto *pSmoother = dynamic_cast<LimitSurfaceSmoother *>(cGrid.m_pTop->ChildByClass(SurfaceSmoother::StaticClass(), true));
    ASSERT_NE(pSmoother, nullptr);
    std::mt19937 cRandom(4);
    std::uniform_real_distribution<float> cUnit(0.0f, 1.0f);
    auto Fill = [&](int iCount) {
        TargetLocation c;
        for (int i = 0; i < iCount; ++i)
        {
            const unsigned f = unsigned(i % 9);
            const TC &t0 = cGrid.m_pBase->QuadVertexTC(f, 0), &t2 = cGrid.m_pBase->QuadVertexTC(f, 2);
            c.FillUsingUV(cGrid.m_pBase, f, t0.u + (t2.u - t0.u) * cUnit(cRandom), t0.v + (t2.v - t0.v) * cUnit(cRandom),
                          pSmoother, 1.0f);
        }
    };
    Fill(1000); // the tables and this thread's working memory of the first calls
    const std::size_t iBefore = AllocationCount();
    Fill(100000);
    EXPECT_EQ(AllocationCount() - iBefore, 0u);
}
