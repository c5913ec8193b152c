// Maps baked through the whole run (image layout, ray caster with the picking plug-in or the
// subdivision locator, the mesh services' tangent frames) from a source whose surface is known
// in closed form: a height field, a sphere, a subdivided level, the surface itself. Every stored
// value is compared with what the location's own position calls for; two sources read on their
// limit surfaces give the same maps on one thread and on eight.
#include "RunFakes.h"
#include "TargetMeshes.h"

#include "Bakeworks/DisplacementMap.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/VectorDisplacementMap.h"

#include "app/PluginLoader.h"
#include "scene/SceneTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr float s_fA = 0.05f, s_fTwoPi = 6.2831853f;

float Height(float x, float y)
{
    return s_fA * std::sin(s_fTwoPi * x) * std::cos(s_fTwoPi * y);
}

/// Keeps the first sample of every located texel with the location's position and normal.
class KeepingUtilizer : public ImageUtilizer
{
public:
    void StoreData(const Data &cValue, const TargetLocation &cLocation, bool bLocated) override
    {
        ImageUtilizer::StoreData(cValue, cLocation, bLocated);
        if (!bLocated || cLocation.m_aLayoutWords[1] != 0)
            return;
        std::lock_guard cLock(m_cLock);
        m_aKept.emplace_back(cLocation.LocalPosition(), cValue);
        m_aNormals.push_back(cLocation.LocalNormal());
    }
    std::mutex m_cLock;
    std::vector<std::pair<Vector, Data>> m_aKept;
    std::vector<Vector> m_aNormals; ///< the location's normal of each kept value
};

/// The picking and mesh-service plug-ins, loaded before the operation is made (it takes its
/// tangent generator's class when it is built).
struct LoadedPlugins
{
    LoadedPlugins()
    {
        EXPECT_TRUE(m_cFolder.isValid());
        for (const char *pPlugin : {"Rayforest.kvp", "MeshRenderer.kvp"})
            EXPECT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/") + QLatin1String(pPlugin),
                                    m_cFolder.filePath(QLatin1String(pPlugin))));
        EXPECT_NO_THROW(detail::LoadPluginsFrom({m_cFolder.path() + QLatin1Char('/')}));
    }
    QTemporaryDir m_cFolder;
};

/// The unit plane (UV = position) as target, a 256 × 256 grid of it raised by the height
/// field as source, and the components with their keeping utilizers.
struct HeightFieldBake
{
    HeightFieldBake()
    {
        PlainMesh cTarget = Grid(4, 4);
        for (Vector &p : cTarget.m_aPositions)
            p = p * 0.25f;
        m_pTarget = SceneFixture::Level(*m_cScene.AddGeometry(cTarget), 0);
        SetVertexTCs(*m_pTarget, PlanarTCs(cTarget.m_aPositions), true);
        PlainMesh cSource = Grid(256, 256);
        for (Vector &p : cSource.m_aPositions)
            p = Vector(p.x / 256.0f, p.y / 256.0f, Height(p.x / 256.0f, p.y / 256.0f));
        m_pSource = SceneFixture::Level(*m_cScene.AddGeometry(cSource), 0);
        m_pSource->RecalculateNormals(true);

        m_cMapper.SetTargetCount(1);
        m_cMapper.SetTarget(0, m_pTarget);
        m_cMapper.SetSourceCount(1);
        m_cMapper.SetSource(0, m_pSource);
        auto *pNormal = new NormalMap();
        auto *pHeight = new DisplacementMap();
        auto *pTangent = new DisplacementMap();
        auto *pObject = new DisplacementMap();
        pTangent->m_iSpace.SetValue(1, Attribute::tfSilent);
        pObject->m_iSpace.SetValue(2, Attribute::tfSilent);
        m_cMapper.UseComponents({{pNormal, &m_aUtilizers[0]}, {pHeight, &m_aUtilizers[1]}, {pTangent, &m_aUtilizers[2]},
                                 {pObject, &m_aUtilizers[3]}});
        const char *const aMasks[] = {"normal.tif", "height.tif", "tangent.tif", "object.tif"};
        for (int i = 0; i < 4; ++i)
        {
            m_cMapper.m_aComponents[size_t(i)]->m_bEnabled.SetValue(true, Attribute::tfSilent);
            m_aUtilizers[i].m_sFileMask.SetValue(m_cMaps.filePath(QLatin1String(aMasks[i])), Attribute::tfSilent);
            m_aUtilizers[i].m_sSelectedFilter.SetValue(QStringLiteral("TIFF [32 bit Floating Point, RGB] (*.tif)"), 0);
        }
        auto *pLayout = dynamic_cast<ImageLayout *>(m_cMapper.Layout());
        pLayout->m_iWidth.SetValue(128, Attribute::tfSilent);
        pLayout->m_iHeight.SetValue(128, Attribute::tfSilent);
        pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
        auto *pCaster = dynamic_cast<RayCaster *>(m_cMapper.m_pLocator.Value());
        EXPECT_NE(pCaster, nullptr);
        pCaster->m_fRayRange.SetValue(0.2f, 0);
        pCaster->m_iRayCenter.SetValue(2, 0);
    }
    ~HeightFieldBake()
    {
        // The utilizers are the test's: the operation must not free them.
        for (Component *pComponent : m_cMapper.m_aComponents)
            pComponent->m_pUtilizer = nullptr;
    }

