// The pop-up colour picker: its parts, its relays, its neighbourhood and the three ways it ends
// (leaving, an outside click, Escape), and where it opens on the screen.
#include "gui/brushes/colour/QorvtMiniColorPicker.h"

#include "gui/brushes/colour/QorvtColorHistoryQueue.h"
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"
#include "gui/brushes/colour/QorvtHSVInputWidget.h"
#include "gui/brushes/colour/QorvtPrimaryColors.h"
#include "gui/brushes/colour/QorvtRgbFloatValueInputGrp.h"
#include "gui/brushes/colour/QorvtRgbIntValueInputGrp.h"

#include "GuiApplication.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStackedLayout>

#include <gtest/gtest.h>

namespace {

class MiniPicker : public ::testing::Test
{
protected:
    // The parts are built first, so the initial colour has a swatch to reach.
    MiniPicker()
    {
        m_cPicker.setupPicker();
        m_cPicker.setInitialColor(QorvtColor(0.5f, 0.5f, 0.5f, 1.f));
    }
    void Show()
    {
        // The assertion leaves only this helper when it fails; the calling test goes on.
        m_cPicker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_cPicker));
    }
    /// A pointer move to the screen point, as the pop-up's grab delivers it.
    void MoveTo(QPoint cGlobal)
    {
        // No button is held, so this is a plain hover move. For a point outside the pop-up the
        // local position is negative or beyond its size, which is how a move beyond the window
        // looks to the picker.
        const QPointF cLocal = m_cPicker.mapFromGlobal(QPointF(cGlobal));
        QMouseEvent cEvent(QEvent::MouseMove, cLocal, QPointF(cGlobal), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_cPicker, &cEvent);
    }

    // The comma expression creates the application and yields true. The member exists for its
    // place in the order: it must stay above the picker, whose construction needs the application.
    bool m_bApplication = (kalvex::test::GuiApplication(), true);
    QorvtMiniColorPicker m_cPicker;
};

