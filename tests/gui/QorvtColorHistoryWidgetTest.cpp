// The history strip: its hand-made layout, the commit into the recent colours and the
// eye-dropper button without an eye-dropper tool.
#include "gui/brushes/colour/QorvtColorEyeDropper.h"
#include "gui/brushes/colour/QorvtColorHistoryQueue.h"
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/brushes/colour/QorvtPrimaryColors.h"

#include "GuiApplication.h"
#include "support/LogCapture.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Shows the strip at its hinted size, so the geometry checks can use fixed numbers and the
// children receive real mouse events.
class HistoryStrip : public ::testing::Test
{
protected:
    HistoryStrip()
    {
        m_cStrip.resize(260, 65);
        m_cStrip.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cStrip));
    }
    /// The recent colours' red channels, oldest first.
    std::vector<float> Reds() const
    {
        std::vector<float> aReds;
        for (const QorvtColor &c : m_cStrip.queue()->colors())
            aReds.push_back(c.r);
        return aReds;
    }

    // Has to precede the strip: members are constructed in this order, and a widget needs the
    // application.
    QApplication &m_cApplication = kalvex::test::GuiApplication();
    QorvtColorHistoryWidget m_cStrip;
};

TEST_F(HistoryStrip, ChildrenArePlacedFromTheStripsSize)
{
    EXPECT_EQ(m_cStrip.sizeHint(), QSize(260, 65));
    // A QRect built from two points includes both corners, so this one is 65 pixels wide and 64
    // high.
    EXPECT_EQ(m_cStrip.swatch()->geometry(), QRect(QPoint(0, 0), QPoint(64, 63)));
    EXPECT_EQ(m_cStrip.eyeDropper()->geometry(), QRect(78, 6, 26, 26));
    EXPECT_EQ(m_cStrip.primaryColors()->geometry(), QRect(QPoint(119, 0), QPoint(259, 28)));
    EXPECT_EQ(m_cStrip.queue()->geometry(), QRect(QPoint(67, 34), QPoint(259, 63)));
    // The two-row layout: the first cell of the second row is white.
    QSignalSpy cPicked(&m_cStrip, &QorvtColorHistoryWidget::colorChanged);
    m_cStrip.primaryColors()->grab();
    // The primary colours are 29 pixels high, so y = 20 falls into the lower of the two rows. The
    // spy sits on the strip, which means that the child's pick must be passed on.
    QTest::mouseClick(m_cStrip.primaryColors(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 20));
    ASSERT_EQ(cPicked.size(), 1);
    EXPECT_EQ(cPicked[0][0].value<QorvtColor>().toQColor(), QColor(Qt::white));
}

TEST_F(HistoryStrip, ACommitRecordsTheColourEditedSinceTheLastOne)
{
    const QorvtColor cRed(1.0f, 0.0f, 0.0f, 1.0f);
    const QorvtColor cBlue(0.0f, 0.0f, 1.0f, 1.0f);
    // Whether a commit records depends on what the swatch has been shown, not on the argument: red
    // is passed here, but without a preceding edit it is dropped.
    m_cStrip.acceptColor(cRed); // the swatch shows white as both colours: nothing changed
    EXPECT_TRUE(Reds().empty());
    EXPECT_EQ(m_cStrip.swatch()->initialColor().g, 1.0f);

    // The edit comes first and makes the swatch's two colours differ. The commit then records red
    // and makes it the initial colour, from which the next change is measured.
    m_cStrip.newColor(cRed);
    m_cStrip.acceptColor(cRed);
    EXPECT_EQ(Reds(), std::vector<float>{1.0f});
    EXPECT_EQ(m_cStrip.swatch()->initialColor().g, 0.0f) << "red is the initial colour now";

    m_cStrip.switchQueueUpdate(false);
    // Uses the slot for a colour still being changed in place of newColor; it too counts as an
    // edit for the commit that follows.
    m_cStrip.colorChanging(cBlue);
    m_cStrip.acceptColor(cBlue);
    EXPECT_EQ(Reds(), std::vector<float>{1.0f}) << "the switch keeps the queue";
    EXPECT_EQ(m_cStrip.swatch()->initialColor().b, 1.0f) << "the initial colour still moves";
}

TEST_F(HistoryStrip, TheEyeDropperWithoutItsToolShowsReleased)
{
    QorvtColorEyeDropper &cButton = *m_cStrip.eyeDropper();
    EXPECT_TRUE(cButton.isCheckable());
    // The strip's own signals drive the button, so the checked state can follow presses reported
    // from elsewhere without a click.
    emit m_cStrip.eyeDropperBtnPressed();
    EXPECT_TRUE(cButton.isChecked());
    emit m_cStrip.eyeDropperBtnReleased();
    EXPECT_FALSE(cButton.isChecked());
    kalvex::test::LogCapture cLog;
    // A click would leave a checkable button down. With no tool to start, the button must come up
    // again and log exactly one line.
    QTest::mouseClick(&cButton, Qt::LeftButton);
    EXPECT_FALSE(cButton.isChecked()) << "no Eyedropper tool is registered here";
    EXPECT_EQ(cLog.Text(), QStringLiteral("There is no Eyedropper tool to pick a colour with.\n"));
}

} // namespace
