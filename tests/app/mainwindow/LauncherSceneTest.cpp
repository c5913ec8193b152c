// The scenes the program's own start-up tests open: a small subdivided torus saved where the
// environment variable KALVEX_TORUS_SCENE says, two tori where KALVEX_TWO_OBJECT_SCENE says;
// each skipped without its variable.
#include "MainWindowFixture.h"

#include "Kernel.h"
#include "Scene.h"
#include "mesh/XGeometry.h"
#include "support/TestMeshes.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

namespace kalvex::test {

using LauncherScene = MainWindowFixture;

namespace {

/// A torus of 24 × 12 faces, 20 units across its ring, moved along x, as an OBJ file.
bool WriteTorus(const QString &sFile, float fOffsetX)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream cText(&cFile);
    const PlainMesh cTorus = TorusGrid(24, 12);
    for (const Vector &v : cTorus.m_aPositions)
        cText << "v " << 20.0f * v.x + fOffsetX << ' ' << 20.0f * v.y << ' ' << 20.0f * v.z << '\n';
    for (const auto &aFace : cTorus.m_aFaces)
    {
        cText << 'f';
        for (unsigned i : aFace)
            cText << ' ' << i + 1;
        cText << '\n';
    }
    return true;
}

} // namespace

TEST_F(LauncherScene, SavesASubdividedTorus)
{
    const QString sTarget = qEnvironmentVariable("KALVEX_TORUS_SCENE");
    if (sTarget.isEmpty())
        GTEST_SKIP() << "KALVEX_TORUS_SCENE names no file";
    if (!Start())
        GTEST_SKIP() << "no display";

    const QString sObj = TemporaryFolder() + QStringLiteral("/torus.obj");
    ASSERT_TRUE(WriteTorus(sObj, 0.0f));
    Scene *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(pScene->Import(cData, sObj), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    EXPECT_TRUE(pScene->Save(sTarget));
    EXPECT_TRUE(QFile::exists(sTarget));
}

// Two tori side by side, "Left" and "Right", saved where KALVEX_TWO_OBJECT_SCENE says.
TEST_F(LauncherScene, SavesTwoObjects)
{
    const QString sTarget = qEnvironmentVariable("KALVEX_TWO_OBJECT_SCENE");
    if (sTarget.isEmpty())
        GTEST_SKIP() << "KALVEX_TWO_OBJECT_SCENE names no file";
    if (!Start())
        GTEST_SKIP() << "no display";
    Scene *pScene = Kernel()->Scene();
    for (const auto &[pName, fOffset] : {std::pair<const char *, float>{"Left", -35.0f}, {"Right", 35.0f}})
    {
        const QString sObj = TemporaryFolder() + QStringLiteral("/%1.obj").arg(QLatin1String(pName));
        ASSERT_TRUE(WriteTorus(sObj, fOffset));
        Scene::LoadData cData(true, -1, 0);
        Geometry *pGeometry = pScene->Import(cData, sObj);
        ASSERT_NE(pGeometry, nullptr);
        pGeometry->SetName(QLatin1String(pName));
    }
    EXPECT_EQ(pScene->GeometryCount(), 2u);
    EXPECT_TRUE(pScene->Save(sTarget));
}

} // namespace kalvex::test
