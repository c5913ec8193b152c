/*
 * Sends hand-made mouse and context menu events to a view and checks which interface calls come
 * out of them. A recording service object stands in for the interface while a fixture lives and
 * writes each call it overrides as a line of text. The tests compare the whole list of lines, so a
 * missing, extra or reordered call fails them.
 */
#include "SceneViewFixture.h"

#include "PickerLS.h"
#include "render/KvxContextMenuEvent.h"
#include "objectmodel/InterfaceServices.h"
#include "support/TestMeshes.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

namespace kalvex {
namespace {

/// Records what the view asks of the interface; a cursor process "picks" the geometry given.
class MenuServices : public detail::InterfaceServices
{
public:
    void ProcessCursor(const QPoint &cPosition) override
    {
        m_aCalls << QStringLiteral("process %1,%2").arg(cPosition.x()).arg(cPosition.y());
        // Read here because the lock is back by the time the event returns; stays false when
        // nothing is to be picked.
        m_bUnlockedWhilePicking = m_pPicked && !m_pPicked->Locked();
        // With nothing to pick, the hit list is left as it was, so earlier hits stay until they
        // are cleared.
        if (m_pPicked)
            CursorHits().AddHit(m_pPicked->GetLowestLevel(), 0, Vector(), Vector(0, 0, 1), 0.5f, 0);
    }
    void ShowContextMenu(Geometry *pGeometry, const QPoint &cGlobal, bool) override
    {
        // The comparison prints as 1 or 0: "object menu 1" means the menu was asked for the picked
        // geometry itself.
        m_aCalls << QStringLiteral("object menu %1 at %2,%3").arg(pGeometry == m_pPicked).arg(cGlobal.x()).arg(cGlobal.y());
        m_eShapeDuringMenu = SceneView::Current()->cursor().shape();
    }
    void ShowEmptySpaceMenu(const QPoint &cGlobal) override
    {
        m_aCalls << QStringLiteral("empty menu at %1,%2").arg(cGlobal.x()).arg(cGlobal.y());
    }
    void FocusMainWindow(Qt::FocusReason eReason) override { m_aCalls << QStringLiteral("focus %1").arg(int(eReason)); }

    XGeometry *m_pPicked = nullptr;
    bool m_bUnlockedWhilePicking = false;
    // Starts as the view's normal shape, so reading an arrow later proves that the menu call
    // changed it.
    Qt::CursorShape m_eShapeDuringMenu = Qt::BlankCursor;
    QStringList m_aCalls;
};

struct InputFixture : test::ViewFixture
{
    InputFixture() { m_pPrevious = detail::InterfaceServices::Install(&m_cServices); }
    ~InputFixture()
    {
        m_cServices.ClearCursorHits();
        // Has to happen in this body: m_cServices is destroyed right after it, before the base
        // fixture.
        detail::InterfaceServices::Install(m_pPrevious);
    }
    // sendEvent delivers before it returns, so the event can live on the stack and results can be
    // checked at once.
    void Send(QEvent &cEvent) { QCoreApplication::sendEvent(m_pView, &cEvent); }

    MenuServices m_cServices;
    detail::InterfaceServices *m_pPrevious = nullptr;
};

// Press, release and move fire the view's gates; press and release hand the focus on.
TEST(SceneViewInput, MouseEventsFireTheGates)
{
    KALVEX_REQUIRE_VIEW();
    InputFixture f;
    SceneView &v = *f.m_pView;
    EXPECT_EQ(v.cursor().shape(), Qt::BlankCursor);
    // The gates are compared with their starting values, which need not be zero.
    const int aBefore[] = {v.m_eMousePress.Value(), v.m_eMouseRelease.Value(), v.m_eMouseMove.Value()};
    for (QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease})
    {
        QMouseEvent cEvent(eType, QPointF(10, 20), QPointF(110, 120), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        f.Send(cEvent);
    }
    EXPECT_EQ(v.m_eMousePress.Value(), aBefore[0] + 1);
    EXPECT_EQ(v.m_eMouseRelease.Value(), aBefore[1] + 1);
    EXPECT_EQ(v.m_eMouseMove.Value(), aBefore[2] + 1);
    // 7 is Qt::OtherFocusReason; press and release give one entry each, the move none.
    EXPECT_EQ(f.m_cServices.m_aCalls, QStringList({QStringLiteral("focus 7"), QStringLiteral("focus 7")}));
}

// Only the system's own context event opens a menu; a locked geometry under the cursor is
// unlocked for the pick, gets its object menu and is locked again.
TEST(SceneViewInput, ContextMenus)
{
    KALVEX_REQUIRE_VIEW();
    InputFixture f;
    SceneView &v = *f.m_pView;
    XGeometry *pGeometry = f.m_cScene.AddGeometry(test::Grid(1, 1));
    pGeometry->SetLocked(true);
    f.m_cServices.m_pPicked = pGeometry;

    QContextMenuEvent cPlain(QContextMenuEvent::Mouse, QPoint(10, 20), QPoint(110, 120));
    // Qt events start out accepted, so without this the check below would pass even if the view
    // did nothing.
    cPlain.ignore();
    f.Send(cPlain);
    EXPECT_TRUE(cPlain.isAccepted());
    EXPECT_TRUE(f.m_cServices.m_aCalls.isEmpty());

    // Local and global positions differ, so the text shows which was used: 10,20 for the pick,
    // 110,120 for the menu.
    KvxContextMenuEvent cOwn(QContextMenuEvent::Mouse, QPoint(10, 20), QPoint(110, 120));
    f.Send(cOwn);
    EXPECT_EQ(f.m_cServices.m_aCalls,
              QStringList({QStringLiteral("process 10,20"), QStringLiteral("object menu 1 at 110,120")}));
    EXPECT_TRUE(f.m_cServices.m_bUnlockedWhilePicking);
    EXPECT_TRUE(pGeometry->Locked());
    EXPECT_EQ(f.m_cServices.m_eShapeDuringMenu, Qt::ArrowCursor);
    EXPECT_EQ(v.cursor().shape(), Qt::BlankCursor) << "the view's cursor comes back";

    // Nothing locked and nothing hit: the menu of empty space.
    f.m_cServices.m_aCalls.clear();
    // The hit from the previous step would otherwise still count, as no new cursor process is
    // expected here.
    f.m_cServices.ClearCursorHits();
    pGeometry->SetLocked(false);
    f.m_cServices.m_pPicked = nullptr;
    KvxContextMenuEvent cEmpty(QContextMenuEvent::Mouse, QPoint(1, 2), QPoint(3, 4));
    f.Send(cEmpty);
    EXPECT_EQ(f.m_cServices.m_aCalls, QStringList({QStringLiteral("empty menu at 3,4")}));

    f.m_cServices.m_aCalls.clear();
    // Same setup as the step before, which opened the empty menu, so the silence comes from this
    // flag alone.
    v.m_bNoContextMenu = true;
    KvxContextMenuEvent cBlocked(QContextMenuEvent::Mouse, QPoint(1, 2), QPoint(3, 4));
    f.Send(cBlocked);
    EXPECT_TRUE(f.m_cServices.m_aCalls.isEmpty());
}

} // namespace
} // namespace kalvex
