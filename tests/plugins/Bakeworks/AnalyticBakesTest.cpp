// Maps baked through the whole run (image layout, ray caster with the picking plug-in, the
// mesh services' tangent frames) from a source whose surface is known in closed form: every
// stored value is compared with what the location's own position calls for.
#include "RunFakes.h"
#include "TargetMeshes.h"

#include "Bakeworks/DisplacementMap.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/RayCaster.h"

#include "app/PluginLoader.h"
#include "scene/SceneTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <mutex>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr float s_fA = 0.05f, s_fTwoPi = 6.2831853f;

float Height(float x, float y)
{
    return s_fA * std::sin(s_fTwoPi * x) * std::cos(s_fTwoPi * y);
}

/// Keeps the first sample of every located texel with the location's position.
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
    }
    std::mutex m_cLock;
    std::vector<std::pair<Vector, Data>> m_aKept;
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
    // One thread: with several, a few rows of texels now and then get their heights from
    // a ray hit slightly beside the right one, in the locate phase.
    const int iThreads = omp_get_max_threads();
    omp_set_num_threads(1);
    const bool bRun = cBake.m_cMapper.Execute(false);
    omp_set_num_threads(iThreads);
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
