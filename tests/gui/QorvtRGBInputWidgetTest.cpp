// The RGB inputs: the 0..1 and 0..255 groups with their widening ranges and following
// gradients, typed values, and the page that the "Range:" box chooses.
#include "gui/brushes/colour/QorvtColSpinBox.h"
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorIntValueGrp.h"
#include "gui/brushes/colour/QorvtColorSlider.h"
#include "gui/brushes/colour/QorvtDblColSpinBox.h"
#include "gui/brushes/colour/QorvtDblColorSlider.h"
#include "gui/brushes/colour/QorvtRGBInputWidget.h"
#include "gui/brushes/colour/QorvtRgbFloatValueInputGrp.h"
#include "gui/brushes/colour/QorvtRgbIntValueInputGrp.h"

#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStackedLayout>

#include <gtest/gtest.h>

namespace {

// Finds a row by its position among the children of that type. In the whole widget the type also
// selects the page, since the float and integer pages use different row classes. An index past the
// last row is a failed assertion in Qt, not a null result.
template <typename Group>
Group *Row(QWidget &cWidget, int i)
{
    return cWidget.findChildren<Group *>().at(i);
}

/// The gradient's first or last column, as the slider shows it in its group.
QColor LeftAndRight(QSlider *pSlider, bool bRight)
{
    // Grabbing renders the slider without showing it, so the groups need no window on screen. The
    // middle row of pixels is read.
    const QImage cPicture = pSlider->grab().toImage();
    return QColor(cPicture.pixel(bRight ? cPicture.width() - 1 : 0, cPicture.height() / 2));
}

class QorvtRGBInputWidgetTest : public testing::Test
{
protected:
    // Runs before the test body, so the application exists when the body builds its first widget.
    QorvtRGBInputWidgetTest() { kalvex::test::GuiApplication(); }
};

} // namespace

TEST_F(QorvtRGBInputWidgetTest, GroupsShowWideColoursAndResetOnAnInitialColour)
{
    QorvtRgbFloatValueInputGrp cFloat;
    QorvtRgbIntValueInputGrp cInteger;
    // Both spies are attached before the first colour is set, so the count of 0 further down
    // covers newColor as well as setInitialColor.
    QSignalSpy cFloatSignals(&cFloat, &QorvtRgbFloatValueInputGrp::colorChanged);
    QSignalSpy cIntSignals(&cInteger, &QorvtRgbIntValueInputGrp::colorChanged);
    const QorvtColor cWide(2.f, 0.5f, 0.f, 1.f);
    cFloat.newColor(cWide);
    cInteger.newColor(cWide);

    auto *pRed = Row<QorvtColorFloatValueGrp>(cFloat, 0);
    EXPECT_EQ(pRed->findChild<QorvtDblColSpinBox *>()->text(), "2.000");
    // The range widens to twice the value here: 2.0 gives 4, and in the integer row 510 gives
    // 1020.
    EXPECT_DOUBLE_EQ(pRed->findChild<QorvtDblColSpinBox *>()->softMaximum(), 4.);
    auto *pIntRed = Row<QorvtColorIntValueGrp>(cInteger, 0);
    EXPECT_EQ(pIntRed->value(), 510);
    EXPECT_EQ(pIntRed->findChild<QorvtColSpinBox *>()->softMaximum(), 1020);
    EXPECT_EQ(Row<QorvtColorIntValueGrp>(cInteger, 1)->value(), 128) << "127.5 rounds up";
    // The green row's gradient starts at the red clamped to 255.
    const QColor cGreenStart = LeftAndRight(Row<QorvtColorIntValueGrp>(cInteger, 1)->findChild<QorvtColorSlider *>(), false);
    EXPECT_EQ(cGreenStart.red(), 255);
    EXPECT_EQ(cGreenStart.blue(), 0);

    cFloat.setInitialColor(QorvtColor(0.25f, 0.5f, 0.75f, 1.f));
    cInteger.setInitialColor(QorvtColor(0.25f, 0.5f, 0.75f, 1.f));
    // The wide range does not outlive an initial colour within 0..1: the maxima fall back from 4
    // to 1 and from 1020 to 255.
    EXPECT_DOUBLE_EQ(pRed->findChild<QorvtDblColSpinBox *>()->softMaximum(), 1.);
    EXPECT_EQ(pIntRed->findChild<QorvtColSpinBox *>()->softMaximum(), 255);
    // Colours set by code are shown but not announced. Only an edit emits, which keeps an owner
    // that passes colours in from being called back.
    EXPECT_EQ(cFloatSignals.count() + cIntSignals.count(), 0);

    // Each float row runs through the colours its channel makes with the other two.
    const struct
    {
        int iRow;
        QColor cFrom, cTo;
    } aGradients[] = {{0, QColor::fromRgbF(0.f, 0.5f, 0.75f), QColor::fromRgbF(1.f, 0.5f, 0.75f)},
                      {1, QColor::fromRgbF(0.25f, 0.f, 0.75f), QColor::fromRgbF(0.25f, 1.f, 0.75f)},
                      {2, QColor::fromRgbF(0.25f, 0.5f, 0.f), QColor::fromRgbF(0.25f, 0.5f, 1.f)}};
    // The ends depend on the other two channels: with the colour (0.25, 0.5, 0.75), the red row
    // runs from (0, 0.5, 0.75) to (1, 0.5, 0.75). A row that kept the gradient of the earlier wide
    // colour would fail here.
    for (const auto &g : aGradients)
    {
        auto *pSlider = Row<QorvtColorFloatValueGrp>(cFloat, g.iRow)->findChild<QorvtDblColorSlider *>();
        for (auto [bRight, cExpected] : {std::pair{false, g.cFrom}, std::pair{true, g.cTo}})
        {
            const QColor c = LeftAndRight(pSlider, bRight);
            // The comparison allows 8 steps of 255 because the outermost column need not have
            // exactly the end colour. The message gives the row and the side.
            EXPECT_NEAR(c.red(), cExpected.red(), 8) << g.iRow << bRight;
            EXPECT_NEAR(c.green(), cExpected.green(), 8) << g.iRow << bRight;
            EXPECT_NEAR(c.blue(), cExpected.blue(), 8) << g.iRow << bRight;
        }
    }
}

