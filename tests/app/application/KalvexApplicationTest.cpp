// The application object's event funnel: usage clicks, Escape, the busy main window, Return
// in line edits, idle resizes, failing handlers and the deferred node events.
#include "Error.h"
#include "Node.h"
#include "app/InsightDlgShowEvent.h"
#include "app/MainWindowParts.h"
#include "app/ProgressState.h"
#include "foundation/StartupOptions.h"
#include "objectmodel/DeferredEvents.h"

#include "ApplicationFixture.h"
#include "app/RecordingSceneView.h"
#include "support/LogCapture.h"

#include <QtCore/QEventLoop>
#include <QtGui/QAction>
#include <QtGui/QFileOpenEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QResizeEvent>
#include <QtOpenGLWidgets/QOpenGLWidget>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace kalvex;

namespace {

// A widget that records the types of the events that reach it, and runs an action in its
// handler of the next event.
template <class Base>
class Recorder : public Base
{
public:
    // Returns true for whatever arrives, so a false result of sendEvent means that the application
    // held the event back or that the handler threw.
    bool event(QEvent *pEvent) override
    {
        m_aTypes.push_back(pEvent->type());
        // The action is taken out before it runs. If it throws or runs a nested loop, the next
        // event finds none and it is not run a second time.
        if (m_fAction)
            std::exchange(m_fAction, nullptr)();
        // Handled here alone: the events are bare, and the OpenGL widget has no context on
        // the test platform.
        return true;
    }
    std::vector<QEvent::Type> m_aTypes;
    std::function<void()> m_fAction;
};

// A node that counts its deferred calls.
class DeferredCounter : public virtual Node
{
public:
    // Node is a virtual base, so this most derived class has to construct it itself.
    DeferredCounter() : Node(QStringLiteral("counter"), QStringLiteral("counter")) {}
    void OnNodeEvent(const Attribute &, NodeEventType eType) override
    {
        if (eType == etDeferred)
            ++m_iCalls;
    }
    AttributeInstance<int> m_cValue{this, "value"};
    int m_iCalls = 0;
};

// The cancel request and the busy state are global: one is cleared before a test and the other
// after it, so that a failed expectation cannot block the events of the tests that follow.
struct KalvexApplicationEvents : testing::Test
{
    KalvexApplicationEvents() { detail::s_cProgressState.m_bCancelRequested = false; }
    ~KalvexApplicationEvents() override { detail::SetMainWindowBusy(false); }
    KalvexApplication &m_cApplication = test::Application();
};

// Taking an rvalue reference lets the tests pass a temporary event. sendEvent returns after
// delivery, so the temporary lives long enough, and its result is handed on.
bool Send(QObject &cReceiver, QEvent &&cEvent)
{
    return QCoreApplication::sendEvent(&cReceiver, &cEvent);
}

} // namespace

TEST_F(KalvexApplicationEvents, HasItsOwnClassName)
{
    // The meta-object would give the name of the base class if KalvexApplication had no Q_OBJECT
    // of its own.
    EXPECT_STREQ(m_cApplication.metaObject()->className(), "KalvexApplication");
    EXPECT_EQ(InsightDlgShowEvent().type(), QEvent::Type(2101));
}

TEST_F(KalvexApplicationEvents, MouseReleaseIsReportedOnce)
{
    test::RecordingInsight cInsight;
    Recorder<QWidget> cWidget;
    Send(cWidget, QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {}));
    Send(cWidget, QMouseEvent(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, {}, {}));
    // Press and release were both sent, and the single entry shows that the press does not count.
    EXPECT_EQ(cInsight.m_aCalls, QStringList{QStringLiteral("click")});
}

TEST_F(KalvexApplicationEvents, EscapeWithoutModifiersCancelsAlsoWhileBusy)
{
    const struct
    {
        Qt::KeyboardModifiers eModifiers;
        bool bBusy;
        bool bCancel;
    } aCases[] = {{Qt::NoModifier, false, true}, {Qt::NoModifier, true, true}, {Qt::ShiftModifier, false, false}};
    for (const auto &cCase : aCases)
    {
        // Reset in each round, or the request left by the first two cases would make the one with
        // Shift look as if it had cancelled.
        detail::s_cProgressState.m_bCancelRequested = false;
        detail::SetMainWindowBusy(cCase.bBusy);
        Recorder<QWidget> cWidget;
        Send(cWidget, QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, cCase.eModifiers));
        EXPECT_EQ(detail::s_cProgressState.m_bCancelRequested, cCase.bCancel) << cCase.bBusy;
    }
}

