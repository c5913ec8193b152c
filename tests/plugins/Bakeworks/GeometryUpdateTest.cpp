// A scene merge that updates a geometry of another face layout, with the registry's real
// transfer operation: the merged mesh takes the sculpted detail and replaces the old geometry,
// without a user to answer the settings window, and one undo step brings the old one back.
#include "TransferTestSupport.h"

#include "Bakeworks/AttributeTransferOperation.h"

#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Template.h"
#include "TransferDetailOperation.h"
#include "scene/SceneLoadSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The transfer node's shipped settings, read from the data folder as the program reads them.
struct ShippedTransferSettings
{
    ShippedTransferSettings()
    {
        QDir::setCurrent(m_cFolder.path());
        QDir().mkdir(QStringLiteral("Templates"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KALVEX_TRANSFER_TEMPLATE), QStringLiteral("Templates/AttributeTransfer.xml")));
        AttributeTransfer::StaticClass()->ClassTemplate()->Clear();
        Template::SetFolderSettled(true);
    }
    ~ShippedTransferSettings()
    {
        Template::SetFolderSettled(false);
        AttributeTransfer::StaticClass()->ClassTemplate()->Clear();
        QDir::setCurrent(m_sPrevious);
    }
    QString m_sPrevious = QDir::currentPath();
    QTemporaryDir m_cFolder;
};

std::vector<Vector> PositionsOf(const SubdivisionLevel &cLevel)
{
    std::vector<Vector> a;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        a.push_back(cLevel.VertexPosition(v));
    return a;
}

std::vector<const Geometry *> SceneGeometries()
{
    std::vector<const Geometry *> a;
    const Scene &cScene = *Kernel()->Scene();
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
        a.push_back(cScene.Geometry(i));
    return a;
}

} // namespace

TEST(GeometryUpdate, AMeshOfAnotherLayoutTakesTheDetailAndReplacesTheOldOneInOneUndoStep)
{
    ScriptedBoxes cBoxes;
    LoadPickingPlugin();
    ShippedTransferSettings cSettings;
    SceneFixture cScene;
    {
        std::unique_ptr<Node> pProbe(Kernel()->CreateClassInstance(TransferDetailOperation::StaticClass()));
        ASSERT_NE(dynamic_cast<AttributeTransferOperation *>(pProbe.get()), nullptr) << "the real class answers";
    }
    // The sculpted object: a dome subdivided twice whose base was lifted by 0.25. The file
    // brings a plain dome of the same name and shape with another face count.
    PlainMesh cLifted = Dome(2);
    for (Vector &p : cLifted.m_aPositions)
        p.z += 0.25f;
    XGeometry *pBody = AddNamedGeometry(*cScene.m_pScene, cLifted, QStringLiteral("Body"), 3);
    const std::vector<Vector> aSculpted = PositionsOf(*pBody->HighestLevel());
    std::unique_ptr<XScene> pFile(new XScene());
    PlainMesh cFiner = Dome(3);
    for (Vector &p : cFiner.m_aPositions)
        p = Vector(p.x * 2.0f / 3.0f, p.y * 2.0f / 3.0f, p.z);
    XGeometry *pMerged = AddNamedGeometry(*pFile, cFiner, QStringLiteral("Body"));

    Scene::LoadData cData(true, -1, 1);
    XScene::MergeScene(*cScene.m_pScene, *pFile, cData);

    EXPECT_TRUE(cData.DiagnosticMessages().isEmpty()) << cData.DiagnosticMessages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(SceneGeometries(), std::vector<const Geometry *>{pMerged}) << "the merged mesh in the old one's place";
    EXPECT_EQ(pMerged->Name(), "Body");
    const unsigned iLevels = pMerged->LevelCount();
    EXPECT_GT(iLevels, 1u) << "subdivided for the detail";
    // The vertices off the border now lie on the lifted surface, which is nowhere below 0.25
    // (along the border the rays along the tilted normals miss it, and those stay).
    const std::vector<Vector> aTransferred = PositionsOf(*pMerged->HighestLevel());
    unsigned iInside = 0;
    for (size_t v = 0; v < aTransferred.size(); ++v)
    {
        const Vector &p = aTransferred[v];
        if (p.x > 0.01f && p.y > 0.01f && p.x < 1.99f && p.y < 1.99f)
        {
            ++iInside;
            EXPECT_GT(p.z, 0.24f) << "vertex " << v << " at " << p.x << ", " << p.y;
        }
    }
    EXPECT_GT(iInside, 0u);

    // One undo step: the old geometry back with its levels, the merged one gone.
    ReplayHistory(cScene);
    ASSERT_EQ(SceneGeometries().size(), 1u);
    const Geometry *pBack = SceneGeometries()[0];
    EXPECT_EQ(pBack->Name(), "Body");
    ASSERT_EQ(pBack->LevelCount(), 3u);
    EXPECT_EQ(PositionsOf(*pBack->HighestLevel()), aSculpted);
    EXPECT_TRUE(UndoHistoryEmpty(cScene));

    // Redo puts the detailed merged mesh back in its place.
    ReplayHistory(cScene, false);
    ASSERT_EQ(SceneGeometries().size(), 1u);
    const Geometry *pAgain = SceneGeometries()[0];
    EXPECT_EQ(pAgain->Name(), "Body");
    ASSERT_EQ(pAgain->LevelCount(), iLevels);
    EXPECT_EQ(PositionsOf(*pAgain->HighestLevel()), aTransferred);
}
