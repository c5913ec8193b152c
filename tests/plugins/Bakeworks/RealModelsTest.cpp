// The locators on Debian's test models (skipped where they are not installed), target level 0
// against source level 2 of the same subdivided model: the subdivision walk lands each point of
// the spider's triangles on the part of the finer level above it, and ray casting through the
// picking plug-in finds the subdivided Wuson model along the normals of its coarse level; a sculpted
// spider level baked into normal and displacement maps of its coarse level.
#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/TargetLocation.h"
#include "Bakeworks/Utilizer.h"

#include "Color.h"
#include "ImageStore/ImageStore.h"

#include "app/PluginLoader.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ObjModel.h"
#include "support/ServiceFixture.h"
#include "LocatorTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The model's level 0 in a geometry with two finer levels made by the framework's subdivision.
struct TwoLevelsUp
{
    explicit TwoLevelsUp(const ObjModel &cModel)
    {
        m_pGeometry = new XGeometry();
        m_pGeometry->AddLevel(cModel.Level().release(), false);
        for (int i = 0; i < 2; ++i)
            m_pGeometry->GetHighestLevel()->MapNextLevel(true);
        m_pTarget = m_pGeometry->GetLevel(0);
        m_pSource = m_pGeometry->GetLevel(2);
        if (m_pSource)
            m_pSource->RecalculateNormals(true);
    }
    ~TwoLevelsUp() { delete m_pGeometry; }
    TwoLevelsUp(const TwoLevelsUp &) = delete;
    TwoLevelsUp &operator=(const TwoLevelsUp &) = delete;

    ServiceFixture m_cServices;
    XGeometry *m_pGeometry;
    XSubdivisionLevel *m_pTarget = nullptr, *m_pSource = nullptr;
};

bool ReadModel(const char *pName, ObjModel &outModel)
{
    const QString sFile = QStringLiteral("/usr/share/assimp/models/OBJ/") + QLatin1String(pName);
    return QFileInfo::exists(sFile) && outModel.Read(sFile);
}

float LongestEdge(Mesh &cMesh, unsigned f)
{
    float fLongest = 0.0f;
    for (unsigned k = 0; k < 3; ++k)
        fLongest = std::max(fLongest,
                            (cMesh.TriangleVertexPosition(f, k) - cMesh.TriangleVertexPosition(f, (k + 1) % 3)).Length());
    return fLongest;
}

} // namespace

TEST(RealModels, TheSubdivisionWalkLandsSpiderPointsAboveThemOnTheFinerLevel)
{
    ObjModel cSpider;
    if (!ReadModel("spider.obj", cSpider))
        GTEST_SKIP() << "no spider.obj";
    TwoLevelsUp cModel(cSpider);
    ASSERT_NE(cModel.m_pSource, nullptr);
    ListedExtraction cMapper;
    cMapper.m_aTargetLevels = {cModel.m_pTarget};
    cMapper.m_aSourceLevels = {cModel.m_pSource};
    SubdivisionLocator cLocator;
    cLocator.m_pOwner = &cMapper;
    ASSERT_EQ(PrepareMessage(cLocator), "");

    // Points across each triangle. A triangle becomes three quads on level 1 and each quad four
    // on level 2, so the faces above triangle f are 12·f to 12·f + 11.
    const std::pair<float, float> aPoints[] = {{1.0f / 3.0f, 1.0f / 3.0f}, {0.1f, 0.1f}, {0.7f, 0.1f},
                                               {0.1f, 0.7f}, {0.45f, 0.45f}, {0.05f, 0.9f}};
    unsigned iTried = 0, iFound = 0, iAbove = 0, iMeasured = 0;
    double dSumRatio = 0.0;
    for (unsigned f = 0; f < cModel.m_pTarget->FaceCount(); ++f)
        for (const auto &st : aPoints)
        {
            TargetLocation cTarget;
            cTarget.Fill(cModel.m_pTarget, f, st.first, st.second, 1.0f);
            SurfacePoint cSource;
            ++iTried;
            if (!cLocator.LocateSurfacePoint(cSource, cTarget) || cSource.Mesh() != cModel.m_pSource)
                continue;
            ++iFound;
            iAbove += cSource.FaceIndex() / 12 == f;
            // How far the finer level lies from the coarse one, in the triangle's own size.
            const float fEdge = LongestEdge(*cModel.m_pTarget, f);
            if (fEdge > 1e-6f * cSpider.m_fSize)
            {
                dSumRatio += (cSource.LocalPosition() - cTarget.LocalPosition()).Length() / fEdge;
                ++iMeasured;
            }
        }
    std::printf("spider: %u of %u target points located on level 2, %u on the faces above their own triangle; "
                "%.3f of the triangle's longest edge away on average\n",
                iFound, iTried, iAbove, iMeasured ? dSumRatio / iMeasured : 0.0);
    EXPECT_EQ(iFound, iTried);
    EXPECT_EQ(iAbove, iFound);
    EXPECT_LT(dSumRatio / std::max(iMeasured, 1u), 0.25) << "subdivision draws the surface in a little";
}

