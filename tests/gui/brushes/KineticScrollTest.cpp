// The kinetic strip: the trajectories as pure functions, and the filter driven with mouse
// events on its overlay and its timelines stepped by hand.
#include "gui/brushes/ClickableQLabel.h"
#include "gui/brushes/KineticScrollFilter.h"
#include "gui/brushes/KineticTrajectory.h"

#include "../GuiApplication.h"

#include <QtCore/QTimeLine>
#include <QtGui/QMouseEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace GUI::kinetic;

namespace {

// Speeds here are in the scroll bar's sense, opposite to the pointer: a move to the left gives a
// positive velocity, because dragging the content left raises the scroll value.
TEST(KineticScroll, TrajectoriesAsPureFunctions)
{
    // A last move of 10 pixels to the left in 10 ms.
    const QPointF cVelocity = MoveVelocity(QPoint(-10, 0), 10);
    EXPECT_DOUBLE_EQ(cVelocity.x(), 200);
    // No time between two moves gives no velocity at all instead of a division by zero.
    EXPECT_EQ(MoveVelocity(QPoint(5, 5), 0), QPointF());
    const Trajectory cFling = Fling(cVelocity.x(), 0);
    // The slowing is proportional to the starting speed, so every fling with a speed lasts about 1
    // / 0.2 = 5 seconds and only its length depends on how fast it was released.
    EXPECT_DOUBLE_EQ(cFling.ax / cFling.vx, -0.20000000298023224);
    EXPECT_NEAR(cFling.duration, 4.9999999255, 1e-9);
    EXPECT_NEAR(cFling.Travel(cFling.duration), 500, 1e-5); // 200 × 5 − 0.1 × 200 × 25
    EXPECT_EQ(Fling(0, 0).duration, 0) << "no speed, no path";

    const Trajectory cBounce = Bounce(7, 0);
    EXPECT_NEAR(cBounce.vx, -181.81817787, 1e-6);
    EXPECT_EQ(cBounce.duration, 1.0);
    // Distances of 7 and −3 give the same speed with opposite signs: the side decides the
    // direction, while the size of the distance does not change the speed.
    EXPECT_NEAR(Bounce(-3, 0).vx, 181.81817787, 1e-6);

    // The ease back travels D exactly: 2 − x past the start, (Wa − Wc) − x − 2 past the end.
    for (auto [x, iArea, iContent, iDistance] : {std::tuple{30, 500, 800, -28}, {-350, 500, 800, 48}})
    {
        const int D = EaseBackDistance(x, iArea, iContent);
        EXPECT_EQ(D, iDistance);
        const Trajectory cEase = EaseBack(D, 0);
        EXPECT_DOUBLE_EQ(cEase.vx, -D / 0.8999999985098839);
        // Travel counts in the scroll sense, so it is subtracted from the content's x. From −350
        // the content ends at −302, which puts its right edge at 800 − 302 = 498 in an area of
        // 500.
        EXPECT_NEAR(x - cEase.Travel(1.0), x + D, 1e-6) << "ends 2 pixels from the edge";
    }
}

TEST(KineticScroll, FlingPastTheStartStretchesOutAndBouncesFarOvershoots)
{
    // Released at 100 in a range 0..1000, flung towards the start.
    struct Case
    {
        // A fling covers half its speed times 5 seconds, so the velocity is the wanted distance
        // divided by 2.5: 200 pixels need −80 and end 100 past the start, 400 pixels need −160 and
        // end 300 past it.
        double dVelocity;
        bool bBounce;
    } aCases[] = {{-(100 + 100) / 5.0 / 0.5 * 1.0, false}, {-(100 + 300) / 2.5, true}};
    for (const Case &c : aCases)
    {
        const Trajectory cPath = Fling(c.dVelocity, 0);
        const double dTotal = cPath.Travel(cPath.duration); // 100 to the start, the rest beyond
        int iOvershoot = -1;
        int iMostOut = 0;
        bool bBounced = false;
        FlingStep cStep;
        for (int i = 1; i <= 1000 && !bBounced; ++i)
        {
            // Each step is handed the overshoot the step before returned, starting from −1.
            // StepFling therefore has to be called in order of time, with the result carried
            // along.
            cStep = StepFling(cPath, i / 1000.0, 100, 0, 1000, iOvershoot);
            iOvershoot = cStep.iOvershoot;
            bBounced = cStep.bBounce;
            if (cStep.bMoveContent)
                iMostOut = std::max(iMostOut, cStep.iContentX);
        }
        EXPECT_EQ(bBounced, c.bBounce) << dTotal;
        if (c.bBounce)
        {
            EXPECT_EQ(cStep.iScroll, 0) << "the bounce starts from the end reached";
            continue;
        }
        // The path runs 100 pixels beyond the start, yet the content may only move out by about
        // half of that, since the other half is used to come back to the edge.
        EXPECT_NEAR(-dTotal - 100, 100, 1);
        EXPECT_LE(iMostOut, 50);
        EXPECT_GE(iMostOut, 45);
        EXPECT_EQ(cStep.iContentX, 0) << "back at the edge when the path ends";
    }
}

/// The application comes before the widgets of a fixture.
struct WithApplication
{
    // A base is constructed before the members of the derived struct. Strip holds a QScrollArea by
    // value, and Qt aborts when a widget is made without an application, so a call in Strip's own
    // constructor body would come too late.
    WithApplication() { kalvex::test::GuiApplication(); }
};

/// A strip of 30 labels in a 300-wide area.
struct Strip : WithApplication
{
    Strip()
    {
        m_pFilter = new KineticScrollFilter(&m_cArea, &m_cArea);
        auto *pLayout = new QHBoxLayout(m_pFilter);
        for (int i = 0; i < 30; ++i)
        {
            auto *pLabel = new ClickableQLabel(m_pFilter);
            QPixmap cPixmap(128, 128);
            cPixmap.fill(Qt::blue);
            pLabel->setImage(cPixmap);
            pLayout->addWidget(pLabel);
            m_aLabels.push_back(pLabel);
        }
        // The filter is also the scrolled content, so its x() is the content's position in the
        // tests. The area takes ownership of it here, and the labels go with it as its children.
        m_cArea.setWidget(m_pFilter);
        m_cArea.setWidgetResizable(true);
        m_cArea.resize(300, 120);
        m_cArea.show();
        // The layout, the scroll range and the overlay's geometry are settled only once the
        // pending events have run; the tests read all three.
        QCoreApplication::processEvents();
    }
    void Send(QEvent::Type eType, QPoint cAt, Qt::MouseButtons eButtons = Qt::LeftButton)
    {
        QWidget *pOverlay = m_pFilter->overlay();
        // Qt reports a move with no causing button and lists the held ones separately in eButtons.
        // A release is sent with Qt::NoButton there, as nothing stays pressed.
        const Qt::MouseButton eButton = eType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent cEvent(eType, QPointF(cAt), QPointF(pOverlay->mapToGlobal(cAt)), eButton, eButtons, Qt::NoModifier);
        QCoreApplication::sendEvent(pOverlay, &cEvent);
    }
    QScrollBar *Bar() { return m_cArea.horizontalScrollBar(); }

