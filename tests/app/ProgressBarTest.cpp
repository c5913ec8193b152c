// The status bar's progress bar: how often a run repaints it, what it paints, the wait
// cursor and the status line around a run, and the busy mark of each event pass.
#include "Error.h"
#include "Kernel.h"
#include "app/ApplicationEventFilter.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"

#include "gui/GuiApplication.h"

#include <QtGui/QCursor>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;

namespace {

// Pixels are compared with this colour exactly, so it has to equal the one the bar paints with.
const QColor s_cProgressBlue(0, 128, 255);

// A bar that counts its paints and notes whether the main window was busy meanwhile.
class CountingBar : public GUI::ProgressBar
{
public:
    CountingBar() : GUI::ProgressBar(nullptr) {}
    void paintEvent(QPaintEvent *pEvent) override
    {
        // Paints outside a run are left out, so the list holds just the values shown between a
        // start and its end.
        if (!IsFinished())
            m_aPaintedValues.push_back(value());
        m_bBusyWhilePainting |= detail::IsMainWindowBusy();
        GUI::ProgressBar::paintEvent(pEvent);
    }
    std::vector<int64_t> m_aPaintedValues;
    bool m_bBusyWhilePainting = false;
};

// A plain widget that counts its paints and the presses that reach it, and notes the busy mark.
class WatchedWidget : public QWidget
{
public:
    void paintEvent(QPaintEvent *) override
    {
        // The count and the busy mark are noted before the throw, so they are valid for a paint
        // that fails as well.
        ++m_iPaints;
        m_bBusyWhilePainting = detail::IsMainWindowBusy();
        if (m_bThrow)
            throw new Error(QStringLiteral("paint failed"), Error::ecGeneral, nullptr, nullptr, 0);
    }
    void mousePressEvent(QMouseEvent *) override { ++m_iPresses; }
    int m_iPaints = 0;
    int m_iPresses = 0;
    bool m_bBusyWhilePainting = false;
    bool m_bThrow = false;
};

// Counts the override cursors by popping them until none is left, then pushes the same number
// back, as Qt offers no call for the depth. The cursors pushed back are all wait cursors: a cross
// cursor on the stack keeps its place but loses its shape.
int ProgressCursorDepth()
{
    int iDepth = 0;
    for (const QCursor *pCursor = QGuiApplication::overrideCursor(); pCursor; pCursor = QGuiApplication::overrideCursor())
    {
        QGuiApplication::restoreOverrideCursor();
        ++iDepth;
    }
    for (int i = 0; i < iDepth; ++i)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    return iDepth;
}

// Handling one event can post another, so a single pass might leave some behind. Several passes
// keep the paints caused by showing a widget out of the counts that follow.
void SettleProgressWidgets()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Registers a visible bar with the main window's parts for one test. The parts and the progress
// state are global, so what a test changes there lasts until it is set back.
struct ProgressBar : testing::Test
{
    ProgressBar()
    {
        m_pBar->resize(100, 20);
        m_pBar->show();
        SettleProgressWidgets();
        detail::CurrentMainWindowParts().m_pProgressBar = m_pBar.get();
        detail::InstallApplicationEventFilter();
        // Event passes are off by default, so that a test sees the bar's own repaints alone.
        // StartWithEventPasses turns them on for the tests that need them.
        detail::s_cProgressState.m_bProcessEvents = false;
        detail::s_cProgressState.m_iQuietMilliseconds = 0;
    }
    ~ProgressBar() override
    {
        // This body runs before the members are destroyed, so the global pointer is cleared while
        // m_pBar still owns its bar.
        detail::s_cProgressState.m_bProcessEvents = true;
        detail::CurrentMainWindowParts().m_pProgressBar = nullptr;
    }

    /// Shows the widget and starts a run of 50 whose updates process the pending events.
    static void StartWithEventPasses(WatchedWidget &cWidget)
    {
        // The widget's first paints are settled before the run starts. The total of 50 is below
        // 100, so each value above 0 repaints the bar and thereby runs an event pass.
        detail::s_cProgressState.m_bProcessEvents = true;
        cWidget.resize(40, 30);
        cWidget.show();
        SettleProgressWidgets();
        Kernel()->ProgressStart(QStringLiteral("Working"), 50);
    }

