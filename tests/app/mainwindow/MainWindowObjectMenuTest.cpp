// The object menu as a new user meets it: two tori in the main window, a right press over
// the first opening its marking menu, "Delete Object" taking it out of the scene and the
// view, and one undo step bringing it back. The pictures are kept in the test output.
#include "MainWindowFixture.h"

#include "Kernel.h"
#include "PickHit.h"
#include "PickerLS.h"
#include "Scene.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "support/MarkingMenuScript.h"
#include "interaction/GUIInterface.h"
#include "interaction/UndoSteps.h"
#include "mesh/XMesh.h"
#include "render/SceneView.h"
#include "support/TestMeshes.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>


namespace kalvex::test {
namespace {

using MainWindowObjectMenu = MainWindowFixture;

/// A 24 × 12 torus of outer radius 3 × fScale, shifted along x, as an OBJ file.
QString WriteShiftedTorus(const QString &sFile, float fScale, float fShiftX)
{
    return WriteObjFile(sFile, TorusGrid(24, 12), [&](const Vector &v) { return Vector(fScale * v.x + fShiftX, fScale * v.y, fScale * v.z); });
}

void MoveTo(QWidget *pView, const QPoint &cAt)
{
    QMouseEvent cEvent(QEvent::MouseMove, QPointF(cAt), QPointF(pView->mapToGlobal(cAt)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(pView, &cEvent);
}

/// The geometry the cursor picks at the view position, or null.
Geometry *PickedAt(QWidget *pView, GUI::Interface &cInterface, const QPoint &cAt)
{
    MoveTo(pView, cAt);
    const PickerLS &cHits = cInterface.CursorHits();
    const XMesh *pMesh = cHits.HitCount() > 0 ? cHits.Hit(0)->m_pMesh : nullptr;
    return pMesh ? pMesh->Geometry() : nullptr;
}

QString Describe(const QRect &cBox)
{
    return QStringLiteral("%1,%2 %3x%4").arg(cBox.x()).arg(cBox.y()).arg(cBox.width()).arg(cBox.height());
}

} // namespace

TEST_F(MainWindowObjectMenu, RightPressDeletesTheGeometryAndOneUndoBringsItBack)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    SceneView *pView = m_pWindow->View3D();
    GUI::Interface *pInterface = m_pWindow->Interface();
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pInterface, nullptr);

    // Two tori side by side: the left one first.
    Scene *pScene = Kernel()->Scene();
    for (const auto &[pName, fShift] : {std::pair{"left", -25.0f}, std::pair{"right", 25.0f}})
    {
        Scene::LoadData cData(true, -1, 0);
        const QString sFile = TemporaryFolder() + QStringLiteral("/%1.obj").arg(QLatin1String(pName));
        ASSERT_NE(pScene->Import(cData, WriteShiftedTorus(sFile, 6.0f, fShift)), nullptr) << pName;
    }
    ASSERT_EQ(pScene->GeometryCount(), 2u);
    Geometry *pFirst = pScene->Geometry(0);
    Geometry *pSecond = pScene->Geometry(1);
    QApplication::processEvents();

    // Points of the middle row over each torus, found as the cursor finds them: the first
    // over the first torus, and the last over it and the first over the second, between
    // which the view shows neither.
    QPoint cOverFirst;
    int iLastOverFirst = -1, iFirstOverSecond = -1;
    for (int x = 2; x < pView->width() - 2; x += 3)
    {
        const QPoint cAt(x, pView->height() / 2);
        Geometry *pPicked = PickedAt(pView, *pInterface, cAt);
        if (pPicked == pFirst)
        {
            if (cOverFirst.isNull())
                cOverFirst = cAt;
            iLastOverFirst = x;
        }
        if (pPicked == pSecond && iFirstOverSecond < 0)
            iFirstOverSecond = x;
    }
    ASSERT_FALSE(cOverFirst.isNull()) << "the first torus is not in view";
    ASSERT_GE(iFirstOverSecond, 0) << "the second torus is not in view";
    ASSERT_LT(iLastOverFirst, iFirstOverSecond);
    // Every pixel right of the column halfway between them is on the second torus's side.
    const int iDivide = (iLastOverFirst + iFirstOverSecond) / 2;

    MoveTo(pView, cOverFirst);
    const QImage cBefore = Screenshot(*pView, OutputFolder() + QStringLiteral("/object-menu-before.png"));

    // The marking menus are the templates shipped beside the program, as its start-up reads
    // them; the menu answers as a user choosing "Delete Object" would.
    QStringList aShownItems;
    QPoint cShownAt;
    MenuScript cScript([&](const Radialcmd::MarkingMenu &cMenu, int iX, int iY) {
        aShownItems = ShownMenu(cMenu).Values();
        cShownAt = QPoint(iX, iY);
        return QStringLiteral("Geometry:Delete Object");
    });
    LoadShippedMarkingMenus();
    ASSERT_NE(GUI::MarkingMenuManager::Instance().CreateMarkingMenu(QStringLiteral("Geometry")), nullptr);
    QTest::mousePress(pView, Qt::RightButton, Qt::NoModifier, cOverFirst);
    QTest::mouseRelease(pView, Qt::RightButton, Qt::NoModifier, cOverFirst);

    EXPECT_TRUE(aShownItems.contains(QStringLiteral("Geometry:Delete Object"))) << aShownItems.join(' ').toStdString();
    EXPECT_EQ(cShownAt, pView->mapToGlobal(cOverFirst));
    ASSERT_EQ(pScene->GeometryCount(), 1u) << "the geometry is still in the scene";
    EXPECT_EQ(pScene->Geometry(0), pSecond);

    // The view changed where the first torus was, and only there.
    MoveTo(pView, cOverFirst);
    const QImage cDeleted = Screenshot(*pView, OutputFolder() + QStringLiteral("/object-menu-deleted.png"));
    const QRect cChanged = ChangedPixels(cBefore, cDeleted);
    ASSERT_FALSE(cChanged.isEmpty()) << "the view still shows the geometry";
    EXPECT_TRUE(cChanged.contains(cOverFirst)) << Describe(cChanged).toStdString();
    EXPECT_LT(cChanged.right(), iDivide) << Describe(cChanged).toStdString();

    // One undo step brings it back, and the view shows exactly what it showed before.
    ASSERT_NE(pInterface->UndoBuffer(), nullptr);
    detail::UndoBuffers cBuffers{pInterface->UndoBuffer(), pInterface->RedoBuffer()};
    detail::ReplayOperations(cBuffers, *pInterface->UndoBuffer());
    EXPECT_EQ(pScene->GeometryCount(), 2u);
    MoveTo(pView, cOverFirst);
    const QRect cStillChanged =
        ChangedPixels(cBefore, Screenshot(*pView, OutputFolder() + QStringLiteral("/object-menu-undone.png")));
    EXPECT_TRUE(cStillChanged.isEmpty()) << Describe(cStillChanged).toStdString();
}

} // namespace kalvex::test