    QScrollArea m_cArea;
    KineticScrollFilter *m_pFilter;
    std::vector<ClickableQLabel *> m_aLabels;
};

TEST(KineticScroll, ConstructionSetsTheAreaUp)
{
    Strip s;
    EXPECT_EQ(s.m_cArea.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(s.m_cArea.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    for (QTimeLine *pTimeline : {s.m_pFilter->scrollTimeline(), s.m_pFilter->easeTimeline()})
    {
        EXPECT_EQ(pTimeline->duration(), 2000);
        EXPECT_EQ(pTimeline->startFrame(), 0);
        EXPECT_EQ(pTimeline->endFrame(), 60);
        EXPECT_EQ(pTimeline->easingCurve().type(), QEasingCurve::OutCurve);
    }
    // The overlay leaves the horizontal scroll bar uncovered, so the bar still gets its own mouse
    // events.
    EXPECT_EQ(s.m_pFilter->overlay()->geometry(),
              s.m_cArea.rect().adjusted(0, 0, 0, -s.m_cArea.horizontalScrollBar()->height()));
}

TEST(KineticScroll, ClicksReachTheSwatchAndDragsScroll)
{
    Strip s;
    ASSERT_GT(s.Bar()->maximum(), 0);
    ClickableQLabel *pFirst = s.m_aLabels[0];
    // The overlay starts at the area's top left corner, so a point in area coordinates can be sent
    // to it unchanged.
    const QPoint cOnFirst = pFirst->mapTo(&s.m_cArea, pFirst->rect().center());
    // A release on the spot and one 3 pixels away both count as a click. No move is sent in
    // between, so there is no velocity to fling with.
    for (int iMove : {0, 3})
    {
        QSignalSpy cClicked(pFirst, &ClickableQLabel::leftButtonClicked);
        s.Send(QEvent::MouseButtonPress, cOnFirst);
        s.Send(QEvent::MouseButtonRelease, cOnFirst + QPoint(iMove, 0), Qt::NoButton);
        EXPECT_EQ(cClicked.count(), 1) << iMove;
        EXPECT_FALSE(s.m_pFilter->isAnimating()) << "no velocity, no fling";
    }

    // A drag to the left scrolls; past the start the content follows and eases back.
    s.Send(QEvent::MouseButtonPress, QPoint(100, 40));
    // The strip still stands at its start, so 60 pixels to the right cannot be scrolled and push
    // the content itself out.
    for (int x = 100; x <= 160; x += 20)
        s.Send(QEvent::MouseMove, QPoint(x, 40));
    EXPECT_GT(s.m_pFilter->x(), 0) << "the content shows right of the area's left edge";
    s.Send(QEvent::MouseButtonRelease, QPoint(160, 40), Qt::NoButton);
    EXPECT_EQ(s.m_pFilter->easeTimeline()->state(), QTimeLine::Running);
    // Stepping to the end of the path by hand keeps the result independent of the clock.
    s.m_pFilter->updateEasePosition(1.0);
    EXPECT_EQ(s.m_pFilter->x(), 2);
    // The timeline still runs by the clock after the manual step; left running, it would make the
    // next isAnimating() check fail.
    s.m_pFilter->easeTimeline()->stop();

    // Resting 2 pixels from the edge, a press starts no ease back.
    s.Send(QEvent::MouseButtonPress, QPoint(100, 40));
    EXPECT_FALSE(s.m_pFilter->isAnimating());
    s.Send(QEvent::MouseButtonRelease, QPoint(100, 40), Qt::NoButton);

    // A press on the scroll bar stops a fling.
    s.m_pFilter->scrollTimeline()->start();
    QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.Bar(), &cPress);
    EXPECT_FALSE(s.m_pFilter->isAnimating());
}

TEST(ClickableQLabel, PictureClicksAndSelectionFrame)
{
    kalvex::test::GuiApplication();
    QWidget cParent;
    auto *pLabel = new ClickableQLabel(&cParent);
    QPixmap cPicture(128, 128);
    cPicture.fill(Qt::green);
    pLabel->setImage(cPicture);
    EXPECT_EQ(pLabel->image().size(), QSize(128, 128));
    // The label keeps the full picture and shows a reduced copy of it.
    EXPECT_EQ(pLabel->pixmap().size(), QSize(45, 45));
    QSignalSpy cLeft(pLabel, &ClickableQLabel::leftButtonClicked), cRight(pLabel, &ClickableQLabel::rightButtonClicked),
        cHover(pLabel, &ClickableQLabel::hovering);
    // The middle button is sent too, and the counts of one each show that it raises neither
    // signal.
    for (Qt::MouseButton eButton : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    {
        QMouseEvent cRelease(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), eButton, Qt::NoButton,
                             Qt::NoModifier);
        QCoreApplication::sendEvent(pLabel, &cRelease);
        EXPECT_FALSE(cRelease.isAccepted()) << "the parent sees it too";
    }
    EXPECT_EQ(cLeft.count(), 1);
    EXPECT_EQ(cRight.count(), 1);
    // At the size of the reduced picture, label and picture coordinates agree, so the pixel checks
    // below hit the frame and the picture where expected.
    pLabel->resize(45, 45);
    pLabel->setSelected(true);
    const QImage cShown = pLabel->grab().toImage();
    // Two pixels wide on the contents shrunk by one: columns 0 and 1 (the pen straddles x = 1).
    EXPECT_EQ(cShown.pixelColor(0, 20), QColor(Qt::red));
    EXPECT_EQ(cShown.pixelColor(1, 20), QColor(Qt::red));
    EXPECT_NE(cShown.pixelColor(2, 20), QColor(Qt::red));
    EXPECT_EQ(cShown.pixelColor(20, 20), QColor(Qt::green));
    pLabel->setSelected(false);
    EXPECT_NE(pLabel->grab().toImage().pixelColor(1, 20), QColor(Qt::red));
    EXPECT_EQ(cHover.count(), 0);
}

} // namespace
