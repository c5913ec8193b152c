/*
 * Drives the row of a checkable float and checks that attribute, group check mark, slider and text
 * field stay in step. The tests act at one end, on a widget or through SetValue, and then read the
 * other end. The attribute holds a fraction, while the row shows it as a percent: 0.355 appears as
 * 35.5. The owner's event count matters as much as the value, since it tells a single write from a
 * write that echoes back through the widgets' signals.
 */
#include "AttributeCheckableFloat.h"
#include "AttributeSliderWithCheckbox.h"

#include "gui/boxes/BoxFixture.h"

#include <QtTest/QTest>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

namespace {

// A checkable float at 0.355, shown in its box 100 wide.
struct Smoothing
{
    // The value is set silently before the row is made, so the row starts out at 35.5 percent and
    // the event count at 0. The pointer stays null if the factory makes another kind of row, hence
    // the check at the start of the tests.
    Smoothing() : m_cFloat(&m_cScope.m_cOwner, QStringLiteral("Smoothing"), QStringLiteral("amount"))
    {
        m_cFloat.SetValue(CheckableFloat(true, 0.355f), Attribute::tfSilent);
        m_pBox = RowOf<AttributeSliderWithCheckbox>(m_cFloat);
    }
    // Setting the text from code emits no editing signal; the Return key is what commits it.
    void Type(const QString &sText)
    {
        m_pBox->Edit()->setText(sText);
        QTest::keyClick(m_pBox->Edit(), Qt::Key_Return);
    }
    // Members go in reverse order: the row while its attribute lives, and the attribute while its
    // owner does.
    BoxScope m_cScope;
    AttributeCheckableFloat m_cFloat;
    std::unique_ptr<AttributeSliderWithCheckbox> m_pBox;
};

} // namespace

TEST(AttributeSliderWithCheckbox, ShowsTheValueAsAPercentInACheckableGroup)
{
    Smoothing f;
    ASSERT_NE(f.m_pBox, nullptr);
    AttributeSliderWithCheckbox &cBox = *f.m_pBox;
    EXPECT_EQ(cBox.minimumHeight(), 70);
    EXPECT_EQ(cBox.maximumHeight(), 70);
    EXPECT_TRUE(cBox.NameLabel().isHidden());
    QGroupBox &cGroup = *cBox.Group();
    EXPECT_TRUE(cGroup.isCheckable());
    EXPECT_TRUE(cGroup.isChecked());
    EXPECT_EQ(cGroup.title(), QStringLiteral("Smoothing"));
    // The row was asked for at 100, but the group does not go below 230. The label's quarter is a
    // whole-number division: 230 / 4 is 57.
    EXPECT_EQ(cGroup.minimumWidth(), 230);
    EXPECT_EQ(cGroup.width(), 230);
    EXPECT_EQ(cGroup.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(cBox.ValueLabel()->text(), QStringLiteral("amount"));
    EXPECT_EQ(cBox.ValueLabel()->maximumWidth(), 230 / 4);
    EXPECT_EQ(cBox.Edit()->maximumWidth(), 45);
    EXPECT_EQ(cBox.Slider()->minimum(), 0);
    EXPECT_EQ(cBox.Slider()->maximum(), 100);
    EXPECT_EQ(cBox.Edit()->text(), QStringLiteral("35.5"));
    // The slider holds whole percents, so 35.5 is cut to 35 while the text keeps the fraction.
    EXPECT_EQ(cBox.Slider()->value(), 35);
    EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 0);

    // A wider start keeps its width, and the label is a quarter of it.
    AttributeSliderWithCheckbox cWide(nullptr, 400, &f.m_cFloat);
    EXPECT_EQ(cWide.Group()->width(), 400);
    EXPECT_EQ(cWide.ValueLabel()->maximumWidth(), 100);
}