    LoadedPlugins m_cPlugins;
    QTemporaryDir m_cMaps;
    SceneFixture m_cScene;
    XSubdivisionLevel *m_pTarget, *m_pSource;
    KeepingUtilizer m_aUtilizers[4];
    FakeRunMapper m_cMapper;
};

} // namespace

TEST(AnalyticBakes, AHeightFieldOverThePlaneGivesItsNormalsHeightsAndOffsets)
{
    HeightFieldBake cBake;
    // On every thread the machine has: the locate phase reads the placements' inverse matrices
    // from many threads at once.
    const bool bRun = cBake.m_cMapper.Execute(false);
    ASSERT_TRUE(bRun);
    const auto Inside = [](const Vector &p) { return p.x > 0.05f && p.x < 0.95f && p.y > 0.05f && p.y < 0.95f; };
    for (int i = 0; i < 4; ++i)
    {
        const auto &aKept = cBake.m_aUtilizers[i].m_aKept;
        ASSERT_GE(aKept.size(), 128u * 128u) << "component " << i;
        int iChecked = 0, iWrong = 0;
        float fWorst = 0.0f;
        for (const auto &[p, v] : aKept)
        {
            if (!Inside(p))
                continue;
            ++iChecked;
            const float h = Height(p.x, p.y);
            const float hx = s_fA * s_fTwoPi * std::cos(s_fTwoPi * p.x) * std::cos(s_fTwoPi * p.y);
            const float hy = -s_fA * s_fTwoPi * std::sin(s_fTwoPi * p.x) * std::sin(s_fTwoPi * p.y);
            const Vector n = Vector(-hx, -hy, 1.0f).Normalized();
            Data cExpected;
            float fTolerance = 1e-4f * s_fA;
            switch (i)
            {
            case 0:
                cExpected = Data{(n.x + 1) * 0.5f, (n.y + 1) * 0.5f, (n.z + 1) * 0.5f, 1.0f};
                fTolerance = 2.0f / 255.0f;
                break;
            case 1:
                cExpected = Data{h, h, h, 1.0f};
                break;
            case 2:
                cExpected = Data{0.0f, h, 0.0f, 1.0f};
                break;
            default:
                cExpected = Data{0.0f, 0.0f, h, 1.0f};
                break;
            }
            const float fError = std::max({std::abs(v.r - cExpected.r), std::abs(v.g - cExpected.g), std::abs(v.b - cExpected.b)});
            fWorst = std::max(fWorst, fError);
            iWrong += !(fError <= fTolerance);
        }
        EXPECT_GT(iChecked, 10000) << "component " << i;
        EXPECT_EQ(iWrong, 0) << "component " << i << ", worst error " << fWorst;
    }
    EXPECT_TRUE(QFile::exists(cBake.m_cMaps.filePath(QStringLiteral("height.tif"))));
}

