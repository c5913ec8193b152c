/*
 * Checks the integer row: how a number is padded to a least width, that the padded text reads back
 * as the same number, and that changes pass between spin box and attribute with one event each.
 * Both a number with its own digit count and a plain integer attribute get this row from their
 * factories.
 */
#include "AttributeNumber.h"
#include "AttributeSpinbox.h"

#include "gui/boxes/BoxFixture.h"

#include <QtWidgets/QLineEdit>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

TEST(AttributeSpinbox, PadsToTheMinimumDigitsAndReadsItBack)
{
    struct Case
    {
        // The least length of the text, with the sign counted in: -42 at 5 becomes -0042, while
        // 1234 at 3 is left whole.
        int m_iDigits;
        int m_iValue;
        const char *m_pText;
    };
    // A negative number is padded after its sign, so that the spin box reads it back.
    const Case aCases[] = {{3, 7, "007"},   {3, 1234, "1234"}, {3, -7, "-07"}, {3, 0, "000"},
                           {1, 7, "7"},     {1, -7, "-7"},     {5, -42, "-0042"}, {1, 99999999, "99999999"}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pText);
        BoxScope s;
        AttributeNumber cNumber(&s.m_cOwner, QStringLiteral("count"), 0, c.m_iDigits);
        cNumber.SetValue(c.m_iValue, Attribute::tfSilent);
        auto pBox = RowOf<AttributeSpinbox>(cNumber);
        ASSERT_NE(pBox, nullptr);
        AttributeSpinbox::SpinBox &cSpin = *pBox->Spin();
        EXPECT_EQ(cSpin.Digits(), c.m_iDigits);
        EXPECT_EQ(cSpin.text().toStdString(), c.m_pText);
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0) << "showing writes nothing";
        // Typed as shown, the text reads back as the number.
        cSpin.setValue(c.m_iValue == 1 ? 2 : 1);
        // The spin box keeps its line edit protected, so the test finds it as a child widget.
        auto *pText = cSpin.findChild<QLineEdit *>();
        ASSERT_NE(pText, nullptr);
        pText->setText(QString::fromLatin1(c.m_pText));
        // Parses the text as a commit by the user would, and the result must reach the attribute
        // too.
        cSpin.interpretText();
        EXPECT_EQ(cSpin.value(), c.m_iValue);
        EXPECT_EQ(cNumber.Value(), c.m_iValue);
    }
}

TEST(AttributeSpinbox, RangeSizesAndWrites)
{
    BoxScope s;
    AttributeInstance<int> cInt(&s.m_cOwner, QStringLiteral("level"), 4);
    auto pBox = RowOf<AttributeSpinbox>(cInt);
    ASSERT_NE(pBox, nullptr) << "a plain integer gets a spin box of one digit";
    AttributeSpinbox::SpinBox &cSpin = *pBox->Spin();
    EXPECT_EQ(cSpin.Digits(), 1);
    EXPECT_EQ(cSpin.minimum(), -99999999);
    EXPECT_EQ(cSpin.maximum(), 99999999);
    EXPECT_EQ(cSpin.maximumWidth(), 50);
    EXPECT_EQ(pBox->maximumHeight(), 20);

    cSpin.setValue(12);
    EXPECT_EQ(cInt.Value(), 12);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1);
    // The spin box moves from 12 to -3 and signals that change, yet only this call may count as an
    // event.
    cInt.SetValue(-3, 0);
    EXPECT_EQ(cSpin.value(), -3);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 2) << "the value shown under the guard is not written back";

    AttributeInstance<int> cLoose(nullptr, QStringLiteral("loose"), 1);
    AttributeSpinbox cBox(nullptr, 0, &cLoose, 0, 1);
    cBox.Spin()->setValue(5);
    EXPECT_EQ(cLoose.Value(), 1) << "a row without a live owner writes nothing";
}
