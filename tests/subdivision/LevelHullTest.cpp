// Levels 1 to 3 of every OBJ model of Debian's assimp-testmodels package and of awkward shapes
// of our own (faces wound against each other, open fans or polygons meeting at one vertex,
// several parts), subdivided the way the Subdivide command does it: every vertex stays inside
// the control mesh's bounding box, and every point whose rule is Catmull-Clark's equals
// OpenSubdiv's, each level against the level it was made from.
#include "AwkwardShapes.h"
#include "LevelComparison.h"

#include "mesh/XGeometry.h"
#include "scene/ObjImporter.h"
#include "scene/SceneTestSupport.h"
#include "support/TestLevels.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace kalvex::test {
namespace {

struct Box
{
    Vector m_cMin, m_cMax;
    explicit Box(const std::vector<Vector> &aPoints) : m_cMin(aPoints.at(0)), m_cMax(aPoints.at(0))
    {
        for (const Vector &p : aPoints)
            for (int i = 0; i < 3; ++i)
            {
                m_cMin[i] = std::min(m_cMin[i], p[i]);
                m_cMax[i] = std::max(m_cMax[i], p[i]);
            }
    }
    float Diagonal() const { return (m_cMax - m_cMin).Length(); }
};

/// The rule by which the mesh may not be subdivided, as the user was told since the
/// recordings were cleared; empty when no such message came.
std::string Refusal(const SceneFixture &cFixture)
{
    if (cFixture.m_cServices.m_cDialogs.m_iBadGeometryShows != 0)
        return "two or more faces share more than one edge";
    for (const auto &cBox : cFixture.m_cServices.m_cApplication.m_aMessageBoxes)
        if (cBox.m_sText.contains(QStringLiteral("Cannot subdivide")))
            return cBox.m_sText.toStdString();
    for (const auto &cStatus : cFixture.m_cServices.m_cApplication.m_aStatus)
        if (cStatus.m_sText.contains(QStringLiteral("not full")))
            return "the mesh is not full";
    return std::string();
}

/// Subdivides level 0 three times through its geometry and checks each new level against the
/// box of level 0 and against OpenSubdiv on the level below it. A mesh that may not be
/// subdivided at all gets the rule in outRefused.
void CheckLevels(XSubdivisionLevel *pBase, SceneFixture &cFixture, const std::string &sName, std::string &outRefused)
{
    const PlainMesh cControl = AsControlMesh(*pBase);
    std::vector<Vector> aUsed;
    for (const auto &aFace : cControl.m_aFaces)
        for (uint32_t v : aFace)
            aUsed.push_back(cControl.m_aPositions[v]);
    ASSERT_FALSE(aUsed.empty()) << sName;
    const Box cBox(aUsed);
    const float fTolerance = 1e-5f * std::max(cBox.Diagonal(), 1e-30f);

    auto *pGeometry = new XGeometry();
    pGeometry->AddLevel(pBase, false);
    cFixture.m_pScene->AddGeometry(pGeometry, nullptr);
    for (unsigned iLevel = 1; iLevel <= 3; ++iLevel)
    {
        const std::string sLevel = sName + " level " + std::to_string(iLevel);
        XSubdivisionLevel *pBelow = pGeometry->GetActiveLevel();
        cFixture.m_cServices.m_cDialogs.m_iBadGeometryShows = 0;
        cFixture.m_cServices.m_cApplication.m_aMessageBoxes.clear();
        cFixture.m_cServices.m_cApplication.m_aStatus.clear();
        const bool bSubdivided = pGeometry->SubdivideActiveLevel();
        if (!bSubdivided && iLevel == 1 && !Refusal(cFixture).empty())
        {
            outRefused = Refusal(cFixture);
            return;
        }
        ASSERT_TRUE(bSubdivided) << sLevel;
        XSubdivisionLevel *pLevel = pGeometry->GetActiveLevel();
        ASSERT_NE(pLevel, pBelow) << sLevel;

        // Hull: every point of a level is a convex combination of the control points.
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        {
            const Vector p = pLevel->VertexPosition(v);
            for (int i = 0; i < 3; ++i)
            {
                ASSERT_TRUE(std::isfinite(p[i])) << sLevel << " vertex " << v;
                ASSERT_GE(p[i], cBox.m_cMin[i] - fTolerance) << sLevel << " vertex " << v << " axis " << i;
                ASSERT_LE(p[i], cBox.m_cMax[i] + fTolerance) << sLevel << " vertex " << v << " axis " << i;
            }
        }

        // Catmull-Clark: triangles below have the system's own vertex weights (their face
        // and edge points are Catmull-Clark's); where the control mesh is not manifold the
        // system keeps sides open and vertices smooth where OpenSubdiv makes them sharp.
        if (!OpenSubdivReference::Available())
            continue;
        const bool bTriangles = pBelow->Type() == Topology::typeTriangle && !pBelow->IsPolygonLevel();
        const PlainMesh cBelow = AsControlMesh(*pBelow);
        EXPECT_GT(ExpectMatchesOpenSubdivWhereCatmullClark(cBelow, AsPlain(*pLevel, *pBelow), !bTriangles, fTolerance, sLevel),
                  0u)
            << sLevel;
        if (testing::Test::HasFailure())
            return;
    }
}

} // namespace

