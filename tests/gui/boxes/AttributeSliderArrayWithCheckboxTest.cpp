/*
 * Tests the box that shows a CheckableFloatArray as a checkable group with a label, a text field
 * and a slider for each of its two elements. The Angles fixture builds owner, array and box in
 * that order; typing or moving a slider then has to reach the array and raise one value event on
 * the owner. The on/off state is static and shared by all arrays, so the fixture sets it to true
 * both before and after each use.
 */
#include "AttributeCheckableFloat.h"
#include "AttributeSliderArrayWithCheckbox.h"

#include "gui/boxes/BoxFixture.h"

#include <QtTest/QTest>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

namespace {

// An array of an angle from 0 to 180 at 45 and a spread from 10 to 180 at 90, shown in its box.
struct Angles
{
    // The array is filled completely and stored silently before the box is built, so the box
    // starts from finished values and the owner's event count from 0.
    explicit Angles(bool bComplementary) : m_cArray(&m_cScope.m_cOwner, QStringLiteral("Angles"))
    {
        CheckableFloatArray::SetState(true);
        CheckableFloatArray cValue;
        cValue.AddElement(0, QStringLiteral("angle"), 0.f, 180.f, 45.f);
        cValue.AddElement(1, QStringLiteral("spread"), 10.f, 180.f, 90.f);
        cValue.SetComplementary(bComplementary);
        m_cArray.SetValue(cValue, Attribute::tfSilent);
        m_pBox = RowOf<AttributeSliderArrayWithCheckbox>(m_cArray);
    }
    ~Angles() { CheckableFloatArray::SetState(true); }
    void Type(int iIndex, const QString &sText)
    {
        // Setting the text alone does not finish an edit; the Return key does.
        m_pBox->Edit(iIndex)->setText(sText);
        QTest::keyClick(m_pBox->Edit(iIndex), Qt::Key_Return);
    }
    // The order of these members matters: the array needs the owner inside the scope, and the box
    // needs the array. Destruction runs the other way round, box first.
    BoxScope m_cScope;
    AttributeCheckableFloatArray m_cArray;
    std::unique_ptr<AttributeSliderArrayWithCheckbox> m_pBox;
};

} // namespace

TEST(AttributeSliderArrayWithCheckbox, ShowsTwoRowsFromTheArray)
{
    Angles f(false);
    ASSERT_NE(f.m_pBox, nullptr);
    AttributeSliderArrayWithCheckbox &cBox = *f.m_pBox;
    EXPECT_TRUE(cBox.Group()->isCheckable());
    EXPECT_TRUE(cBox.Group()->isChecked());
    EXPECT_EQ(cBox.Group()->title(), QStringLiteral("Angles"));
    EXPECT_EQ(cBox.Group()->minimumWidth(), 230);
    // The title of the group already carries the name.
    EXPECT_TRUE(cBox.NameLabel().isHidden());
    const char *aLabels[] = {"angle", "spread"};
    const int aMinimum[] = {0, 10};
    const char *aShown[] = {"45", "90"};
    const int aValue[] = {45, 90};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cBox.ValueLabel(i)->text(), QLatin1String(aLabels[i]));
        // Integer division: a quarter of the group's 230 is 57.
        EXPECT_EQ(cBox.ValueLabel(i)->maximumWidth(), 230 / 4);
        // This 45 is a width and has nothing to do with the value of "angle".
        EXPECT_EQ(cBox.Edit(i)->maximumWidth(), 45);
        EXPECT_EQ(cBox.Edit(i)->text(), QLatin1String(aShown[i]));
        EXPECT_EQ(cBox.Slider(i)->minimum(), aMinimum[i]);
        EXPECT_EQ(cBox.Slider(i)->maximum(), 180);
        EXPECT_EQ(cBox.Slider(i)->value(), aValue[i]);
    }
    EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 0);
}

TEST(AttributeSliderArrayWithCheckbox, EditsStoreTheirElement)
{
    struct Case
    {
        const char *m_pName;
        bool m_bComplementary;
        int m_iIndex;
        const char *m_pTyped; // null: slider m_iIndex moves to m_iSlider instead
        int m_iSlider;
        float m_fFirst;
        float m_fSecond;
        int m_iSecondMaximum;
    };
    // In a complementary array the second maximum is 180 minus the first value. With 30 it is 150
    // and the 90 still fits; with 120 it is 60 and the 90 is pulled down to 60. A typed 200 is
    // stored as it is, beyond the slider's 180, and would give -20, so the maximum stops at the
    // minimum of 10.
    const Case aCases[] = {
        {"typed first", false, 0, "30.5", 0, 30.5f, 90.f, 180},
        {"moved second", false, 1, nullptr, 120, 45.f, 120.f, 180},
        {"no number keeps the value", false, 0, "x", 0, 45.f, 90.f, 180},
        {"complementary narrows the second", true, 0, "30", 0, 30.f, 90.f, 150},
        {"complementary past 180 stops at the minimum", true, 0, "200", 0, 200.f, 10.f, 10},
        {"complementary slider moved", true, 0, nullptr, 120, 120.f, 60.f, 60},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        Angles f(c.m_bComplementary);
        ASSERT_NE(f.m_pBox, nullptr);
        if (c.m_pTyped)
            f.Type(c.m_iIndex, QString::fromLatin1(c.m_pTyped));
        else
            f.m_pBox->Slider(c.m_iIndex)->setValue(c.m_iSlider);
        EXPECT_FLOAT_EQ(f.m_cArray.Value().Value(0), c.m_fFirst);
        EXPECT_FLOAT_EQ(f.m_cArray.Value().Value(1), c.m_fSecond);
        EXPECT_EQ(f.m_pBox->Slider(1)->minimum(), 10);
        EXPECT_EQ(f.m_pBox->Slider(1)->maximum(), c.m_iSecondMaximum);
        // Formatted with the default locale, so the decimal sign of 30.5 follows it. For the typed
        // "x" this also shows that the field returns to "45".
        EXPECT_EQ(f.m_pBox->Edit(0)->text(), QLocale().toString(double(c.m_fFirst), 'g', 6));
        // One event even when the second value is changed along with the first, and also when the
        // typed text is no number.
        EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 1);
    }
}

TEST(AttributeSliderArrayWithCheckbox, TheOnOffStateIsSharedByEveryArray)
{
    Angles f(false);
    ASSERT_NE(f.m_pBox, nullptr);
    // Shares the owner with the first array, so m_iValueEvents would also reveal a write coming
    // from the second box.
    AttributeCheckableFloatArray cOther(&f.m_cScope.m_cOwner, QStringLiteral("other"));
    AttributeSliderArrayWithCheckbox cOtherBox(nullptr, 100, &cOther);
    EXPECT_TRUE(cOtherBox.Group()->isChecked());

    f.m_pBox->Group()->setChecked(false);
    EXPECT_FALSE(CheckableFloatArray::State());
    EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 1);
    // Switching off leaves the stored numbers alone.
    EXPECT_FLOAT_EQ(f.m_cArray.Value().Value(0), 45.f);
    // The second box shows the shared state when it next updates; its guard keeps the
    // group's own signal from writing.
    EXPECT_TRUE(cOtherBox.Group()->isChecked());
    cOtherBox.Update();
    EXPECT_FALSE(cOtherBox.Group()->isChecked());
    // Still the one event from the first box: updating the second changed its check mark without
    // writing a value.
    EXPECT_EQ(f.m_cScope.m_cOwner.m_iValueEvents, 1);
}