TEST_F(KalvexApplicationEvents, BusyWindowLetsOnlyRepaintsOfPlainWidgetsThrough)
{
    Recorder<QWidget> cPlain;
    Recorder<QOpenGLWidget> cOpenGL;
    detail::SetMainWindowBusy(true);
    const QEvent::Type aTypes[] = {QEvent::Paint, QEvent::UpdateRequest, QEvent::UpdateLater, QEvent::MouseButtonPress,
                                   QEvent::KeyPress, QEvent::Timer};
    // For the plain widget the first three types are repaints and pass, and the other three are
    // refused. The OpenGL widget gets none of the six while the window is busy.
    for (QEvent::Type eType : aTypes)
    {
        QEvent cEvent(eType);
        const bool bPlain = QCoreApplication::sendEvent(&cPlain, &cEvent);
        QCoreApplication::sendEvent(&cOpenGL, &cEvent);
        if (eType == QEvent::MouseButtonPress || eType == QEvent::KeyPress || eType == QEvent::Timer)
        {
            EXPECT_FALSE(bPlain) << eType;
        }
    }
    EXPECT_EQ(cPlain.m_aTypes, (std::vector<QEvent::Type>{QEvent::Paint, QEvent::UpdateRequest, QEvent::UpdateLater}));
    EXPECT_TRUE(cOpenGL.m_aTypes.empty());

    detail::SetMainWindowBusy(false);
    QEvent cTimer(QEvent::Timer);
    QCoreApplication::sendEvent(&cOpenGL, &cTimer);
    // One entry: the events held back while busy were dropped, not stored for later delivery.
    EXPECT_EQ(cOpenGL.m_aTypes, std::vector<QEvent::Type>{QEvent::Timer});
}