TEST(RealModels, RayCastingFindsTheSubdividedWusonAlongTheCoarseNormals)
{
    ObjModel cWuson;
    if (!ReadModel("WusonOBJ.obj", cWuson))
        GTEST_SKIP() << "no WusonOBJ.obj";
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Rayforest.kvp"), cFolder.filePath(QStringLiteral("Rayforest.kvp"))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    TwoLevelsUp cModel(cWuson);
    ASSERT_NE(cModel.m_pSource, nullptr);
    // Target and source are levels 0 and 2 of one geometry, as a user extracts from the finer level.
    ListedExtraction cMapper;
    cMapper.m_aTargetLevels = {cModel.m_pTarget};
    cMapper.m_aSourceLevels = {cModel.m_pSource};
    RayCaster cCaster;
    cCaster.m_pOwner = &cMapper;
    cCaster.m_fRayRange.SetValue(-1.0f, 0); // the best guess
    // The hit nearest the target surface: with the outermost hit (item 0) a ray from the body
    // that passes an arm within the range takes the arm, as it should.
    cCaster.m_iRayCenter.SetValue(2, 0);
    const float fRange = cCaster.m_fRayRange.Value();
    EXPECT_NEAR(fRange, 0.1f * cWuson.m_fSize, 1e-3f * cWuson.m_fSize);
    ASSERT_EQ(PrepareMessage(cCaster), "");
    ASSERT_EQ(cCaster.Pickers().size(), 1u);

    unsigned iTried = 0, iHit = 0, iAligned = 0;
    double dSumDistance = 0.0;
    for (unsigned f = 0; f < cModel.m_pTarget->FaceCount(); ++f)
    {
        TargetLocation cTarget;
        cTarget.Fill(cModel.m_pTarget, f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f);
        SurfacePoint cSource;
        ++iTried;
        if (!cCaster.LocateSurfacePoint(cSource, cTarget))
            continue;
        ++iHit;
        const float fDistance = (cSource.LocalPosition() - cTarget.LocalPosition()).Length();
        EXPECT_LE(fDistance, fRange * 1.001f) << "face " << f;
        dSumDistance += fDistance;
        iAligned += (cSource.LocalNormal() | cTarget.LocalNormal()) > 0.5f;
    }
    std::printf("Wuson: %u of %u coarse face centres hit level 2 within %.4f (%.5f away on average), %u with the "
                "normal of the same side\n",
                iHit, iTried, fRange, iHit ? dSumDistance / iHit : 0.0, iAligned);
    EXPECT_GE(iHit, iTried * 99 / 100);
    EXPECT_GE(iAligned, iHit * 95 / 100);
    EXPECT_LT(dSumDistance / std::max(iHit, 1u), 0.05 * fRange) << "the levels lie close together";
}