    // Declared before the bar because members are initialised in this order, and a widget can't be
    // created without an application.
    QApplication &m_cApplication = test::GuiApplication();
    std::unique_ptr<CountingBar> m_pBar = std::make_unique<CountingBar>();
};

} // namespace

TEST_F(ProgressBar, ARunRepaintsEachTimeTheValuePassesTheThreshold)
{
    std::vector<int> a500To560;
    std::vector<int64_t> a500To554;
    for (int i = 500; i <= 560; ++i)
        a500To560.push_back(i);
    // The values stop at 554 because the threshold gains 10 per repaint while the value gains 1.
    // 500 is compared with 10, 501 with 20, and so on up to 554 with 550. That repaint moves the
    // threshold to 560, which 555 to 560 don't exceed.
    for (int i = 500; i <= 554; ++i)
        a500To554.push_back(i);
    // Each case is one run. A total of 1000 starts with a threshold of 10, and a value has to be
    // greater than it: 10 paints nothing, 11 paints and moves it to 20. With a total of 50 the
    // threshold stays at 0, so 0 paints nothing but 1, 2 and 3 do.
    const struct
    {
        const char *m_pWhat;
        bool m_bBar;
        unsigned m_iTotal;
        std::vector<int> m_aValues;
        std::vector<int64_t> m_aPainted;
        // The threshold after the last value. 2000 of 1000 still moves it from 10 to 20, although
        // the bar refuses the value, and so the 15 that follows is below it.
        int64_t m_iNextThreshold;
    } aCases[] = {
        {"5, 10, 11 of 1000: once, at 11", true, 1000, {5, 10, 11}, {11}, 20},
        // The threshold moves one step per repaint: 20, 30, ... until it passes the value.
        {"a jump to 500 of 1000, then one by one", true, 1000, a500To560, a500To554, 560},
        {"below a total of 100, every value above 0", true, 50, {0, 1, 2, 3}, {1, 2, 3}, 0},
        {"beyond the total the threshold moves, the bar stays", true, 1000, {2000, 15}, {}, 20},
        {"without a bar nothing, the threshold stays", false, 1000, {11, 25}, {}, 10},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        detail::CurrentMainWindowParts().m_pProgressBar = c.m_bBar ? m_pBar.get() : nullptr;
        Kernel()->ProgressStart(QStringLiteral("Working"), c.m_iTotal);
        // Cleared after the start, so that only paints caused by the values below are compared.
        m_pBar->m_aPaintedValues.clear();
        for (const int iValue : c.m_aValues)
            Kernel()->ProgressSet(unsigned(iValue));
        EXPECT_EQ(m_pBar->m_aPaintedValues, c.m_aPainted);
        EXPECT_EQ(detail::s_cProgressState.m_iNextThreshold, c.m_iNextThreshold);
        // With no repaint the bar must still hold the 0 of the start, also after the refused 2000.
        if (c.m_aPainted.empty())
        {
            EXPECT_EQ(m_pBar->value(), 0);
        }
        Kernel()->ProgressEnd();
    }
}

TEST_F(ProgressBar, EachRepaintProcessesThePendingEventsOnceWhileBusy)
{
    WatchedWidget cWidget;
    StartWithEventPasses(cWidget);
    for (int i = 1; i <= 3; ++i)
    {
        cWidget.m_iPaints = 0;
        // update() only queues a paint. It is delivered by the event pass inside ProgressSet, so a
        // count of 1 shows that the pass ran.
        cWidget.update();
        Kernel()->ProgressSet(unsigned(i));
        EXPECT_EQ(cWidget.m_iPaints, 1) << "the pending paint, once";
        EXPECT_TRUE(cWidget.m_bBusyWhilePainting);
        EXPECT_FALSE(detail::IsMainWindowBusy());
    }
    Kernel()->ProgressEnd();
}

