/*
 * Checks the slider row of a float range, which maps the value onto 1000 steps between minimum and
 * maximum. Dragging, typing and setting from code change the value, while a double click moves one
 * end of the range to it. The tests act on the widgets and read the attribute, or the other way
 * round. The owner's event count separates a value that was stored from one that was only shown.
 */
#include "AttributeFloatRange.h"
#include "AttributeSliderbox.h"

#include "gui/boxes/BoxFixture.h"

#include <QtGui/QDoubleValidator>
#include <QtTest/QTest>

#include <limits>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

namespace {

// Aims at the middle of the slider, whatever the value. The button picks the end that moves: left
// the maximum, right the minimum.
void DoubleClick(QWidget &cSlider, Qt::MouseButton eButton)
{
    QTest::mouseDClick(&cSlider, eButton, {}, cSlider.rect().center());
}

// A range from 0 to 10 at 2.5, shown in its box.
struct QuarterRange
{
    // Set silently before the row exists, so the slider starts at 250 and no event has been
    // counted.
    QuarterRange() : m_cRange(&m_cScope.m_cOwner, QStringLiteral("strength"), 0.f, 10.f, 1.f, 2)
    {
        m_cRange.SetValue(2.5f, Attribute::tfSilent);
        m_pBox = RowOf<AttributeSliderbox>(m_cRange);
    }
    BoxScope m_cScope;
    AttributeFloatRange m_cRange;
    std::unique_ptr<AttributeSliderbox> m_pBox;
};

} // namespace

TEST(AttributeSliderbox, SliderPositionOfTheValue)
{
    struct Case
    {
        const char *m_pName;
        float m_fMin, m_fMax, m_fValue;
        // The value's share of the range times 1000, cut to a whole number: 1 in 0 to 3 gives 333,
        // and 1 in -1 to 1 gives 1000.
        int m_iPosition;
    };
    // A range without width puts the slider at 0: there is no position to divide out.
    const Case aCases[] = {{"quarter", 0.f, 10.f, 2.5f, 250}, {"minimum", -1.f, 1.f, -1.f, 0}, {"maximum", -1.f, 1.f, 1.f, 1000},
                           {"truncated", 0.f, 3.f, 1.f, 333}, {"no width", 2.f, 2.f, 2.f, 0}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        BoxScope s;
        AttributeFloatRange cRange(&s.m_cOwner, QStringLiteral("strength"), c.m_fMin, c.m_fMax, 1.f, 2);
        cRange.SetValue(c.m_fValue, Attribute::tfSilent);
        auto pBox = RowOf<AttributeSliderbox>(cRange);
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->SliderControl()->value(), c.m_iPosition);
        // Showing the same value a second time must be as quiet as the first time, when the row
        // was made.
        pBox->Update();
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0) << "showing writes nothing";
    }
}

