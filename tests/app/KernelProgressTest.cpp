// The kernel's progress runs: throttled bar updates, the event pass of each update with its
// busy filter, cancellation by Escape, the wait cursor and the status line.
#include "Kernel.h"
#include "app/ApplicationEventFilter.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"

#include "gui/GuiApplication.h"

#include <QtCore/QThread>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

using namespace kalvex;

namespace {

// A progress bar that records every value it is given.
class CountingBar : public GUI::ProgressBar
{
public:
    CountingBar() : GUI::ProgressBar(nullptr) {}
    void SetValue(int64_t iValue) override
    {
        m_aValues.push_back(iValue);
        GUI::ProgressBar::SetValue(iValue);
    }
    std::vector<int64_t> m_aValues;
};

// A plain widget that records which events reached it and whether the main window was busy
// when it painted.
class WatchedWidget : public QWidget
{
public:
    bool event(QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::MouseButtonPress)
            ++m_iMousePresses;
        return QWidget::event(pEvent);
    }
    void paintEvent(QPaintEvent *) override
    {
        ++m_iPaints;
        m_bBusyWhilePainting = detail::IsMainWindowBusy();
    }
    int m_iMousePresses = 0;
    int m_iPaints = 0;
    bool m_bBusyWhilePainting = false;
};

struct KernelProgress : testing::Test
{
    KernelProgress()
    {
        detail::CurrentMainWindowParts().m_pProgressBar = &m_cBar;
        detail::InstallApplicationEventFilter();
        detail::s_cProgressState.m_bProcessEvents = false;
    }
    ~KernelProgress() override { detail::s_cProgressState.m_bProcessEvents = true; }

    QApplication &m_cApplication = test::GuiApplication();
    CountingBar m_cBar;
};

void SendKey(QWidget &cWidget, Qt::KeyboardModifiers eModifiers)
{
    QKeyEvent cKey(QEvent::KeyPress, Qt::Key_Escape, eModifiers);
    QCoreApplication::sendEvent(&cWidget, &cKey);
}

} // namespace

TEST_F(KernelProgress, BarIsUpdatedOncePerHundredthOfTheTotal)
{
    const struct
    {
        const char *pCase;
        unsigned iTotal;
        std::vector<int> aReports; ///< values to set; -1 for ProgressAdd
        std::vector<int64_t> aUpdates;
        int iShown; ///< the value the bar shows at the end
    } aCases[] = {
        // Step 10: 11 passes threshold 10 (next 20), 25 passes 20 (next 30).
        {"Set", 1000, {5, 9, 10, 11, 25}, {11, 25}, 25},
        // Below 100 the step is 0: every value above 0 is shown.
        {"AddBelowHundred", 50, {-1, -1, -1}, {1, 2, 3}, 3},
        // Beyond the total the bar keeps its value, but the threshold moves on (to 20).
        {"BeyondTheTotal", 1000, {2000, 15, 21}, {2000, 21}, 21},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.pCase);
        m_cBar.m_aValues.clear();
        Kernel()->ProgressStart(QStringLiteral("Working"), cCase.iTotal);
        EXPECT_FALSE(m_cBar.IsFinished());
        EXPECT_EQ(m_cBar.maximum(), int(cCase.iTotal));
        for (const int iReport : cCase.aReports)
        {
            if (iReport < 0)
                Kernel()->ProgressAdd();
            else
                Kernel()->ProgressSet(unsigned(iReport));
            if (iReport == 2000)
            {
                EXPECT_EQ(m_cBar.value(), 0);
            }
        }
        EXPECT_EQ(m_cBar.m_aValues, cCase.aUpdates);
        EXPECT_EQ(m_cBar.value(), cCase.iShown);
        Kernel()->ProgressEnd();
        EXPECT_TRUE(m_cBar.IsFinished());
    }
}

