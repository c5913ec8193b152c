// Posing in the main window as a person does: a cylinder with a joint in its upper half, the
// pose tool chosen from the "Pose Tools" tray, a click that selects the joint and a drag in
// the 3D view that bends the cylinder, undone and redone through the window's history, with
// pictures before and after kept as test output.
#include "RovezMeshes.h"

#include "../../app/mainwindow/MainWindowFixture.h"

#include "Kernel.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/PosingOperation.h"
#include "Rovez/Skeleton.h"
#include "Scene.h"
#include "Transformation.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"
#include "interaction/UndoSteps.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/DataFolderScope.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The tray holding the item named so.
GUI::MTray *TrayWith(const QString &sItem)
{
    for (GUI::MTray *pTray : GUI::MTray::Trays())
        if (pTray->HasItem(sItem))
            return pTray;
    return nullptr;
}

/// Clicks the tray's entry of the item named so, as the user picks it; false without one.
bool ClickTrayItem(GUI::MTray &cTray, const QString &sName)
{
    for (int i = 0; i < cTray.Items().size(); ++i)
        if (cTray.Items()[i]->Name() == sName)
        {
            QListWidget *pList = cTray.ItemList();
            pList->scrollToItem(pList->item(i));
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, pList->visualItemRect(pList->item(i)).center());
            return true;
        }
    return false;
}

/// The view's picture as the window shows it, overlays included, kept in the output folder.
QImage Picture(SceneView &cView, const QString &sFile)
{
    const QImage cImage = cView.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    cImage.save(sFile);
    return cImage;
}

using PoseWindow = MainWindowFixture;

} // namespace

TEST_F(PoseWindow, TrayChosenPoseToolBendsTheCylinderInOneUndoStep)
{
    // The joint display's icons where the program reads them: its working folder.
    QDir().mkpath(QStringLiteral("Icons"));
    for (const QString &sIcon : QDir(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons")).entryList({QStringLiteral("joint_*.png")}))
        QFile::copy(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons/") + sIcon, QStringLiteral("Icons/") + sIcon);
    if (!Start())
        GTEST_SKIP() << "no display";
    // The skinning programs from the build, the program's data folder.
    const DataFolderScope cDataFolder(QStringLiteral(KALVEX_PROGRAM_FOLDER));
    m_pWindow->resize(700, 560);
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pView && pInterface);
    ASSERT_LE(pView->width(), 512);
    ASSERT_LE(pView->height(), 512);

    // A cylinder of radius 10 and height 40 about the origin; a joint weighs its upper half.
    PlainMesh cMesh = Cylinder(24, 16);
    const QString sFile = WriteObjFile(TemporaryFolder() + QStringLiteral("/cylinder.obj"), cMesh,
                                       [](const Vector &v) { return Vector(10.0f * v.x, 2.5f * v.y - 20.0f, 10.0f * v.z); });
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(Kernel()->Scene()->Import(cData, sFile), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    SubdivisionLevel *pLevel = pGeometry->LowestLevel();
    QVector<float> aWeights(int(pLevel->VertexCount()));
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        aWeights[int(v)] = std::clamp((pLevel->VertexPosition(v).y + 2.0f) / 4.0f, 0.0f, 1.0f);
    ASSERT_NE(dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true)), nullptr);
    const int iJoint = PosingOperation::DoCreateJoint(pLevel, aWeights, Vector(0.0f, 1.0f, 0.0f), false);
    ASSERT_GT(iJoint, 0);
    Skeleton *pSkeleton = Skeleton::ByMesh(pLevel, false);
    ASSERT_NE(pSkeleton, nullptr);
    Bone *pJoint = pSkeleton->Bone(uint8_t(iJoint));
    ASSERT_NE(pJoint, nullptr);
    pJoint->CheckEmpty();

    GUI::MTray *pTray = TrayWith(QStringLiteral("Pose"));
    ASSERT_NE(pTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTray, QStringLiteral("Pose")));
    ASSERT_NE(dynamic_cast<BoneManipulator *>(pInterface->ActiveBrushOperation()), nullptr);
    const QImage cBefore = Picture(*pView, OutputFolder() + QStringLiteral("/pose-before.png"));

    // A click on the joint selects it; the view's next frame finds what lies under the cursor.
    float x = 0.0f, y = 0.0f;
    pView->Camera()->ProjectToWindow(
        pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f), x, y, nullptr);
    const QPoint cJoint{int(x), int(y)};
    const auto fMove = [&](const QPoint &c, Qt::MouseButtons eButtons) {
        SendMouse(pView, QEvent::MouseMove, c, Qt::NoButton, eButtons);
        pView->updateGL();
        QApplication::processEvents();
    };
    fMove(cJoint, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cJoint, Qt::LeftButton, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cJoint, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(pSkeleton->m_pSelectedBone, pJoint);

    // A drag on the lower half turns the joint about the view axis through its pivot.
    const QPoint cFrom = cJoint + QPoint(30, 40), cTo = cJoint + QPoint(-30, 40);
    fMove(cFrom, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 6; ++i)
        fMove(cFrom + (cTo - cFrom) * i / 6, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    const Vector cTop(0.0f, 20.0f, 10.0f);
    const float fMoved = (pJoint->TransformToLive(cTop) - cTop).Length();
    EXPECT_GT(fMoved, 5.0f) << "the top of the cylinder turns with the joint";
    const QImage cPosed = Picture(*pView, OutputFolder() + QStringLiteral("/pose-after.png"));
    EXPECT_FALSE(ChangedPixels(cBefore, cPosed, 8).isEmpty());

    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    ASSERT_NE(cBuffers.m_pUndo, nullptr);
    detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);
    EXPECT_LT((pJoint->TransformToLive(cTop) - cTop).Length(), 1e-3f) << "one undo takes the drag back";
    EXPECT_EQ(pSkeleton->m_pSelectedBone, pJoint) << "the selection is the click's own step";
    detail::ReplayOperations(cBuffers, *cBuffers.m_pRedo);
    EXPECT_NEAR((pJoint->TransformToLive(cTop) - cTop).Length(), fMoved, 1e-3f);
    Picture(*pView, OutputFolder() + QStringLiteral("/pose-redone.png"));
}
