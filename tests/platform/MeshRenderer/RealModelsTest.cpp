// Target locations and the limit surface on Debian's test models (skipped where they are not
// installed): texture coordinates of the spider's own layout found again on its triangles and
// on its subdivided quads, and the limit surface of the subdivided Wuson model lying where the
// next finer level converges, facing the way its faces do.
#include "MeshRenderer/LimitSurfaceSmoother.h"

#include "Bakeworks/TargetLocation.h"
#include "mesh/XGeometry.h"
#include "plugins/Bakeworks/TargetMeshes.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ObjModel.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

const QString s_sModels = QStringLiteral("/usr/share/assimp/models/OBJ/");

/// The model's level 0 in a geometry, subdivided iLevels times with the framework's own
/// subdivision (which carries the texture coordinates along).
struct SubdividedModel
{
    SubdividedModel(const ObjModel &cModel, int iLevels)
    {
        m_pGeometry = new XGeometry();
        m_pGeometry->AddLevel(cModel.Level().release(), false);
        for (int i = 0; i < iLevels; ++i)
            m_pGeometry->GetHighestLevel()->MapNextLevel(true);
    }
    ~SubdividedModel() { delete m_pGeometry; }
    SubdividedModel(const SubdividedModel &) = delete;
    SubdividedModel &operator=(const SubdividedModel &) = delete;
    XSubdivisionLevel *Level(unsigned i) const { return m_pGeometry->GetLevel(i); }

    ServiceFixture m_cServices;
    XGeometry *m_pGeometry;
};

bool ReadModel(const char *pName, ObjModel &outModel)
{
    const QString sFile = s_sModels + QLatin1String(pName);
    return QFileInfo::exists(sFile) && outModel.Read(sFile);
}

Vector Lerp(const Vector &a, const Vector &b, float t)
{
    return a + (b - a) * t;
}

} // namespace

TEST(RealModels, SpiderTextureCoordinatesAreFoundOnItsTrianglesAndSubdividedQuads)
{
    ObjModel cSpider;
    if (!ReadModel("spider.obj", cSpider))
        GTEST_SKIP() << "no spider.obj";
    SubdividedModel cModel(cSpider, 2);
    std::mt19937 cRandom(5);
    std::uniform_real_distribution<float> cInside(0.1f, 0.9f);

    // Triangles: a point given by its weights is found again from its texture coordinate.
    XSubdivisionLevel *pBase = cModel.Level(0);
    ASSERT_NE(pBase, nullptr);
    ASSERT_TRUE(pBase->HasTC());
    unsigned iTried = 0, iFound = 0;
    for (unsigned f = 0; f < pBase->FaceCount(); ++f)
    {
        const TC t0 = pBase->TriangleVertexTC(f, 0), t1 = pBase->TriangleVertexTC(f, 1), t2 = pBase->TriangleVertexTC(f, 2);
        const float fArea = (t1.u - t0.u) * (t2.v - t0.v) - (t2.u - t0.u) * (t1.v - t0.v);
        if (std::fabs(fArea) < 1e-8f)
            continue; // no layout to find a point in
        float s = cInside(cRandom) * 0.5f, t = cInside(cRandom) * 0.5f;
        const float u = t0.u + (t1.u - t0.u) * s + (t2.u - t0.u) * t, v = t0.v + (t1.v - t0.v) * s + (t2.v - t0.v) * t;
        const Vector p0 = pBase->TriangleVertexPosition(f, 0);
        const Vector cExpected =
            p0 + (pBase->TriangleVertexPosition(f, 1) - p0) * s + (pBase->TriangleVertexPosition(f, 2) - p0) * t;
        TargetLocation c;
        c.FillUsingUV(pBase, f, u, v, nullptr, 1.0f);
        ++iTried;
        iFound += c.Mesh() == pBase && c.FaceIndex() == f && (c.LocalPosition() - cExpected).Length() < 1e-4f * cSpider.m_fSize;
    }
    std::printf("spider triangles: %u of %u points found again\n", iFound, iTried);
    EXPECT_GT(iTried, pBase->FaceCount() / 2);
    EXPECT_EQ(iFound, iTried);

    // Quads two levels up: the bilinear point of random face coordinates.
    XSubdivisionLevel *pQuads = cModel.Level(2);
    ASSERT_NE(pQuads, nullptr);
    ASSERT_EQ(pQuads->Type(), Topology::typeQuad);
    ASSERT_TRUE(pQuads->HasTC());
    iTried = iFound = 0;
    unsigned iUVFaces = 0;
    for (unsigned i = 0; i < 5000; ++i)
    {
        const unsigned f = unsigned(cRandom() % pQuads->FaceCount());
        const float s = cInside(cRandom), t = cInside(cRandom);
        auto Bilinear = [&](auto fCorner) { return Lerp(Lerp(fCorner(0), fCorner(1), s), Lerp(fCorner(3), fCorner(2), s), t); };
        const Vector cUV = Bilinear([&](unsigned k) {
            const TC c = pQuads->QuadVertexTC(f, k);
            return Vector(c.u, c.v, 0.0f);
        });
        const Vector cExpected = Bilinear([&](unsigned k) { return pQuads->QuadVertexPosition(f, k); });
        TargetLocation c;
        c.FillUsingUV(pQuads, f, cUV.x, cUV.y, nullptr, 1.0f);
        ++iTried;
        iFound += c.Mesh() == pQuads && (c.LocalPosition() - cExpected).Length() < 1e-3f * cSpider.m_fSize;
        iUVFaces += c.m_iUVFace == int32_t(f);
    }
    std::printf("spider level-2 quads: %u of %u points found again, %u in their own UV face\n", iFound, iTried, iUVFaces);
    // A subdivided layout folds a little at the original UV borders' corners: nearly all, not all.
    EXPECT_GE(iFound, iTried * 99 / 100);
    EXPECT_GE(iUVFaces, iTried * 99 / 100);
}