// With a quiet time (the main window's, whose bar repaints the whole window) a run shows
// nothing before it has lasted that long, then at most one value per quiet time; a run that
// showed nothing does not repaint its bar at its end.
TEST_F(KernelProgress, AQuietTimeKeepsShortRunsAndCloseUpdatesOffTheBar)
{
    detail::s_cProgressState.m_iQuietMilliseconds = 300;
    WatchedWidget cWidget;
    cWidget.resize(40, 30);
    cWidget.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    m_cBar.resize(100, 20);
    m_cBar.show();
    detail::s_cProgressState.m_bProcessEvents = true;

    Kernel()->ProgressStart(QStringLiteral("Short"), 50);
    cWidget.m_iPaints = 0;
    cWidget.update();
    for (int i = 0; i < 50; ++i)
        Kernel()->ProgressAdd();
    EXPECT_TRUE(m_cBar.m_aValues.empty());
    EXPECT_EQ(cWidget.m_iPaints, 0) << "no event pass within the quiet time";
    Kernel()->ProgressEnd();
    EXPECT_TRUE(m_cBar.IsFinished());

    Kernel()->ProgressStart(QStringLiteral("Long"), 1000);
    Kernel()->ProgressSet(100);
    QThread::msleep(320);
    Kernel()->ProgressSet(200);
    Kernel()->ProgressSet(300);
    EXPECT_EQ(m_cBar.m_aValues, (std::vector<int64_t>{200}));
    EXPECT_EQ(m_cBar.value(), 200);
    EXPECT_GE(cWidget.m_iPaints, 1) << "the shown value came with an event pass";
    QThread::msleep(320);
    Kernel()->ProgressSet(400);
    EXPECT_EQ(m_cBar.m_aValues, (std::vector<int64_t>{200, 400}));
    Kernel()->ProgressEnd();
    detail::s_cProgressState.m_iQuietMilliseconds = 0;
}

TEST_F(KernelProgress, EachUpdateLetsOnlyPaintsOfPlainWidgetsThrough)
{
    WatchedWidget cWidget;
    cWidget.resize(40, 30);
    cWidget.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    cWidget.m_iPaints = 0;

    detail::s_cProgressState.m_bProcessEvents = true;
    Kernel()->ProgressStart(QStringLiteral("Working"), 50);
    QCoreApplication::postEvent(&cWidget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
    cWidget.update();
    Kernel()->ProgressAdd();
    EXPECT_GE(cWidget.m_iPaints, 1);
    EXPECT_TRUE(cWidget.m_bBusyWhilePainting);
    EXPECT_FALSE(detail::IsMainWindowBusy());
    // The input of that pass is gone for good.
    QCoreApplication::processEvents();
    EXPECT_EQ(cWidget.m_iMousePresses, 0);
    Kernel()->ProgressEnd();

    // Outside an update nothing is held back.
    QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&cWidget, &cPress);
    EXPECT_EQ(cWidget.m_iMousePresses, 1);
}

TEST_F(KernelProgress, EscapeAloneRequestsCancelUntilTheNextStart)
{
    QWidget cWidget;
    Kernel()->ProgressStart(QStringLiteral("Working"), 10);
    SendKey(cWidget, Qt::ShiftModifier);
    EXPECT_FALSE(Kernel()->ProgressIsCancelRequested());
    SendKey(cWidget, Qt::NoModifier);
    EXPECT_TRUE(Kernel()->ProgressIsCancelRequested());
    Kernel()->ProgressEnd();
    EXPECT_TRUE(Kernel()->ProgressIsCancelRequested());
    Kernel()->ProgressStart(QStringLiteral("Again"), 10);
    EXPECT_FALSE(Kernel()->ProgressIsCancelRequested());
    Kernel()->ProgressEnd();

    // Without a bar the run does nothing else, but the request is still answered.
    detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
    Kernel()->ProgressStart(QStringLiteral("No bar"), 10);
    Kernel()->ProgressSet(5);
    SendKey(cWidget, Qt::NoModifier);
    EXPECT_TRUE(Kernel()->ProgressIsCancelRequested());
    Kernel()->ProgressEnd();
    EXPECT_TRUE(m_cBar.m_aValues.empty());
}

// The wait cursor is on from the first start to the end of the last open run; each start
// pushes a cursor and each end pops one, and an end with no run open pops no one else's.
TEST_F(KernelProgress, TheWaitCursorIsOnWhileARunIsOpen)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Kernel()->ProgressStart(QStringLiteral("Outer"), 10);
    Kernel()->ProgressStart(QStringLiteral("Inner"), 10);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Kernel()->ProgressEnd();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    Kernel()->ProgressEnd();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    Kernel()->ProgressStart(QStringLiteral("Outer"), 10);
    Kernel()->ProgressStart(QStringLiteral("Inner"), 10);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "one cursor per run";
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Kernel()->ProgressStart(QStringLiteral("Again"), 10);
    Kernel()->ProgressEnd();
    Kernel()->ProgressEnd();
    Kernel()->ProgressEnd();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "ends pop only the cursors of starts";

    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    Kernel()->ProgressEnd();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor) << "an end without a run";
    QGuiApplication::restoreOverrideCursor();
}