namespace {

constexpr float s_fPi = 3.14159265f, s_fSourceRadius = 1.05f;

/// Takes the test's utilizers back from the operation's components on every way out, so that
/// the operation never frees them.
struct UtilizersKept
{
    ~UtilizersKept()
    {
        for (Component *pComponent : m_cMapper.m_aComponents)
            pComponent->m_pUtilizer = nullptr;
    }
    FakeRunMapper &m_cMapper;
};

/// Bakes the source level onto the target level into square maps of iSize texels a side.
void BakeLevels(FakeRunMapper &cMapper, XSubdivisionLevel *pTarget, XSubdivisionLevel *pSource, int iSize)
{
    cMapper.SetTargetCount(1);
    cMapper.SetTarget(0, pTarget);
    cMapper.SetSourceCount(1);
    cMapper.SetSource(0, pSource);
    auto *pLayout = dynamic_cast<ImageLayout *>(cMapper.Layout());
    ASSERT_NE(pLayout, nullptr);
    pLayout->m_iWidth.SetValue(iSize, Attribute::tfSilent);
    pLayout->m_iHeight.SetValue(iSize, Attribute::tfSilent);
    pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
}

/// Enables the operation's i-th component and has it write the file in the format.
void WriteComponent(FakeRunMapper &cMapper, size_t i, const QString &sFile, const char *pFilter)
{
    Component &cComponent = *cMapper.m_aComponents[i];
    cComponent.m_bEnabled.SetValue(true, Attribute::tfSilent);
    auto *pUtilizer = dynamic_cast<ImageUtilizer *>(cComponent.m_pUtilizer);
    ASSERT_NE(pUtilizer, nullptr);
    pUtilizer->m_sFileMask.SetValue(sFile, Attribute::tfSilent);
    pUtilizer->m_sSelectedFilter.SetValue(QLatin1String(pFilter), 0);
}

/// The ray caster's range around each location, its rays centred on it.
void CastRays(FakeRunMapper &cMapper, float fRange)
{
    auto *pCaster = dynamic_cast<RayCaster *>(cMapper.m_pLocator.Value());
    ASSERT_NE(pCaster, nullptr);
    pCaster->m_fRayRange.SetValue(fRange, 0);
    pCaster->m_iRayCenter.SetValue(2, 0);
}

constexpr const char *s_pFloatTiff = "TIFF [32 bit Floating Point, RGB] (*.tif)";

/// A cube-sphere of radius 1 with n × n quads on each side and its corners' texture
/// coordinates: each side its own island, a third of the width and half the height with a
/// margin of 0.01.
struct IslandSphere
{
    explicit IslandSphere(int n)
    {
        std::map<std::tuple<int, int, int>, uint32_t> aIndex;
        const auto Vertex = [&](int a, int b, int c) {
            const auto cKey = std::make_tuple(a, b, c);
            if (const auto it = aIndex.find(cKey); it != aIndex.end())
                return it->second;
            const Vector p(float(a) / float(n) * 2 - 1, float(b) / float(n) * 2 - 1, float(c) / float(n) * 2 - 1);
            m_cMesh.m_aPositions.push_back(p.Normalized());
            return aIndex[cKey] = uint32_t(m_cMesh.m_aPositions.size() - 1);
        };
        for (int iAxis = 0; iAxis < 3; ++iAxis)
            for (int iSign = 0; iSign < 2; ++iSign)
            {
                const int iSide = iAxis * 2 + iSign;
                const float u0 = float(iSide % 3) / 3.0f + 0.01f, v0 = float(iSide / 3) / 2.0f + 0.01f;
                const float du = (1.0f / 3.0f - 0.02f) / float(n), dv = (0.5f - 0.02f) / float(n);
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j)
                    {
                        const int aUV[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                        std::vector<uint32_t> aFace;
                        for (int k = 0; k < 4; ++k)
                        {
                            // Each side wound so that its faces look outwards.
                            const int u = aUV[iSign ? k : 3 - k][0], v = aUV[iSign ? k : 3 - k][1];
                            int q[3];
                            q[iAxis] = iSign ? n : 0;
                            q[(iAxis + 1) % 3] = u;
                            q[(iAxis + 2) % 3] = v;
                            aFace.push_back(Vertex(q[0], q[1], q[2]));
                            m_aCornerTCs.emplace_back(u0 + float(u) * du, v0 + float(v) * dv);
                        }
                        m_cMesh.m_aFaces.push_back(aFace);
                    }
            }
    }
    /// Gives the level the corners' texture coordinates and smooth normals.
    void SetTCs(XMesh &cLevel) const
    {
        cLevel.SetTCCount(unsigned(m_aCornerTCs.size()));
        cLevel.AddFaceComponent(Topology::compTCI);
        for (unsigned t = 0; t < m_aCornerTCs.size(); ++t)
            cLevel.VertexTC(t) = m_aCornerTCs[t];
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                cLevel.SetQuadTCI(f, k, 4 * f + k);
        cLevel.RecalculateNormals(true);
    }
    /// Whether the texture coordinate lies inside an island, at least the margin from its edge.
    static bool InIsland(float u, float v, float fMargin)
    {
        const float fU = u * 3.0f - std::floor(u * 3.0f), fV = v * 2.0f - std::floor(v * 2.0f);
        return fU > 0.03f + fMargin && fU < 0.97f - fMargin && fV > 0.02f + fMargin && fV < 0.98f - fMargin;
    }