TEST(RealModels, WusonLimitSurfaceLiesWhereTheFinerLevelsConvergeAndFacesOutwards)
{
    ObjModel cWuson;
    if (!ReadModel("WusonOBJ.obj", cWuson))
        GTEST_SKIP() << "no WusonOBJ.obj";
    SubdividedModel cModel(cWuson, 3);
    XSubdivisionLevel *pLevel = cModel.Level(2), *pFiner = cModel.Level(3);
    ASSERT_NE(pLevel, nullptr);
    ASSERT_NE(pFiner, nullptr);
    ASSERT_EQ(pFiner->FaceCount(), pLevel->FaceCount() * 4);
    auto *pSmoother = new LimitSurfaceSmoother();
    pLevel->AddChild(pSmoother);

    // The limit point of a face's centre against the vertex its four children share on the
    // next level, measured in the face's own size; the limit normal against the face normal.
    double dSumError = 0.0, dWorstError = 0.0;
    unsigned iFacingOut = 0;
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
    {
        unsigned iShared = ~0u;
        for (unsigned k = 0; k < 4 && iShared == ~0u; ++k)
        {
            const unsigned c = pFiner->QuadIndex(4 * f, k);
            bool bInAll = true;
            for (unsigned j = 1; j < 4; ++j)
            {
                bool bIn = false;
                for (unsigned m = 0; m < 4; ++m)
                    bIn |= pFiner->QuadIndex(4 * f + j, m) == c;
                bInAll &= bIn;
            }
            if (bInAll)
                iShared = c;
        }
        ASSERT_NE(iShared, ~0u) << "face " << f << " has four children around one vertex";
        const float fSize = (pLevel->QuadVertexPosition(f, 0) - pLevel->QuadVertexPosition(f, 2)).Length();
        const double dError = (pSmoother->SmoothPosition(f, 0.5, 0.5) - pFiner->VertexPosition(iShared)).Length() / fSize;
        dSumError += dError;
        dWorstError = std::max(dWorstError, dError);
        iFacingOut += (pSmoother->SmoothNormal(f, 0.5, 0.5) | pLevel->FaceNormal(f).Normalized()) > 0.5f;
    }
    const unsigned n = pLevel->FaceCount();
    std::printf("Wuson level 2 (%u quads): limit centre to level-3 vertex %.4f on average, %.4f at worst (face "
                "diagonals); %u normals on the faces' side\n",
                n, dSumError / n, dWorstError, iFacingOut);
    EXPECT_LT(dSumError / n, 0.05);
    EXPECT_LT(dWorstError, 0.5);
    EXPECT_EQ(iFacingOut, n);
}