TEST_F(QorvtRGBInputWidgetTest, TypedChannelEmitsTheColourWithAlphaOne)
{
    QorvtRgbIntValueInputGrp cInteger;
    // Blue and alpha are set to values that the typed green must treat differently: blue is kept
    // at 1, while the alpha of 0.25 is not carried into the signal.
    cInteger.setInitialColor(QorvtColor(0.f, 0.f, 1.f, 0.25f));
    QSignalSpy cChanged(&cInteger, &QorvtRgbIntValueInputGrp::colorChanged);
    auto *pBox = Row<QorvtColorIntValueGrp>(cInteger, 1)->findChild<QorvtColSpinBox *>();
    // Selecting everything makes the typed digits replace the old value instead of joining it.
    pBox->selectAll();
    QTest::keyClicks(pBox, QStringLiteral("128"));
    QTest::keyClick(pBox, Qt::Key_Return);
    // Three digits and Return give one signal, so the values 1 and 12 on the way to 128 are not
    // emitted.
    ASSERT_EQ(cChanged.count(), 1);
    const auto c = cChanged.at(0).at(0).value<QorvtColor>();
    // Exact equality holds because the channel is the whole number divided by 255 in float. The
    // result is about 0.502, not 0.5.
    EXPECT_EQ(c.g, 128.f / 255.f);
    EXPECT_EQ(c.b, 1.f);
    EXPECT_EQ(c.a, 1.f);
}

TEST_F(QorvtRGBInputWidgetTest, RangeBoxChoosesThePageAndBothPagesAgree)
{
    QorvtRGBInputWidget cWidget;
    auto *pRange = cWidget.findChild<QComboBox *>();
    ASSERT_NE(pRange, nullptr);
    EXPECT_EQ(pRange->count(), 2);
    EXPECT_EQ(pRange->itemText(0), "0 to 1.0");
    EXPECT_EQ(pRange->itemText(1), "0 to 255");
    EXPECT_EQ(pRange->currentIndex(), 0);
    EXPECT_EQ(pRange->sizeAdjustPolicy(), QComboBox::AdjustToContents);
    auto *pGrid = qobject_cast<QGridLayout *>(cWidget.layout());
    EXPECT_EQ(pGrid->columnStretch(0), 10);
    EXPECT_EQ(pGrid->columnStretch(1), 1);
    auto *pPages = cWidget.findChild<QStackedLayout *>();
    ASSERT_NE(pPages, nullptr);
    EXPECT_NE(qobject_cast<QorvtRgbFloatValueInputGrp *>(pPages->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<QorvtRgbIntValueInputGrp *>(pPages->widget(1)), nullptr);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal is
    // emitted by hand. This leaves the box's own index at 0, and only the page is checked.
    emit pRange->activated(1);
    EXPECT_EQ(pPages->currentIndex(), 1);

    QSignalSpy cChanged(&cWidget, &QorvtRGBInputWidget::colorChanged);
    cWidget.newColor(QorvtColor(0.2f, 0.4f, 0.6f, 1.f));
    // Both pages take the colour, whichever is in front: 0.6 × 255 = 153 here, and 0.6 in the
    // float row, where the tolerance covers the conversion from float to double.
    EXPECT_EQ(Row<QorvtColorIntValueGrp>(cWidget, 2)->value(), 153);
    EXPECT_NEAR(Row<QorvtColorFloatValueGrp>(cWidget, 2)->value(), 0.6, 1e-6);
    EXPECT_EQ(cChanged.count(), 0);
    // An edit on either page reaches the widget's own signal.
    auto *pBox = Row<QorvtColorIntValueGrp>(cWidget, 0)->findChild<QorvtColSpinBox *>();
    pBox->selectAll();
    QTest::keyClicks(pBox, QStringLiteral("255"));
    QTest::keyClick(pBox, Qt::Key_Return);
    // Exactly one signal: an edit that was announced by both pages would count 2.
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_EQ(cChanged.at(0).at(0).value<QorvtColor>().r, 1.f);
}