    PlainMesh m_cMesh;
    std::vector<TC> m_aCornerTCs; ///< four per face, in corner order
};

} // namespace

TEST(AnalyticBakes, ASphereAroundTheTargetGivesTheNormalAndDistanceOfEachRaysHit)
{
    LoadedPlugins cPlugins;
    QTemporaryDir cMaps;
    SceneFixture cScene;
    const IslandSphere cSphere(20); // 2,400 faces
    XSubdivisionLevel *pTarget = SceneFixture::Level(*cScene.AddGeometry(cSphere.m_cMesh), 0);
    cSphere.SetTCs(*pTarget);
    // The source: a cube subdivided seven times (98,304 faces) pushed onto radius 1.05.
    XGeometry *pSourceGeometry = cScene.AddGeometry(Cube(), 8);
    XSubdivisionLevel *pSource = SceneFixture::Level(*pSourceGeometry, 7);
    ASSERT_EQ(pSource->FaceCount(), 98304u);
    Vector cCentre;
    for (unsigned v = 0; v < pSource->VertexCount(); ++v)
        cCentre += pSource->VertexPosition(v);
    cCentre = cCentre * (1.0f / float(pSource->VertexCount()));
    for (unsigned v = 0; v < pSource->VertexCount(); ++v)
        pSource->SetVertexPosition(v, (pSource->VertexPosition(v) - cCentre).Normalized() * s_fSourceRadius);
    pSource->RecalculateNormals(true);
    ASSERT_TRUE(pSourceGeometry->ChangeActiveLevel(pSource));

    FakeRunMapper cMapper;
    KeepingUtilizer aUtilizers[2];
    auto *pNormal = new NormalMap();
    pNormal->m_iCoordinateSpace = 0; // object space
    auto *pDistance = new DisplacementMap();
    pDistance->m_iSpace.SetValue(4, Attribute::tfSilent);
    cMapper.UseComponents({{pNormal, &aUtilizers[0]}, {pDistance, &aUtilizers[1]}});
    const UtilizersKept cKept{cMapper};
    BakeLevels(cMapper, pTarget, pSource, 256);
    WriteComponent(cMapper, 0, cMaps.filePath(QStringLiteral("normal.tif")), s_pFloatTiff);
    WriteComponent(cMapper, 1, cMaps.filePath(QStringLiteral("distance.tif")), s_pFloatTiff);
    CastRays(cMapper, 0.2f);

    ASSERT_TRUE(cMapper.Execute(false));
    for (int i = 0; i < 2; ++i)
    {
        const KeepingUtilizer &u = aUtilizers[i];
        ASSERT_EQ(u.m_aKept.size(), u.m_aNormals.size());
        EXPECT_GT(u.m_aKept.size(), 256u * 256u / 2) << "component " << i;
        double fSumDegrees = 0.0;
        float fWorst = 0.0f;
        for (size_t k = 0; k < u.m_aKept.size(); ++k)
        {
            // Q: where the location's own segment meets the analytic sphere.
            const Vector &P = u.m_aKept[k].first;
            const Vector N = u.m_aNormals[k].Normalized();
            const Data &v = u.m_aKept[k].second;
            const float b = P | N, c = P.LengthSquare() - s_fSourceRadius * s_fSourceRadius;
            const float t = -b + std::sqrt(b * b - c);
            const Vector Q = P + N * t;
            if (i == 0)
            {
                const Vector n = Vector(2 * v.r - 1, 2 * v.g - 1, 2 * v.b - 1).Normalized();
                const float fDegrees = std::acos(std::clamp(n | Q.Normalized(), -1.0f, 1.0f)) * 180.0f / s_fPi;
                fSumDegrees += fDegrees;
                fWorst = std::max(fWorst, fDegrees);
            }
            else
                fWorst = std::max(fWorst, std::abs(v.r - (Q - P).Length()));
        }
        if (i == 0)
        {
            EXPECT_LT(fSumDegrees / double(u.m_aKept.size()), 0.5) << "mean angle in degrees";
            EXPECT_LT(fWorst, 2.0f) << "worst angle in degrees";
        }
        else
            EXPECT_LT(fWorst, 1e-4f) << "worst distance error";
    }
}

