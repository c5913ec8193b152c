// Moving an object as a new user does it: a cube in the main window, the "Manipulate
// position" key (X held, middle button) pressed on the end of the X handle and dragged to the
// right. The cube moves along x only, the drag is one undo step, and undoing it puts the cube
// back exactly. The pictures are kept in the test output.
#include "MainWindowFixture.h"

#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"
#include "foundation/XTransformation.h"
#include "interaction/GUIInterface.h"
#include "interaction/UndoSteps.h"
#include "mesh/XGeometry.h"
#include "objectmodel/OperationBuffer.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "support/TestMeshes.h"

#include <QtCore/QTextStream>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using MainWindowManipulate = MainWindowFixture;

/// A cube of side 20 centred on the origin, as an OBJ file.
QString WriteCentredCube(const QString &sFolder)
{
    return WriteObjFile(sFolder + QStringLiteral("/cube.obj"), Cube(), [](const Vector &v) {
        return Vector(20.0f * v.x - 10.0f, 20.0f * v.y - 10.0f, 20.0f * v.z - 10.0f);
    });
}

QImage GrabView(SceneView &cView, const QString &sFile)
{
    if (auto *pCamera = dynamic_cast<XCamera *>(Kernel()->Scene()->ActiveCamera()))
        pCamera->RequestRedraw();
    cView.updateGL();
    cView.SaveScreenshot(sFile);
    return QImage(sFile).convertToFormat(QImage::Format_RGB32);
}

void SendDragMouse(QWidget *pView, QEvent::Type eType, const QPoint &cAt, Qt::MouseButton eButton, Qt::MouseButtons eButtons)
{
    QMouseEvent cEvent(eType, QPointF(cAt), QPointF(pView->mapToGlobal(cAt)), eButton, eButtons, Qt::NoModifier);
    QApplication::sendEvent(pView, &cEvent);
}

void SendMoveKey(QWidget *pView, QEvent::Type eType)
{
    QKeyEvent cEvent(eType, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(pView, &cEvent);
}

} // namespace

TEST_F(MainWindowManipulate, TheMoveKeyDragsTheCubeAlongXAndOneUndoPutsItBack)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pView, nullptr);

    Scene *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(pScene->Import(cData, WriteCentredCube(TemporaryFolder())), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    XTransformation *pPlacement = pGeometry->TransformationImpl();
    ASSERT_NE(pPlacement, nullptr);
    auto *pCamera = dynamic_cast<XCamera *>(pScene->ActiveCamera());
    ASSERT_NE(pCamera, nullptr);
    pCamera->SetPosition(Vector(0.0f, 0.0f, 200.0f));
    pCamera->SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    const QImage cBefore = GrabView(*pView, OutputFolder() + QStringLiteral("/manipulate-before.png"));
    const Vector cStart = pPlacement->Position();

    // The end of the X handle: 5% of the camera distance to the right of the pivot.
    const Vector cEnd = pCamera->Project(pPlacement->TransformToWorld(pPlacement->Pivot(), 1.0f) + Vector(10.0f, 0.0f, 0.0f));
    const QPoint cFrom(int((cEnd.x + 1.0f) * 0.5f * float(pView->width())), int((1.0f - cEnd.y) * 0.5f * float(pView->height())));
    const QPoint cTo = cFrom + QPoint(60, 0);
    pView->setFocus();
    SendDragMouse(pView, QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
    SendMoveKey(pView, QEvent::KeyPress);
    SendDragMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::MiddleButton, Qt::MiddleButton);
    ASSERT_NE(pInterface->CurrentManipulator(), nullptr) << "the key made a manipulator";
    for (int i = 1; i <= 6; ++i)
        SendDragMouse(pView, QEvent::MouseMove, cFrom + (cTo - cFrom) * i / 6, Qt::NoButton, Qt::MiddleButton);
    pInterface->ClearUndoHistory();
    SendDragMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::MiddleButton, Qt::NoButton);
    SendMoveKey(pView, QEvent::KeyRelease);
    EXPECT_EQ(pInterface->CurrentManipulator(), nullptr) << "the one-drag manipulator is gone";

    const Vector cMoved = pPlacement->Position();
    EXPECT_GT(cMoved.x - cStart.x, 5.0f);
    // The dragged point keeps its depth in the view's depth range, 200 units away: within
    // float precision of that depth (about 1e-5 of the distance).
    EXPECT_NEAR(cMoved.y, cStart.y, 0.01f);
    EXPECT_NEAR(cMoved.z, cStart.z, 0.01f);
    const QImage cAfter = GrabView(*pView, OutputFolder() + QStringLiteral("/manipulate-after.png"));
    EXPECT_NE(cAfter, cBefore);

    // The drag is one step: replaying it puts the cube back exactly.
    ASSERT_FALSE(pInterface->UndoBuffer()->IsEmpty());
    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    detail::ReplayOperations(cBuffers, *pInterface->UndoBuffer());
    EXPECT_TRUE(pInterface->UndoBuffer()->IsEmpty());
    EXPECT_EQ(pPlacement->Position(), cStart);
    GrabView(*pView, OutputFolder() + QStringLiteral("/manipulate-undone.png"));
}

} // namespace kalvex::test