TEST(AttributeSliderWithCheckbox, EditsStoreStateAndValue)
{
    struct Case
    {
        const char *m_pName;
        const char *m_pTyped; // null: the slider moves to m_iSlider instead
        int m_iSlider;
        float m_fStored;
        const char *m_pShown;
        // The slider's end after the edit. A typed 150 moves it to 150, and smaller values leave
        // it at 100.
        int m_iMaximum;
    };
    const Case aCases[] = {
        {"typed within the range", "60", 0, 0.6f, "60", 100},
        {"typed past the range widens it", "150", 0, 1.5f, "150", 150},
        {"typed with a fraction", "12.25", 0, 0.1225f, "12.25", 100},
        {"typed with a group separator", "1,200", 0, 12.f, "1,200", 1200},
        {"slider moved over unchanged text", nullptr, 80, 0.8f, "80", 100},
        {"text that is no number keeps the value", "abc", 0, 0.355f, "35.5", 100},
        {"empty text keeps the value", "", 0, 0.355f, "35.5", 100},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // A new row for each case, so that a widened slider or an event count does not carry over
        // to the next one.
        Smoothing f;
        ASSERT_NE(f.m_pBox, nullptr);
        if (c.m_pTyped)
            f.Type(QString::fromLatin1(c.m_pTyped));
        else
            f.m_pBox->Slider()->setValue(c.m_iSlider);
        EXPECT_FLOAT_EQ(f.m_cFloat.Value().Value(), c.m_fStored);
        EXPECT_TRUE(f.m_cFloat.Value().State());
        EXPECT_EQ(f.m_pBox->Edit()->text(), QString::fromLatin1(c.m_pShown));
        EXPECT_EQ(f.m_pBox->Slider()->maximum(), c.m_iMaximum);
        // The small addend lifts a product that lands just under a whole number before the cut to
        // int; 0.1225 still gives 12. The cap is the slider's own end.
        EXPECT_EQ(f.m_pBox->Slider()->value(), std::min(int(c.m_fStored * 100.f + 0.001f), c.m_iMaximum));
        // One event for each edit, also where the text is no number and the old value is kept.
        // Widening and moving the slider for a typed value adds no second one.
        EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 1);
    }
}

TEST(AttributeSliderWithCheckbox, TogglingTheGroupStoresTheStateOnly)
{
    Smoothing f;
    ASSERT_NE(f.m_pBox, nullptr);
    // A value past the slider's end, set from code, is shown with the slider at the end.
    f.m_cFloat.SetValue(CheckableFloat(true, 2.5f), 0);
    EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 1);
    // Unlike a typed value, one set from code does not widen the slider: it stops at 100 while the
    // text shows the full 250.
    EXPECT_EQ(f.m_pBox->Slider()->value(), 100);
    EXPECT_EQ(f.m_pBox->Edit()->text(), QStringLiteral("250"));

    f.m_pBox->Group()->setChecked(false);
    EXPECT_FALSE(f.m_cFloat.Value().State());
    // The toggle must not take the value from the slider, which stands at 100 and would turn 2.5
    // into 1.
    EXPECT_FLOAT_EQ(f.m_cFloat.Value().Value(), 2.5f);
    EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 2);

    // Shown again under the guard: the group's and slider's signals write nothing.
    f.m_cFloat.SetValue(CheckableFloat(true, 0.1f), 0);
    // The one new event is the SetValue call itself, although the check mark goes back on and the
    // slider moves from 100 to 10.
    EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 3);
    EXPECT_TRUE(f.m_pBox->Group()->isChecked());
    EXPECT_EQ(f.m_pBox->Slider()->value(), 10);
    EXPECT_EQ(f.m_pBox->Edit()->text(), QStringLiteral("10"));
}

TEST(AttributeSliderWithCheckbox, WithoutALiveOwnerWritesNothing)
{
    BoxScope s;
    AttributeCheckableFloat cLoose(nullptr, QStringLiteral("loose"), QStringLiteral("amount"));
    AttributeSliderWithCheckbox cBox(nullptr, 0, &cLoose);
    cBox.Slider()->setValue(50);
    cBox.Group()->setChecked(false);
    // Had the row written, the slider would have left 0.5 and the group an unchecked state.
    EXPECT_TRUE(cLoose.Value().State());
    EXPECT_EQ(cLoose.Value().Value(), 0.f);
}

TEST(AttributeSliderWithCheckbox, EveryPositionReadsBackAsItself)
{
    // A position is stored as a hundredth, which floats hold only nearly; shown again, the
    // slider must not fall to the position below.
    Smoothing f;
    ASSERT_NE(f.m_pBox, nullptr);
    // Each position differs from the one before it, starting from 35, so every setValue is a real
    // move that emits a signal.
    for (int iPosition : {100, 0, 1, 7, 14, 29, 57, 58, 60, 80, 99})
    {
        SCOPED_TRACE(iPosition);
        f.m_pBox->Slider()->setValue(iPosition);
        EXPECT_EQ(f.m_pBox->Slider()->value(), iPosition);
        EXPECT_EQ(f.m_pBox->Edit()->text(), QString::number(iPosition));
        // A toggle then leaves the value alone.
        const float fStored = f.m_cFloat.Value().Value();
        // The check mark flips on each pass, so positions are stored with the group on and off.
        // The comparison is exact on purpose: a toggle may not even round the value.
        f.m_pBox->Group()->setChecked(!f.m_pBox->Group()->isChecked());
        EXPECT_EQ(f.m_cFloat.Value().Value(), fStored);
    }
}
