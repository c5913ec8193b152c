// The recording countdown: its picture, flags and place over the anchor, the three steps a
// second apart with one completion, and the countdown without pictures. Pictures are plain
// colours in a working folder of the test's own; the timing is waited for, never measured.
#include "gui/dialogs/RecordingCountdownGraphic.h"

#include "GuiApplication.h"
#include "IconFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

/// The colour the graphic draws at its centre.
QColor Shown(GUI::RecordingCountdownGraphic &cGraphic)
{
    // Renders the graphic without showing it. An empty graphic has no centre pixel, so the test
    // without pictures does not use this.
    const QImage cImage = cGraphic.grab().toImage();
    return cImage.pixelColor(cImage.width() / 2, cImage.height() / 2);
}

class RecordingCountdownGraphic : public ::testing::Test
{
protected:
    // Runs before the first fixture is built, whose widget members need the application.
    static void SetUpTestSuite() { kalvex::test::GuiApplication(); }

    // The anchor is a grandchild of the window, so its position has to be mapped through the bar:
    // a graphic that used the anchor's own (10, 20) would sit in the wrong place.
    RecordingCountdownGraphic()
    {
        m_cWindow.resize(400, 300);
        m_cBar.setGeometry(50, 200, 300, 60);
        m_cAnchor.setGeometry(10, 20, 80, 24);
    }

    // Called before the graphic is made, because its size already comes from the first picture at
    // construction.
    void AddPictures()
    {
        m_cIcons.Add(QStringLiteral("countdown3.png"), Qt::red, 40, 30);
        m_cIcons.Add(QStringLiteral("countdown2.png"), Qt::green, 40, 30);
        m_cIcons.Add(QStringLiteral("countdown1.png"), Qt::blue, 40, 30);
    }

    kalvex::test::IconFolder m_cIcons;
    // The order of these three matters: members are destroyed in reverse, so each child leaves its
    // parent before the parent goes. A parent destroyed first would delete children that were not
    // made with new.
    QWidget m_cWindow;
    QWidget m_cBar{&m_cWindow};
    QWidget m_cAnchor{&m_cBar};
};

TEST_F(RecordingCountdownGraphic, SitsCentredOverItsAnchorAndLetsTheMouseThrough)
{
    AddPictures();
    GUI::RecordingCountdownGraphic cGraphic(&m_cWindow, &m_cAnchor);
    EXPECT_EQ(cGraphic.size(), QSize(40, 30));
    EXPECT_EQ(cGraphic.minimumSize(), QSize(40, 30));
    EXPECT_EQ(cGraphic.maximumSize(), QSize(40, 30));
    EXPECT_TRUE(cGraphic.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(cGraphic.testAttribute(Qt::WA_TransparentForMouseEvents));
    // The anchor is at (60, 220) in the window: x 60 + 40 - 20, y 220 + 24 - 30.
    EXPECT_EQ(cGraphic.pos(), QPoint(80, 214));
    // The anchor's geometry is relative to the bar, hence the shift. Both bottoms are 243: 214 +
    // 30 - 1 and 220 + 24 - 1.
    EXPECT_EQ(cGraphic.geometry().bottom(), m_cAnchor.geometry().translated(m_cBar.pos()).bottom());
    EXPECT_EQ(Shown(cGraphic), QColor(Qt::red));
    // The timer is made by startCountdown, so callers get null before it.
    EXPECT_EQ(cGraphic.Timer(), nullptr);
}

TEST_F(RecordingCountdownGraphic, CountsThreeTwoOneAndCompletesOnce)
{
    AddPictures();
    GUI::RecordingCountdownGraphic cGraphic(&m_cWindow, &m_cAnchor);
    QSignalSpy cComplete(&cGraphic, &GUI::RecordingCountdownGraphic::countdownComplete);
    cGraphic.startCountdown();
    ASSERT_NE(cGraphic.Timer(), nullptr);
    EXPECT_EQ(cGraphic.Timer()->interval(), 1000);
    EXPECT_EQ(cGraphic.Timer()->parent(), &cGraphic);
    QTest::qWait(500);
    EXPECT_EQ(Shown(cGraphic), QColor(Qt::red)) << "not before a second";
    // The 5 seconds are only an upper limit, and the wait ends as soon as the picture changes, so
    // a slow machine does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cGraphic.PictureName() == "Icons/countdown2.png"; }, 5000));
    EXPECT_EQ(Shown(cGraphic), QColor(Qt::green));
    EXPECT_EQ(cComplete.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cGraphic.PictureName() == "Icons/countdown1.png"; }, 5000));
    EXPECT_EQ(Shown(cGraphic), QColor(Qt::blue));
    EXPECT_EQ(cComplete.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cComplete.count() > 0; }, 5000));
    EXPECT_FALSE(cGraphic.Timer()->isActive());
    // Longer than one interval, so a timer that was still running would complete a second time and
    // be counted.
    QTest::qWait(1500);
    EXPECT_EQ(cComplete.count(), 1);
    EXPECT_EQ(Shown(cGraphic), QColor(Qt::blue)) << "it stays until its owner deletes it";
}

TEST_F(RecordingCountdownGraphic, WithoutPicturesItIsEmptyAndStillCompletes)
{
    GUI::RecordingCountdownGraphic cGraphic(&m_cWindow, &m_cAnchor);
    // With no picture to take a size from, the graphic has none, yet its timer must still run to
    // the end.
    EXPECT_TRUE(cGraphic.size().isEmpty());
    QSignalSpy cComplete(&cGraphic, &GUI::RecordingCountdownGraphic::countdownComplete);
    cGraphic.show();
    cGraphic.startCountdown();
    // One wait spans the whole countdown, so its limit is higher than for a single step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cComplete.count() > 0; }, 8000));
    EXPECT_EQ(cComplete.count(), 1);
}

} // namespace
