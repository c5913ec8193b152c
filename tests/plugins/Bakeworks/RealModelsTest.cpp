// The locators on Debian's test models (skipped where they are not installed), target level 0
// against source level 2 of the same subdivided model: the subdivision walk lands each point of
// the spider's triangles on the part of the finer level above it, and ray casting through the
// picking plug-in finds the subdivided Wuson model along the normals of its coarse level.
#include "Bakeworks/Mapper.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/TargetLocation.h"

#include "app/PluginLoader.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ObjModel.h"
#include "support/ServiceFixture.h"
#include "LocatorTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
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

    // Three points per triangle: its centre and two points towards its corners.
    unsigned iTried = 0, iFound = 0, iNear = 0;
    double dSumRatio = 0.0;
    for (unsigned f = 0; f < cModel.m_pTarget->FaceCount(); ++f)
        for (const auto &st : {std::pair(1.0f / 3.0f, 1.0f / 3.0f), std::pair(0.6f, 0.2f), std::pair(0.1f, 0.7f)})
        {
            TargetLocation cTarget;
            cTarget.Fill(cModel.m_pTarget, f, st.first, st.second, 1.0f);
            SurfacePoint cSource;
            ++iTried;
            if (!cLocator.LocateSurfacePoint(cSource, cTarget) || cSource.Mesh() != cModel.m_pSource)
                continue;
            ++iFound;
            const float fEdge = LongestEdge(*cModel.m_pTarget, f);
            const float fRatio = (cSource.LocalPosition() - cTarget.LocalPosition()).Length() / fEdge;
            dSumRatio += fRatio;
            iNear += fRatio < 0.5f;
        }
    std::printf("spider: %u of %u target points located on level 2, %u within half their triangle's longest edge; "
                "distance %.3f of that edge on average\n",
                iFound, iTried, iNear, iFound ? dSumRatio / iFound : 0.0);
    EXPECT_EQ(iFound, iTried);
    EXPECT_GE(iNear, iTried * 99 / 100);
    EXPECT_LT(dSumRatio / std::max(iFound, 1u), 0.15);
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
    EXPECT_LT(dSumDistance / std::max(iHit, 1u), 0.25 * fRange) << "the levels lie close together";
}