// A total of 0 shows an empty bar, never a busy one; and an ended run leaves nothing on the bar.
TEST_F(KernelProgress, NoRunShowsABusyBarAndAnEndedRunPaintsNothing)
{
    GUI::ProgressBar cFresh(nullptr);
    cFresh.resize(100, 20);
    m_cBar.resize(100, 20);
    const QImage cNothing = cFresh.grab().toImage();

    for (const unsigned iTotal : {0u, 1000u})
    {
        SCOPED_TRACE(iTotal);
        Kernel()->ProgressStart(QStringLiteral("Working"), iTotal);
        Kernel()->ProgressSet(iTotal / 2 + 1);
        if (iTotal > 0)
            EXPECT_NE(m_cBar.grab().toImage(), cNothing) << "a running bar is drawn";
        else
            EXPECT_EQ(m_cBar.grab().toImage(), cNothing) << "an empty bar";
        Kernel()->ProgressEnd();
        EXPECT_EQ(m_cBar.grab().toImage(), cNothing);
    }
}

TEST_F(KernelProgress, StatusGoesToTheMainWindowsStatusLine)
{
    static QStringList s_aStatus;
    static QString s_sShown;
    detail::MainWindowParts &cParts = detail::CurrentMainWindowParts();
    cParts.m_pSetStatus = [](int iType, const QString &sText) {
        s_aStatus << QStringLiteral("%1 %2").arg(iType).arg(sText);
        s_sShown = sText;
    };
    cParts.m_pStatusText = [] { return s_sShown; };
    Kernel()->SetStatus(Kernel::stWarning, QStringLiteral("Low memory"));
    // A run shows its title there, remembers what was shown before and gives it back.
    Kernel()->ProgressStart(QStringLiteral("Saving"), 10);
    EXPECT_EQ(m_cBar.SavedStatus(), "Low memory");
    Kernel()->ProgressEnd();
    EXPECT_EQ(s_aStatus.join(QLatin1Char('|')).toStdString(), "1 Low memory|0 Saving|0 Low memory");
    cParts.m_pSetStatus = nullptr;
    cParts.m_pStatusText = nullptr;
}

TEST_F(KernelProgress, AnEndedRunLeavesATextSetDuringItAndOneFromBeforeNestedStarts)
{
    static QString s_sShown;
    detail::MainWindowParts &cParts = detail::CurrentMainWindowParts();
    cParts.m_pSetStatus = [](int, const QString &sText) { s_sShown = sText; };
    cParts.m_pStatusText = [] { return s_sShown; };
    struct Case
    {
        const char *m_pWhat;
        std::function<void()> m_fRun;
        const char *m_pShownAfter;
    };
    const Case aCases[] = {
        {"a text set during the run",
         [] {
             Kernel()->ProgressStart(QStringLiteral("Loading"), 10);
             Kernel()->SetStatus(Kernel::stNormal, QStringLiteral("3 files loaded"));
             Kernel()->ProgressEnd();
         },
         "3 files loaded"},
        {"a start inside a run",
         [] {
             Kernel()->ProgressStart(QStringLiteral("Loading"), 10);
             Kernel()->ProgressStart(QStringLiteral("reading..."), 10);
             Kernel()->ProgressEnd();
             Kernel()->ProgressEnd();
         },
         "Ready"},
        {"two runs one after the other",
         [] {
             for (const char *pTitle : {"Extracting...", "Extracting..."})
             {
                 Kernel()->ProgressStart(QString::fromLatin1(pTitle), 100);
                 Kernel()->ProgressEnd();
             }
         },
         "Ready"},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        s_sShown = QStringLiteral("Ready");
        c.m_fRun();
        EXPECT_EQ(s_sShown.toStdString(), c.m_pShownAfter);
    }
    cParts.m_pSetStatus = nullptr;
    cParts.m_pStatusText = nullptr;
}
