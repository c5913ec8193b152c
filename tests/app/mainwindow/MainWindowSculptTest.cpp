// Sculpting as a new user meets it: a subdivided torus in the main window, the number keys
// choosing sculpt tools (the tool tray follows), and a left-button drag over the surface
// changing the view only around its path, undone in one step. The pictures are kept in the
// test output.
#include "MainWindowFixture.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/DocumentsFolder.h"
#include "brush/Brush.h"
#include "Scene.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TabPanel.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceActions.h"
#include "interaction/UndoSteps.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "render/SceneView.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>
#include <QtCore/QTextStream>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace kalvex::test {
namespace {

using MainWindowSculpt = MainWindowFixture;

/// A 24 × 12 torus as an OBJ file, scaled so that a brush of the default size is local.
QString WriteTorus(const QString &sFolder)
{
    return WriteObjFile(sFolder + QStringLiteral("/torus.obj"), TorusGrid(24, 12), [](const Vector &v) { return v * 20.0f; });
}

/// The tray on the current tab of the first tray panel.
GUI::MTray *TrayInView(Kalvex &cWindow)
{
    auto *pPanel = cWindow.Frames().value(0);
    auto *pTabs = pPanel ? pPanel->findChild<GUI::TabPanel *>(QStringLiteral("tab")) : nullptr;
    return pTabs ? dynamic_cast<GUI::MTray *>(GUI::TabContent(pTabs->currentWidget())) : nullptr;
}

/// A key tapped on the view, as the keyboard sends it.
void TapKey(QWidget *pView, Qt::Key eKey, const QString &sText)
{
    QKeyEvent cPress(QEvent::KeyPress, eKey, Qt::NoModifier, sText);
    QApplication::sendEvent(pView, &cPress);
    QKeyEvent cRelease(QEvent::KeyRelease, eKey, Qt::NoModifier, sText);
    QApplication::sendEvent(pView, &cRelease);
}

/// The first tray of that kind.
GUI::MTray *TrayOfType(const QString &sType)
{
    for (GUI::MTray *pTray : GUI::MTray::Trays())
        if (pTray->Kind() == sType)
            return pTray;
    return nullptr;
}

/// The distance from the point to the nearest segment of the path.
float DistanceToPath(const Vector &p, const std::vector<Vector> &aPath)
{
    auto Length = [](const Vector &v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    float fBest = aPath.size() == 1 ? Length(p - aPath[0]) : std::numeric_limits<float>::max();
    for (size_t i = 1; i < aPath.size(); ++i)
    {
        const Vector a = aPath[i - 1], d = aPath[i] - a, w = p - a;
        const float fLength = d.x * d.x + d.y * d.y + d.z * d.z;
        const float t = fLength > 0.0f ? std::clamp((w.x * d.x + w.y * d.y + w.z * d.z) / fLength, 0.0f, 1.0f) : 0.0f;
        fBest = std::min(fBest, Length(w - d * t));
    }
    return fBest;
}

std::vector<Vector> Positions(XSubdivisionLevel &cLevel)
{
    std::vector<Vector> aPositions(cLevel.VertexCount());
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        aPositions[v] = cLevel.VertexData(v).Position();
    return aPositions;
}

unsigned DifferentPositions(const std::vector<Vector> &aBefore, XSubdivisionLevel &cLevel)
{
    unsigned iDifferent = 0;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        iDifferent += std::memcmp(&aBefore[v], &cLevel.VertexData(v), sizeof(float) * 3) != 0 ? 1u : 0u;
    return iDifferent;
}

} // namespace

TEST_F(MainWindowSculpt, NumberKeysChooseToolsAndADragSculpts)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pView, nullptr);

    // The torus, subdivided twice and saved as the user's file.
    auto *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(pScene->Import(cData, WriteTorus(TemporaryFolder())), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    EXPECT_TRUE(pScene->Save(TemporaryFolder() + QStringLiteral("/torus.kvx")));

    // The number keys press the items of the tool tray in view.
    GUI::MTray *pTray = TrayInView(*m_pWindow);
    ASSERT_NE(pTray, nullptr);
    ASSERT_GE(pTray->Items().size(), 3);
    pView->setFocus();
    TapKey(pView, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(pTray->CurrentPosition(), 2);
    TapKey(pView, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(pTray->CurrentPosition(), 1);
    ASSERT_NE(pInterface->ActiveBrushOperation(), nullptr) << pInterface->CurrentToolName().toStdString();

    // A drag across the middle of the view raises the surface under its path only.
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    const std::vector<Vertex> aBefore(pLevel->VertexArray(), pLevel->VertexArray() + pLevel->VertexCount());
    const QPoint cFrom(pView->width() / 2 - 40, pView->height() / 2), cTo(pView->width() / 2 + 40, pView->height() / 2);
    // The brush ring stands where the stroke ends, in this picture and in the one after undo.
    SendMouse(pView, QEvent::MouseMove, cTo, Qt::NoButton, Qt::NoButton);
    const QImage cBefore = Screenshot(*pView, OutputFolder() + QStringLiteral("/sculpt-before.png"));
    SendMouse(pView, QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
    SendMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(pInterface->IsStrokeInProgress());
    for (int i = 1; i <= 8; ++i)
        SendMouse(pView, QEvent::MouseMove, cFrom + (cTo - cFrom) * i / 8, Qt::NoButton, Qt::LeftButton);
    SendMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
    unsigned iMoved = 0;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        iMoved += std::memcmp(&aBefore[v], &pLevel->VertexData(v), sizeof(float) * 3) != 0 ? 1u : 0u;
    EXPECT_GT(iMoved, 0u);
    EXPECT_LT(iMoved, pLevel->VertexCount()) << "the brush acts around the path only";
    const QImage cAfter = Screenshot(*pView, OutputFolder() + QStringLiteral("/sculpt-after.png"));
    const QRect cChanged = ChangedPixels(cBefore, cAfter);
    ASSERT_FALSE(cChanged.isEmpty()) << "the drag changed nothing";
    const int iRadius = int(pView->width() / 4);
    EXPECT_TRUE(QRect(cFrom, cTo).adjusted(-iRadius, -iRadius, iRadius, iRadius).contains(cChanged))
        << cChanged.x() << ' ' << cChanged.y() << ' ' << cChanged.width() << ' ' << cChanged.height();

    // The stroke is one undo step: replaying it puts every vertex back.
    ASSERT_NE(pInterface->UndoBuffer(), nullptr);
    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    detail::ReplayOperations(cBuffers, *pInterface->UndoBuffer());
    unsigned iStillMoved = 0;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        iStillMoved += std::memcmp(&aBefore[v], &pLevel->VertexData(v), sizeof(float) * 3) != 0 ? 1u : 0u;
    EXPECT_EQ(iStillMoved, 0u);
    // The view shows the surface as it was: the undo redraws what it restored. The normals
    // renewed around the restored vertices may round differently from the first ones, which
    // shades a pixel one step apart at most.
    SendMouse(pView, QEvent::MouseMove, cTo, Qt::NoButton, Qt::NoButton);
    const QRect cStillChanged =
        ChangedPixels(cBefore, Screenshot(*pView, OutputFolder() + QStringLiteral("/sculpt-undone.png")), 2);
    EXPECT_TRUE(cStillChanged.isEmpty()) << cStillChanged.x() << ' ' << cStillChanged.y() << ' ' << cStillChanged.width() << ' '
                                         << cStillChanged.height();
}

// Sculpt picked in the tool tray; a drag with a stamp from the stamp tray and stroke smoothing
// on moves the surface only within the brush radius of its path and undoes in one step; the
// flood with nothing selected changes the geometry and undoes in one step too.
TEST_F(MainWindowSculpt, TrayChosenStrokesAndFloodUndoInOneStep)
{
    // The stamp image where the stamp tray looks for its items: the user's data folder.
    const QString sStamps = detail::DocumentsFolder() + QStringLiteral("/Kalvex/") + detail::ApplicationVersionFolder() +
                            QStringLiteral("/data/Stamps");
    ASSERT_TRUE(QDir().mkpath(sStamps));
    const QString sBuiltStamp = QStringLiteral(KALVEX_PLUGIN_DIR "../Stamps/bw_brickTile.tif");
    ASSERT_TRUE(QFile::copy(sBuiltStamp, sStamps + QStringLiteral("/bw_brickTile.tif"))) << sBuiltStamp.toStdString();
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pView, nullptr);

    auto *pScene = Kernel()->Scene();
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(pScene->Import(cData, WriteTorus(TemporaryFolder())), nullptr);
    auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(0));
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());
    ASSERT_TRUE(pGeometry->SubdivideActiveLevel());

    // Sculpt from the tool tray, named in the log by its display name and identifier.
    GUI::MTray *pTools = TrayOfType(QStringLiteral("Tool"));
    ASSERT_NE(pTools, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTools, QStringLiteral("Sculpt")));
    ::Brush *pBrush = pInterface->CurrentBrush();
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->StringID(), QStringLiteral("Sculpt"));
    EXPECT_TRUE(LogText().contains(QStringLiteral("%1[%2] brush selected").arg(pBrush->DisplayName(), pBrush->StringID())))
        << LogText().toStdString();
    BrushOperation *pOperation = pInterface->ActiveBrushOperation();
    ASSERT_NE(pOperation, nullptr);

    // One drag across the torus with the stamp from the stamp tray and stroke smoothing on
    // moves vertices only within the brush radius of its picked path (world space; the size
    // is the radius) and undoes in one step. The drag crosses the hole: the first stamp waits
    // for a direction, and the smoothed path, which trails the pointer, reaches the far side
    // only as the release runs it on to the last point.
    GUI::MTray *pStamps = TrayOfType(QStringLiteral("Stamp"));
    ASSERT_NE(pStamps, nullptr);
    const QString sStamp = sStamps + QStringLiteral("/bw_brickTile.tif");
    XSubdivisionLevel *pLevel = pGeometry->GetHighestLevel();
    const std::vector<Vector> aBefore = Positions(*pLevel);
    ASSERT_NE(pInterface->UndoBuffer(), nullptr);
    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    // Across the left side of the ring, whatever room the trays leave the view.
    const int iHeight = pView->height();
    const QPoint cFrom(pView->width() / 2 - iHeight * 22 / 100, iHeight / 2),
        cTo(pView->width() / 2 - iHeight * 12 / 100, iHeight / 2);
    ASSERT_TRUE(ClickTrayItem(*pStamps, sStamp));
    EXPECT_TRUE(pOperation->StampConfig().m_bEnabled);
    EXPECT_EQ(pOperation->StampConfig().m_sFileName, sStamp);
    pOperation->SetStrokeSmoothing(true, 1.0f);
    ASSERT_TRUE(pInterface->UsesStrokeSmoothing());

    std::vector<Vector> aPath;
    auto KeepHit = [&]() {
        if (pInterface->CursorHits().HitCount() > 0)
            aPath.push_back(pInterface->CursorHits().Hit(0)->m_cPosition);
    };
    SendMouse(pView, QEvent::MouseMove, cFrom, Qt::NoButton, Qt::NoButton);
    KeepHit();
    SendMouse(pView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i)
    {
        SendMouse(pView, QEvent::MouseMove, cFrom + (cTo - cFrom) * i / 8, Qt::NoButton, Qt::LeftButton);
        KeepHit();
    }
    SendMouse(pView, QEvent::MouseButtonRelease, cTo, Qt::LeftButton, Qt::NoButton);
    ASSERT_FALSE(aPath.empty()) << "the drag missed the torus";
    Screenshot(*pView, OutputFolder() + QStringLiteral("/stroke.png"));

    const float fRadius = pInterface->BrushSize();
    ASSERT_GT(fRadius, 0.0f);
    unsigned iMoved = 0, iFar = 0;
    float fFarthest = 0.0f;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        if (std::memcmp(&aBefore[v], &pLevel->VertexData(v), sizeof(float) * 3) != 0)
        {
            ++iMoved;
            const float fDistance = DistanceToPath(aBefore[v], aPath);
            fFarthest = std::max(fFarthest, fDistance);
            iFar += fDistance > fRadius * 1.1f ? 1u : 0u;
        }
    EXPECT_GT(iMoved, 0u);
    EXPECT_LT(iMoved, pLevel->VertexCount());
    EXPECT_EQ(iFar, 0u) << "radius " << fRadius << ", farthest moved vertex " << fFarthest;

    detail::ReplayOperations(cBuffers, *pInterface->UndoBuffer());
    EXPECT_EQ(DifferentPositions(aBefore, *pLevel), 0u) << "one undo step takes the whole stroke back";

    // The flood with nothing selected acts on the active geometry, as one undo step.
    ASSERT_TRUE(pInterface->SelectedGeometries().isEmpty());
    pInterface->Flood()->OnActivate(false);
    EXPECT_GT(DifferentPositions(aBefore, *pLevel), 0u);
    Screenshot(*pView, OutputFolder() + QStringLiteral("/flooded.png"));
    detail::ReplayOperations(cBuffers, *pInterface->UndoBuffer());
    EXPECT_EQ(DifferentPositions(aBefore, *pLevel), 0u) << "one undo step takes the flood back";
    Screenshot(*pView, OutputFolder() + QStringLiteral("/flood-undone.png"));
}

