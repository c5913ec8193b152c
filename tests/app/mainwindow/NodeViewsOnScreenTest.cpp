// The node table and the object information read-out in the real main window: the table is
// opened by its kind, the scene's camera and a material are put on it through "Add Node To
// Table", and a box is dragged by its name; the read-out of a two-level torus makes level 0
// active when 0 and Return are typed into "ActiveLevel". The windows and the 3D view are kept
// as pictures in the test output.
#include "MainWindowFixture.h"

#include "Camera.h"
#include "Kernel.h"
#include "Material.h"
#include "Scene.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/NodeTable.h"
#include "gui/dialogs/NodeTableDialog.h"
#include "gui/dialogs/NodeView.h"
#include "gui/dialogs/ObjectInfo.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ClassMenuChoice.h"
#include "support/TestMeshes.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using NodeViewsOnScreen = MainWindowFixture;

/// The first material of the scene's node list.
Material *FirstMaterial()
{
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (auto *pMaterial = dynamic_cast<Material *>(pNode); pMaterial && !pMaterial->Name().isEmpty())
            return pMaterial;
    return nullptr;
}

/// The faces of all levels that are not hidden.
unsigned ShownFaces(const XGeometry &cGeometry)
{
    unsigned iFaces = 0;
    for (XSubdivisionLevel *pLevel = cGeometry.GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        iFaces += pLevel->FaceCount() - pLevel->m_iHiddenFaceCount;
    return iFaces;
}

} // namespace

TEST_F(NodeViewsOnScreen, TheNodeTableTakesTheCameraAndAMaterialAndTheReadOutChangesTheLevel)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    SceneView *pView = m_pWindow->View3D();
    ASSERT_NE(pView, nullptr);
    Scene *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    const QString sFile = WriteObjFile(TemporaryFolder() + QStringLiteral("/torus.obj"), TorusGrid(24, 12),
                                       [](const Vector &v) { return Vector(6.0f * v.x, 6.0f * v.y, 6.0f * v.z); });
    ASSERT_NE(pScene->Import(cData, sFile), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    ASSERT_EQ(pGeometry->GetActiveLevel()->Index(), 1u);
    QApplication::processEvents();

    // The node table, opened by its kind with the main window as parent.
    QPointer<GUI::NodeTableDialog> pTable =
        qobject_cast<GUI::NodeTableDialog *>(GUI::CreateDialog(QStringLiteral("NodeTableDialog"), m_pWindow.get(), QString()));
    ASSERT_FALSE(pTable.isNull());
    pTable->resize(900, 650);
    pTable->move(40, 40);
    pTable->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pTable.data()));

    Camera *pCamera = pScene->ActiveCamera();
    Material *pMaterial = FirstMaterial();
    ASSERT_NE(pCamera, nullptr);
    ASSERT_NE(pMaterial, nullptr);
    {
        ClassMenuChoice cChoice;
        cChoice.Pick(XCamera::StaticClass(), pCamera->Name());
        QTest::mouseClick(pTable->AddButton(), Qt::LeftButton);
        cChoice.Pick(Material::StaticClass(), pMaterial->Name());
        QTest::mouseClick(pTable->AddButton(), Qt::LeftButton);
    }
    ASSERT_EQ(pTable->Views().ItemCount(), 2u);
    GUI::NodeView *pCameraBox = pTable->Views()[0];
    GUI::NodeView *pMaterialBox = pTable->Views()[1];
    EXPECT_EQ(pCameraBox->ShownNode(), pCamera);
    EXPECT_EQ(pMaterialBox->ShownNode(), pMaterial);
    EXPECT_EQ(pMaterialBox->pos(), QPoint(100, 100)) << "both start at the same place";

    // The camera's box is dragged by its name to the right of the material's.
    GUI::NodeTable *pCanvas = pTable->Table();
    const QPoint cOnName(4, 4);
    const QPoint cStart = pCameraBox->NameLabel()->mapTo(pCanvas, cOnName);
    QTest::mousePress(pCameraBox->NameLabel(), Qt::LeftButton, Qt::NoModifier, cOnName);
    const QPoint cShift(pMaterialBox->width() + 60, 40);
    for (int i = 1; i <= 4; ++i)
        SendMouse(pCanvas, QEvent::MouseMove, cStart + cShift * i / 4, Qt::NoButton, Qt::LeftButton);
    SendMouse(pCanvas, QEvent::MouseButtonRelease, cStart + cShift, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(pCameraBox->pos(), QPoint(100, 100) + cShift);
    EXPECT_EQ(pCanvas->DraggedView(), nullptr);
    QApplication::processEvents();
    pTable->grab().save(OutputFolder() + QStringLiteral("/node-table-camera-material.png"));

    // The read-out of the torus in a window of its own.
    auto *pInfo = new GUI::ObjectInfo(nullptr, QString(), true);
    pInfo->setAttribute(Qt::WA_DeleteOnClose);
    pInfo->SetGeometry(pGeometry);
    pInfo->move(60, 720);
    pInfo->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pInfo));
    const auto *pFaces = pInfo->findChild<QLabel *>(QStringLiteral("FaceCount"));
    ASSERT_NE(pFaces, nullptr);
    EXPECT_EQ(pFaces->text(), QString::number(ShownFaces(*pGeometry)));
    EXPECT_EQ(pFaces->text(), "1152") << "the coarse level's faces are hidden while the finer one is active";
    pInfo->grab().save(OutputFolder() + QStringLiteral("/object-info-level-1.png"));
    const QImage cLevel1 = Screenshot(*pView, OutputFolder() + QStringLiteral("/node-views-view-level-1.png"));

    auto *pField = pInfo->findChild<QLineEdit *>(QStringLiteral("ActiveLevel"));
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(pField->text(), "1");
    pField->setFocus();
    QTest::mouseDClick(pField, Qt::LeftButton);
    pField->selectAll();
    QTest::keyClicks(pField, QStringLiteral("0"));
    QTest::keyClick(pField, Qt::Key_Return);
    EXPECT_EQ(pGeometry->GetActiveLevel()->Index(), 0u);
    EXPECT_EQ(pField->text(), "0");
    EXPECT_EQ(pFaces->text(), QString::number(ShownFaces(*pGeometry)));
    QApplication::processEvents();
    pInfo->grab().save(OutputFolder() + QStringLiteral("/object-info-level-0.png"));
    const QImage cLevel0 = Screenshot(*pView, OutputFolder() + QStringLiteral("/node-views-view-level-0.png"));
    EXPECT_FALSE(ChangedPixels(cLevel1, cLevel0, 8).isEmpty()) << "the view shows the coarser level";

    pInfo->close();
    pTable->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pTable.isNull());
}

} // namespace kalvex::test
