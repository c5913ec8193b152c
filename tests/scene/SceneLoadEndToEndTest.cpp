// A mesh imported, saved, and loaded into a new scene, with the application's 3D view: the
// loaded scene holds the same geometry and shows the same picture.
#include "Kernel.h"
#include "Preferences.h"
#include "mesh/XGeometry.h"
#include "render/sceneview/SceneViewFixture.h"
#include "scene/SceneLoadSupport.h"
#include "scene/SelectionSet.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// What a load must give back: per geometry its face count and positions, and the number of
/// selection sets.
struct SceneContent
{
    std::vector<unsigned> m_aFaceCounts;
    // Runs parallel to m_aFaceCounts: entry i of both belongs to geometry i of the scene.
    std::vector<std::vector<Vector>> m_aPositions;
    int m_iSelectionSets = 0;
};

// Reads the active level of each geometry only, so other levels are not compared. The cast is not
// checked: every geometry in the scene must be an XGeometry with an active level.
SceneContent ContentOf(const XScene &cScene)
{
    SceneContent c;
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
    {
        const XSubdivisionLevel *pLevel = dynamic_cast<XGeometry *>(cScene.Geometry(i))->GetActiveLevel();
        c.m_aFaceCounts.push_back(pLevel->FaceCount());
        std::vector<Vector> aPositions;
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            aPositions.push_back(pLevel->VertexPosition(v));
        c.m_aPositions.push_back(aPositions);
    }
    // The count doubles as the next index to ask for, so the loop ends at the first index that
    // gives no set.
    while (cScene.SelectionSet(c.m_iSelectionSets))
        ++c.m_iSelectionSets;
    return c;
}

} // namespace

TEST(SceneLoadEndToEnd, ImportedSpiderSavedAndLoadedLooksTheSame)
{
    KALVEX_REQUIRE_VIEW();
    const QString sSpider = QStringLiteral("/usr/share/assimp/models/OBJ/spider.obj");
    if (!QFileInfo::exists(sSpider))
        GTEST_SKIP() << "the sample models are not installed";
    InitializeViewPlugins();
    // Levels read from a scene file put their data here, so the folder must exist before the load
    // below.
    ASSERT_TRUE(QDir().mkpath(Kernel()->Preferences()->temppath.Value()));
    CurrentSceneFixture f;
    Kernel()->CreateDefaultScene();
    // Takes the default scene's active camera, so that scene has to be made first.
    std::unique_ptr<SceneView> pView(new SceneView(dynamic_cast<XCamera *>(f.Scene().ActiveCamera())));
    pView->resize(320, 240);

    Scene::LoadData cImport(true, -1, 0);
    ASSERT_NE(f.Scene().Import(sSpider, cImport, false, true), nullptr);
    // Holds copies of the numbers, not pointers into the scene, so it outlasts the scene change
    // below.
    const SceneContent cBefore = ContentOf(f.Scene());
    ASSERT_EQ(cBefore.m_iSelectionSets, 19);
    const QImage cShownBefore = pView->grabFramebuffer();
    const QString sFile = f.Path(QStringLiteral("spider.kvx"));
    ASSERT_TRUE(f.Scene().Save(sFile));

    // Starting from a scene without geometry shows that what is compared later came from the file.
    Kernel()->CreateDefaultScene();
    EXPECT_EQ(f.Scene().GeometryCount(), 0u);
    Scene::LoadData cLoad;
    ASSERT_TRUE(f.Scene().Load(sFile, cLoad));
    // Fetched after the load, because loading may replace the current scene.
    XScene &cLoaded = f.Scene();
    const SceneContent cAfter = ContentOf(cLoaded);
    EXPECT_EQ(cAfter.m_aFaceCounts, cBefore.m_aFaceCounts);
    EXPECT_EQ(cAfter.m_aPositions, cBefore.m_aPositions);
    EXPECT_EQ(cAfter.m_iSelectionSets, 19);
    EXPECT_EQ(pView->Camera(), cLoaded.ActiveCamera());
    const QImage cShownAfter = pView->grabFramebuffer();
    // The loop below reads both pictures at the same coordinates, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(cShownAfter.size(), cShownBefore.size());
    int iDiffering = 0;
    for (int y = 0; y < cShownBefore.height(); ++y)
        for (int x = 0; x < cShownBefore.width(); ++x)
            iDiffering += cShownBefore.pixel(x, y) != cShownAfter.pixel(x, y);
    EXPECT_EQ(iDiffering, 0);
    // The view goes before the fixture's destructor deletes the current scene.
    pView.reset();
}