// A new user's first minutes: a tool is current from the start, and after a click on a tool
// in the tray the keyboard still drives the brush: B shows the brush indicator and "["
// shrinks the brush, instead of the tray taking the letters to search its rows.
TEST_F(MainWindowSculpt, ToolAtStartAndHotkeysAfterATrayClick)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::setActiveWindow(m_pWindow.get());
    QApplication::processEvents();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pInterface->CurrentBrush(), nullptr) << "no tool at start: the first drag would do nothing";
    EXPECT_EQ(pInterface->CurrentBrush()->StringID(), QStringLiteral("Sculpt"));
    ASSERT_NE(pInterface->ActiveBrushOperation(), nullptr);

    GUI::MTray *pTools = TrayInView(*m_pWindow);
    ASSERT_NE(pTools, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTools, QStringLiteral("Flatten")));
    ASSERT_NE(pInterface->CurrentBrush(), nullptr);
    EXPECT_EQ(pInterface->CurrentBrush()->StringID(), QStringLiteral("Flatten"));
    const int iChosen = pTools->CurrentPosition() - 1;

    // The keys go where the keyboard sends them: the window's focus widget.
    QWidget *pFocus = m_pWindow->focusWidget() ? m_pWindow->focusWidget() : m_pWindow.get();
    EXPECT_FALSE(pTools->isAncestorOf(pFocus)) << pFocus->metaObject()->className();
    QTest::keyPress(pFocus, Qt::Key_B);
    EXPECT_TRUE(pInterface->ShowsBrushIndicator());
    QTest::keyRelease(pFocus, Qt::Key_B);
    EXPECT_FALSE(pInterface->ShowsBrushIndicator());
    EXPECT_EQ(pTools->CurrentPosition() - 1, iChosen);
    EXPECT_EQ(pInterface->CurrentBrush()->StringID(), QStringLiteral("Flatten"));

    const float fSize = pInterface->BrushSize();
    ASSERT_GT(fSize, 0.0f);
    QTest::keyClick(pFocus, Qt::Key_BracketLeft);
    EXPECT_NEAR(pInterface->BrushSize(), 0.9f * fSize, 1e-4f * fSize);

    // A mesh imported as the File menu does becomes the active one; after "Subdivide faces"
    // the status bar's statistics line names the active and the highest level once the view
    // has drawn.
    Scene::LoadData cData(true, -1, 0);
    pInterface->LoadFiles(cData, WriteTorus(TemporaryFolder()), GUI::Interface::ImportKind::File);
    ASSERT_NE(pInterface->ActiveGeometry(), nullptr);
    pInterface->ExecuteFunction(QStringLiteral("Subdivide faces"));
    Screenshot(*m_pWindow->View3D(), OutputFolder() + QStringLiteral("/subdivided.png"));
    QLabel *pStatistics = nullptr;
    for (QLabel *pLabel : m_pWindow->statusBar()->findChildren<QLabel *>())
        if (pLabel->accessibleName() == QLatin1String("HelpLabelStatusBar"))
            pStatistics = pLabel;
    ASSERT_NE(pStatistics, nullptr);
    EXPECT_TRUE(pStatistics->text().contains(QStringLiteral("Active: 1, Highest: 1"))) << pStatistics->text().toStdString();
}

