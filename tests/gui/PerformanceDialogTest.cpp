// The performance window over a timer table made by hand under the root "Root": the tree, the
// figures of each column, the frame gate that refreshes and resets, parent links that loop,
// and closing.
#include "gui/dialogs/PerformanceDialog.h"

#include "Error.h"
#include "Timer.h"
#include "foundation/TimerClock.h"

#include "GuiApplication.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kalvex::Timer;

namespace {

int64_t s_iTicks = 0;

/// Replaces the process's timer table by records the test writes and the clock by a fixed
/// one; both come back afterwards.
struct HandMadeTimers
{
    HandMadeTimers()
    {
        kalvex::test::GuiApplication();
        m_cSavedClock = kalvex::detail::SetTimerClock({[] { return s_iTicks; }, 1000000000, [] { return int64_t(0); }});
        m_aSaved.assign(Timer::s_aStats.begin(), Timer::s_aStats.end());
        Timer::s_aStats.SetItemCount(0);
    }
    ~HandMadeTimers()
    {
        Timer::s_aStats.SetItemCount(0);
        for (const Timer::Stat &cStat : m_aSaved)
            Timer::s_aStats.Add(cStat);
        kalvex::detail::SetTimerClock(m_cSavedClock);
    }
    /// A finished record; returns its index.
    int32_t Add(const char *pName, int64_t iTicks, int32_t iCount, int32_t iParent)
    {
        return int32_t(Timer::s_aStats.Add(Timer::Stat{pName, iTicks, iTicks, 0, iCount, false, false, iParent}));
    }
    static Timer::Stat &Record(int32_t i) { return Timer::s_aStats[uint32_t(i)]; }