TEST(AnalyticBakes, ASubdividedLevelDisplacedByAKnownHeightGivesItThroughTheSubdivisionLocator)
{
    LoadedPlugins cPlugins;
    QTemporaryDir cMaps;
    SceneFixture cScene;
    // Level 0 of a 4 × 4 plane grid over the unit square as target, its level 2 as source with
    // every vertex raised by a height linear in its place, so that the surface between the
    // vertices (bilinear on each quad) rises by the same rule at every point of it.
    PlainMesh cPlane = Grid(4, 4);
    for (Vector &p : cPlane.m_aPositions)
        p = p * 0.25f;
    XGeometry *pGeometry = cScene.AddGeometry(cPlane, 3);
    XSubdivisionLevel *pTarget = SceneFixture::Level(*pGeometry, 0);
    SetVertexTCs(*pTarget, PlanarTCs(cPlane.m_aPositions), true);
    XSubdivisionLevel *pSource = SceneFixture::Level(*pGeometry, 2);
    ASSERT_EQ(pSource->FaceCount(), 256u);
    const auto Height = [](float x, float y) { return 0.03f * x - 0.02f * y; };
    for (unsigned v = 0; v < pSource->VertexCount(); ++v)
    {
        const Vector p = pSource->VertexPosition(v);
        pSource->SetVertexPosition(v, Vector(p.x, p.y, Height(p.x, p.y)));
    }
    pSource->RecalculateNormals(true);

    FakeRunMapper cMapper;
    KeepingUtilizer cUtilizer;
    auto *pVector = new VectorDisplacementMap();
    pVector->m_iSpace.SetValue(2, Attribute::tfSilent); // the target's local offset
    cMapper.UseComponents({{pVector, &cUtilizer}});
    const UtilizersKept cKept{cMapper};
    BakeLevels(cMapper, pTarget, pSource, 128);
    pVector->m_bEnabled.SetValue(false, Attribute::tfSilent);
    pVector->m_bEnabled.SetValue(true, 0); // switches to the subdivision locator
    ASSERT_NE(dynamic_cast<SubdivisionLocator *>(cMapper.m_pLocator.Value()), nullptr);
    WriteComponent(cMapper, 0, cMaps.filePath(QStringLiteral("vector.tif")), s_pFloatTiff);

    ASSERT_TRUE(cMapper.Execute(false));
    EXPECT_GE(cUtilizer.m_aKept.size(), 128u * 128u);
    float fWorst = 0.0f;
    for (const auto &[P, v] : cUtilizer.m_aKept)
    {
        // The offset leads from the target point to the mapped source point Q.
        const Vector Q = P + Vector(v.r, v.g, v.b);
        fWorst = std::max(fWorst, std::abs(Q.z - Height(Q.x, Q.y)));
    }
    EXPECT_LT(fWorst, 1e-5f);
}

