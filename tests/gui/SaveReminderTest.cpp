// The save indicator: grey as the time since the last save grows, blinking red once the
// interval has passed, idle time not counted; read through an injected clock.
#include "Kernel.h"
#include "Preferences.h"
#include "app/MainWindowParts.h"
#include "foundation/ElapsedClock.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/Alarm.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kalvex;

namespace {

constexpr int64_t s_iReminderMinute = 60000;

int64_t s_iReminderNow = 0;
int64_t ReminderNow()
{
    return s_iReminderNow;
}

const QColor s_cReminderDarkGray(QStringLiteral("darkgray"));
const QColor s_cReminderRed(QStringLiteral("red"));

/// The columns of the middle row painted in the colour.
int ReminderColumnsIn(const QImage &cImage, const QColor &cColour, int iRow)
{
    int iCount = 0;
    for (int x = 0; x < cImage.width(); ++x)
        iCount += cImage.pixelColor(x, iRow) == cColour;
    return iCount;
}

struct SaveReminder : testing::Test
{
    SaveReminder()
    {
        test::GuiApplication();
        m_pPreviousSource = detail::ElapsedClock::SetSource(&ReminderNow);
        s_iReminderNow = 1000 * s_iReminderMinute;
        if (!Kernel()->Preferences())
            new Preferences();
        m_iPreviousMinutes = Kernel()->Preferences()->minutestoalarm.Value();
        Kernel()->Preferences()->minutestoalarm = 60;
        m_cInput.Start();
        detail::CurrentMainWindowParts().m_pInputClock = &m_cInput;
        m_pAlarm = std::make_unique<GUI::Alarm>(nullptr, QString());
        m_pAlarm->setFixedSize(50, 15);
        // The test drives the ticks.
        m_pAlarm->Timer()->stop();
    }
    ~SaveReminder() override
    {
        m_pAlarm.reset();
        detail::CurrentMainWindowParts().m_pInputClock = nullptr;
        Kernel()->Preferences()->minutestoalarm = m_iPreviousMinutes;
        detail::ElapsedClock::SetSource(m_pPreviousSource);
    }
    /// Lets the time pass in ticks of 100 ms, the user moving the mouse at every tick or not.
    void Pass(int64_t iMilliseconds, bool bActive)
    {
        for (int64_t i = 0; i < iMilliseconds / 100; ++i)
        {
            s_iReminderNow += 100;
            if (bActive)
                m_cInput.Start();
            m_pAlarm->OnTimer();
        }
    }
    QImage Picture() const { return m_pAlarm->grab().toImage(); }

    detail::ElapsedClock::Source m_pPreviousSource = nullptr;
    int m_iPreviousMinutes = 60;
    detail::ElapsedClock m_cInput;
    std::unique_ptr<GUI::Alarm> m_pAlarm;
};

} // namespace

TEST_F(SaveReminder, TicksEveryTenthOfASecond)
{
    GUI::Alarm cFresh(nullptr, QStringLiteral("reminder"));
    EXPECT_EQ(cFresh.objectName(), "reminder");
    EXPECT_TRUE(cFresh.Timer()->isActive());
    EXPECT_EQ(cFresh.Timer()->interval(), 100);
    EXPECT_EQ(cFresh.Allowance(), 0);
}

TEST_F(SaveReminder, FillsWithTheTimeSinceTheLastSaveAndBlinksWhenDue)
{
    const int iRow = 7;
    struct Case
    {
        const char *m_pWhat;
        std::function<void(SaveReminder &)> m_fRun;
        int m_iDarkGray; ///< columns of the middle row
        int m_iRed;
        bool m_bDue;
    };
    const Case aCases[] = {
        {"an active user at 30 minutes: the left half", [](SaveReminder &f) { f.Pass(30 * s_iReminderMinute, true); }, 25, 0, false},
        {"at 60 minutes, an even phase: red",
         [](SaveReminder &f) {
             f.Pass(60 * s_iReminderMinute, true);
         },
         -1, -1, true},
        {"at 60.2 minutes, an odd phase: grey",
         [](SaveReminder &f) {
             f.Pass(60 * s_iReminderMinute + 200, true);
         },
         -1, 0, true},
        {"a click empties it",
         [](SaveReminder &f) {
             f.Pass(30 * s_iReminderMinute, true);
             QTest::mouseClick(f.m_pAlarm.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 7));
         },
         0, 0, false},
        {"a reset empties a due reminder",
         [](SaveReminder &f) {
             f.Pass(61 * s_iReminderMinute, true);
             f.m_pAlarm->Reset();
         },
         0, 0, false},
        {"an interval of 0 minutes is due at once",
         [](SaveReminder &) { Kernel()->Preferences()->minutestoalarm = 0; }, -1, -1, true},
        {"an interval below 0 minutes too",
         [](SaveReminder &) { Kernel()->Preferences()->minutestoalarm = -5; }, -1, -1, true},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        Kernel()->Preferences()->minutestoalarm = 60;
        m_pAlarm->Reset();
        c.m_fRun(*this);
        EXPECT_EQ(m_pAlarm->IsDue(), c.m_bDue);
        const QImage cPicture = Picture();
        const int iDarkGray = ReminderColumnsIn(cPicture, s_cReminderDarkGray, iRow);
        const int iRed = ReminderColumnsIn(cPicture, s_cReminderRed, iRow);
        if (!c.m_bDue)
        {
            EXPECT_EQ(iDarkGray, c.m_iDarkGray);
            for (int x = 0; x < c.m_iDarkGray; ++x)
                EXPECT_EQ(cPicture.pixelColor(x, iRow), s_cReminderDarkGray) << "filled from the left, column " << x;
            EXPECT_EQ(iRed, 0);
            continue;
        }
        // Blinking: the phase of 200 ms decides the colour; the text covers some columns.
        const bool bRed = c.m_iRed != 0;
        EXPECT_GT(bRed ? iRed : iDarkGray, 25);
        EXPECT_EQ(bRed ? iDarkGray : iRed, 0);
        EXPECT_EQ(cPicture.pixelColor(0, 14), bRed ? s_cReminderRed : s_cReminderDarkGray);
        // "Save" is centred at the top: its ink leaves about as much room on either side.
        const QColor cFill = bRed ? s_cReminderRed : s_cReminderDarkGray;
        int iLeft = cPicture.width(), iRight = -1, iTop = cPicture.height();
        for (int y = 0; y < cPicture.height(); ++y)
            for (int x = 0; x < cPicture.width(); ++x)
                if (cPicture.pixelColor(x, y) != cFill)
                {
                    iLeft = std::min(iLeft, x);
                    iRight = std::max(iRight, x);
                    iTop = std::min(iTop, y);
                }
        ASSERT_GE(iRight, iLeft) << "the text is drawn";
        EXPECT_LE(std::abs(iLeft - (cPicture.width() - 1 - iRight)), 3);
        EXPECT_LE(iTop, 5) << "at the top";
    }
}