    std::vector<Timer::Stat> m_aSaved;
    kalvex::detail::TimerClock m_cSavedClock{};
    kalvex::EventGate m_cFrame{nullptr, QStringLiteral("frame")};
};

/// The texts of the record's row: count, rate and time.
std::vector<QString> Row(const GUI::PerformanceDialog &cWindow, int32_t iRecord)
{
    const QTreeWidgetItem *pItem = cWindow.Item(uint32_t(iRecord));
    if (!pItem)
        return {};
    return {pItem->text(1), pItem->text(2), pItem->text(3)};
}

using Texts = std::vector<QString>;

QString Q(const char *pText)
{
    return QString::fromLatin1(pText);
}

TEST(PerformanceDialog, TreeUnderTheRootWithCountRateAndTime)
{
    HandMadeTimers c;
    const int32_t iOutside = c.Add("Outside", 700, 1, -1);
    const int32_t iRoot = c.Add("Root", 2000000, 1, -1);
    const int32_t iHalf = c.Add("Half", 1000000, 3, iRoot);
    const int32_t iInner = c.Add("Inner", 1234567, 12, iHalf); // more than its parent: the rate is the root's share
    const int32_t iIdle = c.Add("Idle", 0, 0, iRoot);
    const int32_t iRunning = c.Add("Running", 500000, 2, iRoot);
    auto *pWindow = new GUI::PerformanceDialog(QStringLiteral("Root"), c.m_cFrame, nullptr);
    const std::unique_ptr<GUI::PerformanceDialog> pOwner(pWindow);
    const QTreeWidget &cTree = pWindow->Tree();

    ASSERT_EQ(cTree.topLevelItemCount(), 1);
    const QTreeWidgetItem *pTop = cTree.topLevelItem(0);
    EXPECT_EQ(pTop, pWindow->Item(uint32_t(iRoot)));
    EXPECT_EQ(pTop->text(0), Q("Root"));
    ASSERT_EQ(pTop->childCount(), 3);
    EXPECT_EQ(pTop->child(0)->text(0), Q("Half"));
    EXPECT_EQ(pTop->child(0)->child(0)->text(0), Q("Inner"));
    EXPECT_EQ(pWindow->Item(uint32_t(iOutside))->treeWidget(), nullptr) << "no timer outside the root is shown";
    const QTreeWidgetItem *pHeader = cTree.headerItem();
    EXPECT_EQ(Texts({pHeader->text(0), pHeader->text(1), pHeader->text(2), pHeader->text(3)}),
              Texts({Q("name"), Q("count"), Q("rate"), Q("time")}));

    // time = ticks × 1.0000001e-6 in 6 significant digits: nanosecond ticks read as milliseconds.
    const struct
    {
        int32_t iRecord;
        Texts aExpected;
    } aRows[] = {
        {iRoot, {Q("1"), Q("100%"), Q("2")}},
        {iHalf, {Q("3"), Q("50%"), Q("1")}},
        {iInner, {Q("12"), Q("61%"), Q("1.23457")}},
        {iIdle, {Q("0"), Q("0%"), Q("0")}},
        {iRunning, {Q("2"), Q("25%"), Q("0.5")}},
        {iOutside, {Q("1"), Q("100%"), Q("0.0007")}},
    };
    for (const auto &cRow : aRows)
        EXPECT_EQ(Row(*pWindow, cRow.iRecord), cRow.aExpected) << cRow.iRecord;

    // A running timer shows "open" and keeps the count it showed; a top without ticks keeps the rate.
    HandMadeTimers::Record(iRunning).m_bRunning = true;
    HandMadeTimers::Record(iRunning).m_iCount = 9;
    HandMadeTimers::Record(iRoot).m_iTotal = 0;
    pWindow->Refresh();
    EXPECT_EQ(Row(*pWindow, iRunning), Texts({Q("2"), Q("open"), Q("open")}));
    EXPECT_EQ(Row(*pWindow, iHalf), Texts({Q("3"), Q("50%"), Q("1")}));
    EXPECT_EQ(Row(*pWindow, iRoot), Texts({Q("1"), Q("100%"), Q("0")}));
}

TEST(PerformanceDialog, FrameRefreshesAndResetsAndASecondWindowSeesTheReset)
{
    HandMadeTimers c;
    const int32_t iRoot = c.Add("Root", 400, 1, -1);
    const int32_t iChild = c.Add("Child", 200, 4, iRoot);
    c.m_cFrame.Trigger(); // a gate that fired before: connecting to it is no frame
    const std::unique_ptr<GUI::PerformanceDialog> pFirst(new GUI::PerformanceDialog(QStringLiteral("Root"), c.m_cFrame, nullptr));
    const std::unique_ptr<GUI::PerformanceDialog> pSecond(new GUI::PerformanceDialog(QStringLiteral("Root"), c.m_cFrame, nullptr));
    EXPECT_EQ(Row(*pSecond, iChild)[0], Q("4"));
    HandMadeTimers::Record(iChild).m_iCount = 5;
    HandMadeTimers::Record(iChild).m_iTotal = 200;
    c.m_cFrame.Trigger();
    EXPECT_EQ(HandMadeTimers::Record(iChild).m_iCount, 0);
    EXPECT_EQ(HandMadeTimers::Record(iChild).m_iTotal, 0);
    // The window notified first shows the frame; the other one the figures it reset.
    const Texts aFrame{Q("5"), Q("50%"), Q("0.0002")};
    const Texts aReset{Q("0"), Q("50%"), Q("0")}; // the root has no ticks either: the rate stays
    const Texts aFirst = Row(*pFirst, iChild);
    const Texts aSecond = Row(*pSecond, iChild);
    EXPECT_TRUE((aFirst == aFrame && aSecond == aReset) || (aFirst == aReset && aSecond == aFrame))
        << aFirst[0].toStdString() << " / " << aSecond[0].toStdString();

    // A record made after the window was built appears at the next frame.
    const int32_t iLater = c.Add("Later", 0, 1, iRoot);
    c.m_cFrame.Trigger();
    for (GUI::PerformanceDialog *pWindow : {pFirst.get(), pSecond.get()})
    {
        ASSERT_NE(pWindow->Item(uint32_t(iLater)), nullptr);
        EXPECT_EQ(pWindow->Item(uint32_t(iLater))->parent(), pWindow->Item(uint32_t(iRoot)));
        EXPECT_EQ(Row(*pWindow, iChild)[0], Q("0"));
    }
}

TEST(PerformanceDialog, ParentLinksThatLoopEndTheWalkAndTheTreeBuilding)
{
    HandMadeTimers c;
    const int32_t iRoot = c.Add("Root", 1000, 1, -1);
    const int32_t iA = c.Add("A", 400, 1, -1);
    const int32_t iB = c.Add("B", 200, 1, iA);
    HandMadeTimers::Record(iA).m_iParent = iB;   // A and B ran inside each other
    const int32_t iSelf = c.Add("Self", 300, 1, -1);
    HandMadeTimers::Record(iSelf).m_iParent = iSelf; // ran inside itself
    const int32_t iBelow = c.Add("Below", 100, 1, iB); // leads into the loop
    const int32_t iAboveRoot = c.Add("AboveRoot", 5000, 1, iRoot);
    HandMadeTimers::Record(iRoot).m_iParent = iAboveRoot; // a loop through the root ends at the root
    const int32_t iBadParent = c.Add("BadParent", 10, 1, 99); // no such record: no parent
    const std::unique_ptr<GUI::PerformanceDialog> pWindow(new GUI::PerformanceDialog(QStringLiteral("Root"), c.m_cFrame, nullptr));

    const QTreeWidgetItem *pRoot = pWindow->Item(uint32_t(iRoot));
    ASSERT_EQ(pWindow->Tree().topLevelItemCount(), 1);
    EXPECT_EQ(pWindow->Tree().topLevelItem(0), pRoot);
    for (int32_t iStray : {iA, iB, iSelf, iBelow, iAboveRoot})
        EXPECT_EQ(pWindow->Item(uint32_t(iStray))->parent(), pRoot) << iStray;
    EXPECT_EQ(pWindow->Item(uint32_t(iBadParent))->treeWidget(), nullptr);
    // The walk takes the first record it meets twice as the top.
    EXPECT_EQ(Row(*pWindow, iB)[1], Q("100%"));     // B → A → B: B is the top
    EXPECT_EQ(Row(*pWindow, iA)[1], Q("100%"));
    EXPECT_EQ(Row(*pWindow, iSelf)[1], Q("100%"));
    EXPECT_EQ(Row(*pWindow, iBelow)[1], Q("50%"));  // Below → B → A → B: 100 of B's 200
    EXPECT_EQ(Row(*pWindow, iRoot)[1], Q("100%"));  // Root → AboveRoot → Root: Root is the top
    EXPECT_EQ(Row(*pWindow, iAboveRoot)[1], Q("100%"));
    c.m_cFrame.Trigger(); // rebuilds nothing, refreshes and resets without hanging
    EXPECT_EQ(HandMadeTimers::Record(iA).m_iCount, 0);
}

TEST(PerformanceDialog, MissingRootTimerRaisesAndMakesNoWindow)
{
    HandMadeTimers c;
    c.Add("Root", 10, 1, -1);
    const qsizetype iWindows = QApplication::topLevelWidgets().size();
    try
    {
        new GUI::PerformanceDialog(QStringLiteral("No such timer"), c.m_cFrame, nullptr);
        ADD_FAILURE() << "no error raised";
    }
    catch (kalvex::Error *pError)
    {
        EXPECT_EQ(pError->Message(), Q("Timer not found"));
        EXPECT_EQ(pError->Code(), 4);
        pError->Discard();
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), iWindows);
    EXPECT_EQ(c.m_cFrame.TargetCount(), 0u);
}