// Exact comparison is meant: the colours here are passed on, not computed, and 0, 0.5 and 1 have
// exact float values.
bool SameMini(const QorvtColor &a, const QorvtColor &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

TEST_F(MiniPicker, ItsPartsAndTheirRelays)
{
    EXPECT_TRUE(m_cPicker.windowFlags().testFlag(Qt::Popup));
    // Without tracking, Qt sends move events only while a button is held, and the picker could not
    // notice the pointer leaving.
    EXPECT_TRUE(m_cPicker.testAttribute(Qt::WA_MouseTracking));
    auto *pGrid = qobject_cast<QGridLayout *>(m_cPicker.layout());
    ASSERT_NE(pGrid, nullptr);
    // The window keeps the size its layout asks for, and the user cannot resize it.
    EXPECT_EQ(pGrid->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(pGrid->contentsMargins(), QMargins(5, 5, 5, 5));
    QorvtColorHistoryWidget &cHistory = *m_cPicker.historyWidget();
    EXPECT_EQ(cHistory.size(), QSize(250, 55));
    // The title is read as a property, so the test need not know the type of the box. A parent
    // without that property would give an empty string and fail the check.
    EXPECT_EQ(cHistory.parentWidget()->property("title").toString(), QStringLiteral("Color History"));
    auto *pRing = m_cPicker.findChild<QorvtColorRingWidget *>();
    EXPECT_EQ(pRing->size(), QSize(120, 120));
    auto *pMode = m_cPicker.findChild<QComboBox *>();
    ASSERT_EQ(pMode->count(), 3);
    EXPECT_EQ(pMode->itemText(0), QStringLiteral("RGB, 0 to 1.0"));
    EXPECT_EQ(pMode->itemText(1), QStringLiteral("RGB, 0 to 255"));
    EXPECT_EQ(pMode->itemText(2), QStringLiteral("HSV"));
    // The pages must stand in the order of the selector's items, since the chosen item's index is
    // used as the page's index: item 2, "HSV", shows page 2.
    auto *pPages = m_cPicker.findChild<QStackedLayout *>();
    ASSERT_EQ(pPages->count(), 3);
    EXPECT_NE(qobject_cast<QorvtRgbFloatValueInputGrp *>(pPages->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<QorvtRgbIntValueInputGrp *>(pPages->widget(1)), nullptr);
    EXPECT_NE(qobject_cast<QorvtHSVInputWidget *>(pPages->widget(2)), nullptr);
    // Calls the signal directly, as a user's choice would raise it. Setting the combo box's index
    // from code does not emit activated.
    pMode->activated(2);
    EXPECT_EQ(pPages->currentIndex(), 2);

    // The initial colour reaches the swatch; a settled colour of the ring the picker; an edit
    // of the numeric inputs the swatch; a commit the history.
    EXPECT_TRUE(SameMini(m_cPicker.swatch()->initialColor(), QorvtColor(0.5f, 0.5f, 0.5f, 1.f)));
    QSignalSpy cChanged(&m_cPicker, &QorvtColorPickerBase::colorChanged);
    emit pRing->colorChanged(QorvtColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(cChanged.count(), 1);
    EXPECT_TRUE(SameMini(m_cPicker.currentColor(), QorvtColor(1.f, 0.f, 0.f, 1.f)));
    // An edit in progress changes the current colour, but the picker's colorChanged stays at one
    // emission, the one from the ring's settled colour.
    emit qobject_cast<QorvtRgbIntValueInputGrp *>(pPages->widget(1))->interactiveEdit(QorvtColor(0.f, 0.f, 1.f, 1.f));
    EXPECT_TRUE(SameMini(m_cPicker.currentColor(), QorvtColor(0.f, 0.f, 1.f, 1.f)));
    EXPECT_EQ(cChanged.count(), 1);
    emit m_cPicker.colorAccepted(m_cPicker.currentColor());
    EXPECT_EQ(cHistory.queue()->colors().size(), 1);

    // Picking is off: a click on a history cell or a primary colour emits nothing.
    Show();
    // The clicks go to the two child widgets, while the spy listens on the history widget around
    // them, through which a picked colour would be reported.
    QSignalSpy cPicked(&cHistory, &QorvtColorHistoryWidget::colorChanged);
    QTest::mouseClick(cHistory.queue(), Qt::LeftButton, Qt::NoModifier, QPoint(3, cHistory.queue()->height() - 3));
    QTest::mouseClick(cHistory.primaryColors(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(cPicked.count(), 0);
    m_cPicker.hide();
}

TEST(QorvtMiniColorPicker, TheNeighbourhoodTheShowingSets)
{
    kalvex::test::GuiApplication();
    QorvtMiniColorPicker cPicker;
    // The geometry is set before the showing because the rectangle is taken from it at that
    // moment.
    cPicker.setGeometry(100, 100, 424, 178);
    cPicker.show();
    // The window spans 100 to 523 across and 100 to 277 down, corners included. The neighbourhood
    // adds 53 on the left and right (47 and 576) and 29 above and below (71 and 306).
    EXPECT_EQ(cPicker.trackingRect(), QRect(QPoint(47, 71), QPoint(576, 306)));
    cPicker.hide();
}

TEST_F(MiniPicker, LeavingOrClickingOutsideAcceptsAndEscapeReverts)
{
    QSignalSpy cAccepted(&m_cPicker, &QorvtColorPickerBase::colorAccepted);
    QSignalSpy cRejected(&m_cPicker, &QorvtColorPickerBase::colorRejected);
    Show();
    // The picker follows its own signal: red becomes the current colour, which leaving then hands
    // to colorAccepted.
    emit m_cPicker.colorChanged(QorvtColor(1.f, 0.f, 0.f, 1.f));
    // Read after Show(), since the showing sets the rectangle.
    const QRect cTracking = m_cPicker.trackingRect();
    // bottomRight() is the last point inside the rectangle. With a right edge of 576, for
    // instance, 576 stays open and 577, one step further, closes the pop-up.
    MoveTo(cTracking.bottomRight());
    EXPECT_TRUE(m_cPicker.isVisible()) << "still inside the neighbourhood";
    MoveTo(cTracking.bottomRight() + QPoint(1, 0));
    EXPECT_FALSE(m_cPicker.isVisible());
    ASSERT_EQ(cAccepted.count(), 1);
    EXPECT_TRUE(SameMini(cAccepted.at(0).at(0).value<QorvtColor>(), QorvtColor(1.f, 0.f, 0.f, 1.f)));

    Show();
    QTest::keyClick(&m_cPicker, Qt::Key_Escape);
    EXPECT_FALSE(m_cPicker.isVisible());
    ASSERT_EQ(cRejected.count(), 1);
    // Escape goes back to the colour of the last acceptance, red, and not to the grey given at the
    // start. An acceptance thus becomes the colour that a later Escape returns to.
    EXPECT_TRUE(SameMini(cRejected.at(0).at(0).value<QorvtColor>(), QorvtColor(1.f, 0.f, 0.f, 1.f)))
        << "the colour committed on leaving";

    // The next showing forgets the Escape: leaving accepts again, so does an outside click.
    Show();
    MoveTo(m_cPicker.trackingRect().topLeft() - QPoint(1, 1));
    EXPECT_EQ(cAccepted.count(), 2);
    Show();
    // The point is in local coordinates, above and to the left of the pop-up's corner. The click
    // alone has to close it, as no move comes first.
    QTest::mouseClick(&m_cPicker, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    EXPECT_FALSE(m_cPicker.isVisible());
    EXPECT_EQ(cAccepted.count(), 3);
    // The count is still that of the single Escape, so neither of the last two closings rejected
    // anything.
    EXPECT_EQ(cRejected.count(), 1);
}

TEST(QorvtMiniColorPicker, PlacementKeepsThePopUpOnTheScreen)
{
    kalvex::test::GuiApplication();
    const QRect cScreen = QGuiApplication::primaryScreen()->geometry();
    // The expected positions assume a pop-up of 424 by 178. On a smaller screen it could not fit,
    // and the cases would contradict each other.
    ASSERT_GE(cScreen.width(), 424);
    ASSERT_GE(cScreen.height(), 178);
    const QPoint cMiddle = cScreen.center();
    struct Case
    {
        QPoint m_cPoint;
        QPoint m_cTopLeft;
    };
    // The middle case centres the pop-up: its centre lies 211 right of and 88 below its corner.
    // The others start 10 pixels from a screen edge and are pushed back until the pop-up touches
    // it. On a screen from 0 to 1919, the right-hand case gives 1919 - 423 = 1496.
    for (const Case &c : std::vector<Case>{
             {cMiddle, cMiddle - QPoint(211, 88)},
             {QPoint(cScreen.right() - 10, cMiddle.y()), QPoint(cScreen.right() - 423, cMiddle.y() - 88)},
             {QPoint(cMiddle.x(), cScreen.bottom() - 10), QPoint(cMiddle.x() - 211, cScreen.bottom() - 177)},
             {QPoint(cScreen.left() + 10, cMiddle.y()), QPoint(cScreen.left(), cMiddle.y() - 88)},
             {QPoint(cMiddle.x(), cScreen.top() + 10), QPoint(cMiddle.x() - 211, cScreen.top())}})
    {
        // A new widget for each case, so no position carries over. It is given no size here: the
        // 424 by 178 behind the expected corners comes from the placement itself.
        QWidget cPopUp;
        QorvtMiniColorPicker::placeAt(cPopUp, c.m_cPoint);
        EXPECT_EQ(cPopUp.pos(), c.m_cTopLeft) << c.m_cPoint.x() << "," << c.m_cPoint.y();
    }
}
