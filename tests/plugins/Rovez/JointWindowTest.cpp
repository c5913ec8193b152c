// Joint creation in the main window as a person does: on a cylinder, "Create Joint" chosen
// from the "Pose Tools" tray and a drag up along the cylinder in the 3D view make a joint that
// weighs the upper part; the pose tool then bends the cylinder about it. Pictures of each
// step are kept as test output.
#include "RovezMeshes.h"

#include "../../app/mainwindow/MainWindowFixture.h"

#include "Kernel.h"
#include "Rovez/BoneCreator.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Scene.h"
#include "Transformation.h"
#include "gui/widgets/MTray.h"
#include "interaction/GUIInterface.h"
#include "interaction/UndoSteps.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/DataFolderScope.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

using JointWindow = MainWindowFixture;

// The stages share one window and one scene and must run in this order: the joint the drag leaves
// selected is the one whose weights are read and which the pose tool then turns. ASSERT checks
// leave the test at once, because later lines use the pointers they guard; EXPECT checks let it go
// on.
TEST_F(JointWindow, ADragAlongTheCylinderCreatesAJointThatThePoseToolBends)
{
    // The folder has to exist first, since QFile::copy creates no directories. It also does not
    // overwrite, so icons already there from an earlier run stay as they are.
    QDir().mkpath(QStringLiteral("Icons"));
    for (const QString &sIcon : QDir(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons")).entryList({QStringLiteral("joint_*.png")}))
        QFile::copy(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons/") + sIcon, QStringLiteral("Icons/") + sIcon);
    if (!Start())
        GTEST_SKIP() << "no display";
    const DataFolderScope cDataFolder(QStringLiteral(KALVEX_PROGRAM_FOLDER));
    m_pWindow->resize(700, 560);
    m_pWindow->show();
    // Pending layout and resize events are handled here, so the view has its real size when it is
    // measured below.
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pView && pInterface);
    ASSERT_LE(pView->width(), 512);
    ASSERT_LE(pView->height(), 512);

    // A cylinder of radius 10 and height 40 about the origin.
    const QString sFile = WriteObjFile(TemporaryFolder() + QStringLiteral("/cylinder.obj"), Cylinder(24, 16),
                                       [](const Vector &v) { return Vector(10.0f * v.x, 2.5f * v.y - 20.0f, 10.0f * v.z); });
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(Kernel()->Scene()->Import(cData, sFile), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    SubdivisionLevel *pLevel = pGeometry->LowestLevel();

    GUI::MTray *pTray = TrayHolding(QStringLiteral("Create Joint"));
    ASSERT_NE(pTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTray, QStringLiteral("Create Joint")));
    // The drag below goes to whichever brush operation is active, so the tray click must have made
    // the joint tool that one.
    ASSERT_NE(dynamic_cast<BoneCreator *>(pInterface->ActiveBrushOperation()), nullptr);
    const QImage cBefore = KeptPicture(*pView, OutputFolder() + QStringLiteral("/joint-before.png"));

    // Gives the window pixel of a world point under the camera of the moment, with fractions cut
    // off.
    const auto fWindow = [&](const Vector &cWorld) {
        float x = 0.0f, y = 0.0f;
        pView->Camera()->ProjectToWindow(cWorld, x, y, nullptr);
        return QPoint{int(x), int(y)};
    };
    // A move names no button as its cause and passes the held ones separately, as Qt does.
    // Repainting after each move lets the view handle and draw one step before the next arrives.
    const auto fMove = [&](const QPoint &c, Qt::MouseButtons eButtons) {
        SendMouse(pView, QEvent::MouseMove, c, Qt::NoButton, eButtons);
        pView->updateGL();
        QApplication::processEvents();
    };
    // The drag starts on the middle of the cylinder and goes a quarter of its height up.
    const QPoint cFrom = fWindow(Vector(0, 0, 0)), cTo = fWindow(Vector(0, 10, 0));
    fMove(cFrom, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    // Multiplying before dividing keeps rounding from adding up: for a drag of -50 pixels, step 1
    // is at -8 and step 6 exactly at -50, the point of the release.
    for (int i = 1; i <= 6; ++i)
        fMove(cFrom + (cTo - cFrom) * i / 6, Qt::LeftButton);
    KeptPicture(*pView, OutputFolder() + QStringLiteral("/joint-dragging.png"));
    SendMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();

    Skeleton *pSkeleton = Skeleton::ByMesh(pLevel, false);
    ASSERT_NE(pSkeleton, nullptr);
    ASSERT_NE(pSkeleton->m_pSelectedBone, nullptr) << "the new joint is selected";
    Bone *pJoint = pSkeleton->m_pSelectedBone;
    auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u));
    ASSERT_NE(pData, nullptr);
    unsigned iTop = 0, iBottom = 0;
    // The mesh spans y from -20 to 20. Whole rings share these heights, and the strict comparisons
    // keep the lowest index of each.
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
    {
        if (pLevel->VertexPosition(v).y > pLevel->VertexPosition(iTop).y)
            iTop = v;
        if (pLevel->VertexPosition(v).y < pLevel->VertexPosition(iBottom).y)
            iBottom = v;
    }
    EXPECT_NEAR(pData->VertexWeight(iTop, uint8_t(pJoint->m_iIndex), true, true), 1.0f, 1e-4f);
    EXPECT_NEAR(pData->VertexWeight(iBottom, uint8_t(pJoint->m_iIndex), true, true), 0.0f, 1e-4f);
    // The limits are half the radius of 10 and little more than one ring spacing of 2.5. The pivot
    // therefore belongs where the drag began, at y = 0, and not where it ended, at y = 10.
    const Vector cPivot = pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f);
    EXPECT_LT(std::hypot(cPivot.x, cPivot.z), 5.0f) << "inside the cylinder";
    EXPECT_LT(std::fabs(cPivot.y), 3.0f) << "at the ring's height";
    pJoint->CheckEmpty();
    KeptPicture(*pView, OutputFolder() + QStringLiteral("/joint-created.png"));

    // The pose tool: a click on the joint selects it, a drag on the lower half turns it.
    GUI::MTray *pPoseTray = TrayHolding(QStringLiteral("Pose"));
    ASSERT_NE(pPoseTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pPoseTray, QStringLiteral("Pose")));
    const QPoint cJoint = fWindow(cPivot);
    fMove(cJoint, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cJoint, Qt::LeftButton, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cJoint, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    // The joint was already selected after its creation, so this shows that the click neither
    // cleared the selection nor moved it to another joint.
    ASSERT_EQ(pSkeleton->m_pSelectedBone, pJoint);
    // Window y grows downwards, so both points lie 40 pixels below the joint. Going from 30 pixels
    // right to 30 left sweeps about 74 degrees around it on screen, in steps of 10 pixels.
    const QPoint cStart = cJoint + QPoint(30, 40), cEnd = cJoint + QPoint(-30, 40);
    fMove(cStart, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cStart, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 6; ++i)
        fMove(cStart + (cEnd - cStart) * i / 6, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cEnd, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    // A point on the top rim, which an unturned joint would leave in place. At 20 units from the
    // turning axis, a shift of 5 takes a turn of about 14 degrees.
    const Vector cTop(0.0f, 20.0f, 10.0f);
    EXPECT_GT((pJoint->TransformToLive(cTop) - cTop).Length(), 5.0f) << "the top of the cylinder turns with the joint";
    const QImage cPosed = KeptPicture(*pView, OutputFolder() + QStringLiteral("/joint-posed.png"));
    EXPECT_FALSE(ChangedPixels(cBefore, cPosed, 8).isEmpty());
}