TEST(PerformanceDialog, SizesAndTheTreeFillsTheWindow)
{
    HandMadeTimers c;
    c.Add("Root", 10, 1, -1);
    const std::unique_ptr<GUI::PerformanceDialog> pWindow(new GUI::PerformanceDialog(QStringLiteral("Root"), c.m_cFrame, nullptr));
    EXPECT_TRUE(pWindow->isVisible());
    EXPECT_EQ(pWindow->minimumSize(), QSize(400, 300));
    EXPECT_EQ(pWindow->Tree().geometry().topLeft(), QPoint(0, 0));
    EXPECT_GE(pWindow->Tree().minimumWidth(), 395);
    EXPECT_GE(pWindow->Tree().minimumHeight(), 290);
    pWindow->resize(640, 480);
    QElapsedTimer cWait;
    cWait.start();
    while (pWindow->Tree().size() != QSize(640, 480) && cWait.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_EQ(pWindow->size(), QSize(640, 480));
    EXPECT_EQ(pWindow->Tree().size(), QSize(640, 480));
}

TEST(PerformanceDialog, ClosingDeletesTheWindowAndStopsTheResets)
{
    HandMadeTimers c;
    const int32_t iRoot = c.Add("Root", 10, 3, -1);
    QPointer<GUI::PerformanceDialog> pWindow = new GUI::PerformanceDialog(QStringLiteral("Root"), c.m_cFrame, nullptr);
    ASSERT_EQ(c.m_cFrame.TargetCount(), 1u);
    pWindow->close();
    EXPECT_EQ(c.m_cFrame.TargetCount(), 0u) << "the closed window left the frame gate at once";
    c.m_cFrame.Trigger();
    EXPECT_EQ(HandMadeTimers::Record(iRoot).m_iCount, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pWindow.isNull());
}

} // namespace