// An exception out of a handler in the event pass leaves the mark cleared and input flowing.
TEST_F(ProgressBar, AHandlerThatThrowsLeavesTheApplicationUsable)
{
    WatchedWidget cWidget;
    StartWithEventPasses(cWidget);
    cWidget.m_bThrow = true;
    // The queued paint throws inside the event pass, and the error has to travel out through
    // ProgressSet to the handler below.
    cWidget.update();
    bool bThrown = false;
    try
    {
        Kernel()->ProgressSet(1);
    }
    catch (Error *pError)
    {
        bThrown = true;
        // The error was created with new and thrown as a pointer, so whoever catches it must
        // dispose of it.
        pError->Discard();
    }
    // Switched off before any further paint, which would otherwise throw outside the try block.
    cWidget.m_bThrow = false;
    EXPECT_TRUE(bThrown);
    EXPECT_FALSE(detail::IsMainWindowBusy());
    Kernel()->ProgressEnd();

    QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent runs the application's event filters before the widget sees the press, so a press
    // that arrives shows that input is no longer held back.
    QCoreApplication::sendEvent(&cWidget, &cPress);
    EXPECT_EQ(cWidget.m_iPresses, 1);
}

TEST_F(ProgressBar, IsAHundredPixelsWideAndALineHigh)
{
    EXPECT_EQ(m_pBar->minimumWidth(), 100);
    EXPECT_EQ(m_pBar->maximumWidth(), 100);
    const QSize cLine(100, QFontMetrics(m_pBar->font()).height());
    EXPECT_EQ(m_pBar->sizeHint(), cLine);
    EXPECT_EQ(m_pBar->minimumSizeHint(), cLine);
}

TEST_F(ProgressBar, PaintsTheBlueBarAndItsPercentageOnlyDuringARun)
{
    // The idle bar serves as the reference image: a bar at 0, after a run or with a total of 0
    // must look exactly the same.
    const QImage cNothing = m_pBar->grab().toImage();
    auto Blue = [](const QImage &cImage) {
        int iCount = 0;
        for (int y = 0; y < cImage.height(); ++y)
            for (int x = 0; x < cImage.width(); ++x)
                iCount += cImage.pixelColor(x, y) == s_cProgressBlue;
        return iCount;
    };
    EXPECT_EQ(Blue(cNothing), 0);

    Kernel()->ProgressStart(QStringLiteral("Working"), 1000);
    EXPECT_EQ(m_pBar->grab().toImage(), cNothing) << "no repaint of its own at the start";
    m_pBar->SetValue(500);
    const QImage cHalf = m_pBar->grab().toImage();
    // At 100 by 20 pixels a border of 2 leaves 96 by 16, and half of 96 is 48. The bar covers
    // columns 2 to 49 and rows 2 to 17, so column 50 is the first one beside it.
    const QRect cExpected(2, 2, int(0.5f * float(m_pBar->width() - 4)), m_pBar->height() - 4);
    EXPECT_EQ(m_pBar->BarRectangle(), cExpected);
    // Below the text the bar is all blue, and nothing is blue beside it.
    const int iBottom = cExpected.bottom();
    for (int x = cExpected.left(); x <= cExpected.right(); ++x)
        EXPECT_EQ(cHalf.pixelColor(x, iBottom), s_cProgressBlue) << x;
    EXPECT_NE(cHalf.pixelColor(cExpected.right() + 1, iBottom), s_cProgressBlue);
    EXPECT_NE(cHalf.pixelColor(1, iBottom), s_cProgressBlue);
    // The white "50%" from (4, 2), inside (4, 2)-(63, 16): the ink over the bar.
    QRect cInk;
    // Everything in the bar's area that isn't pure blue counts as ink, including the blended edges
    // of the letters, so pure white is looked for separately. Ink to the right of the bar is not
    // examined.
    bool bWhite = false;
    for (int y = cExpected.top(); y <= cExpected.bottom(); ++y)
        for (int x = cExpected.left(); x <= cExpected.right(); ++x)
            if (const QColor cPixel = cHalf.pixelColor(x, y); cPixel != s_cProgressBlue)
            {
                cInk |= QRect(x, y, 1, 1);
                bWhite |= cPixel == QColor(Qt::white);
            }
    ASSERT_FALSE(cInk.isNull()) << "the text is drawn";
    EXPECT_TRUE(bWhite);
    EXPECT_TRUE(QRect(QPoint(4, 2), QPoint(63, 16)).contains(cInk));
    EXPECT_NEAR(cInk.width(), QFontMetrics(m_pBar->font()).boundingRect(QStringLiteral("50%")).width(), 3);
    EXPECT_LE(cInk.left(), 6);

    // Values outside the run's range are ignored.
    for (const int64_t iValue : {int64_t(1001), int64_t(-1)})
    {
        // Such values are refused, not clamped: 1001 leaves the bar at 500 and doesn't move it to
        // 1000.
        m_pBar->SetValue(iValue);
        EXPECT_EQ(m_pBar->value(), 500);
    }
    m_pBar->SetValue(0);
    const QImage cZero = m_pBar->grab().toImage();
    EXPECT_EQ(Blue(cZero), 0);
    EXPECT_FALSE(cZero.pixelColor(10, 8) == QColor(Qt::white) && cHalf.pixelColor(10, 8) != QColor(Qt::white)) << "no text at 0";
    EXPECT_EQ(cZero, cNothing) << "nothing at 0";
    Kernel()->ProgressEnd();
    EXPECT_EQ(m_pBar->grab().toImage(), cNothing);

    // A total of 0: an empty bar.
    Kernel()->ProgressStart(QStringLiteral("Nothing to do"), 0);
    m_pBar->SetValue(0);
    // With a total of 0 there is no fraction to work out, yet the width must still come out as 0.
    EXPECT_EQ(m_pBar->BarRectangle().width(), 0);
    EXPECT_EQ(m_pBar->grab().toImage(), cNothing);
    Kernel()->ProgressEnd();
}