// "Subdivide faces" leaves the pick under the cursor to the next pointer move: that move
// finds the new level, and a face of it.
TEST_F(MainWindowSculpt, APointerMoveAfterSubdividingPicksTheNewLevel)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pView, nullptr);
    Scene::LoadData cData(true, -1, 0);
    pInterface->LoadFiles(cData, WriteTorus(TemporaryFolder()), GUI::Interface::ImportKind::File);
    auto *pGeometry = dynamic_cast<XGeometry *>(pInterface->ActiveGeometry());
    ASSERT_NE(pGeometry, nullptr);
    const QPoint cOnSurface(pView->width() / 2 + 40, pView->height() / 2);
    SendMouse(pView, QEvent::MouseMove, cOnSurface, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(pInterface->MeshUnderCursor(), pGeometry->GetActiveLevel());

    pInterface->ExecuteFunction(QStringLiteral("Subdivide faces"));
    XSubdivisionLevel *pNew = pGeometry->GetActiveLevel();
    ASSERT_NE(pNew, nullptr);
    ASSERT_EQ(pNew->Index(), 1u);
    SendMouse(pView, QEvent::MouseMove, cOnSurface + QPoint(1, 0), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(pInterface->MeshUnderCursor(), pNew);
    EXPECT_GE(pInterface->FaceUnderCursor(), 0);
    EXPECT_LT(unsigned(pInterface->FaceUnderCursor()), pNew->FaceCount());
}

} // namespace kalvex::test
