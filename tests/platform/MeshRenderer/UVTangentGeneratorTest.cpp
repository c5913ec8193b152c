#include "MeshRenderer/UVTangentGenerator.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "SurfacePoint.h"
#include "app/PluginLoader.h"
#include "plugins/Bakeworks/TargetMeshes.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

using namespace kalvex;
using namespace kalvex::test;

namespace {

bool IsFinite(const Base &b)
{
    for (unsigned i = 0; i < 3; ++i)
        for (unsigned j = 0; j < 3; ++j)
            if (!std::isfinite(b.Axis(i)[j]))
                return false;
    return true;
}

/// A generator hung under the mesh, as the mesh's own child.
UVTangentGenerator *AttachGenerator(XMesh &cMesh)
{
    auto *pGenerator = new UVTangentGenerator();
    cMesh.AddChild(pGenerator);
    return pGenerator;
}

/// A UV sphere of quads between the latitudes 0.1π and 0.9π: column i, row j at longitude
/// 2π·i / S and latitude π·(0.1 + 0.8·j / R), texture coordinate (i / S, j / R); the last
/// column repeats the first with its own vertices, so the seam is a UV border. Normals point
/// outwards.
std::unique_ptr<XMesh> UVSphere(unsigned S, unsigned R)
{
    PlainMesh m = Grid(S, R);
    std::vector<TC> aTCs;
    for (unsigned j = 0; j <= R; ++j)
        for (unsigned i = 0; i <= S; ++i)
        {
            const double fPhi = 6.283185307179586 * double(i) / double(S);
            const double fTheta = 3.141592653589793 * (0.1 + 0.8 * double(j) / double(R));
            m.m_aPositions[j * (S + 1) + i] = Vector(float(std::sin(fTheta) * std::cos(fPhi)),
                                                     float(std::sin(fTheta) * std::sin(fPhi)), float(std::cos(fTheta)));
            aTCs.push_back(TC(float(i) / float(S), float(j) / float(R)));
        }
    auto pMesh = MakeXMesh(m);
    SetVertexTCs(*pMesh, aTCs);
    for (unsigned v = 0; v < pMesh->VertexCount(); ++v)
        pMesh->SetVertexNormal(v, m.m_aPositions[v]);
    return pMesh;
}

} // namespace

TEST(UVTangentGenerator, LoadedPluginMakesItTheMeshesGenerator)
{
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(
        QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/MeshRenderer.kvp"), cFolder.filePath(QStringLiteral("MeshRenderer.kvp"))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("UVTangentGenerator"));
    ASSERT_EQ(pClass, UVTangentGenerator::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("UV Tangent Generator"));
    EXPECT_EQ(pClass->Parent(0), TangentGenerator::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);
    std::unique_ptr<Node> pMade(Kernel()->CreateClassInstance(TangentGenerator::StaticClass()));
    EXPECT_NE(dynamic_cast<UVTangentGenerator *>(pMade.get()), nullptr);

    // A surface point on a mesh without a generator makes one and answers its frames.
    auto pMesh = PlanarQuads(Grid(2, 2));
    SurfacePoint cPoint;
    cPoint.Fill(pMesh.get(), 3, 0.25f, 0.75f);
    const Base cFrame = cPoint.TangentBase();
    EXPECT_NE(dynamic_cast<UVTangentGenerator *>(pMesh->ChildByClass(TangentGenerator::StaticClass(), 0u)), nullptr);
    ExpectNear(cFrame.X, Vector(1, 0, 0), 1e-4f, "tangent");
    ExpectNear(cFrame.Y, Vector(0, 0, 1), 1e-4f, "normal");
    ExpectNear(cFrame.Z, Vector(0, 1, 0), 1e-4f, "binormal");
}

TEST(UVTangentGenerator, PresetIsAnIntegerAttribute)
{
    UVTangentGenerator cGenerator;
    EXPECT_EQ(cGenerator.AttributeValue(QStringLiteral("Preset")), QStringLiteral("1"));
    cGenerator.SetAttributeValue(QStringLiteral("Preset"), QStringLiteral("2"));
    EXPECT_EQ(cGenerator.m_iPreset.Value(), 2);
}

TEST(UVTangentGenerator, FlatGridFramesFollowTheUVLayout)
{
    // Frames (tangent, normal, binormal) at every corner of a flat grid, for UVs that equal
    // (x, y), mirrored in u, and turned by a quarter.
    struct Case
    {
        const char *m_pName;
        TC (*m_pMap)(const Vector &);
        Vector m_cTangent, m_cBinormal;
    };
    const Case aCases[] = {
        {"UV (x, y)", [](const Vector &p) { return TC(p.x, p.y); }, Vector(1, 0, 0), Vector(0, 1, 0)},
        {"UV (-x, y), mirrored", [](const Vector &p) { return TC(-p.x, p.y); }, Vector(-1, 0, 0), Vector(0, 1, 0)},
        {"UV (y, -x), turned", [](const Vector &p) { return TC(0.5f * p.y, -0.5f * p.x); }, Vector(0, 1, 0),
         Vector(-1, 0, 0)},
    };
    for (const Case &cCase : aCases)
    {
        PlainMesh m = Grid(3, 2);
        auto pMesh = MakeXMesh(m);
        std::vector<TC> aTCs;
        for (const Vector &p : m.m_aPositions)
            aTCs.push_back(cCase.m_pMap(p));
        SetVertexTCs(*pMesh, aTCs);
        UVTangentGenerator *pGenerator = AttachGenerator(*pMesh);
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                const Base b = pGenerator->LocalBase(f, k);
                const std::string sWhere = std::string(cCase.m_pName) + " face " + std::to_string(f);
                ExpectNear(b.X, cCase.m_cTangent, 1e-4f, sWhere + " tangent");
                ExpectNear(b.Y, Vector(0, 0, 1), 1e-4f, sWhere + " normal");
                ExpectNear(b.Z, cCase.m_cBinormal, 1e-4f, sWhere + " binormal");
            }
    }
}

