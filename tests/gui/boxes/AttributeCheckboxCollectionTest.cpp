/*
 * Checks a row of check boxes that edits one integer mask, where box i stands for bit i. The flags
 * are added to the collection first and the row is made from them; after that changes run both
 * ways. A toggled box stores the mask in the collection and its target, and a mask set from code
 * shows in the boxes. The owner's event count tells a write from a mere redraw, since a write-back
 * while showing would add an event.
 */
#include "AttributeBoolCollection.h"
#include "AttributeCheckboxCollection.h"

#include "gui/boxes/BoxFixture.h"

#include <QtWidgets/QHBoxLayout>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

TEST(AttributeCheckboxCollection, ChecksStoreTheMaskAndShowingWritesNothing)
{
    BoxScope s;
    AttributeBoolCollection cFlags(&s.m_cOwner, QStringLiteral("channels"));
    cFlags.AddBool(QStringLiteral("red"), false);
    cFlags.AddBool(QStringLiteral("green"), true);
    cFlags.AddBool(QStringLiteral("blue"), false);
    // The target has no owner, so the event counts below come from cFlags alone.
    AttributeInstance<int> cTarget(nullptr, QStringLiteral("target"), 0);
    cFlags.AddTarget(cTarget);
    auto pBox = RowOf<AttributeCheckboxCollection>(cFlags);
    ASSERT_NE(pBox, nullptr);
    const char *aNames[] = {"red", "green", "blue"};
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(pBox->CheckBox(i)->text(), QLatin1String(aNames[i]));
    // The three boxes have the indices 0 to 2, so 3 is the first one past the end; the answer
    // there is null.
    EXPECT_EQ(pBox->CheckBox(3), nullptr);
    EXPECT_EQ(pBox->CheckBox(100), nullptr);
    const QLayout *pLayout = pBox->CheckBox(0)->parentWidget()->layout();
    EXPECT_EQ(pLayout->spacing(), 0);
    EXPECT_EQ(pLayout->contentsMargins(), QMargins());
    EXPECT_FALSE(pBox->CheckBox(0)->isChecked());
    EXPECT_TRUE(pBox->CheckBox(1)->isChecked());

    // Every state change stores the whole mask of the checked boxes.
    pBox->CheckBox(1)->setChecked(false);
    EXPECT_EQ(cFlags.Value(), 0);
    pBox->CheckBox(0)->setChecked(true);
    pBox->CheckBox(2)->setChecked(true);
    // Red is bit 0 and blue is bit 2, so 1 + 4 = 5. The three toggles took the mask from 2 through
    // 0 and 1 to 5, with one event for each step.
    EXPECT_EQ(cFlags.Value(), 5);
    EXPECT_EQ(cTarget.Value(), 5);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 3);

    // Set from code: shown with the boxes' signals blocked, so nothing is written back.
    cFlags.SetValue(2, 0);
    EXPECT_EQ(s.m_cOwner.m_iValueEvents, 4);
    EXPECT_FALSE(pBox->CheckBox(0)->isChecked());
    EXPECT_TRUE(pBox->CheckBox(1)->isChecked());
    EXPECT_FALSE(pBox->CheckBox(2)->isChecked());
    EXPECT_FALSE(pBox->CheckBox(0)->signalsBlocked());
    EXPECT_EQ(cFlags.Value(), 2);
}

TEST(AttributeCheckboxCollection, TheThirtySecondBoxIsTheTopBit)
{
    BoxScope s;
    AttributeBoolCollection cFlags(&s.m_cOwner, QStringLiteral("layers"));
    for (unsigned i = 0; i < AttributeBoolCollection::s_iCapacity; ++i)
        cFlags.AddBool(QStringLiteral("layer %1").arg(i), false);
    auto pBox = RowOf<AttributeCheckboxCollection>(cFlags);
    ASSERT_NE(pBox, nullptr);
    ASSERT_NE(pBox->CheckBox(31), nullptr);
    pBox->CheckBox(31)->setChecked(true);
    // Bit 31 is the sign bit of an int, so the stored value is negative and has to be compared as
    // unsigned.
    EXPECT_EQ(uint32_t(cFlags.Value()), 0x80000000u);
    EXPECT_TRUE(cFlags.Value(31));
    cFlags.SetValue(int(0x80000001u), 0);
    EXPECT_TRUE(pBox->CheckBox(0)->isChecked());
    EXPECT_TRUE(pBox->CheckBox(31)->isChecked());
    // The mask 0x80000001 has just bits 0 and 31 set, so the neighbour of the top box must stay
    // clear.
    EXPECT_FALSE(pBox->CheckBox(30)->isChecked());
}

TEST(AttributeCheckboxCollection, WithoutALiveOwnerWritesNothing)
{
    BoxScope s;
    AttributeBoolCollection cLoose(nullptr, QStringLiteral("loose"));
    cLoose.AddBool(QStringLiteral("one"), false);
    AttributeCheckboxCollection cBox(nullptr, 0, &cLoose);
    cBox.CheckBox(0)->setChecked(true);
    EXPECT_EQ(cLoose.Value(), 0);
}