TEST(AttributeSliderbox, MovingTheSliderStoresTheValueAndUpdatesTheText)
{
    QuarterRange r;
    BoxScope &s = r.m_cScope;
    AttributeFloatRange &cRange = r.m_cRange;
    ASSERT_NE(r.m_pBox, nullptr);
    AttributeSliderbox *pBox = r.m_pBox.get();
    AttributeSliderbox::Slider &cSlider = *pBox->SliderControl();
    QLineEdit &cEdit = *pBox->LineEdit();
    EXPECT_EQ(cSlider.minimum(), 0);
    EXPECT_EQ(cSlider.maximum(), 1000);
    EXPECT_EQ(cSlider.orientation(), Qt::Horizontal);
    EXPECT_EQ(cSlider.maximumHeight(), 20);
    EXPECT_EQ(cEdit.maximumWidth(), 50);
    EXPECT_EQ(pBox->maximumHeight(), 20);
    const auto *pValidator = qobject_cast<const QDoubleValidator *>(cEdit.validator());
    ASSERT_NE(pValidator, nullptr);
    // The validator spans all finite floats, not the range's 0 to 10, so it does not hold typed
    // text to the range.
    EXPECT_FLOAT_EQ(float(pValidator->bottom()), -3.4028235e38f);
    EXPECT_FLOAT_EQ(float(pValidator->top()), 3.4028235e38f);
    EXPECT_EQ(cEdit.text(), QStringLiteral("2.50"));

    // A drag step: the value and the text follow, the slider stays where the mouse put it.
    cSlider.setSliderDown(true);
    // Halfway along 0 to 10 is 5. The refresh that follows the store must neither move the slider
    // under the mouse nor count a second event.
    cSlider.setValue(500);
    EXPECT_FLOAT_EQ(cRange.Value(), 5.f);
    EXPECT_EQ(cEdit.text(), QStringLiteral("5.00"));
    EXPECT_EQ(cSlider.value(), 500);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1);
    cSlider.setSliderDown(false);

    // Typed into the field: the slider moves to it, and moving it writes nothing back.
    cEdit.setText(QStringLiteral("7.5"));
    // setText alone does not emit this signal, so the test emits it to commit the text.
    emit cEdit.editingFinished();
    EXPECT_FLOAT_EQ(cRange.Value(), 7.5f);
    EXPECT_EQ(cSlider.value(), 750);
    // Counted afresh here, so that the check below measures the SetValue call alone. That call
    // moves the slider from 750 to 100, and the move must not be stored again.
    const int iEvents = s.m_cOwner.m_iValueEvents;
    cRange.SetValue(1.f, 0);
    EXPECT_EQ(cSlider.value(), 100);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, iEvents + 1);
}

TEST(AttributeSliderbox, ADoubleClickNarrowsTheRangeToTheValue)
{
    QuarterRange r;
    AttributeFloatRange &cRange = r.m_cRange;
    ASSERT_NE(r.m_pBox, nullptr);
    AttributeSliderbox::Slider &cSlider = *r.m_pBox->SliderControl();
    cSlider.resize(200, 20);
    DoubleClick(cSlider, Qt::LeftButton);
    EXPECT_FLOAT_EQ(cRange.Min(), 0.f);
    EXPECT_FLOAT_EQ(cRange.Max(), 2.5f);
    // The value is now the top of its range, so the slider jumps from 250 to 1000 while the value
    // stays. The press in the middle of the slider must not count as a move to there.
    EXPECT_EQ(cSlider.value(), 1000);
    EXPECT_FLOAT_EQ(cRange.Value(), 2.5f);

    // The value is the maximum now: making it the minimum too would leave no range.
    DoubleClick(cSlider, Qt::LeftButton);
    EXPECT_FLOAT_EQ(cRange.Max(), 2.5f);
    cRange.SetMax(10.f);
    // Shows the row its widened range of 0 to 10 before the next click.
    r.m_pBox->Update();
    DoubleClick(cSlider, Qt::RightButton);
    EXPECT_FLOAT_EQ(cRange.Min(), 2.5f);
    EXPECT_FLOAT_EQ(cRange.Max(), 10.f);
    // The value now equals the minimum, so its share of 2.5 to 10 is 0.
    EXPECT_EQ(cSlider.value(), 0);
    EXPECT_FLOAT_EQ(cRange.Value(), 2.5f);
    DoubleClick(cSlider, Qt::RightButton);
    EXPECT_FLOAT_EQ(cRange.Min(), 2.5f) << "refused: the minimum would not be below the maximum";
    EXPECT_FLOAT_EQ(cRange.Max(), 10.f);
}

TEST(AttributeSliderbox, WithoutALiveOwnerWritesNothing)
{
    BoxScope s;
    AttributeFloatRange cLoose(nullptr, QStringLiteral("loose"), 0.f, 10.f, 1.f, 2);
    cLoose.SetValue(2.5f, Attribute::tfSilent);
    AttributeSliderbox cBox(nullptr, 0, &cLoose);
    // Position 900 would store 9, and the double click would pull the maximum down from 10. With
    // no owner, neither reaches the attribute.
    cBox.SliderControl()->setValue(900);
    DoubleClick(*cBox.SliderControl(), Qt::LeftButton);
    EXPECT_FLOAT_EQ(cLoose.Value(), 2.5f);
    EXPECT_FLOAT_EQ(cLoose.Max(), 10.f);
}