TEST_F(KalvexApplicationEvents, ReturnInALineEditEditsTheLineInsteadOfFiringAShortcut)
{
    QWidget cWindow;
    auto *pLayout = new QVBoxLayout(&cWindow);
    auto *pLine = new QLineEdit(&cWindow);
    auto *pOther = new QLineEdit(&cWindow);
    pLayout->addWidget(pLine);
    pLayout->addWidget(pOther);
    auto *pAction = new QAction(&cWindow);
    // A window shortcut on Return normally takes the key before the focused widget sees it, and
    // that is the conflict under test.
    pAction->setShortcut(Qt::Key_Return);
    pAction->setShortcutContext(Qt::WindowShortcut);
    cWindow.addAction(pAction);
    int iFired = 0;
    int iReturns = 0;
    QObject::connect(pAction, &QAction::triggered, [&] { ++iFired; });
    QObject::connect(pLine, &QLineEdit::returnPressed, [&] { ++iReturns; });
    cWindow.show();
    QApplication::setActiveWindow(&cWindow);
    // Qt fires window shortcuts only in the active window, so without this wait the later count of
    // one could fail for reasons of timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&cWindow));
    pLine->setFocus();

    QTest::keyClick(pLine, Qt::Key_Return);
    // Enter on the number pad is a key of its own and must reach the line edit as well, which
    // makes two returns and no shortcut.
    QTest::keyClick(pLine, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(iReturns, 2);
    EXPECT_EQ(iFired, 0);

    // With the focus elsewhere than a line edit the shortcut fires.
    cWindow.setFocus();
    pLine->clearFocus();
    QTest::keyClick(&cWindow, Qt::Key_Return);
    EXPECT_EQ(iFired, 1);
}

TEST_F(KalvexApplicationEvents, AResizeToTheSameSizeReachesNoWidget)
{
    Recorder<QWidget> cWidget;
    // False means the event was not delivered. The second resize, from 10 to 20 in width, is the
    // one that gets recorded.
    EXPECT_FALSE(Send(cWidget, QResizeEvent(QSize(10, 10), QSize(10, 10))));
    Send(cWidget, QResizeEvent(QSize(20, 10), QSize(10, 10)));
    EXPECT_EQ(cWidget.m_aTypes, std::vector<QEvent::Type>{QEvent::Resize});
}

TEST_F(KalvexApplicationEvents, AFailingHandlerIsReportedAndTheLoopGoesOn)
{
    // The three ways a handler can fail here: a pointer to Error, a standard exception by value,
    // and lack of memory, for which a text of its own is expected.
    const struct
    {
        std::function<void()> fThrow;
        const char *pMessage;
    } aCases[] = {
        {[] { throw new Error(QStringLiteral("paint failed"), Error::ecGeneral, nullptr, nullptr, 0); }, "paint failed"},
        {[] { throw std::runtime_error("runtime failure"); }, "runtime failure"},
        {[] { throw std::bad_alloc(); }, "Not enough memory"},
    };
    for (const auto &cCase : aCases)
    {
        test::RecordingSceneView cView;
        DeferredCounter cNode;
        Recorder<QWidget> cWidget;
        // The request is made before the throw, so the failing event leaves deferred work behind
        // that must be neither lost nor run at once.
        cWidget.m_fAction = [&] {
            cNode.RequestDeferredEvent(cNode.m_cValue);
            cCase.fThrow();
        };
        // The depth must come back to this value in spite of the exception. Otherwise later events
        // would count as nested and deferred requests would wait for good.
        const int iDepth = detail::EventDispatchDepth();
        test::LogCapture cLog;
        EXPECT_FALSE(Send(cWidget, QPaintEvent(QRect(0, 0, 4, 4))));
        EXPECT_EQ(cLog.Text().count(QStringLiteral("Reporting error")), 1) << cCase.pMessage;
        EXPECT_TRUE(cLog.Text().contains(QLatin1String(cCase.pMessage), Qt::CaseInsensitive)) << cLog.Text().toStdString();
        EXPECT_EQ(cView.m_iPaintingCleared, 1);
        EXPECT_EQ(detail::EventDispatchDepth(), iDepth);
        EXPECT_EQ(cNode.m_iCalls, 0);

        // The next paint draws, and the request left waiting runs after it.
        EXPECT_TRUE(Send(cWidget, QPaintEvent(QRect(0, 0, 4, 4))));
        // One entry for the paint that failed and one for this paint, as the event is recorded
        // before the action runs.
        EXPECT_EQ(cWidget.m_aTypes.size(), 2u);
        EXPECT_EQ(cNode.m_iCalls, 1);
    }
}

TEST_F(KalvexApplicationEvents, DeferredEventsRunAfterEachOutermostEventOnly)
{
    DeferredCounter cNode;
    Recorder<QWidget> cWidget;

    // Start-up holds a level: events it delivers run nothing.
    detail::EnterEventDispatch();
    cNode.RequestDeferredEvent(cNode.m_cValue);
    Send(cWidget, QEvent(QEvent::User));
    EXPECT_EQ(cNode.m_iCalls, 0);
    // Gives up the level without running what is waiting; the request stays until the next
    // outermost event has been handled.
    detail::LeaveEventDispatchWithoutDelivery();
    EXPECT_EQ(cNode.m_iCalls, 0);
    Send(cWidget, QEvent(QEvent::User));
    EXPECT_EQ(cNode.m_iCalls, 1);

    // A request made in a nested loop (a modal dialog's) waits until the outer event ended.
    Recorder<QWidget> cInner;
    int iCallsAfterInnerLoop = -1;
    cInner.m_fAction = [&] { cNode.RequestDeferredEvent(cNode.m_cValue); };
    cWidget.m_fAction = [&] {
        QEventLoop cLoop;
        // Posted before the quit below, so the loop delivers it to cInner before it ends.
        QCoreApplication::postEvent(&cInner, new QEvent(QEvent::User));
        // The call has to be queued: quit has no effect on a loop that is not running yet.
        QMetaObject::invokeMethod(&cLoop, &QEventLoop::quit, Qt::QueuedConnection);
        cLoop.exec();
        iCallsAfterInnerLoop = cNode.m_iCalls;
    };
    Send(cWidget, QEvent(QEvent::User));
    // Makes sure the nested event did arrive. The count of 1 inside the loop then means that the
    // request was held back, not that it was never made; it rises to 2 once the outer event is
    // done.
    EXPECT_EQ(cInner.m_aTypes.back(), QEvent::User);
    EXPECT_EQ(iCallsAfterInnerLoop, 1);
    EXPECT_EQ(cNode.m_iCalls, 2);
}

TEST_F(KalvexApplicationEvents, OptInEventShowsTheDialogThenChecksThePreviousClose)
{
    test::RecordingInsight cInsight;
    // postEvent takes ownership of the event, so it has to come from the heap.
    QCoreApplication::postEvent(&m_cApplication, new InsightDlgShowEvent());
    QCoreApplication::postEvent(&m_cApplication, new QEvent(QEvent::Type(2102)));
    // Delivers what is queued for the application object right here, without an event loop.
    QCoreApplication::sendPostedEvents(&m_cApplication);
    EXPECT_EQ(cInsight.m_aCalls, (QStringList{QStringLiteral("opt-in 1"), QStringLiteral("previous close")}));
}

TEST_F(KalvexApplicationEvents, FilesToOpenJoinTheStartupFilesOnlyDuringStartup)
{
    QString sFiles;
    detail::StartupOptions cOptions;
    // The options hold the address of a local string, so they have to be replaced before the test
    // ends.
    cOptions.pendingFiles = &sFiles;
    detail::SetStartupOptions(cOptions);
    EXPECT_TRUE(Send(m_cApplication, QFileOpenEvent(QStringLiteral("/tmp/a.kvx"))));
    EXPECT_TRUE(Send(m_cApplication, QFileOpenEvent(QStringLiteral("/tmp/b c.kvx"))));
    // Names are joined by a space without quotes, so the one inside "b c.kvx" looks just like a
    // separator.
    EXPECT_EQ(sFiles, QStringLiteral("/tmp/a.kvx /tmp/b c.kvx"));
    // The test never sets this: taking a file during start-up switches it on.
    EXPECT_TRUE(detail::CurrentStartupOptions().quiet);

    // Fresh options have no list for pending files. The event is then refused, the string stays as
    // it was and quiet stays off.
    detail::SetStartupOptions(detail::StartupOptions());
    EXPECT_FALSE(Send(m_cApplication, QFileOpenEvent(QStringLiteral("/tmp/d.kvx"))));
    EXPECT_EQ(sFiles, QStringLiteral("/tmp/a.kvx /tmp/b c.kvx"));
    EXPECT_FALSE(detail::CurrentStartupOptions().quiet);
}
