/*
 * Checks the rows that edit a vector through one text field per component. Committing one field
 * reads them all and stores the whole vector with a single SetValue, after which the fields are
 * written anew from the stored value. A field that cannot be read as a number therefore falls back
 * to its old component. The row for three components sets its own sizes, and the one for four
 * leaves them to the widget defaults.
 */
#include "AttributeInstance.h"
#include "AttributeVector4box.h"
#include "AttributeVectorbox.h"

#include "gui/boxes/BoxFixture.h"

#include <QtGui/QFontMetrics>
#include <QtTest/QTest>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

namespace {

// One edit of the row from start to result. A null text and an empty one differ: null leaves the
// shown number in place, while empty clears the field, which then reads as no number.
struct VectorCase
{
    const char *m_pName;
    Vector m_cStart;
    const char *m_aTyped[3]; // null: the field is left as shown
    Vector m_cStored;
    const char *m_aShown[3];
};

} // namespace

TEST(AttributeVectorbox, EnterInXCommitsEveryFieldInOneChange)
{
    // 1,234.5 reads without its separator; a field that reads as no number keeps its component.
    const VectorCase aCases[] = {
        {"separators", Vector(0.f, 0.f, 0.f), {"1,234.5", nullptr, nullptr}, Vector(1234.5f, 0.f, 0.f), {"1,234.500", "0.000", "0.000"}},
        {"all three", Vector(1.f, 2.f, 3.f), {"-4", "5.25", "6"}, Vector(-4.f, 5.25f, 6.f), {"-4.000", "5.250", "6.000"}},
        {"letters", Vector(1.f, 2.f, 3.f), {"7", "abc", ""}, Vector(7.f, 2.f, 3.f), {"7.000", "2.000", "3.000"}},
    };
    for (const VectorCase &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        BoxScope s;
        AttributeInstance<Vector> cVector(&s.m_cOwner, QStringLiteral("position"), c.m_cStart);
        auto pBox = RowOf<AttributeVectorbox>(cVector);
        ASSERT_NE(pBox, nullptr);
        for (int i = 0; i < 3; ++i)
            if (c.m_aTyped[i])
                pBox->Field(i)->setText(QString::fromUtf8(c.m_aTyped[i]));
        // Return is pressed in X alone; the texts set in the other two fields emitted no editing
        // signal and are picked up by this commit.
        QTest::keyClick(pBox->Field(0), Qt::Key_Return);
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1) << "one SetValue for all fields";
        EXPECT_EQ(cVector.Value(), c.m_cStored);
        // The fields are rewritten in the row's own format, so 5.25 shows as 5.250 and the
        // rejected "abc" turns back into 2.000.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pBox->Field(i)->text().toStdString(), c.m_aShown[i]) << "field " << i;
    }
}

TEST(AttributeVectorbox, ShowsThreeDecimalsAndKeepsItsSizes)
{
    BoxScope s;
    AttributeInstance<Vector> cVector(&s.m_cOwner, QStringLiteral("position"), Vector(1234.5f, -0.25f, 2.f));
    auto pBox = RowOf<AttributeVectorbox>(cVector);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->Field(0)->text(), QStringLiteral("1,234.500"));
    EXPECT_EQ(pBox->Field(1)->text(), QStringLiteral("-0.250"));
    // Measured in the field's own font, so the bound holds whatever font the platform supplies.
    const int iLeast = QFontMetrics(pBox->Field(0)->font()).horizontalAdvance(QStringLiteral("00000.000"));
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(pBox->Field(i)->minimumWidth(), iLeast);
    EXPECT_EQ(pBox->minimumHeight(), 20);
    EXPECT_EQ(pBox->maximumHeight(), 20);

    // A value set from outside is shown; showing it writes nothing.
    cVector.SetValue(Vector(0.f, 1.f, 2.f), 0);
    // Taken after SetValue, so that only Update is measured. The field already shows 2.000 before
    // Update is called: the row follows the attribute by itself.
    const int iEvents = s.m_cOwner.m_iValueEvents;
    EXPECT_EQ(pBox->Field(2)->text(), QStringLiteral("2.000"));
    pBox->Update();
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, iEvents);
}

TEST(AttributeVectorbox, FourComponentsWithoutFixedSizes)
{
    BoxScope s;
    AttributeInstance<Vector4> cVector(&s.m_cOwner, QStringLiteral("plane"), Vector4(1.f, 2.f, 3.f, 4.5f));
    auto pBox = RowOf<AttributeVector4box>(cVector);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->Field(3)->text(), QStringLiteral("4.500"));
    // A minimum of 0 and a maximum of QWIDGETSIZE_MAX are what a QWidget has when nobody sets a
    // size.
    EXPECT_EQ(pBox->Field(0)->minimumWidth(), 0);
    EXPECT_EQ(pBox->maximumHeight(), QWIDGETSIZE_MAX);
    pBox->Update();
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0);
    pBox->Field(3)->setText(QStringLiteral("x"));
    pBox->Field(2)->setText(QStringLiteral("-3"));
    // The commit comes from the last field this time and still takes in the -3 typed into the
    // third.
    emit pBox->Field(3)->editingFinished();
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1);
    EXPECT_FLOAT_EQ(cVector.Value().z, -3.f);
    EXPECT_FLOAT_EQ(cVector.Value().w, 4.5f) << "a field that reads as no number keeps its component";
    EXPECT_EQ(pBox->Field(3)->text(), QStringLiteral("4.500"));
}

TEST(AttributeVectorbox, WithoutALiveOwnerWritesNothing)
{
    BoxScope s;
    AttributeInstance<Vector> cLoose(nullptr, QStringLiteral("loose"), Vector(1.f, 2.f, 3.f));
    AttributeVectorbox cBox(nullptr, 0, &cLoose);
    cBox.Field(0)->setText(QStringLiteral("9"));
    emit cBox.Field(0)->editingFinished();
    EXPECT_FLOAT_EQ(cLoose.Value().x, 1.f);
    // Built without a start value, so the component expected below is 0.
    AttributeInstance<Vector4> cLoose4(nullptr, QStringLiteral("loose4"));
    AttributeVector4box cBox4(nullptr, 0, &cLoose4);
    cBox4.Field(0)->setText(QStringLiteral("9"));
    emit cBox4.Field(0)->editingFinished();
    EXPECT_FLOAT_EQ(cLoose4.Value().x, 0.f);
}