TEST(AnalyticBakes, ASurfaceBakedOntoItselfGivesTheFlatNormalAndNoDisplacement)
{
    LoadedPlugins cPlugins;
    QTemporaryDir cMaps;
    SceneFixture cScene;
    const IslandSphere cSphere(8);
    XSubdivisionLevel *pLevel = SceneFixture::Level(*cScene.AddGeometry(cSphere.m_cMesh), 0);
    cSphere.SetTCs(*pLevel);
    unsigned iInward = 0;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        iInward += (pLevel->VertexNormal(v) | pLevel->VertexPosition(v)) < 0.9f;
    ASSERT_EQ(iInward, 0u) << "the normals point out";

    FakeRunMapper cMapper;
    KeepingUtilizer aUtilizers[3];
    auto *pNormal = new NormalMap(); // tangent space
    auto *pFloat = new DisplacementMap();
    auto *pEightBit = new DisplacementMap();
    pFloat->m_iSpace.SetValue(4, Attribute::tfSilent);
    pEightBit->m_iSpace.SetValue(4, Attribute::tfSilent);
    cMapper.UseComponents({{pNormal, &aUtilizers[0]}, {pFloat, &aUtilizers[1]}, {pEightBit, &aUtilizers[2]}});
    const UtilizersKept cKept{cMapper};
    BakeLevels(cMapper, pLevel, pLevel, 128);
    WriteComponent(cMapper, 0, cMaps.filePath(QStringLiteral("normal.tif")), s_pFloatTiff);
    WriteComponent(cMapper, 1, cMaps.filePath(QStringLiteral("float.tif")), s_pFloatTiff);
    WriteComponent(cMapper, 2, cMaps.filePath(QStringLiteral("eight.png")), "PNG [8 bit, RGB] (*.png)");
    CastRays(cMapper, 0.1f);

    ASSERT_TRUE(cMapper.Execute(false));
    const auto Far = [](const Data &a, const Data &b, float fTolerance) {
        return std::abs(a.r - b.r) > fTolerance || std::abs(a.g - b.g) > fTolerance || std::abs(a.b - b.b) > fTolerance;
    };
    for (int i = 0; i < 2; ++i)
    {
        const Data cExpected = i == 0 ? Data{0.5f, 0.5f, 1.0f, 1.0f} : Data{0.0f, 0.0f, 0.0f, 1.0f};
        // A ray cast in single precision meets the surface it starts on within some 1e-5.
        const float fTolerance = i == 0 ? 1.0f / 255.0f : 1e-4f;
        int iWrong = 0;
        for (const auto &[P, v] : aUtilizers[i].m_aKept)
            iWrong += Far(v, cExpected, fTolerance);
        EXPECT_GT(aUtilizers[i].m_aKept.size(), 128u * 128u / 2) << "component " << i;
        EXPECT_EQ(iWrong, 0) << "component " << i;
    }
    // Written with 8 bits (scaled to fit, the gain in the name), no displacement is mid-grey.
    const QStringList aEight = QDir(cMaps.path()).entryList({QStringLiteral("eight*.png")});
    ASSERT_EQ(aEight.size(), 1);
    const QImage cEight(cMaps.filePath(aEight[0]));
    ASSERT_FALSE(cEight.isNull());
    int iInside = 0, iOff = 0;
    for (int y = 0; y < cEight.height(); ++y)
        for (int x = 0; x < cEight.width(); ++x)
            if (IslandSphere::InIsland((float(x) + 0.5f) / float(cEight.width()), (float(y) + 0.5f) / float(cEight.height()), 0.02f))
            {
                ++iInside;
                iOff += std::abs(qGray(cEight.pixel(x, y)) - 128) > 1;
            }
    EXPECT_GT(iInside, cEight.width() * cEight.height() / 2);
    EXPECT_EQ(iOff, 0) << aEight[0].toStdString();
}

