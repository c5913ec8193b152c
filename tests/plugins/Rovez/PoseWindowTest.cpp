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
#include "Rovez/WeightPainter.h"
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
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using PoseWindow = MainWindowFixture;

} // namespace

// The stages build on each other: the tool must be active before the click, and the joint selected
// before the drag. The bend is measured by sending one fixed point on the top rim through the
// joint, so the undo and redo checks compare numbers and don't depend on the pictures. ASSERT
// guards whatever later lines dereference or need, while EXPECT lets the remaining checks still
// run.
TEST_F(PoseWindow, TrayChosenPoseToolBendsTheCylinderInOneUndoStep)
{
    // The joint display's icons where the program reads them: its working folder.
    QDir().mkpath(QStringLiteral("Icons"));
    // The pattern limits the copy to the joint icons. QFile::copy doesn't overwrite, so icons left
    // by an earlier run stay as they are and the failed copy is ignored.
    for (const QString &sIcon : QDir(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons")).entryList({QStringLiteral("joint_*.png")}))
        QFile::copy(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons/") + sIcon, QStringLiteral("Icons/") + sIcon);
    if (!Start())
        GTEST_SKIP() << "no display";
    // The skinning programs from the build, the program's data folder.
    const DataFolderScope cDataFolder(QStringLiteral(KALVEX_PROGRAM_FOLDER));
    m_pWindow->resize(700, 560);
    m_pWindow->show();
    // Pending resize and layout events have to run first, or the view could still report its old
    // size to the checks below.
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pView && pInterface);
    ASSERT_LE(pView->width(), 512);
    ASSERT_LE(pView->height(), 512);

    // A cylinder of radius 10 and height 40 about the origin; a joint weighs its upper half.
    PlainMesh cMesh = Cylinder(24, 16);
    // The mapping stretches y by 2.5 and lowers it by 20: a mesh y of 0 lands at -20, 8 at 0 and
    // 16 at 20.
    const QString sFile = WriteObjFile(TemporaryFolder() + QStringLiteral("/cylinder.obj"), cMesh,
                                       [](const Vector &v) { return Vector(10.0f * v.x, 2.5f * v.y - 20.0f, 10.0f * v.z); });
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(Kernel()->Scene()->Import(cData, sFile), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    SubdivisionLevel *pLevel = pGeometry->LowestLevel();
    QVector<float> aWeights(int(pLevel->VertexCount()));
    // The weight ramps up across the middle instead of jumping: y = -2 gives 0, y = 0 gives 0.5
    // and y = 2 gives 1, and the clamp holds everything beyond that at 0 or 1.
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        aWeights[int(v)] = std::clamp((pLevel->VertexPosition(v).y + 2.0f) / 4.0f, 0.0f, 1.0f);
    ASSERT_NE(dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true)), nullptr);
    // The call returns the new joint's index, and the test accepts only values above 0. The same
    // index, narrowed to 8 bits, fetches the bone from the skeleton below.
    const int iJoint = PosingOperation::DoCreateJoint(pLevel, aWeights, Vector(0.0f, 1.0f, 0.0f), false);
    ASSERT_GT(iJoint, 0);
    Skeleton *pSkeleton = Skeleton::ByMesh(pLevel, false);
    ASSERT_NE(pSkeleton, nullptr);
    Bone *pJoint = pSkeleton->Bone(uint8_t(iJoint));
    ASSERT_NE(pJoint, nullptr);
    pJoint->CheckEmpty();

    GUI::MTray *pTray = TrayHolding(QStringLiteral("Pose"));
    ASSERT_NE(pTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTray, QStringLiteral("Pose")));
    ASSERT_NE(dynamic_cast<BoneManipulator *>(pInterface->ActiveBrushOperation()), nullptr);
    // Taken after the tool is chosen, so whatever the tool itself adds to the view is already in
    // the picture that the posed one is compared with.
    const QImage cBefore = KeptPicture(*pView, OutputFolder() + QStringLiteral("/pose-before.png"));

    // A click on the joint selects it; the view's next frame finds what lies under the cursor.
    float x = 0.0f, y = 0.0f;
    pView->Camera()->ProjectToWindow(
        pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f), x, y, nullptr);
    // Mouse positions are whole pixels; cutting off the fraction shifts the point by less than one
    // pixel.
    const QPoint cJoint{int(x), int(y)};
    // Each move draws a frame at once, because the view looks up what is under the cursor while
    // drawing. A press sent without that frame would act on what an earlier cursor position had
    // found. Moves carry no button of their own; the held ones go in eButtons.
    const auto fMove = [&](const QPoint &c, Qt::MouseButtons eButtons) {
        SendMouse(pView, QEvent::MouseMove, c, Qt::NoButton, eButtons);
        pView->updateGL();
        QApplication::processEvents();
    };
    fMove(cJoint, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cJoint, Qt::LeftButton, Qt::LeftButton);
    // Qt reports the buttons still held after the event, so a release names the left button as its
    // cause but lists none as down.
    SendMouse(pView, QEvent::MouseButtonRelease, cJoint, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(pSkeleton->m_pSelectedBone, pJoint);

    // A drag on the lower half turns the joint about the view axis through its pivot.
    const QPoint cFrom = cJoint + QPoint(30, 40), cTo = cJoint + QPoint(-30, 40);
    // Window y grows downwards, so +40 is below the joint. Seen from the joint, the ends (30, 40)
    // and (-30, 40) lie 2·atan(30/40), about 74°, apart, which gives a clear turn. The hover comes
    // first so that the press starts from a frame drawn for this position.
    fMove(cFrom, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    // Six moves of 10 pixels each. Counting from 1 skips the start, where the cursor already is,
    // and the last move lands exactly on cTo.
    for (int i = 1; i <= 6; ++i)
        fMove(cFrom + (cTo - cFrom) * i / 6, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    // A rest position on the rim of the top cap, where the joint has full weight and which is far
    // from the middle, so that a turn shows as a long path.
    const Vector cTop(0.0f, 20.0f, 10.0f);
    const float fMoved = (pJoint->TransformToLive(cTop) - cTop).Length();
    EXPECT_GT(fMoved, 5.0f) << "the top of the cylinder turns with the joint";
    const QImage cPosed = KeptPicture(*pView, OutputFolder() + QStringLiteral("/pose-after.png"));
    EXPECT_FALSE(ChangedPixels(cBefore, cPosed, 8).isEmpty());

    // The same pair serves both directions: replaying the undo buffer steps back, replaying the
    // redo buffer steps forward again.
    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    ASSERT_NE(cBuffers.m_pUndo, nullptr);
    detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);
    // The six moves of the drag must count as a single step, since only one replay has run. If
    // each move were its own step, the top would still be displaced here.
    EXPECT_LT((pJoint->TransformToLive(cTop) - cTop).Length(), 1e-3f) << "one undo takes the drag back";
    EXPECT_EQ(pSkeleton->m_pSelectedBone, pJoint) << "the selection is the click's own step";
    detail::ReplayOperations(cBuffers, *cBuffers.m_pRedo);
    EXPECT_NEAR((pJoint->TransformToLive(cTop) - cTop).Length(), fMoved, 1e-3f);
    // Kept only for looking at; nothing is compared with it.
    KeptPicture(*pView, OutputFolder() + QStringLiteral("/pose-redone.png"));
}

// The weight brush from the tray in the main window: a drag paints the selected joint's painted
// weights; a drag with Shift held (the temporary smoothing function) strokes the same brush in
// smoothing mode; the next plain drag paints again.
TEST_F(PoseWindow, WeightsToolPaintsAndSmoothsWithShift)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    // The named object keeps the data folder set until the test ends, which covers the frames
    // drawn during the strokes as well.
    const DataFolderScope cDataFolder(QStringLiteral(KALVEX_PROGRAM_FOLDER));
    m_pWindow->resize(700, 560);
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pView && pInterface);
    PlainMesh cMesh = Cylinder(24, 16);
    const QString sFile = WriteObjFile(TemporaryFolder() + QStringLiteral("/cylinder.obj"), cMesh,
                                       [](const Vector &v) { return Vector(10.0f * v.x, 2.5f * v.y - 20.0f, 10.0f * v.z); });
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(Kernel()->Scene()->Import(cData, sFile), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    SubdivisionLevel *pLevel = pGeometry->LowestLevel();
    // Kept in a variable here, because the painted weights are read from it after each stroke.
    auto *pData = dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
    ASSERT_NE(pData, nullptr);
    QVector<float> aWeights(int(pLevel->VertexCount()));
    // A hard step instead of a ramp: vertices at y = 0 or below start at exactly 0, the others at
    // exactly 1.
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        aWeights[int(v)] = pLevel->VertexPosition(v).y > 0.0f ? 1.0f : 0.0f;
    const int iJoint = PosingOperation::DoCreateJoint(pLevel, aWeights, Vector(0.0f, 1.0f, 0.0f), false);
    ASSERT_GT(iJoint, 0);
    Skeleton *pSkeleton = Skeleton::ByMesh(pLevel, false);
    Bone *pJoint = pSkeleton->Bone(uint8_t(iJoint));

    GUI::MTray *pTray = TrayHolding(QStringLiteral("Weights"));
    ASSERT_NE(pTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTray, QStringLiteral("Weights")));
    auto *pBrush = dynamic_cast<WeightPainter *>(pInterface->ActiveBrushOperation());
    ASSERT_NE(pBrush, nullptr);
    // The tool starts at strength 0; the artist raises it.
    pBrush->SetBrushStrength(1.0f);

    // A click on the joint selects it.
    float x = 0.0f, y = 0.0f;
    pView->Camera()->ProjectToWindow(pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f), x, y, nullptr);
    const QPoint cJoint{int(x), int(y)};
    SendMouse(pView, QEvent::MouseMove, cJoint, Qt::NoButton, Qt::NoButton);
    // The frame between move and press lets the view find the joint under the cursor.
    pView->updateGL();
    QApplication::processEvents();
    SendMouse(pView, QEvent::MouseButtonPress, cJoint, Qt::LeftButton, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cJoint, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    // An ASSERT, since the strokes below paint the weights of the selected joint and would mean
    // nothing without one.
    ASSERT_EQ(pSkeleton->m_pSelectedBone, pJoint);
    const QPoint cCentre(pView->width() / 2, pView->height() / 2);
    // The events are built here so that the modifiers can be set on each of them: the move, the
    // press and the release all carry the same Shift state.
    const auto fDrag = [&](Qt::KeyboardModifiers eModifiers) {
        const auto fSend = [&](QEvent::Type eType, const QPoint &c, Qt::MouseButton eButton, Qt::MouseButtons eButtons) {
            QMouseEvent cEvent(eType, QPointF(c), QPointF(pView->mapToGlobal(c)), eButton, eButtons, eModifiers);
            // sendEvent delivers before it returns and doesn't take ownership, so the event may
            // live on the stack.
            QApplication::sendEvent(pView, &cEvent);
            QApplication::processEvents();
        };
        // Over the lower half, where the joint weighs nothing yet.
        const QPoint cFrom = cCentre + QPoint(-20, 30), cTo = cCentre + QPoint(20, 30);
        fSend(QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
        fSend(QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
        // Eight moves of 5 pixels each, ending exactly on cTo, so the stroke passes over the
        // surface instead of jumping across it.
        for (int i = 1; i <= 8; ++i)
            fSend(QEvent::MouseMove, cFrom + (cTo - cFrom) * i / 8, Qt::NoButton, Qt::LeftButton);
        fSend(QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
    };
    // Returns a copy, so a result stored before a stroke stays unchanged while the brush works on.
    // It is first called after the first stroke, which prepares these weights.
    const auto fPainted = [&] { return pData->m_aPaintedWeights[0]; };
    fDrag(Qt::NoModifier);
    const QVector<float> aPainted = fPainted();
    // The loop below indexes both arrays with the same v, so the sizes have to agree before it
    // runs.
    ASSERT_EQ(aPainted.size(), qsizetype(pLevel->VertexCount())) << "the stroke prepared the painted weights";
    EXPECT_FALSE(pBrush->m_cSmooth.Value());
    QVector<float> aStart = aWeights;
    int iPainted = 0;
    for (int v = 0; v < aPainted.size(); ++v)
        iPainted += aPainted[v] != aStart[v];
    EXPECT_GT(iPainted, 0) << "a plain drag paints";

    // Shift is given twice: as a key event to the view and as a modifier on the drag's mouse
    // events. The key is released only after the stroke has ended.
    QTest::keyPress(pView, Qt::Key_Shift, Qt::ShiftModifier);
    fDrag(Qt::ShiftModifier);
    QTest::keyRelease(pView, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(pInterface->ActiveBrushOperation(), pBrush) << "the weight brush smooths itself";
    // The flag still tells the kind of the last stroke after the key is up; the next plain drag
    // has to clear it.
    EXPECT_TRUE(pBrush->m_cSmooth.Value()) << "the shift drag was a smoothing stroke";
    EXPECT_NE(fPainted(), aPainted) << "smoothing changes the painted weights";
    // A fresh snapshot, because the third stroke must be judged against the smoothed weights, not
    // the first painted ones.
    const QVector<float> aSmoothed = fPainted();
    fDrag(Qt::NoModifier);
    EXPECT_FALSE(pBrush->m_cSmooth.Value());
    EXPECT_NE(fPainted(), aSmoothed);
}

// The pivot tool from the tray: a drag from the joint moves its pivot with the cursor, one
// undo step.
TEST_F(PoseWindow, MovePivotToolDragsThePivot)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->resize(700, 560);
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_TRUE(pView && pInterface);
    PlainMesh cMesh = Cylinder(24, 16);
    const QString sFile = WriteObjFile(TemporaryFolder() + QStringLiteral("/cylinder.obj"), cMesh,
                                       [](const Vector &v) { return Vector(10.0f * v.x, 2.5f * v.y - 20.0f, 10.0f * v.z); });
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(Kernel()->Scene()->Import(cData, sFile), nullptr);
    SubdivisionLevel *pLevel = Kernel()->Scene()->Geometry(0)->LowestLevel();
    ASSERT_NE(dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true)), nullptr);
    QVector<float> aWeights(int(pLevel->VertexCount()));
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        aWeights[int(v)] = pLevel->VertexPosition(v).y > 0.0f ? 1.0f : 0.0f;
    const int iJoint = PosingOperation::DoCreateJoint(pLevel, aWeights, Vector(0.0f, 1.0f, 0.0f), false);
    ASSERT_GT(iJoint, 0);
    Skeleton *pSkeleton = Skeleton::ByMesh(pLevel, false);
    Bone *pJoint = pSkeleton->Bone(uint8_t(iJoint));
    GUI::MTray *pTray = TrayHolding(QStringLiteral("Move Pivot"));
    ASSERT_NE(pTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTray, QStringLiteral("Move Pivot")));
    // A copy taken before the drag; it is the base for the distance moved and the value the undo
    // must restore.
    const Vector cBefore = pJoint->m_vPivot;
    float x = 0.0f, y = 0.0f;
    pView->Camera()->ProjectToWindow(pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f), x, y, nullptr);
    const QPoint cFrom{int(x), int(y)}, cTo = cFrom + QPoint(30, 0);
    SendMouse(pView, QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
    // There is no separate click in this test: the one press both selects the joint and begins the
    // drag, so this frame must already have found the joint under the cursor.
    pView->updateGL();
    QApplication::processEvents();
    SendMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    // Six moves of 5 pixels to the right, at a constant height.
    for (int i = 1; i <= 6; ++i)
    {
        SendMouse(pView, QEvent::MouseMove, cFrom + (cTo - cFrom) * i / 6, Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
    }
    SendMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(pSkeleton->m_pSelectedBone, pJoint) << "the press selected the joint";
    EXPECT_GT(pJoint->m_vPivot.x - cBefore.x, 1.0f) << "the pivot moved to the right";
    // Projects the moved pivot back into the window, overwriting x and y. A pivot that had stayed
    // put would be about 30 pixels from cTo, well outside the 6 allowed.
    pView->Camera()->ProjectToWindow(pSkeleton->TransformationNode()->TransformToWorld(pJoint->Pivot(), 1.0f), x, y, nullptr);
    EXPECT_NEAR(x, float(cTo.x()), 6.0f) << "the pivot follows the cursor";
    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    // A single replay has to take back all six moves together.
    detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);
    EXPECT_EQ(pJoint->m_vPivot, cBefore);
}