TEST(UVTangentGenerator, SphereFramesAreOrthonormalAndConvertBack)
{
    auto pMesh = UVSphere(24, 12);
    UVTangentGenerator *pGenerator = AttachGenerator(*pMesh);
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
    {
        for (unsigned k = 0; k < 4; ++k)
        {
            const Base b = pGenerator->LocalBase(f, k);
            const Vector p = pMesh->QuadVertexPosition(f, k);
            const std::string sWhere = "face " + std::to_string(f) + " corner " + std::to_string(k);
            EXPECT_NEAR(b.X.Length(), 1.0f, 1e-5f) << sWhere;
            EXPECT_NEAR(b.X | b.Y, 0.0f, 1e-5f) << sWhere;
            EXPECT_NEAR(b.Z | b.Y, 0.0f, 1e-5f) << sWhere;
            // The tangent runs east (u grows with the longitude), the binormal south.
            const Vector cEast = Vector(-p.y, p.x, 0.0f).Normalized();
            EXPECT_GT(b.X | cEast, 0.99f) << sWhere;
            EXPECT_LT(b.Z.z, 0.0f) << sWhere;
        }
        const Vector v(0.3f, -1.2f, 0.7f);
        ExpectNear(pGenerator->ConvertToObject(f, pGenerator->ConvertToTangent(f, v)), v, 1e-5f,
                   "round trip on face " + std::to_string(f));
    }

    // The frame at a point is the corners' frames blended.
    SurfacePoint cPoint;
    cPoint.Fill(pMesh.get(), 30, 0.5f, 0.5f);
    cPoint.SetTangentGenerator(pGenerator);
    const Base cBlend = cPoint.TangentBase();
    Base cMean;
    for (unsigned k = 0; k < 4; ++k)
        cMean = cMean + pGenerator->LocalBase(30, k) * 0.25f;
    ExpectNear(cBlend.X, cMean.X, 1e-6f, "blended tangent");
    ExpectNear(cBlend.Z, cMean.Z, 1e-6f, "blended binormal");
}

TEST(UVTangentGenerator, DegenerateInputGivesFiniteFrames)
{
    // Quad 0's texture coordinates collapse to one point (no UV area); the vertices it shares
    // still get the directions of quad 1, the others a frame around their normal.
    PlainMesh m = Grid(2, 1);
    auto pMesh = MakeXMesh(m);
    std::vector<TC> aTCs = PlanarTCs(m.m_aPositions);
    for (unsigned v : {0u, 1u, 3u, 4u})
        aTCs[v] = TC(1.0f, 0.0f);
    SetVertexTCs(*pMesh, aTCs);
    UVTangentGenerator *pGenerator = AttachGenerator(*pMesh);
    for (unsigned f = 0; f < 2; ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            const Base b = pGenerator->LocalBase(f, k);
            ASSERT_TRUE(IsFinite(b)) << "face " << f << " corner " << k;
            EXPECT_NEAR(b.X.Length(), 1.0f, 1e-5f);
            EXPECT_NEAR(b.Z.Length(), 1.0f, 1e-5f);
            EXPECT_NEAR(b.X | b.Y, 0.0f, 1e-5f);
        }

    // Without texture coordinates, and without a mesh.
    auto pBare = MakeXMesh(Grid(1, 1));
    for (unsigned v = 0; v < 4; ++v)
        pBare->SetVertexNormal(v, Vector(0, 0, 1));
    const Base cBare = AttachGenerator(*pBare)->LocalBase(0, 2);
    EXPECT_TRUE(IsFinite(cBare));
    EXPECT_NEAR(cBare.X | cBare.Y, 0.0f, 1e-5f);
    UVTangentGenerator cLoose;
    EXPECT_FALSE(cLoose.LocalBase(0, 0) != Base());
    ExpectNear(cLoose.ConvertToTangent(0, Vector(1, 2, 3)), Vector(1, 2, 3), 0.0f, "no frame");
}

TEST(UVTangentGenerator, ConcurrentFirstQueriesAgreeWithOneThread)
{
    auto pReference = UVSphere(32, 16);
    UVTangentGenerator *pSerial = AttachGenerator(*pReference);
    auto pMesh = UVSphere(32, 16);
    UVTangentGenerator *pShared = AttachGenerator(*pMesh);
    pSerial->CornerBase(0, 0); // builds the reference's directions on this thread
    const unsigned iFaces = pMesh->FaceCount();
    std::vector<std::thread> aThreads;
    std::vector<int> aMismatches(8, 0);
    for (unsigned i = 0; i < 8; ++i)
        aThreads.emplace_back([&, i] {
            for (unsigned f = 0; f < iFaces; ++f)
            {
                const unsigned g = (f + i * 61) % iFaces;
                for (unsigned k = 0; k < 4; ++k)
                    if (pShared->CornerBase(g, k) != pSerial->CornerBase(g, k))
                        ++aMismatches[i];
            }
        });
    for (std::thread &cThread : aThreads)
        cThread.join();
    for (int iMismatches : aMismatches)
        EXPECT_EQ(iMismatches, 0);
}