TEST(AnalyticBakes, ThreadsGiveOneThreadsMapsWithTwoSourcesOnTheirLimitSurfaces)
{
    LoadedPlugins cPlugins;
    // The height field's source cut into two halves, each its own geometry, both read on
    // their limit surfaces; the maps of eight threads must be those of one.
    std::vector<QByteArray> aFiles;
    for (const int iThreads : {1, 8})
    {
        QTemporaryDir cMaps;
        SceneFixture cScene;
        PlainMesh cPlane = Grid(4, 4);
        for (Vector &p : cPlane.m_aPositions)
            p = p * 0.25f;
        XSubdivisionLevel *pTarget = SceneFixture::Level(*cScene.AddGeometry(cPlane), 0);
        SetVertexTCs(*pTarget, PlanarTCs(cPlane.m_aPositions), true);
        XSubdivisionLevel *aHalves[2];
        for (int h = 0; h < 2; ++h)
        {
            PlainMesh cHalf = Grid(64, 128);
            for (Vector &p : cHalf.m_aPositions)
            {
                const float x = 0.5f * float(h) + p.x / 128.0f, y = p.y / 128.0f;
                p = Vector(x, y, Height(x, y));
            }
            aHalves[h] = SceneFixture::Level(*cScene.AddGeometry(cHalf), 0);
            aHalves[h]->RecalculateNormals(true);
        }

        FakeRunMapper cMapper;
        KeepingUtilizer cUtilizer;
        auto *pHeight = new DisplacementMap();
        pHeight->m_iSpace.SetValue(4, Attribute::tfSilent);
        cMapper.UseComponents({{pHeight, &cUtilizer}});
        const UtilizersKept cKept{cMapper};
        BakeLevels(cMapper, pTarget, aHalves[0], 128);
        cMapper.SetSourceCount(2);
        cMapper.SetSource(0, aHalves[0]);
        cMapper.SetSource(1, aHalves[1]);
        cMapper.SetSmoothing(false, true);
        const QString sFile = cMaps.filePath(QStringLiteral("height.tif"));
        WriteComponent(cMapper, 0, sFile, s_pFloatTiff);
        CastRays(cMapper, 0.2f);

        omp_set_num_threads(iThreads);
        const bool bRun = cMapper.Execute(false);
        omp_set_num_threads(omp_get_num_procs());
        ASSERT_TRUE(bRun) << iThreads << " threads";
        EXPECT_TRUE(cMapper.m_bHighLimitSurface.Value()) << "both sources have their smoother";
        EXPECT_GE(cUtilizer.m_aKept.size(), 128u * 128u);
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
        aFiles.push_back(cFile.readAll());
    }
    EXPECT_FALSE(aFiles[0].isEmpty());
    EXPECT_TRUE(aFiles[0] == aFiles[1]) << "eight threads wrote other values than one";
}
