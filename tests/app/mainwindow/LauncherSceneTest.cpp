// The scene the program's own start-up test opens: a small subdivided torus saved where the
// environment variable KALVEX_TORUS_SCENE says; skipped without it.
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

TEST_F(LauncherScene, SavesASubdividedTorus)
{
    const QString sTarget = qEnvironmentVariable("KALVEX_TORUS_SCENE");
    if (sTarget.isEmpty())
        GTEST_SKIP() << "KALVEX_TORUS_SCENE names no file";
    if (!Start())
        GTEST_SKIP() << "no display";

    const QString sObj = TemporaryFolder() + QStringLiteral("/torus.obj");
    {
        QFile cFile(sObj);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream cText(&cFile);
        const PlainMesh cTorus = TorusGrid(24, 12);
        for (const Vector &v : cTorus.m_aPositions)
            cText << "v " << 20.0f * v.x << ' ' << 20.0f * v.y << ' ' << 20.0f * v.z << '\n';
        for (const auto &aFace : cTorus.m_aFaces)
        {
            cText << 'f';
            for (unsigned i : aFace)
                cText << ' ' << i + 1;
            cText << '\n';
        }
    }
    Scene *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(pScene->Import(cData, sObj), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    EXPECT_TRUE(pScene->Save(sTarget));
    EXPECT_TRUE(QFile::exists(sTarget));
}

} // namespace kalvex::test