TEST_F(ProgressBar, EachStartPushesAWaitCursorAndEachEndPopsOne)
{
    // Static, so that the two lambdas can use it without a capture.
    static QString s_sShown;
    detail::MainWindowParts &cParts = detail::CurrentMainWindowParts();
    cParts.m_pSetStatus = [](int, const QString &sText) { s_sShown = sText; };
    cParts.m_pStatusText = [] { return s_sShown; };
    ASSERT_EQ(ProgressCursorDepth(), 0);
    Kernel()->ProgressStart(QStringLiteral("Loading"), 10);
    EXPECT_EQ(s_sShown, "Loading");
    ASSERT_EQ(ProgressCursorDepth(), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Kernel()->ProgressStart(QStringLiteral("Reading"), 10);
    EXPECT_EQ(ProgressCursorDepth(), 2);
    Kernel()->ProgressEnd();
    EXPECT_EQ(ProgressCursorDepth(), 1);
    // The inner end already finishes the bar, but the outer end still has to pop its own cursor,
    // so the pops can't depend on the bar still running.
    EXPECT_TRUE(m_pBar->IsFinished());
    Kernel()->ProgressEnd();
    EXPECT_EQ(ProgressCursorDepth(), 0);

    // Without a bar an end pops nothing.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    cParts.m_pProgressBar = nullptr;
    Kernel()->ProgressStart(QStringLiteral("No bar"), 10);
    Kernel()->ProgressEnd();
    EXPECT_EQ(ProgressCursorDepth(), 1);
    QGuiApplication::restoreOverrideCursor();

    // A bar destroyed during its run takes its cursor along; later sets and ends do nothing.
    cParts.m_pProgressBar = m_pBar.get();
    Kernel()->ProgressStart(QStringLiteral("Going"), 10);
    EXPECT_EQ(ProgressCursorDepth(), 1);
    // No end has been called yet, so destroying the bar alone has to bring the depth from 1 to 0.
    // The end further down must not pop a second time.
    m_pBar.reset();
    EXPECT_EQ(ProgressCursorDepth(), 0);
    Kernel()->ProgressSet(5);
    Kernel()->ProgressAdd();
    Kernel()->ProgressEnd();
    EXPECT_EQ(ProgressCursorDepth(), 0);
    // The fixture doesn't reset these two, and they would otherwise stay set for later tests.
    cParts.m_pSetStatus = nullptr;
    cParts.m_pStatusText = nullptr;
}