TEST(XSubdivisionLevel, LevelsOfAwkwardShapesStayInTheHullAndFollowCatmullClark)
{
    for (const NamedMesh &c : AwkwardShapes())
    {
        SCOPED_TRACE(c.m_pName);
        SceneFixture cFixture;
        std::string sRefused;
        CheckLevels(MakeLevel(c.m_cMesh).release(), cFixture, c.m_pName, sRefused);
        EXPECT_EQ(sRefused, "") << c.m_pName;
        if (HasFailure())
            return;
    }
}

TEST(XSubdivisionLevel, LevelsOfThePackagesModelFilesStayInTheHullAndFollowCatmullClark)
{
    // Every OBJ file of the package; files that hold no faces (points, lines, empty or broken
    // files) have nothing to subdivide, and files above a few megabytes would make the run long.
    QFileInfoList aFiles;
    for (const QString &sFolder : {QStringLiteral("/usr/share/assimp/models/OBJ"), QStringLiteral("/usr/share/assimp/models/invalid")})
        aFiles += QDir(sFolder).entryInfoList({QStringLiteral("*.obj")}, QDir::Files, QDir::Name);
    if (aFiles.isEmpty())
        GTEST_SKIP() << "scripts/setup installs assimp-testmodels";
    constexpr qint64 s_iLargestFile = 4 << 20;
    int iChecked = 0;
    for (const QFileInfo &cFile : aFiles)
    {
        const std::string sName = cFile.fileName().toStdString();
        SCOPED_TRACE(sName);
        if (cFile.size() > s_iLargestFile)
        {
            std::printf("skipped %s: larger than %lld bytes\n", sName.c_str(), static_cast<long long>(s_iLargestFile));
            continue;
        }
        SceneFixture cFixture;
        QList<XSubdivisionLevel *> aLevels = ObjImporter(cFile.filePath()).Import(0);
        int iPart = 0;
        bool bAny = false;
        while (!aLevels.isEmpty())
        {
            XSubdivisionLevel *pLevel = aLevels.takeFirst();
            if (pLevel->FaceCount() == 0)
            {
                delete pLevel;
                continue;
            }
            bAny = true;
            // What the scene's import does before anyone works on the mesh.
            pLevel->BuildAdjacency(false);
            pLevel->RecalculateNormals(true);
            std::string sRefused;
            CheckLevels(pLevel, cFixture, sName + " part " + std::to_string(iPart++), sRefused);
            if (!sRefused.empty())
                std::printf("%s may not be subdivided: %s\n", sName.c_str(), sRefused.c_str());
            if (HasFailure())
            {
                qDeleteAll(aLevels);
                return;
            }
        }
        if (!bAny)
            std::printf("skipped %s: no faces to subdivide\n", sName.c_str());
        iChecked += bAny ? 1 : 0;
    }
    EXPECT_GT(iChecked, 0);
}

} // namespace kalvex::test