TEST_F(SaveReminder, IdleTimeBeyondFiveMinutesIsAllowedFor)
{
    // Ten idle minutes: the first five count, the next five are added to the allowance.
    Pass(10 * s_iReminderMinute, false);
    EXPECT_NEAR(m_pAlarm->Allowance(), 5 * s_iReminderMinute, 200);
    const QImage cPicture = Picture();
    // Five counted minutes of sixty: 50 × 5 / 60 = 4 columns.
    EXPECT_EQ(ReminderColumnsIn(cPicture, s_cReminderDarkGray, 7), 4);

    // A user who stays away keeps a due reminder due.
    m_pAlarm->Reset();
    Pass(61 * s_iReminderMinute, true);
    ASSERT_TRUE(m_pAlarm->IsDue());
    Pass(30 * s_iReminderMinute, false);
    EXPECT_TRUE(m_pAlarm->IsDue());

    // Without a main window the ticks add nothing.
    m_pAlarm->Reset();
    detail::CurrentMainWindowParts().m_pInputClock = nullptr;
    Pass(10 * s_iReminderMinute, false);
    EXPECT_EQ(m_pAlarm->Allowance(), 0);
}

// A tick repaints the indicator only when its picture changed: a repaint in the status bar
// may compose the whole window again.
TEST_F(SaveReminder, ATickRepaintsOnlyAChangedPicture)
{
    struct PaintCounter : QObject
    {
        bool eventFilter(QObject *, QEvent *pEvent) override
        {
            m_iPaints += pEvent->type() == QEvent::Paint;
            return false;
        }
        int m_iPaints = 0;
    } cCounter;
    m_pAlarm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pAlarm.get()));
    QCoreApplication::processEvents();
    m_pAlarm->installEventFilter(&cCounter);
    Pass(1000, true);
    EXPECT_EQ(cCounter.m_iPaints, 0) << "the fill is still empty";
    Pass(2 * s_iReminderMinute, true);
    EXPECT_EQ(cCounter.m_iPaints, 1) << "one more column";
    Kernel()->Preferences()->minutestoalarm = 0;
    cCounter.m_iPaints = 0;
    Pass(1000, true);
    // 121.1 s to 122.0 s: the due picture at the first tick, then each phase from 121.2 s on.
    EXPECT_EQ(cCounter.m_iPaints, 6) << "each phase of the blinking";
}

// A click on the indicator is its own: the window around it does not see a press.
TEST_F(SaveReminder, AClickStaysWithTheIndicator)
{
    struct Window : QWidget
    {
        void mousePressEvent(QMouseEvent *) override { ++m_iPresses; }
        int m_iPresses = 0;
    } cWindow;
    GUI::Alarm cAlarm(&cWindow, QString());
    cAlarm.setGeometry(0, 0, 50, 15);
    Pass(10 * s_iReminderMinute, true);
    ASSERT_GT(ReminderColumnsIn(cAlarm.grab().toImage(), s_cReminderDarkGray, 7), 0);
    QTest::mouseClick(&cAlarm, Qt::LeftButton, Qt::NoModifier, QPoint(10, 7));
    EXPECT_EQ(cWindow.m_iPresses, 0);
    EXPECT_EQ(ReminderColumnsIn(cAlarm.grab().toImage(), s_cReminderDarkGray, 7), 0) << "emptied";
}