TEST(RealModels, TheSculptedSpiderBakesIntoNormalAndDisplacementMapsOfItsCoarseLevel)
{
    ObjModel cSpider;
    if (!ReadModel("spider.obj", cSpider))
        GTEST_SKIP() << "no spider.obj";
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Rayforest.kvp"), cFolder.filePath(QStringLiteral("Rayforest.kvp"))));
    // The tangent frames come from the mesh services' generator, as in the program.
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/MeshRenderer.kvp"), cFolder.filePath(QStringLiteral("MeshRenderer.kvp"))));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));

    // Level 2 sculpted: ridges raised along the normals, 2 % of the model's size high.
    TwoLevelsUp cModel(cSpider);
    ASSERT_NE(cModel.m_pSource, nullptr);
    const float fHeight = 0.02f * cSpider.m_fSize;
    for (unsigned v = 0; v < cModel.m_pSource->VertexCount(); ++v)
    {
        const Vector p = cModel.m_pSource->VertexPosition(v);
        const float h = fHeight * std::sin(6.2831853f * 12.0f * p.x / cSpider.m_fSize);
        cModel.m_pSource->SetVertexPosition(v, p + cModel.m_pSource->VertexNormal(v) * h);
    }
    cModel.m_pSource->RecalculateNormals(true);

    Mapper cMapper;
    cMapper.SetTargetCount(1);
    cMapper.SetTarget(0, cModel.m_pTarget);
    cMapper.SetSourceCount(1);
    cMapper.SetSource(0, cModel.m_pSource);
    auto *pLayout = dynamic_cast<ImageLayout *>(cMapper.Layout());
    ASSERT_NE(pLayout, nullptr);
    pLayout->m_iWidth.SetValue(256, Attribute::tfSilent);
    pLayout->m_iHeight.SetValue(256, Attribute::tfSilent);
    pLayout->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
    auto *pCaster = dynamic_cast<RayCaster *>(cMapper.m_pLocator.Value());
    ASSERT_NE(pCaster, nullptr);
    pCaster->m_fRayRange.SetValue(0.1f * cSpider.m_fSize, 0); // the clips follow
    // The hit nearest the coarse surface, not another leg at the far end of the segment.
    pCaster->m_iRayCenter.SetValue(2, 0);
    const struct
    {
        const char *m_pClass;
        const char *m_pMask;
        const char *m_pFilter;
    } aMaps[] = {{"NormalMap", "normal.tif", "TIFF [8 bit, RGB] (*.tif)"},
                 {"DisplacementMap", "disp.tif", "TIFF [32 bit Floating Point, RGB] (*.tif)"}};
    for (const auto &c : aMaps)
    {
        Component *pComponent = cMapper.ComponentByClassName(QLatin1String(c.m_pClass));
        ASSERT_NE(pComponent, nullptr);
        pComponent->m_bEnabled.SetValue(true, Attribute::tfSilent);
        pComponent->m_pUtilizer->m_sFileMask.SetValue(cFolder.filePath(QLatin1String(c.m_pMask)), Attribute::tfSilent);
        pComponent->m_pUtilizer->m_sSelectedFilter.SetValue(QLatin1String(c.m_pFilter), 0);
    }
    ASSERT_TRUE(cMapper.Execute(false));

    // Every written tile: the normal map leans around the unperturbed normal, the heights stay
    // within the search distance and vary with the ridges.
    const QStringList aNormals = QDir(cFolder.path()).entryList({QStringLiteral("normal*.tif")});
    const QStringList aHeights = QDir(cFolder.path()).entryList({QStringLiteral("disp*.tif")});
    ASSERT_FALSE(aNormals.isEmpty());
    ASSERT_EQ(aNormals.size(), aHeights.size());
    double dNormalZ = 0.0, dLow = 0.0, dHigh = 0.0;
    unsigned iTexels = 0, iLeaning = 0;
    for (int i = 0; i < aNormals.size(); ++i)
    {
        ImageStore cNormal, cHeight;
        cNormal.Load(cFolder.filePath(aNormals[i]), 0);
        cHeight.Load(cFolder.filePath(aHeights[i]), 0);
        ASSERT_EQ(cNormal.Width(), 256u);
        EXPECT_EQ(cHeight.Format(), Image::e32float);
        for (unsigned y = 0; y < 256; ++y)
            for (unsigned x = 0; x < 256; ++x)
            {
                const Color n = cNormal.ColorAt(x, y);
                const float h = cHeight.ValueAt(x, y, 0);
                // Bled border texels sample just beside their faces, a little beyond the range.
                EXPECT_LE(std::abs(h), 0.1f * cSpider.m_fSize * 1.02f);
                ++iTexels;
                dNormalZ += n.b;
                iLeaning += std::abs(n.r - 0.5f) > 0.05f || std::abs(n.g - 0.5f) > 0.05f;
                dLow = std::min(dLow, double(h));
                dHigh = std::max(dHigh, double(h));
            }
    }
    std::printf("spider: %d tiles of 256², normal z %.3f on average, %u of %u texels leaning, heights %.4f to %.4f "
                "(ridges %.4f)\n",
                int(aNormals.size()), dNormalZ / iTexels, iLeaning, iTexels, dLow, dHigh, double(fHeight));
    EXPECT_GT(dNormalZ / iTexels, 0.85) << "mostly facing out of the coarse surface";
    EXPECT_GT(iLeaning, iTexels / 20) << "the ridges lean the normals";
    EXPECT_GT(dHigh - dLow, double(fHeight)) << "the heights follow the ridges";
    if (qEnvironmentVariableIsSet("KALVEX_KEEP_TRIAL_MAPS"))
    {
        cFolder.setAutoRemove(false);
        std::printf("maps kept in %s\n", qPrintable(cFolder.path()));
    }
}
