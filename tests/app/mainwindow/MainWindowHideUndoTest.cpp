// Hiding as a new user meets it: a cube in the main window subdivided with its hotkey, every
// face selected and hidden with theirs, leaving an empty view, and the hiding undone, which
// brings back both the faces and the picture on the screen. The pictures are kept in the test
// output.
#include "MainWindowFixture.h"

#include "EventGate.h"
#include "Kernel.h"
#include "Node.h"
#include "Scene.h"
#include "app/ProgressState.h"
#include "interaction/GUIInterface.h"
#include "interaction/UndoSteps.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using MainWindowHideUndo = MainWindowFixture;

/// The mesh scaled up as an OBJ file in the folder.
QString WriteObj(const PlainMesh &cMesh, const QString &sFolder, float fScale)
{
    return WriteObjFile(sFolder + QStringLiteral("/mesh.obj"), cMesh, [&](const Vector &v) {
        return Vector(fScale * (v.x - 0.5f), fScale * (v.y - 0.5f), fScale * (v.z - 0.5f));
    });
}

/// The picture the view shows now, without drawing it again.
QImage Shown(SceneView &cView, const QString &sFile)
{
    cView.SaveScreenshot(sFile);
    return QImage(sFile).convertToFormat(QImage::Format_RGB32);
}

/// The picture after drawing the view.
QImage Grab(SceneView &cView, const QString &sFile)
{
    cView.updateGL();
    return Shown(cView, sFile);
}

unsigned DifferentPixels(const QImage &cA, const QImage &cB)
{
    if (cA.size() != cB.size())
        return unsigned(std::max(cA.width() * cA.height(), cB.width() * cB.height()));
    unsigned iCount = 0;
    for (int y = 0; y < cA.height(); ++y)
        for (int x = 0; x < cA.width(); ++x)
            iCount += cA.pixel(x, y) != cB.pixel(x, y) ? 1u : 0u;
    return iCount;
}

/// Counts the frames the view draws, and those drawn while a progress run is under way.
class FrameCounter : public virtual Node
{
public:
    explicit FrameCounter(SceneView &cView) { m_eFrame.Connect(cView.FrameStartGate()); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType) override
    {
        if (&cAttribute != &m_eFrame)
            return;
        ++m_iFrames;
        const GUI::ProgressBar *pBar = detail::s_cProgressState.m_pBar;
        if (pBar && !pBar->IsFinished())
            ++m_iFramesInProgress;
    }
    EventGate m_eFrame{this, QStringLiteral("frame")};
    int m_iFrames = 0;
    int m_iFramesInProgress = 0;
};

} // namespace

TEST_F(MainWindowHideUndo, HotkeysSubdivideSelectAndHideAndUndoBringsThePictureBack)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pInterface, nullptr);

    auto *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(pScene->Import(cData, WriteObj(Cube(), TemporaryFolder(), 20.0f)), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    pView->setFocus();

    QTest::keyClick(pView, Qt::Key_D, Qt::ShiftModifier); // "Subdivide faces"
    EXPECT_EQ(pGeometry->LevelCount(), 2u);
    XSubdivisionLevel *pLevel = pGeometry->GetActiveLevel();
    ASSERT_NE(pLevel, nullptr);
    EXPECT_EQ(pLevel->FaceCount(), 24u);

    QTest::keyClick(pView, Qt::Key_A, Qt::ControlModifier); // "Select all"
    EXPECT_EQ(pLevel->SelectedFaceCount(), pLevel->FaceCount());
    // The view from the same camera without its geometries: what hiding every face leaves.
    pView->m_bShowGeometry = false;
    const QImage cEmpty = Grab(*pView, OutputFolder() + QStringLiteral("/hide-no-geometry.png"));
    pView->m_bShowGeometry = true;
    const QImage cShown = Grab(*pView, OutputFolder() + QStringLiteral("/hide-before.png"));
    ASSERT_GT(DifferentPixels(cEmpty, cShown), 0u) << "the cube is drawn";

    QTest::keyClick(pView, Qt::Key_H); // "Hide selected"
    EXPECT_EQ(pLevel->m_iHiddenFaceCount, pLevel->FaceCount());
    EXPECT_EQ(DifferentPixels(cEmpty, Grab(*pView, OutputFolder() + QStringLiteral("/hide-hidden.png"))), 0u) << "an empty view";

    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    ASSERT_NE(cBuffers.m_pUndo, nullptr);
    detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);
    EXPECT_EQ(pLevel->m_iHiddenFaceCount, 0u);
    // The step itself has the view drawn again: the picture comes back without a redraw
    // from outside.
    QApplication::processEvents();
    EXPECT_EQ(DifferentPixels(cShown, Shown(*pView, OutputFolder() + QStringLiteral("/hide-undone.png"))), 0u);
}

// Subdividing starts and reports progress while the new level is half-built: the status
// line's repaint and the pending events each report lets run must not draw the view, also
// when a timer fires with a redraw pending.
TEST_F(MainWindowHideUndo, ATimerDuringSubdivisionDoesNotPaintTheHalfBuiltLevel)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    ASSERT_NE(pView, nullptr);
    auto *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(pScene->Import(cData, WriteObj(Cube(), TemporaryFolder(), 20.0f)), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    auto *pCamera = dynamic_cast<XCamera *>(pScene->ActiveCamera());
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_NE(pCamera, nullptr);
    pView->setFocus();

    FrameCounter cCounter(*pView);
    QTimer cTimer;
    // Keeps a redraw pending at every tick, so that any tick that gets through paints.
    QObject::connect(&cTimer, &QTimer::timeout, [pCamera] { pCamera->RequestRedraw(); });
    cTimer.start(0);
    pCamera->RequestRedraw();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(pView, Qt::Key_D, Qt::ShiftModifier); // "Subdivide faces"
    EXPECT_EQ(pGeometry->LevelCount(), 4u);
    EXPECT_EQ(cCounter.m_iFramesInProgress, 0);

    // Once the work is done the pending redraw is drawn at the next tick.
    const int iFrames = cCounter.m_iFrames;
    EXPECT_TRUE(QTest::qWaitFor([&] { return cCounter.m_iFrames > iFrames; }, 5000));
    cTimer.stop();
}

} // namespace kalvex::test
